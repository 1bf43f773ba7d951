// The ANSI code page of the running Windows system.
#include "common/AnsiCodec.h"
#include "common/AnsiCodecTable.h"

#include <windows.h>

namespace ansi::detail {

CodePageTable buildCodePageTable()
{
    CodePageTable table;
    for (int b = 0; b < 256; ++b) {
        const char in = static_cast<char>(b);
        wchar_t out = static_cast<wchar_t>(b);
        if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, &in, 1, &out, 1) != 1)
            out = static_cast<wchar_t>(b);
        table.add(static_cast<unsigned char>(b), static_cast<char16_t>(out));
    }
    return table;
}

} // namespace ansi::detail
