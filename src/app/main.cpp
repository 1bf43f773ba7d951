// Tellwick: drive games and other programs by voice.
#include "app/DisplayCheck.h"
#include "app/EndSignals.h"
#include "app/SingleInstance.h"
#include "common/ExitActions.h"
#include "history/DataFolder.h"
#include "history/FileAccess.h"
#include "playback/QtPlayback.h"
#include "playback/held/KeysLeftDown.h"
#include "ui/MessageBox.h"
#include "ui/window/Form1.h"

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <cstdlib>
#include <exception>

#ifndef _WIN32
#include <csignal>
#endif

namespace {

// As a click on the tray icon shows it: from the tray, from the task bar, or
// from behind other windows.
void bringForward(QWidget &window)
{
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace

int main(int argc, char *argv[])
{
#ifndef _WIN32
    // Started detached, Tellwick may outlive whoever reads its diagnostics.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    if (const QString problem = missingDisplay(); !problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(problem));
        return 1;
    }
    fileaccess::keepNewFilesPrivate(); // the user's voice commands, logs and recordings
    reportUnopenedDisplay();
    QApplication app(argc, argv);
    stopReportingUnopenedDisplay();
    QApplication::setApplicationName(QStringLiteral("Tellwick"));
    QApplication::setQuitOnLastWindowClosed(false); // closing the window only hides it
    // A second start in this session brings the running Tellwick forward and ends.
    Form1 *running = nullptr;
    SingleInstance instance(sessionSocketName());
    if (instance.handOverOrListen([&running] {
            if (running)
                bringForward(*running);
        }))
        return 0;
    const QString programFolder = QCoreApplication::applicationDirPath();
    const datafolder::DataFolder data = datafolder::resolve(programFolder);
    const QString dataFolder = data.path.isEmpty() ? programFolder : data.path;
    // A run killed in the middle of a command left keys down: they go up now,
    // and from here on the keys down are kept in the data folder while there are any.
    const QString keysDown = QDir(dataFolder).filePath(QString::fromLatin1(datafolder::KeysDownFile));
    playback::releaseKeysLeftDown(keysDown);
    playback::keepKeysDownIn(keysDown);
    // So with a lock key (Caps Lock) that the killed run turned off around a key.
    const QString locksOff = QDir(dataFolder).filePath(QString::fromLatin1(datafolder::LocksOffFile));
    playback::restoreLocksLeftOff(locksOff);
    playback::keepLocksOffIn(locksOff);
    endOnSignals();
    std::set_terminate([] {
        exitactions::runAll();
        std::abort();
    });
    Form1 form(programFolder, dataFolder);
    running = &form;
    form.Form_Load();
    form.showCentred();
    if (data.path.isEmpty())
        showWarning(&form, datafolder::noWritableFolderMessage(data, programFolder));
    // Where keys cannot be sent (no X display), the user hears of it once, now.
    playback::setPlaybackNoticeHandler([&form](const QString &message) { showWarning(&form, message); });
    playback::checkPlaybackDisplay();
    const int status = QApplication::exec();
    exitactions::runAll();
    return status;
}
