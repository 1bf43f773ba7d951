#pragma once
// Pronunciations for words that the recogniser's dictionary lacks. The build
// chooses the generator behind it (flite or espeak-ng).

#include <QString>

// The phones of word in the model's notation ("M EH D K IH T"), or empty when
// the generator gives nothing that maps. Safe from any thread.
QString generatedPronunciation(const QString &word);
