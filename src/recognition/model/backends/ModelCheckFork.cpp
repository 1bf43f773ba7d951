#include "recognition/model/ModelCheckProcess.h"

#include "recognition/model/ModelFolder.h"
#include "recognition/model/ModelTrial.h"

#include <QDir>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kLoaded = 0;
constexpr int kFailed = 3;
constexpr auto kLongestLoad = std::chrono::seconds(60);

// Runs in the child: loads the model as the decoder does and decodes a little silence.
[[noreturn]] void loadAndExit(const QByteArray &hmm, const QByteArray &dict)
{
    // The library ends the process on a fatal error; the program's own exit
    // handlers must not run in this copy of it.
    std::atexit([] { _exit(kFailed); });
    _exit(modelDecodesSilence(hmm.constData(), dict.constData(), discardedLogFile()) ? kLoaded : kFailed);
}

} // namespace

bool loadsInOwnProcess(const QString &modelDir, const QString &acousticModel)
{
    const QByteArray hmm =
        (acousticModel.isEmpty() ? QDir(modelDir).filePath(QStringLiteral("en-us")) : acousticModel).toLocal8Bit();
    const QByteArray dict = QDir(modelDir).filePath(QStringLiteral("cmudict-en-us.dict")).toLocal8Bit();
    const pid_t child = fork();
    if (child < 0)
        return true; // cannot tell: leave it to the real load
    if (child == 0) {
        // A crash here is the answer: no core file, and none of the program's own crash handlers.
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
            std::signal(signal, SIG_DFL);
        loadAndExit(hmm, dict);
    }
    const auto deadline = std::chrono::steady_clock::now() + kLongestLoad;
    int status = 0;
    pid_t done = 0;
    while ((done = waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (done == 0) { // hangs: as bad as a crash
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return false;
    }
    return done == child && WIFEXITED(status) && WEXITSTATUS(status) == kLoaded;
}
