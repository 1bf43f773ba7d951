// Stands in for Tellwick.exe: writes how it was started to "started.txt" in its
// own folder, one "name value" line each: the STARTUPINFO show flags, the window
// state asked for, the command line and the working folder.
#include <windows.h>

#include <cstdio>
#include <string>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    wchar_t self[MAX_PATH * 4];
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH * 4);
    std::wstring folder(self, length);
    folder.erase(folder.find_last_of(L"\\/"));
    STARTUPINFOW info{};
    info.cb = sizeof(info);
    GetStartupInfoW(&info);
    wchar_t current[MAX_PATH * 4];
    GetCurrentDirectoryW(MAX_PATH * 4, current);

    std::FILE *out = _wfopen((folder + L"\\started.txt.part").c_str(), L"w, ccs=UTF-8");
    if (!out)
        return 2;
    std::fwprintf(out, L"useshowwindow %d\nshowwindow %d\ncommandline %ls\nfolder %ls\n",
                  (info.dwFlags & STARTF_USESHOWWINDOW) ? 1 : 0, int(info.wShowWindow), GetCommandLineW(), current);
    std::fclose(out);
    // Complete or not at all, for the test that waits for it.
    MoveFileW((folder + L"\\started.txt.part").c_str(), (folder + L"\\started.txt").c_str());
    return 0;
}
