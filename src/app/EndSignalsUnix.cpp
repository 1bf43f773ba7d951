// The signal only writes its number into a pipe; the user-interface thread reads
// it there, in its event loop or in the next yield of a playback, and does the
// rest, where the X connection may be used.
#include "app/EndSignals.h"

#include "common/ExitActions.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int g_pipe[2] = {-1, -1};

void onSignal(int signal)
{
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = write(g_pipe[1], &number, 1);
}

} // namespace

void endOnSignals()
{
    if (pipe(g_pipe) != 0)
        return;
    fcntl(g_pipe[1], F_SETFL, O_NONBLOCK);
    auto *notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        unsigned char number = 0;
        if (read(g_pipe[0], &number, 1) != 1)
            return;
        exitactions::runAll();
        std::signal(number, SIG_DFL);
        std::raise(number);
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}
