#include "recognition/model/ModelCheckProcess.h"

#include <QDir>

#include <windows.h>

#include <iterator>
#include <string>

namespace {

constexpr DWORD kLongestLoadMs = 60000;

// One argument of a command line, written so that the C runtime's parsing gives
// it back unchanged: in quotes, the backslashes before a quote doubled.
std::wstring quotedArgument(const std::wstring &argument)
{
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, L'\\');
    out += L'"';
    return out;
}

// ModelCheck.exe, the program that tries the model, ships beside this one.
std::wstring checkerProgram()
{
    wchar_t path[MAX_PATH * 4];
    const DWORD length = GetModuleFileNameW(nullptr, path, DWORD(std::size(path)));
    if (length == 0 || length >= std::size(path))
        return {};
    std::wstring program(path, length);
    return program.substr(0, program.find_last_of(L"\\/") + 1) + L"ModelCheck.exe";
}

} // namespace

// A checker that is missing, cannot start, crashes, fails or hangs: the model is refused.
bool loadsInOwnProcess(const QString &modelDir, const QString &acousticModel)
{
    const std::wstring program = checkerProgram();
    if (program.empty())
        return false;
    std::wstring commandLine =
        quotedArgument(program) + L' ' + quotedArgument(QDir::toNativeSeparators(modelDir).toStdWString());
    if (!acousticModel.isEmpty())
        commandLine += L' ' + quotedArgument(QDir::toNativeSeparators(acousticModel).toStdWString());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                        nullptr, &startup, &child))
        return false;
    CloseHandle(child.hThread);
    DWORD exitCode = 1;
    if (WaitForSingleObject(child.hProcess, kLongestLoadMs) != WAIT_OBJECT_0) { // hangs: as bad as a crash
        TerminateProcess(child.hProcess, 1);
        WaitForSingleObject(child.hProcess, INFINITE);
    } else if (!GetExitCodeProcess(child.hProcess, &exitCode)) {
        exitCode = 1;
    }
    CloseHandle(child.hProcess);
    return exitCode == 0;
}
