#pragma once
// Pronunciations for words that the recogniser's dictionary lacks: espeak-ng
// turns the word into its phonemes, which map onto the acoustic model's phones.

#include <QString>

// The phones of word in the model's notation ("M EH D K IH T"), or empty when
// espeak-ng is not available or gives nothing that maps. Safe from any thread.
QString generatedPronunciation(const QString &word);

// Maps espeak-ng's ASCII phoneme mnemonics ("m'EdkIt") onto the model's phones.
QString mapEspeakPhonemes(const QString &mnemonics);
