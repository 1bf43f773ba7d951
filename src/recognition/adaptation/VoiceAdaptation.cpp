/*
 * Turns recorded sentences into an adapted model folder in one blocking pass. The shipped
 * parameters are read and checked, the dictionary is reduced to the words spoken, and each
 * recording becomes features that are aligned against its sentence's HMM. The alignments add up in
 * one shared statistics object, which mapUpdate applies once enough sentences were accepted. Every
 * exit after the start goes through finish, so the result's flags, text and duration agree.
 */
#include "recognition/adaptation/VoiceAdaptation.h"

#include "recognition/adaptation/AcousticModelFiles.h"
#include "recognition/adaptation/AdaptationFeatures.h"
#include "recognition/adaptation/BaumWelch.h"
#include "recognition/adaptation/SentenceHmm.h"
#include "recognition/audio/AudioFile.h"
#include "recognition/model/ModelDictionary.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

// The files of a model folder that the adaptation copies unchanged.
constexpr const char *kCopiedFiles[] = {"mdef", "sendump", "feat.params", "noisedict"};

// Every pronunciation of each word wanted, from the dictionary, in its order.
QString readPronunciations(const QString &path, const QSet<QString> &wanted, Pronunciations *out)
{
    // Opened just to report an unreadable dictionary; the file is closed again before the lookup
    // below opens the path for itself.
    if (QFile file(path); !file.open(QIODevice::ReadOnly))
        return QStringLiteral("The dictionary %1 could not be read.").arg(QDir::toNativeSeparators(path));
    const QHash<QString, QStringList> found = dictionaryPronunciations(path, wanted);
    // A word gets an entry only together with a pronunciation, so no list in the result is empty.
    // Words the dictionary lacks have no entry.
    for (auto it = found.cbegin(); it != found.cend(); ++it)
        for (const QString &phones : *it)
            (*out)[it.key()].append(phones.split(QLatin1Char(' ')));
    return {};
}

QString tooFew(int used, int read)
{
    return QStringLiteral("Too few sentences could be used: %1 of the %2 read; at least %3 are needed.")
        .arg(used)
        .arg(read)
        .arg(kMinAdaptationSentences);
}

} // namespace

