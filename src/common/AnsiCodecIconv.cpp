// Windows-1252 through the C library's iconv, so that files move between
// Windows and Linux unchanged.
#include "common/AnsiCodec.h"
#include "common/AnsiCodecTable.h"

#include <iconv.h>

namespace ansi::detail {

CodePageTable buildCodePageTable()
{
    CodePageTable table;
    iconv_t cd = iconv_open("UTF-16LE", "WINDOWS-1252");
    for (int b = 0; b < 256; ++b) {
        char16_t wide = static_cast<char16_t>(b); // undefined bytes keep their number
        if (cd != reinterpret_cast<iconv_t>(-1)) {
            char in = static_cast<char>(b);
            unsigned char out[4] = {};
            char *inPtr = &in;
            char *outPtr = reinterpret_cast<char *>(out);
            size_t inLeft = 1, outLeft = sizeof out;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1) && outLeft == 2)
                wide = static_cast<char16_t>(out[0] | (out[1] << 8));
        }
        table.add(static_cast<unsigned char>(b), wide);
    }
    if (cd != reinterpret_cast<iconv_t>(-1))
        iconv_close(cd);
    return table;
}

} // namespace ansi::detail
