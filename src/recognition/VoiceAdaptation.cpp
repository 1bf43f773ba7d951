/*
 * Adapts the acoustic model to one speaker by running three external tools in sequence, with all
 * intermediate files in the job's work folder. The sentences are first split into words and looked
 * up in the dictionary. The shipped model is then copied and converted, and each usable recording
 * becomes a feature file. The Baum-Welch tool reads those features and leaves its statistics in
 * the work folder, where the MAP tool picks them up to write the new parameters into the output
 * folder. Errors travel as strings, empty meaning success, and a sentence that cannot be used is
 * set aside rather than ending the job, as long as enough remain.
 */
#include "recognition/VoiceAdaptation.h"

#include "recognition/AudioFile.h"
#include "recognition/ModelConversion.h"
#include "recognition/WavFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {

// The files of a model folder that the adaptation copies unchanged.
constexpr const char *kCopiedFiles[] = {"mdef", "sendump", "feat.params", "noisedict"};
// Feature settings of the shipped model (its feat.params), which the
// statistics must be gathered with.
const QStringList kFeatureArgs = {QStringLiteral("-feat"),    QStringLiteral("1s_c_d_dd"),
                                  QStringLiteral("-svspec"),  QStringLiteral("0-12/13-25/26-38"),
                                  QStringLiteral("-cmn"),     QStringLiteral("batch"),
                                  QStringLiteral("-agc"),     QStringLiteral("none"),
                                  QStringLiteral("-varnorm"), QStringLiteral("no"),
                                  QStringLiteral("-ts2cbfn"), QStringLiteral(".ptm.")};
// Wide beams: narrow ones fail to align accented speech that is still useful.
const QStringList kBeamArgs = {QStringLiteral("-abeam"), QStringLiteral("1e-200"), QStringLiteral("-bbeam"),
                               QStringLiteral("1e-200")};
// The limit holds for one run of one tool, not for the whole job, because run() starts a new timer
// each time.
constexpr int kToolTimeoutMs = 5 * 60 * 1000;

// Index 0 gives "s01" and index 11 gives "s12". The pattern that finds ignored utterances in
// adaptModel() looks for an s and two digits, so the two must change together.
QString uttId(int i)
{
    return QStringLiteral("s%1").arg(i + 1, 2, 10, QLatin1Char('0'));
}

// Keeps a reference to the job, so the job must outlive the runner.
struct Runner {
    const AdaptationJob &job;
    QString log; // the output of the last tool

    // Runs one tool to its end; empty on success, else why not.
    QString run(const QString &program, const QStringList &args,
                const std::function<void(const QString &)> &onLine = {})
    {
        QProcess process;
        // Only one channel is read below, so messages on standard error must be merged in or
        // onLine would miss them.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setWorkingDirectory(job.workDir);
        // The arguments go over as a list without a shell, so a path with spaces stays one
        // argument.
        process.start(program, args);
        if (!process.waitForStarted())
            return QStringLiteral("The training program %1 could not be started (%2).")
                .arg(QDir::toNativeSeparators(program), process.errorString());
        QElapsedTimer timer;
        timer.start();
        QByteArray pending;
        log.clear();
        for (;;) {
            // This wait is also the polling interval: it returns false after 50 ms while the tool
            // still runs, so cancelling and the time limit are looked at about twenty times a
            // second. The output is read after it, which also collects what a tool wrote just
            // before it ended.
            const bool done = process.waitForFinished(50);
            const QByteArray more = process.readAll();
            log += QString::fromLocal8Bit(more);
            pending += more;
            qsizetype nl;
            // Output arrives in pieces that may end in the middle of a line, so only finished
            // lines are passed on and the rest waits in pending for the next piece.
            while ((nl = pending.indexOf('\n')) >= 0) {
                if (onLine)
                    onLine(QString::fromLocal8Bit(pending.left(nl)));
                pending.remove(0, nl + 1);
            }
            // The wait also returns false for a process that is no longer running; without the
            // state check the loop would go on until the time limit.
            if (done || process.state() == QProcess::NotRunning)
                break;
            if ((job.cancel && job.cancel->load()) || timer.elapsed() > kToolTimeoutMs) {
                // The wait after the kill makes sure the process is gone before its QProcess is
                // destroyed and the caller goes on.
                process.kill();
                process.waitForFinished();
                // The bare word is a marker that finish() in adaptModel() recognises, not a
                // message for a person. Cancelling wins when the time has run out as well.
                return job.cancel && job.cancel->load() ? QStringLiteral("cancelled")
                                                        : QStringLiteral("The training program %1 took too long.")
                                                              .arg(QDir::toNativeSeparators(program));
            }
        }
        // A crash is tested for separately, as the exit code means something only after a normal
        // exit.
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            return QStringLiteral("The training program %1 failed (exit code %2).")
                .arg(QDir::toNativeSeparators(program))
                .arg(process.exitCode());
        return {};
    }
};

