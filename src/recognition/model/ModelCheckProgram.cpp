// ModelCheck.exe MODEL_FOLDER [ACOUSTIC_MODEL]: loads the English model in
// MODEL_FOLDER (en-us\ and cmudict-en-us.dict; ACOUSTIC_MODEL, a trained voice,
// in place of en-us\) as Tellwick's decoder does, in a process of its own,
// since PocketSphinx may crash or end the process on a damaged model. Exits 0
// when the model loads and decodes; any other end means it cannot be used.
// It shows nothing: no console, no error box of its own or of the system.
#include "recognition/model/ModelTrial.h"

#include <windows.h>

#include <csignal>
#include <cstdlib>
#include <string>

namespace {

constexpr int kLoaded = 0;
constexpr int kUsage = 2;
constexpr int kFailed = 3;
constexpr int kCrashed = 4;

LONG WINAPI endOnCrash(EXCEPTION_POINTERS *)
{
    TerminateProcess(GetCurrentProcess(), kCrashed);
    return EXCEPTION_EXECUTE_HANDLER;
}

// The path in the system code page, as the decoder hands paths to the engine;
// empty when some character of it has no byte there.
std::string systemCodePage(const std::wstring &path)
{
    BOOL lossy = FALSE;
    const int size = WideCharToMultiByte(CP_ACP, 0, path.c_str(), int(path.size()), nullptr, 0, nullptr, &lossy);
    std::string bytes(std::size_t(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, path.c_str(), int(path.size()), bytes.data(), size, nullptr, &lossy);
    return lossy ? std::string() : bytes;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    SetUnhandledExceptionFilter(endOnCrash);
    std::signal(SIGABRT, [](int) { _exit(kCrashed); });
    if (argc != 2 && argc != 3)
        return kUsage;
    const std::wstring folder = argv[1];
    const std::string hmm = systemCodePage(argc == 3 ? std::wstring(argv[2]) : folder + L"\\en-us");
    const std::string dict = systemCodePage(folder + L"\\cmudict-en-us.dict");
    if (hmm.empty() || dict.empty())
        return kFailed;
    return modelDecodesSilence(hmm.c_str(), dict.c_str(), "NUL") ? kLoaded : kFailed;
}
