// xdg-open finds the program and reports by its exit code whether one took the
// document (Qt's own request only reports that xdg-open itself was started).
#include "ui/help/DesktopOpen.h"

#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

// xdg-open ends as soon as a desktop's opener has started the viewer; without
// a desktop it may run the viewer itself, and is then still running when this
// wait ends, which means that a program shows the document.
constexpr int FinishWaitMs = 3000;

} // namespace

bool openWithDesktop(const QUrl &url)
{
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (xdgOpen.isEmpty())
        return false;
    // Not owned by anyone: a viewer run in the foreground outlives this call.
    auto *process = new QProcess;
    process->setProgram(xdgOpen);
    process->setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->start();
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    if (!process->waitForFinished(FinishWaitMs))
        return true;
    return process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
}
