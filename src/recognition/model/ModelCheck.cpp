/*
 * Keeps a record of the models that passed a trial load, so that the costly separate process is
 * not started again while the acoustic model's files stay the same.
 */
#include "recognition/model/ModelCheck.h"

#include "recognition/model/ModelCheckProcess.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSet>

bool modelLoads(const QString &modelDir, const QString &acousticModel)
{
    static QMutex mutex;
    static QSet<QString> loaded;
    // Held during the trial too: a second caller waits, then finds the first one's result.
    const QMutexLocker lock(&mutex);
    // A folder whose files changed since (a trained voice trained again) is tried again.
    QString key = modelDir + QLatin1Char('\n') + acousticModel;
    const QDir hmm(acousticModel.isEmpty() ? QDir(modelDir).filePath(QStringLiteral("en-us")) : acousticModel);
    for (const QFileInfo &file : hmm.entryInfoList(QDir::Files, QDir::Name))
        key += QStringLiteral("\n%1 %2 %3")
                   .arg(file.fileName())
                   .arg(file.size())
                   .arg(file.lastModified().toMSecsSinceEpoch());
    if (loaded.contains(key))
        return true;
    if (!loadsInOwnProcess(modelDir, acousticModel))
        return false;
    // A failure is not remembered, so the next call tries again.
    loaded.insert(key);
    return true;
}
