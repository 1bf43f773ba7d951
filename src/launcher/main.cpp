// Pradlow: seeds Tellwick's recent list on the first run and starts Tellwick.
// It shows no window; only a failure to start Tellwick is reported.

#include "history/FileAccess.h"
#include "launcher/Launcher.h"
#include "launcher/StartTellwick.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>

#include <cstdio>

int main(int argc, char *argv[])
{
    fileaccess::keepNewFilesPrivate();
    QString failure;
    {
        QCoreApplication app(argc, argv);
        failure = launcher::runLauncher(QCoreApplication::applicationDirPath());
    }
    if (failure.isEmpty())
        return 0;

    std::fprintf(stderr, "%s\n", qUtf8Printable(failure));
    if (launcher::desktopAvailable()) {
        QApplication gui(argc, argv);
        // On a platform without a screen nobody could answer the box.
        const QString platform = QGuiApplication::platformName();
        if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal")) {
            QMessageBox box(QMessageBox::Critical, QStringLiteral("Pradlow"), failure, QMessageBox::Ok);
            box.exec();
        }
    }
    return 1;
}
