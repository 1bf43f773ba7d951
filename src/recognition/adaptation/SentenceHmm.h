#pragma once
// The hidden Markov model of one spoken sentence: each word's pronunciations
// side by side, their phones in word-position triphones of the model (the
// neighbouring words' first pronunciations give the contexts across words),
// optional silence at both ends and between the words, and the transitions
// of the phones' matrices.

#include "recognition/adaptation/AcousticModelFiles.h"

#include <QStringList>

#include <vector>

struct SentenceHmm {
    struct Arc {
        int to = 0;
        double logProb = 0.0;
        int column = 0; // the transition matrix column counted (rows() means the exit)
    };
    struct State {
        int senone = 0;
        int tmat = 0;
        int row = 0; // the state's row in its transition matrix
        std::vector<Arc> next;
        double startLogProb = 0.0; // -inf where a sentence cannot start
        double endLogProb = 0.0;   // the exit into the sentence's end; -inf where it cannot end
    };
    std::vector<State> states;
};

// Pronunciations: word → its variants' phones (the model's base phone names),
// the dictionary's first variant first.
using Pronunciations = QHash<QString, QList<QStringList>>;

// Empty on success, else which word or phone the model cannot build (a
// pronunciation with a phone the model lacks is left out).
QString buildSentenceHmm(const QStringList &words, const Pronunciations &dict, const ModelDefinition &mdef,
                         const TransitionMatrices &tmat, SentenceHmm *out);
