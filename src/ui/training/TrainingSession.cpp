#include "ui/training/TrainingSession.h"

#include <algorithm>

TrainingSession::TrainingSession(QStringList sentences) : m_sentences(std::move(sentences))
{
    for (int i = 0; i < count(); ++i) {
        m_files.append(QString());
        m_seconds.append(0.0);
    }
}

void TrainingSession::back()
{
    if (canGoBack())
        --m_current;
}

void TrainingSession::next()
{
    if (canGoOn())
        ++m_current;
}

void TrainingSession::recorded(const QString &audioFile, double seconds)
{
    m_files[m_current] = audioFile;
    m_seconds[m_current] = seconds;
    m_unusable.removeAll(m_current);
}

int TrainingSession::recordedCount() const
{
    return int(std::count_if(m_files.begin(), m_files.end(), [](const QString &f) { return !f.isEmpty(); }));
}

QList<AdaptationSentence> TrainingSession::trainingSet(QList<int> *indexes) const
{
    QList<AdaptationSentence> set;
    if (indexes)
        indexes->clear();
    for (int i = 0; i < count(); ++i) {
        if (!isRecorded(i))
            continue;
        set.append({m_files[i], m_sentences[i]});
        if (indexes)
            indexes->append(i);
    }
    return set;
}

void TrainingSession::setUnusable(const QList<int> &setIndexes, const QList<int> &indexes)
{
    m_unusable.clear();
    for (int k : setIndexes)
        if (k >= 0 && k < indexes.size())
            m_unusable.append(indexes[k]);
}

QStringList TrainingSession::unusableList() const
{
    QStringList lines;
    for (int i : m_unusable)
        lines.append(QStringLiteral("%1. %2").arg(i + 1).arg(m_sentences[i]));
    return lines;
}
