// Prints the phones that the Windows build's generator gives each word of its
// command line, one "word<TAB>phones" line each, for the wine tests to compare
// with what the Linux build gives.
#include "recognition/pronunciation/FlitePronunciation.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList words = app.arguments().mid(1);
    for (const QString &word : words)
        std::printf("%s\t%s\n", word.toUtf8().constData(), flitePronunciation(word).toUtf8().constData());
    return 0;
}