QStringList adaptationWords(const QString &text)
{
    QString clean;
    // Anything but letters and apostrophes separates words, digits included: "Don't stop,
    // well-known 3!" gives don't, stop, well, known.
    for (const QChar c : text.toLower())
        clean += (c.isLetter() || c == QLatin1Char('\'')) ? c : QLatin1Char(' ');
    return clean.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

AdaptationResult adaptModel(const AdaptationJob &job)
{
    QElapsedTimer clock;
    clock.start();
    AdaptationResult result;
    const auto progress = [&](int percent) {
        if (job.progress)
            job.progress(percent);
    };
    // Without a cancel flag the job runs to its end.
    const auto cancelled = [&] { return job.cancel && job.cancel->load(); };
    // An empty error means success, and the exact text "cancelled" marks a cancel, which is then
    // replaced by a message for people. A real error must therefore never be that bare word.
    const auto finish = [&](const QString &error) {
        result.cancelled = error == QLatin1String("cancelled");
        result.error = result.cancelled ? QStringLiteral("The training was cancelled.") : error;
        result.ok = error.isEmpty();
        result.seconds = double(clock.elapsed()) / 1000.0;
        return result;
    };
    progress(0);
    const QDir model(QDir(job.modelDir).filePath(QStringLiteral("en-us")));
    const QDir out(job.outputDir);
    if (!QDir().mkpath(job.outputDir) || !QDir().mkpath(job.workDir))
        return finish(
            QStringLiteral("The folder %1 could not be created.").arg(QDir::toNativeSeparators(job.outputDir)));

    // The shipped model.
    GaussianParameters means, variances;
    TransitionMatrices tmat;
    ModelDefinition mdef;
    MixtureWeights weights;
    const auto modelFile = [&](const char *name) { return model.filePath(QString::fromLatin1(name)); };
    // The list is built before the loop starts, so all five reads run, in this order, even if an
    // early one fails; the first error is the one returned.
    for (const QString &e :
         {readGaussianParameters(modelFile("means"), &means),
          readGaussianParameters(modelFile("variances"), &variances),
          readTransitionMatrices(modelFile("transition_matrices"), &tmat),
          readModelDefinition(modelFile("mdef"), QDir(job.workDir).filePath(QStringLiteral("mdef.txt")), &mdef),
          readMixtureWeights(modelFile("sendump"), &weights)})
        if (!e.isEmpty())
            return finish(e);
    BaumWelch baumWelch(means, variances, weights, mdef, tmat);
    if (const QString e = baumWelch.check(); !e.isEmpty())
        return finish(QStringLiteral("The speech model in %1 cannot be adapted: %2.")
                          .arg(QDir::toNativeSeparators(model.path()), e));
    AdaptationFeatures features;
    if (const QString e = features.open(modelFile("feat.params")); !e.isEmpty())
        return finish(e);
    // The features are scored against these Gaussians, so both must split a frame into streams of
    // the same lengths.
    if (features.streamLengths() != means.streamLength)
        return finish(QStringLiteral("The feature settings of the speech model in %1 do not fit its Gaussians.")
                          .arg(QDir::toNativeSeparators(model.path())));

    QSet<QString> wanted;
    QList<QStringList> words;
    // The entry at index i of words belongs to sentence i; the loop over the recordings relies on
    // this.
    for (const AdaptationSentence &s : job.sentences) {
        words.append(adaptationWords(s.text));
        for (const QString &w : words.last())
            wanted.insert(w);
    }
    Pronunciations dict;
    if (const QString e =
            readPronunciations(QDir(job.modelDir).filePath(QStringLiteral("cmudict-en-us.dict")), wanted, &dict);
        !e.isEmpty())
        return finish(e);
    // The first pronunciations measured better than all side by side; the
    // others serve a sentence that cannot be aligned without them.
    Pronunciations firstOnly;
    // Taking first() needs a non-empty list, which readPronunciations guarantees.
    for (auto it = dict.cbegin(); it != dict.cend(); ++it)
        firstOnly.insert(it.key(), {it->first()});
    if (cancelled())
        return finish(QStringLiteral("cancelled"));
    progress(10);

    // The statistics, one sentence at a time.
    AdaptationStatistics stats = baumWelch.emptyStatistics();
    int used = 0;
    for (int i = 0; i < job.sentences.size(); ++i) {
        if (cancelled())
            return finish(QStringLiteral("cancelled"));
        const AudioFileResult audio = readAudioFile(job.sentences[i].audioFile);
        bool usable = false;
        if (audio.error.isEmpty()) {
            const std::vector<float> x = features.compute(audio.samples);
            // Stops at the first dictionary that aligns, so a sentence is counted once. An
            // unreadable recording or a failure with both puts its index in unusable and the
            // training goes on.
            for (const Pronunciations *d : {&firstOnly, &dict}) {
                SentenceHmm hmm;
                if (buildSentenceHmm(words[i], *d, mdef, tmat, &hmm).isEmpty() &&
                    baumWelch.accumulate(hmm, x, &stats)) {
                    usable = true;
                    break;
                }
            }
        }
        if (usable)
            ++used;
        else
            result.unusable.append(i);
        // Sentences share the range from 10 to 90: with 20 of them the first ends at 10 + 80 * 1 /
        // 20 = 14 and the last at 90. Multiplying before dividing keeps the integer steps fine.
        progress(10 + 80 * (i + 1) / int(job.sentences.size()));
    }
    // An empty job also ends here, as the loop above never ran.
    if (used < kMinAdaptationSentences)
        return finish(tooFew(used, int(job.sentences.size())));
    // The last look at the cancel flag; from here on the update and the writing run through.
    if (cancelled())
        return finish(QStringLiteral("cancelled"));

    // Changes the parameters in memory, so it has to follow the last accumulate and precede the
    // writes. The mixture weights are not passed, which is why sendump can be copied as it is.
    mapUpdate(stats, job.map, &means, &variances, &tmat);
    for (const char *name : kCopiedFiles) {
        if (const QString e = copyModelFile(modelFile(name), out.filePath(QString::fromLatin1(name))); !e.isEmpty())
            return finish(e);
    }
    // As with the reads, all three files are written before the first error is looked at.
    for (const QString &e : {writeGaussianParameters(out.filePath(QStringLiteral("means")), means),
                             writeGaussianParameters(out.filePath(QStringLiteral("variances")), variances),
                             writeTransitionMatrices(out.filePath(QStringLiteral("transition_matrices")), tmat)})
        if (!e.isEmpty())
            return finish(e);
    progress(100);
    return finish({});
}
