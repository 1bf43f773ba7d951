// Replaces one file with the given text through the program's safe replace, so
// that a test can watch the system calls of a save, or kill it at any of them.
#include "history/TextFile.h"

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: ReplaceOnce PATH TEXT\n");
        return 2;
    }
    const textfile::WriteResult result = textfile::replaceFile(QString::fromLocal8Bit(argv[1]), argv[2]);
    if (!result.ok)
        std::fprintf(stderr, "%s\n", qPrintable(result.error));
    return result.ok ? 0 : 1;
}
