#pragma once
// Adapts the shipped acoustic model to one speaker from a few sentences read
// aloud (maximum a posteriori re-estimation of the Gaussians and transition
// matrices from Baum-Welch statistics). The result is a complete model folder
// that the decoder loads in place of the shipped one.
//
// Runs the training tools as child processes with fixed argument lists; it
// blocks, so callers run it off the user-interface thread.

#include "recognition/TrainingTools.h"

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
    TrainingTools tools = trainingTools();
    // Told how far the work is, 0 to 100.
    std::function<void(int percent)> progress;
    // Set from another thread to stop; the running tool is killed.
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
