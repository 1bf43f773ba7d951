#include "recognition/adaptation/TrainedVoice.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace trainedvoice {

namespace {

constexpr const char *kModelFiles[] = {"mdef",  "sendump",   "feat.params",        "noisedict",
                                       "means", "variances", "transition_matrices"};

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

bool isComplete(const QString &folder)
{
    const QDir dir(folder);
    for (const char *name : kModelFiles) {
        const QFileInfo file(dir.filePath(QString::fromLatin1(name)));
        if (!file.isFile() || file.size() == 0)
            return false;
    }
    return true;
}

QString prepareStaging(const QString &folder)
{
    const QString staging = folder + QStringLiteral(".new");
    QDir(staging).removeRecursively();
    return staging;
}

QString install(const QString &staging, const QString &folder)
{
    if (!isComplete(staging))
        return QStringLiteral("The new model in %1 is incomplete.").arg(native(staging));
    const QString old = folder + QStringLiteral(".old");
    QDir(old).removeRecursively();
    const bool hadOne = QFileInfo::exists(folder);
    if (hadOne && !QDir().rename(folder, old))
        return QStringLiteral("The folder %1 could not be replaced.").arg(native(folder));
    if (!QDir().rename(staging, folder)) {
        if (hadOne)
            QDir().rename(old, folder);
        return QStringLiteral("The folder %1 could not be renamed to %2.").arg(native(staging), native(folder));
    }
    QDir(old).removeRecursively();
    return {};
}

AdaptationResult train(const QList<AdaptationSentence> &sentences, const QString &modelDir, const QString &folder,
                       const std::function<void(int)> &progress, const std::atomic_bool *cancel)
{
    QTemporaryDir work;
    if (!work.isValid()) {
        AdaptationResult failed;
        failed.error = QStringLiteral("No folder for the training's files could be made (%1).").arg(work.errorString());
        return failed;
    }
    AdaptationJob job;
    job.sentences = sentences;
    job.modelDir = modelDir;
    job.outputDir = prepareStaging(folder);
    job.workDir = work.path();
    job.progress = progress;
    job.cancel = cancel;
    AdaptationResult result = adaptModel(job);
    if (result.ok) {
        if (const QString error = install(job.outputDir, folder); !error.isEmpty()) {
            result.ok = false;
            result.error = error;
        }
    }
    QDir(job.outputDir).removeRecursively();
    return result;
}

QString forget(const QString &folder)
{
    if (!QFileInfo::exists(folder))
        return {};
    if (!QDir(folder).removeRecursively())
        return QStringLiteral("The folder %1 could not be removed.").arg(native(folder));
    return {};
}

} // namespace trainedvoice
