/*
 * Judges from environment variables alone whether a display is named, and replaces Qt's fatal
 * message when that display cannot be opened. The handler is meant to be in place only while the
 * application is made; previousHandler keeps the displaced one until it is put back.
 */
#include "app/DisplayCheck.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

QString missingDisplay()
{
    // A platform chosen by name (offscreen, vnc, ...) needs no display server.
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return {};
    return QStringLiteral("Tellwick: no display was found (neither DISPLAY nor WAYLAND_DISPLAY is set). "
                          "Start Tellwick from a desktop session.");
}

namespace {

QtMessageHandler previousHandler = nullptr;

void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtFatalMsg) {
        if (previousHandler)
            previousHandler(type, context, message);
        return;
    }
    // The only fatal end while the application is made: no platform could be opened.
    const QByteArray display = qgetenv("WAYLAND_DISPLAY").isEmpty() ? qgetenv("DISPLAY") : qgetenv("WAYLAND_DISPLAY");
    std::fprintf(stderr, "Tellwick: the display \"%s\" could not be opened. Start Tellwick from a desktop session.\n",
                 display.constData());
    // _Exit runs no atexit handlers or static destructors and need not flush stdio, so the flush
    // comes first.
    std::fflush(stderr);
    std::_Exit(1);
}

} // namespace

void reportUnopenedDisplay()
{
    previousHandler = qInstallMessageHandler(handler);
}

void stopReportingUnopenedDisplay()
{
    // With previousHandler null, Qt goes back to its default handler.
    qInstallMessageHandler(previousHandler);
    previousHandler = nullptr;
}
