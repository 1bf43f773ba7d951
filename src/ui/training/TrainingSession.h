#pragma once
// What the training dialog keeps: the sentences, which of them the user has
// recorded, which one is shown, and which ones the last training could not use.

#include "recognition/adaptation/VoiceAdaptation.h"

#include <QList>
#include <QString>
#include <QStringList>

class TrainingSession {
public:
    // Sentences needed before a training can start, and the most used.
    static constexpr int MinSentences = 10;

    explicit TrainingSession(QStringList sentences);

    int count() const { return int(m_sentences.size()); }
    int current() const { return m_current; }
    QString sentence(int i) const { return m_sentences.value(i); }
    QString currentSentence() const { return sentence(m_current); }
    bool canGoBack() const { return m_current > 0; }
    bool canGoOn() const { return m_current + 1 < count(); }
    void back();
    void next();

    // A recording of the current sentence, replacing any earlier one.
    void recorded(const QString &audioFile, double seconds);
    bool isRecorded(int i) const { return !m_files.value(i).isEmpty(); }
    double seconds(int i) const { return m_seconds.value(i); }
    int recordedCount() const;
    bool canTrain() const { return recordedCount() >= MinSentences; }
    // The recorded sentences, in order, and the index of the sentence each one is.
    QList<AdaptationSentence> trainingSet(QList<int> *indexes = nullptr) const;

    // The sentences (indexes into the set of the last training) that training could not use.
    void setUnusable(const QList<int> &setIndexes, const QList<int> &indexes);
    bool isUnusable(int i) const { return m_unusable.contains(i); }
    // "3. the yellow bus ..." lines of the unusable sentences.
    QStringList unusableList() const;

private:
    QStringList m_sentences;
    QStringList m_files;
    QList<double> m_seconds;
    QList<int> m_unusable;
    int m_current = 0;
};
