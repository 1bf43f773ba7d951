#pragma once
// Adapts the shipped acoustic model to one speaker from a few sentences read
// aloud: Baum-Welch statistics of the sentences (BaumWelch) and a maximum a
// posteriori update of the Gaussians and transition matrices (MapUpdate). The
// result is a complete model folder that the decoder loads in place of the
// shipped one.
//
// It blocks for a few seconds, so callers run it off the user-interface thread.

#include "recognition/adaptation/MapUpdate.h"

#include <QList>
#include <QString>

#include <atomic>
#include <functional>

struct AdaptationSentence {
    QString audioFile; // a recording readAudioFile() reads
    QString text;      // what was said, in words of the dictionary
};

struct AdaptationJob {
    QList<AdaptationSentence> sentences;
    QString modelDir;  // the shipped model folder: en-us/ and cmudict-en-us.dict
    QString outputDir; // created; receives the adapted model's files
    QString workDir;   // an empty folder for the intermediate files
    MapSettings map;
    // Told how far the work is, 0 to 100.
    std::function<void(int percent)> progress;
    // Set from another thread to stop; looked at between sentences and steps.
    const std::atomic_bool *cancel = nullptr;
};

struct AdaptationResult {
    bool ok = false;
    bool cancelled = false;
    QString error;       // why nothing was adapted, for a person
    QList<int> unusable; // sentences that could not be used (unknown words, or not aligned)
    double seconds = 0.0;
};

// The fewest sentences the aligner must accept for an adapted model.
inline constexpr int kMinAdaptationSentences = 5;

AdaptationResult adaptModel(const AdaptationJob &job);

// The dictionary words of a sentence: lower case, without punctuation.
QStringList adaptationWords(const QString &text);
