// Swaps one new trained voice in through the program's own swap, so that a test
// can kill it at any of its system calls.
#include "recognition/adaptation/TrainedVoice.h"

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    if (argc != 4 || (std::strcmp(argv[1], "best") != 0 && std::strcmp(argv[1], "renames") != 0)) {
        std::fprintf(stderr, "usage: InstallOnce best|renames STAGING FOLDER\n");
        return 2;
    }
    const auto method =
        std::strcmp(argv[1], "best") == 0 ? trainedvoice::SwapMethod::Best : trainedvoice::SwapMethod::Renames;
    const QString error =
        trainedvoice::install(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), method);
    if (!error.isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(error));
    return error.isEmpty() ? 0 : 1;
}
