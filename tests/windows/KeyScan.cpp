// Prints what the keyboard layout of this wine session types each character
// with, as the playback asks for it:  KeyScan 0061 20AC ...  (UTF-16 codes in
// hex); one line per character, VkKeyScanA of its ANSI code page byte as four
// hex digits (FFFF when no key types it).
#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t **argv)
{
    for (int i = 1; i < argc; ++i) {
        const wchar_t character = wchar_t(std::wcstoul(argv[i], nullptr, 16));
        char ansi = 0;
        BOOL lossy = FALSE;
        short result = -1;
        if (WideCharToMultiByte(CP_ACP, 0, &character, 1, &ansi, 1, nullptr, &lossy) == 1 && !lossy)
            result = VkKeyScanA(ansi);
        std::printf("%04X\n", unsigned(static_cast<unsigned short>(result)));
    }
    return 0;
}
