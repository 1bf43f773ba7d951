// The pronunciation generator of builds that use espeak-ng.
#include "recognition/pronunciation/EspeakPronunciation.h"
#include "recognition/pronunciation/Pronunciation.h"

QString generatedPronunciation(const QString &word)
{
    return espeakPronunciation(word);
}
