/*
 * Keeps one trained model in a folder and its two siblings, ".old" and ".new", and swaps whole
 * folders so that a complete model stays findable. Training builds into ".new", then install
 * exchanges or renames it into place. Readers go through inUse, which falls back to ".old", and
 * tidy clears up after an interruption. The folder names on disk are the shared state, so what a
 * cut-off run left is judged by isComplete.
 */
#include "recognition/adaptation/TrainedVoice.h"

#include "recognition/adaptation/FolderExchange.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace trainedvoice {

namespace {

// The first four and the last three match what adaptModel copies and writes; a file added there
// has to be added here too, or a model lacking it passes as complete.
constexpr const char *kModelFiles[] = {"mdef",  "sendump",   "feat.params",        "noisedict",
                                       "means", "variances", "transition_matrices"};

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The previous model while a new one is swapped in, and the new one while it is built.
QString previousFolder(const QString &folder)
{
    return folder + QStringLiteral(".old");
}

QString stagingFolder(const QString &folder)
{
    return folder + QStringLiteral(".new");
}

} // namespace

bool isComplete(const QString &folder)
{
    const QDir dir(folder);
    for (const char *name : kModelFiles) {
        const QFileInfo file(dir.filePath(QString::fromLatin1(name)));
        // An empty file counts as missing, which catches one that was created but never filled.
        // Contents are not read.
        if (!file.isFile() || file.size() == 0)
            return false;
    }
    return true;
}

QString inUse(const QString &folder)
{
    if (isComplete(folder))
        return folder;
    if (isComplete(previousFolder(folder)))
        return previousFolder(folder);
    return {};
}

void tidy(const QString &folder)
{
    const QString previous = previousFolder(folder);
    // The previous model is put back only when the folder itself holds no complete one; otherwise
    // a newer voice would be overwritten. The leftovers must go first, because a rename does not
    // replace a filled folder.
    if (!isComplete(folder) && isComplete(previous)) {
        QDir(folder).removeRecursively();
        QDir().rename(previous, folder);
    }
    if (isComplete(folder))
        QDir(previous).removeRecursively();
    QDir(stagingFolder(folder)).removeRecursively();
}

QString prepareStaging(const QString &folder)
{
    const QString staging = stagingFolder(folder);
    QDir(staging).removeRecursively();
    return staging;
}

QString install(const QString &staging, const QString &folder, SwapMethod method)
{
    if (!isComplete(staging))
        return QStringLiteral("The new model in %1 is incomplete.").arg(native(staging));
    // A swap cut off earlier is put right first, so that the previous model
    // is never the one removed below.
    const QString previous = previousFolder(folder);
    if (!isComplete(folder) && isComplete(previous)) {
        QDir(folder).removeRecursively();
        if (!QDir().rename(previous, folder))
            return QStringLiteral("The folder %1 could not be renamed to %2.").arg(native(previous), native(folder));
    }
    // With no folder here there is no earlier model to protect, so a single rename finishes a
    // first install.
    if (!QFileInfo::exists(folder)) {
        if (!QDir().rename(staging, folder))
            return QStringLiteral("The folder %1 could not be renamed to %2.").arg(native(staging), native(folder));
        return {};
    }
    if (method == SwapMethod::Best) {
        // One step: staging then holds the previous model, which goes.
        const Exchange exchanged = exchangeFolders(staging, folder);
        if (exchanged == Exchange::Done) {
            QDir(staging).removeRecursively();
            return {};
        }
        if (exchanged == Exchange::Failed)
            return QStringLiteral("The folder %1 could not be replaced.").arg(native(folder));
    }
    // Two steps: between them the previous model is found by its new name.
    QDir(previous).removeRecursively();
    if (!QDir().rename(folder, previous))
        return QStringLiteral("The folder %1 could not be replaced.").arg(native(folder));
    if (!QDir().rename(staging, folder)) {
        // Undoes the first rename, so that a failed install leaves the previous model under its
        // own name.
        QDir().rename(previous, folder);
        return QStringLiteral("The folder %1 could not be renamed to %2.").arg(native(staging), native(folder));
    }
    QDir(previous).removeRecursively();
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
        // A model that was built but could not be installed is reported as a failure, with
        // install's reason.
        if (const QString error = install(job.outputDir, folder); !error.isEmpty()) {
            result.ok = false;
            result.error = error;
        }
    }
    // Clears the half-built model after a failure or cancel; after a successful install nothing is
    // left under this name.
    QDir(job.outputDir).removeRecursively();
    return result;
}

QString forget(const QString &folder)
{
    // The previous model goes first, so that a removal cut off part-way never
    // brings an older voice back.
    QDir(stagingFolder(folder)).removeRecursively();
    if (!QDir(previousFolder(folder)).removeRecursively())
        return QStringLiteral("The folder %1 could not be removed.").arg(native(previousFolder(folder)));
    // Having no model to remove counts as success.
    if (!QFileInfo::exists(folder))
        return {};
    if (!QDir(folder).removeRecursively())
        return QStringLiteral("The folder %1 could not be removed.").arg(native(folder));
    return {};
}

} // namespace trainedvoice
