// Where the build has no pronunciation generator (espeak-ng is not built for
// Windows), a word missing from the dictionary gets no pronunciation and the
// decoder leaves it out of its grammar.
#include "recognition/Pronunciation.h"

QString generatedPronunciation(const QString &)
{
    return {};
}
