// The pronunciation generator of builds that use flite.
#include "recognition/pronunciation/FlitePronunciation.h"
#include "recognition/pronunciation/Pronunciation.h"

QString generatedPronunciation(const QString &word)
{
    return flitePronunciation(word);
}