// The dictionary's entries (all pronunciations) of the words wanted.
QHash<QString, QStringList> dictionaryEntries(const QString &path, const QSet<QString> &wanted, bool *ok)
{
    // Stays empty when the file cannot be opened; ok lets the caller tell that from a dictionary
    // that has none of the words.
    QHash<QString, QStringList> entries;
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    while (*ok && !file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        const qsizetype space = line.indexOf(' ');
        if (space <= 0)
            continue;
        const QByteArray head = line.left(space);
        // Further pronunciations carry a number: for "read(2) R EH D" the head is "read(2)" and
        // the word looked up is "read". The line is kept whole, number included, so that the
        // reduced dictionary has the same form.
        const qsizetype paren = head.indexOf('(');
        const QString word = QString::fromLatin1(paren > 0 ? head.left(paren) : head);
        if (wanted.contains(word))
            entries[word].append(QString::fromLatin1(line));
    }
    return entries;
}

bool writeText(const QString &path, const QString &text)
{
    QFile file(path);
    // The size compared is that of the UTF-8 bytes, since a character can take more than one.
    const QByteArray bytes = text.toUtf8();
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

// Whatever is not a letter or an apostrophe separates words, digits included: "Don't open file 2!"
// gives don't, open, file.
QStringList adaptationWords(const QString &text)
{
    QString clean;
    for (const QChar c : text.toLower())
        clean += (c.isLetter() || c == QLatin1Char('\'')) ? c : QLatin1Char(' ');
    return clean.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Every way out goes through finish(), so ok, cancelled, error and seconds always agree. The list
// of unusable sentences is filled along the way and is therefore also there when too few were
// left.
AdaptationResult adaptModel(const AdaptationJob &job)
{
    QElapsedTimer clock;
    clock.start();
    AdaptationResult result;
    const auto progress = [&](int percent) {
        if (job.progress)
            job.progress(percent);
    };
    // An empty error means success. The marker "cancelled" is turned into a readable message here,
    // so steps that stop early need only pass it on.
    const auto finish = [&](const QString &error) {
        result.cancelled = error == QLatin1String("cancelled");
        result.error = result.cancelled ? QStringLiteral("The training was cancelled.") : error;
        result.ok = error.isEmpty();
        result.seconds = double(clock.elapsed()) / 1000.0;
        return result;
    };
    // Checked before any folder or file is made.
    if (const QString missing = missingTrainingTool(job.tools); !missing.isEmpty())
        return finish(missing);

    const QDir model(QDir(job.modelDir).filePath(QStringLiteral("en-us")));
    const QDir work(job.workDir);
    const QDir out(job.outputDir);
    if (!QDir().mkpath(job.outputDir) || !QDir().mkpath(job.workDir))
        return finish(
            QStringLiteral("The folder %1 could not be created.").arg(QDir::toNativeSeparators(job.outputDir)));

    // The sentences' words must all be in the dictionary.
    QSet<QString> wanted;
    // Holds one entry for each sentence, empty ones too, so that index i means the same here and
    // in job.sentences.
    QList<QStringList> words;
    for (const AdaptationSentence &s : job.sentences) {
        words.append(adaptationWords(s.text));
        for (const QString &w : words.last())
            wanted.insert(w);
    }
    bool dictOk = false;
    const QHash<QString, QStringList> entries =
        dictionaryEntries(QDir(job.modelDir).filePath(QStringLiteral("cmudict-en-us.dict")), wanted, &dictOk);
    if (!dictOk)
        return finish(
            QStringLiteral("The dictionary in %1 could not be read.").arg(QDir::toNativeSeparators(job.modelDir)));
    // The tools get a dictionary of just the words spoken, with all their pronunciations.
    QString dict;
    for (const QStringList &lines : entries)
        for (const QString &line : lines)
            dict += line + QLatin1Char('\n');

    // The training tools' forms of the shipped model.
    for (const char *name : kCopiedFiles) {
        const QString target = out.filePath(QString::fromLatin1(name));
        // QFile::copy() does not overwrite, so a file left from an earlier adaptation would make
        // it fail.
        QFile::remove(target);
        if (!QFile::copy(model.filePath(QString::fromLatin1(name)), target))
            return finish(QStringLiteral("The speech model file %1 could not be copied.")
                              .arg(QDir::toNativeSeparators(model.filePath(QString::fromLatin1(name)))));
    }
    // These two converted files serve the tools only and stay in the work folder; the output
    // folder keeps the shipped mdef and sendump copied above.
    const QString mdef = work.filePath(QStringLiteral("mdef.txt"));
    const QString mixw = work.filePath(QStringLiteral("mixture_weights"));
    if (QString e = writeTextModelDefinition(model.filePath(QStringLiteral("mdef")), mdef); !e.isEmpty())
        return finish(e);
    if (QString e = writeMixtureWeights(model.filePath(QStringLiteral("sendump")), mixw); !e.isEmpty())
        return finish(e);
    // The scale is split by step: up to 10 for the model files, 10 to 30 for the features, 30 to
    // 90 for the statistics, and 100 at the end.
    progress(10);

    Runner runner{job, {}};
    QString fileids, transcription;
    // Leads from the id in a tool's output back to the sentence's index.
    QHash<QString, int> indexOf;
    int used = 0;
    for (int i = 0; i < job.sentences.size(); ++i) {
        if (job.cancel && job.cancel->load())
            return finish(QStringLiteral("cancelled"));
        // One word missing from the dictionary rules out the whole sentence, and so does a text
        // without words.
        bool known = !words[i].isEmpty();
        for (const QString &w : words[i])
            known = known && entries.contains(w);
        const AudioFileResult audio = readAudioFile(job.sentences[i].audioFile);
        if (!known || !audio.error.isEmpty() || audio.samples.empty()) {
            // A bad recording costs only its own sentence, while a failure to write into the work
            // folder below ends the job, since it would hit the others as well.
            result.unusable.append(i);
            continue;
        }
        // The id follows the sentence's index, not the count used: when the second sentence is
        // skipped, the ids are s01, s03 and so on.
        const QString id = uttId(i);
        const QString wav = work.filePath(id + QStringLiteral(".wav"));
        if (QString e = writeWavFile(wav, audio.samples); !e.isEmpty())
            return finish(
                QStringLiteral("The file %1 could not be written (%2).").arg(QDir::toNativeSeparators(wav), e));
        const QString mfc = work.filePath(id + QStringLiteral(".mfc"));
        // Taking feat.params as the argument file computes the features with the model's own
        // settings.
        const QString e = runner.run(job.tools.featureExtractor,
                                     {QStringLiteral("-argfile"), model.filePath(QStringLiteral("feat.params")),
                                      QStringLiteral("-samprate"), QStringLiteral("16000"), QStringLiteral("-mswav"),
                                      QStringLiteral("yes"), QStringLiteral("-i"), wav, QStringLiteral("-o"), mfc});
        if (!e.isEmpty())
            return finish(e);
        // Both lists grow in the same pass, so line n of one belongs to line n of the other. A
        // transcription line reads "<s> open file </s> (s03)".
        fileids += id + QLatin1Char('\n');
        transcription += QStringLiteral("<s> %1 </s> (%2)\n").arg(words[i].join(QLatin1Char(' ')), id);
        indexOf.insert(id, i);
        ++used;
        // With 20 sentences, finishing the tenth (i = 9) reports 10 + 20 * 10 / 20 = 20.
        progress(10 + 20 * (i + 1) / int(job.sentences.size()));
    }
    const QString fileidsPath = work.filePath(QStringLiteral("adapt.fileids"));
    const QString transPath = work.filePath(QStringLiteral("adapt.transcription"));
    const QString dictPath = work.filePath(QStringLiteral("adapt.dict"));
    if (!writeText(fileidsPath, fileids) || !writeText(transPath, transcription) || !writeText(dictPath, dict))
        return finish(QStringLiteral("The folder %1 could not be written.").arg(QDir::toNativeSeparators(job.workDir)));
    // Stops before the long statistics run when it could not succeed anyway; the same limit is
    // applied again once the rejected utterances are known.
    if (used < kMinAdaptationSentences)
        return finish(QStringLiteral("Too few sentences could be used: %1 of the %2 read; at least %3 are needed.")
                          .arg(used)
                          .arg(job.sentences.size())
                          .arg(kMinAdaptationSentences));

    // Baum-Welch statistics; an utterance it cannot align is reported as "ID ignored".
    static const QRegularExpression ignored(QStringLiteral("\\b(s\\d\\d) ignored"));
    static const QRegularExpression uttLine(QStringLiteral("^utt>\\s+(\\d+)\\s"));
    QSet<int> rejected;
    // Everything starts from the shipped parameters. The feature files are found as work folder,
    // id and "mfc", which is the name given to them above, and the accumulated statistics go to
    // the same folder.
    QStringList bwArgs = {QStringLiteral("-moddeffn"), mdef,
                          QStringLiteral("-meanfn"),   model.filePath(QStringLiteral("means")),
                          QStringLiteral("-varfn"),    model.filePath(QStringLiteral("variances")),
                          QStringLiteral("-mixwfn"),   mixw,
                          QStringLiteral("-tmatfn"),   model.filePath(QStringLiteral("transition_matrices")),
                          QStringLiteral("-dictfn"),   dictPath,
                          QStringLiteral("-fdictfn"),  model.filePath(QStringLiteral("noisedict")),
                          QStringLiteral("-ctlfn"),    fileidsPath,
                          QStringLiteral("-lsnfn"),    transPath,
                          QStringLiteral("-cepdir"),   job.workDir,
                          QStringLiteral("-cepext"),   QStringLiteral("mfc"),
                          QStringLiteral("-accumdir"), job.workDir};
    bwArgs += kFeatureArgs;
    bwArgs += kBeamArgs;
    const QString bwError = runner.run(job.tools.baumWelch, bwArgs, [&](const QString &line) {
        // An id that was never handed out maps to -1, which is removed after the run.
        if (const auto m = ignored.match(line); m.hasMatch())
            rejected.insert(indexOf.value(m.captured(1), -1));
        // The tool counts from 0: with 20 utterances, "utt> 3" reports 30 + 60 * 4 / 20 = 42.
        if (const auto m = uttLine.match(line); m.hasMatch())
            progress(30 + 60 * (m.captured(1).toInt() + 1) / qMax(used, 1));
    });
    if (!bwError.isEmpty())
        return finish(bwError);
    rejected.remove(-1);
    for (int i : rejected)
        result.unusable.append(i);
    // The rejected indices come from an unordered set and were added behind the skipped ones. No
    // index appears twice, because only sentences that were not skipped have an id.
    std::sort(result.unusable.begin(), result.unusable.end());
    // With 8 sentences read, 6 used and 2 of those rejected, 4 remain and the job stops.
    if (used - int(rejected.size()) < kMinAdaptationSentences)
        return finish(QStringLiteral("Too few sentences could be used: %1 of the %2 read; at least %3 are needed.")
                          .arg(used - int(rejected.size()))
                          .arg(job.sentences.size())
                          .arg(kMinAdaptationSentences));

    // Means, variances and transition matrices are re-estimated. No output is asked for the
    // mixture weights, so the copied sendump stays valid beside them. The codebook mapping must be
    // the one the statistics were gathered with.
    const QStringList mapArgs = {QStringLiteral("-moddeffn"),  mdef,
                                 QStringLiteral("-ts2cbfn"),   QStringLiteral(".ptm."),
                                 QStringLiteral("-meanfn"),    model.filePath(QStringLiteral("means")),
                                 QStringLiteral("-varfn"),     model.filePath(QStringLiteral("variances")),
                                 QStringLiteral("-mixwfn"),    mixw,
                                 QStringLiteral("-tmatfn"),    model.filePath(QStringLiteral("transition_matrices")),
                                 QStringLiteral("-accumdir"),  job.workDir,
                                 QStringLiteral("-mapmeanfn"), out.filePath(QStringLiteral("means")),
                                 QStringLiteral("-mapvarfn"),  out.filePath(QStringLiteral("variances")),
                                 QStringLiteral("-maptmatfn"), out.filePath(QStringLiteral("transition_matrices"))};
    if (const QString e = runner.run(job.tools.mapAdapt, mapArgs); !e.isEmpty())
        return finish(e);
    // An exit code of zero is not taken as proof that the files were written.
    for (const char *name : {"means", "variances", "transition_matrices"})
        if (!QFileInfo(out.filePath(QString::fromLatin1(name))).isFile())
            return finish(
                QStringLiteral("The adapted model is incomplete: %1 was not written.").arg(QString::fromLatin1(name)));
    progress(100);
    return finish({});
}
