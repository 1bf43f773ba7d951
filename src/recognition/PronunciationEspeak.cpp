// The pronunciation generator of builds that use espeak-ng.
#include "recognition/EspeakPronunciation.h"
#include "recognition/Pronunciation.h"

QString generatedPronunciation(const QString &word)
{
    return espeakPronunciation(word);
}
