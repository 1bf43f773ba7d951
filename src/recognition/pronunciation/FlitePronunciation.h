#pragma once
// flite's pronunciations: the CMU lexicon that ships with it, its letter-to-sound
// rules (trained on the CMU dictionary, so they give the model's phone set), and
// its US English reading of numbers and unpronounceable letter runs.

#include <QString>
#include <QStringList>

// The phones of word in the model's notation ("M EH D K IH T"): digits read as
// a number, runs of letters looked up in flite's lexicon, spelled when they
// cannot be said, else through the rules. Empty when nothing maps. Thread-safe.
QString flitePronunciation(const QString &word);

// The letter-to-sound rules alone, for a word of the letters a-z, without the
// lexicon: what flite makes of a word it has never seen.
QString fliteRulePronunciation(const QString &word);

// flite's CMU phones ("m", "eh1", "ax0") in the model's notation: stress
// dropped, the reduced vowel as AH, and an "er" right after a short vowel
// taken as that vowel's r ("aa1 er0" is AA R; "ih1 er1 g" is ER G).
QString mapFlitePhones(const QStringList &phones);
