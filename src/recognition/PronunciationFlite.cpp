// The pronunciation generator of builds that use flite.
#include "recognition/FlitePronunciation.h"
#include "recognition/Pronunciation.h"

QString generatedPronunciation(const QString &word)
{
    return flitePronunciation(word);
}
