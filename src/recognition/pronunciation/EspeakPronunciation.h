#pragma once
// espeak-ng's pronunciations: its American English phonemes mapped onto the
// acoustic model's phones.

#include <QString>

// The phones of word in the model's notation ("M EH D K IH T"), or empty when
// espeak-ng is not available or gives nothing that maps. Thread-safe.
QString espeakPronunciation(const QString &word);

// Maps espeak-ng's ASCII phoneme mnemonics ("m'EdkIt") onto the model's phones.
QString mapEspeakPhonemes(const QString &mnemonics);
