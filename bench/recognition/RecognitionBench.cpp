// Feeds a set of recordings through the recogniser's decoding path, in 20 ms
// chunks as the microphone delivers them, and prints the figures against the
// targets: for the tuned half and the held-out half of the set apart.
//
// The manifest has one line per recording, tab-separated: kind, list, expected
// phrase ("-" for none), audio file, optionally a reference file (the clean
// speech of a noisy recording, for the end of speech). Command kinds must
// select their phrase and nothing else; every other kind, also one this
// benchmark does not know, must select nothing. The recordings of one list
// are heard in manifest order as one stream; each is also heard as the first
// utterance of a fresh decoder.

#include "history/DataFolder.h"
#include "recognition/adaptation/TrainedVoice.h"
#include "recognition/audio/AudioFile.h"
#include "recognition/engine/SpeechDecoder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <random>
#include <thread>

namespace {

constexpr int kChunk = 320;
constexpr int kRate = 16000;

// PocketSphinx points its one process-wide log at a new file whenever a
// decoder is made: decoders are made and freed one thread at a time.
std::mutex decoderLifeMutex;

std::unique_ptr<SpeechDecoder> loadedDecoder(const DecoderSettings &settings, QString *error)
{
    const std::lock_guard<std::mutex> lock(decoderLifeMutex);
    auto decoder = std::make_unique<SpeechDecoder>();
    *error = decoder->load(settings);
    return decoder;
}

void freeDecoder(std::unique_ptr<SpeechDecoder> &decoder)
{
    const std::lock_guard<std::mutex> lock(decoderLifeMutex);
    decoder.reset();
}

const QSet<QString> kCommandKinds{"command",          "command-noisy", "command-noisy-5",
                                  "command-noisy-10", "command-extra", "human-own"};

struct Entry {
    int index = 0; // line in the manifest
    QString kind, list, expected, file, reference;
    int expectedIndex = -1;
    bool heldOut = false;
    std::vector<UtteranceResult> results; // heard in the stream of its list
    std::vector<UtteranceResult> fresh;   // heard first by a fresh decoder
    double latencyMs = -1;                // end of speech to decision, for the utterance of the expected phrase
    QString error;
};

double threadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + ts.tv_nsec / 1e9;
}

double processCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + ts.tv_nsec / 1e9;
}

// Resident and peak resident memory of this process, in MiB.
std::pair<double, double> memoryMiB()
{
    QFile f("/proc/self/status");
    double rss = 0, hwm = 0;
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray &line : f.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                rss = line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
            else if (line.startsWith("VmHWM:"))
                hwm = line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
        }
    return {rss, hwm};
}

// Last sample of speech: the end of the last 10 ms frame louder than 1/20 of the loudest.
int64_t speechEnd(const std::vector<int16_t> &s)
{
    const size_t frame = kRate / 100;
    std::vector<double> rms;
    for (size_t i = 0; i + frame <= s.size(); i += frame) {
        double e = 0;
        for (size_t j = 0; j < frame; ++j)
            e += double(s[i + j]) * s[i + j];
        rms.push_back(std::sqrt(e / frame));
    }
    const double peak = rms.empty() ? 0 : *std::max_element(rms.begin(), rms.end());
    for (size_t k = rms.size(); k-- > 0;)
        if (rms[k] > peak / 20)
            return int64_t((k + 1) * frame);
    return int64_t(s.size());
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return NAN;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, size_t(std::ceil(p * v.size())) - 1);
    return v[i];
}

// Feeds samples chunk by chunk as a live input would: a chunk arrives when its
// last sample has been heard, and is processed once the chunks before it are
// done, in the CPU time it takes (as on an otherwise idle machine). Each
// result is stamped with the moment its chunk was done, in stream time.
struct Feeder {
    explicit Feeder(SpeechDecoder &d) : decoder(d) {}
    SpeechDecoder &decoder;
    double clockMs = 0;
    std::vector<double> doneMs; // one per result returned by the last feed()
    std::vector<UtteranceResult> feed(const std::vector<int16_t> &s)
    {
        std::vector<UtteranceResult> out;
        doneMs.clear();
        for (size_t i = 0; i < s.size(); i += kChunk) {
            const size_t n = std::min<size_t>(kChunk, s.size() - i);
            const double t0 = threadCpuSeconds();
            auto r = decoder.feed(s.data() + i, n);
            const double t1 = threadCpuSeconds();
            clockMs = std::max(clockMs, double(decoder.position()) * 1000.0 / kRate) + (t1 - t0) * 1000.0;
            for (auto &u : r) {
                out.push_back(u);
                doneMs.push_back(clockMs);
            }
        }
        return out;
    }
};

// The phrases an entry's utterances select under settings.
std::vector<int> selected(const std::vector<UtteranceResult> &results, const DecoderSettings &s)
{
    std::vector<int> out;
    for (const auto &u : results)
        if (const int phrase = acceptedPhrase(u, s); phrase >= 0)
            out.push_back(phrase);
    return out;
}

enum class Outcome { Right, Wrong, Missed, Accepted, Rejected };

Outcome outcome(const Entry &e, const std::vector<UtteranceResult> &results, const DecoderSettings &s)
{
    const std::vector<int> sel = selected(results, s);
    if (!kCommandKinds.contains(e.kind) || e.expectedIndex < 0)
        return sel.empty() ? Outcome::Rejected : Outcome::Accepted;
    if (sel.empty())
        return Outcome::Missed;
    return std::all_of(sel.begin(), sel.end(), [&](int p) { return p == e.expectedIndex; }) ? Outcome::Right
                                                                                            : Outcome::Wrong;
}

struct Tally {
    int n = 0, right = 0, wrong = 0, missed = 0, accepted = 0;
    void add(Outcome o)
    {
        ++n;
        right += o == Outcome::Right;
        wrong += o == Outcome::Wrong;
        missed += o == Outcome::Missed;
        accepted += o == Outcome::Accepted;
    }
    double pct(int k) const { return n ? 100.0 * k / n : NAN; }
};

struct Options {
    DecoderSettings settings;
    QString manifestPath, decisionsPath;
    QString adaptList; // audio file and transcription per line: the model is adapted to them first
    QMap<QString, QStringList> lists;
    QSet<QString> heldOut;
    bool verbose = false, fresh = true;
    double gainDb = 0.0; // applied to every file, as a quieter or louder microphone would
    int startMs = 1500;  // silence heard after each change of phrase list, before the first file
    int memoryProbe = 0; // > 0: only measure memory and CPU with this many phrases
};

bool parseOptions(const QStringList &args, Options &o)
{
    DecoderSettings &s = o.settings;
    const QHash<QString, double *> reals{{"--floor", &s.ratioFloor},
                                         {"--verify-floor", &s.verifyFloor},
                                         {"--min-fpp", &s.minFramesPerPhone},
                                         {"--max-fpp", &s.maxFramesPerPhone},
                                         {"--loop-weight", &s.loopWeight},
                                         {"--beam", &s.beam},
                                         {"--wbeam", &s.wordBeam},
                                         {"--check-beam", &s.checkBeam},
                                         {"--loop-beam", &s.loopBeam},
                                         {"--candidate-plain-floor", &s.candidatePlainFloor},
                                         {"--garbage", &s.garbageWeight},
                                         {"--comfort", &s.comfortDb},
                                         {"--short-bonus", &s.shortPhraseBonus},
                                         {"--filler-prob", &s.fillerProbability},
                                         {"--word-floor", &s.wordFloor},
                                         {"--min-word-fpp", &s.minWordFramesPerPhone},
                                         {"--gain", &o.gainDb}};
    const QHash<QString, int *> ints{{"--max-outside", &s.maxOutsideFrames},     {"--hold", &s.holdMs},
                                     {"--postspeech", &s.vadPostspeech},         {"--start-ms", &o.startMs},
                                     {"--max-uncovered", &s.maxUncoveredFrames}, {"--min-voiced", &s.minVoicedFrames},
                                     {"--memory-probe", &o.memoryProbe}};
    for (int i = 1; i < args.size(); ++i) {
        const QString a = args.at(i);
        const QString v = i + 1 < args.size() ? args.at(i + 1) : QString();
        if (reals.contains(a)) {
            *reals.value(a) = v.toDouble();
            ++i;
        } else if (ints.contains(a)) {
            *ints.value(a) = v.toInt();
            ++i;
        } else if (a == "--manifest") {
            o.manifestPath = v;
            ++i;
        } else if (a == "--adapt") {
            o.adaptList = v;
            ++i;
        } else if (a == "--decisions") {
            o.decisionsPath = v;
            ++i;
        } else if (a == "--held-out") {
            o.heldOut.insert(v);
            ++i;
        } else if (a == "--list") {
            QFile f(v.section('=', 1));
            if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
                std::fprintf(stderr, "cannot read the list %s\n", qPrintable(f.fileName()));
                return false;
            }
            o.lists[v.section('=', 0, 0)] = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
            ++i;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--no-fresh") {
            o.fresh = false;
        } else if (a == "--no-dither") {
            s.dither = false;
        } else if (a == "--fillers-in-garbage") {
            s.fillersInGarbage = true;
        } else if (a == "--garbage-words") {
            s.garbagePhones = false;
        } else if (a == "--separate-models") {
            s.sharedModel = false;
        } else {
            std::fprintf(stderr, "unknown option %s\n", qPrintable(a));
            return false;
        }
    }
    return true;
}

std::vector<int16_t> withGain(std::vector<int16_t> samples, double gainDb)
{
    if (gainDb != 0.0) {
        const double g = std::pow(10.0, gainDb / 20.0);
        for (int16_t &x : samples)
            x = int16_t(std::clamp<long>(std::lround(x * g), -32768, 32767));
    }
    return samples;
}

struct ListRun {
    double speechCpu = 0, speechSeconds = 0;
};

// Hears the entries of one list as one stream, then each as the first
// utterance of a fresh decoder.
ListRun runList(const Options &o, const QStringList &phrases, std::vector<Entry *> &entries)
{
    ListRun run;
    const std::vector<int16_t> lead(kRate * 6 / 10, 0), tail(kRate * 12 / 10, 0),
        start(size_t(kRate) * o.startMs / 1000, 0);
    QString err;
    std::unique_ptr<SpeechDecoder> stream = loadedDecoder(o.settings, &err);
    if (err.isEmpty())
        err = stream->setPhrases(phrases);
    if (!err.isEmpty()) {
        for (Entry *e : entries)
            e->error = err;
        freeDecoder(stream);
        return run;
    }
    SpeechDecoder &decoder = *stream;
    Feeder feeder{decoder};
    feeder.feed(start);
    for (Entry *e : entries) {
        AudioFileResult audio = readAudioFile(e->file);
        if (!audio.error.isEmpty()) {
            e->error = audio.error;
            continue;
        }
        audio.samples = withGain(std::move(audio.samples), o.gainDb);
        const int64_t begin = decoder.position() + int64_t(lead.size());
        const double c0 = threadCpuSeconds();
        std::vector<double> doneMs;
        for (const std::vector<int16_t> *part : {&lead, &std::as_const(audio.samples), &tail}) {
            auto r = feeder.feed(*part);
            e->results.insert(e->results.end(), r.begin(), r.end());
            doneMs.insert(doneMs.end(), feeder.doneMs.begin(), feeder.doneMs.end());
        }
        run.speechCpu += threadCpuSeconds() - c0;
        run.speechSeconds += double(lead.size() + audio.samples.size() + tail.size()) / kRate;
        if (e->expectedIndex >= 0) {
            const AudioFileResult ref = e->reference == e->file ? audio : readAudioFile(e->reference);
            const double endMs = double(begin + speechEnd(ref.samples)) * 1000.0 / kRate;
            for (size_t k = 0; k < e->results.size(); ++k)
                if (e->results[k].phrase == e->expectedIndex)
                    e->latencyMs = doneMs[k] - endMs;
        }
    }
    freeDecoder(stream);
    if (!o.fresh)
        return run;
    for (Entry *e : entries) {
        AudioFileResult audio = readAudioFile(e->file);
        std::unique_ptr<SpeechDecoder> fresh = loadedDecoder(o.settings, &err);
        if (!audio.error.isEmpty() || !err.isEmpty() || !fresh->setPhrases(phrases).isEmpty()) {
            freeDecoder(fresh);
            continue;
        }
        SpeechDecoder &first = *fresh;
        audio.samples = withGain(std::move(audio.samples), o.gainDb);
        Feeder f{first};
        f.feed(start);
        for (const std::vector<int16_t> *part : {&lead, &std::as_const(audio.samples), &tail}) {
            auto r = f.feed(*part);
            e->fresh.insert(e->fresh.end(), r.begin(), r.end());
        }
        auto r = first.finish();
        e->fresh.insert(e->fresh.end(), r.begin(), r.end());
        freeDecoder(fresh);
    }
    return run;
}

void printVerbose(const Entry &e)
{
    QString line = QStringLiteral("%1 [%2] %3 (%4 ms):")
                       .arg(e.kind, e.expected, e.file.section('/', -2))
                       .arg(e.latencyMs, 0, 'f', 0);
    for (const auto &u : e.results) {
        QString words;
        for (const WordScore &w : u.plainCandidate >= 0 ? u.plainWords : u.candidateWords)
            words += QStringLiteral(" %1/%2").arg(w.ratio, 0, 'f', 1).arg(w.frames);
        line += QStringLiteral(" {%1 r=%2 f=%3 | %4 v=%5 w=%6 p=%7 l=%8 vo=%9 words%10 -> %11}")
                    .arg(u.heard)
                    .arg(u.ratio, 0, 'f', 2)
                    .arg(u.frames)
                    .arg(u.plainCandidate)
                    .arg(u.plainRatio, 0, 'f', 2)
                    .arg(u.wordFrames)
                    .arg(u.phones)
                    .arg(u.loopFrames)
                    .arg(u.voicedFrames)
                    .arg(words)
                    .arg(u.phrase);
    }
    std::printf("%s\n", qPrintable(line));
}

// One decoder with count phrases listening to a quiet room: the process's
// memory and the CPU it takes. Runs in a process of its own.
int memoryProbe(const Options &o)
{
    QStringList phrases;
    {
        // Profile words from the dictionary, every so many entries, each after a PCS.
        QFile dict(QStringLiteral("%1/cmudict-en-us.dict").arg(o.settings.modelDir));
        QStringList words;
        if (dict.open(QIODevice::ReadOnly))
            for (const QByteArray &line : dict.readAll().split('\n')) {
                const QByteArray w = line.split(' ').value(0);
                if (!w.isEmpty() && !w.contains('(') &&
                    std::all_of(w.begin(), w.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
                    words.append(QString::fromLatin1(w));
            }
        const int step = std::max<int>(1, int(words.size()) / o.memoryProbe);
        for (int i = 0; i < words.size() && phrases.size() < o.memoryProbe; i += step)
            phrases.append("computer " + words.at(i));
    }
    const auto before = memoryMiB();
    SpeechDecoder decoder;
    const double c0 = processCpuSeconds();
    if (const QString err = decoder.load(o.settings); !err.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(err));
        return 1;
    }
    const double c1 = processCpuSeconds();
    if (const QString err = decoder.setPhrases(phrases); !err.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(err));
        return 1;
    }
    const double c2 = processCpuSeconds();
    std::vector<int16_t> room(kRate * 30);
    std::mt19937 rng(3);
    std::normal_distribution<double> hiss(0.0, 30.0); // about -60 dBFS
    for (auto &s : room)
        s = int16_t(std::lround(hiss(rng)));
    Feeder feeder{decoder};
    feeder.feed(room);
    const double c3 = processCpuSeconds();
    const auto after = memoryMiB();
    std::printf("%d\t%.1f\t%.1f\t%.1f\t%.3f\t%.3f\t%.2f\n", int(phrases.size()), before.first, after.first,
                after.second, c1 - c0, c2 - c1, (c3 - c2) / 30.0 * 100.0);
    return 0;
}

struct AdaptedModel {
    bool ok = false;
    QString folder;
};

// A size from this process's status, in MiB.
double statusMiB(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0.0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qsizetype(std::strlen(key))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0.0;
}

// Adapts the model to the recordings listed in path, as the training dialog does.
AdaptedModel adaptTo(const QString &path, const QString &modelDir, const QString &into)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return {};
    }
    const QDir base = QFileInfo(path).absoluteDir();
    QList<AdaptationSentence> sentences;
    for (const QString &line : QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts)) {
        const QStringList c = line.split('\t');
        if (c.size() >= 2)
            sentences.append({base.absoluteFilePath(c[0]), c[1]});
    }
    const QString folder = QDir(into).filePath(QString::fromLatin1(datafolder::TrainedVoiceFolder));
    const double residentBefore = statusMiB("VmRSS:");
    const AdaptationResult r = trainedvoice::train(sentences, modelDir, folder);
    // No decoder is loaded yet: the process's peak is the adaptation's.
    const double peakAdded = statusMiB("VmHWM:") - residentBefore;
    std::printf("adaptation: %lld sentences, %lld not usable, memory +%.1f MiB at its peak, %.2f s%s%s\n",
                qlonglong(sentences.size()), qlonglong(r.unusable.size()), peakAdded, r.seconds,
                r.ok ? "" : ", failed: ", qPrintable(r.error));
    return {r.ok, folder};
}

void writeDecisions(const QString &path, const std::vector<Entry> &entries, const Options &o)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return;
    }
    QTextStream out(&f);
    std::vector<const Entry *> ordered;
    for (const Entry &e : entries)
        ordered.push_back(&e);
    std::sort(ordered.begin(), ordered.end(), [](const Entry *a, const Entry *b) { return a->index < b->index; });
    for (const Entry *e : ordered) {
        QStringList columns{e->file, e->kind, e->expected};
        const QStringList &phrases = o.lists.value(e->list);
        for (const int p : selected(e->results, o.settings))
            columns.append(phrases.value(p));
        out << columns.join('\t') << '\n';
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Options o;
    if (!parseOptions(app.arguments(), o))
        return 2;
    if (o.memoryProbe > 0)
        return memoryProbe(o);
    QFile mf(o.manifestPath);
    if (!mf.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "usage: %s --manifest FILE --list NAME=FILE ... [--held-out LIST] [--decisions FILE]\n",
                     argv[0]);
        return 2;
    }
    std::vector<Entry> entries;
    int index = 0;
    for (const QString &line : QString::fromUtf8(mf.readAll()).split('\n', Qt::SkipEmptyParts)) {
        const QStringList c = line.split('\t');
        if (c.size() < 4)
            continue;
        Entry e;
        e.index = index++;
        e.kind = c[0];
        e.list = c[1];
        e.expected = c[2];
        e.file = c[3];
        e.reference = c.size() > 4 && !c[4].isEmpty() ? c[4] : c[3];
        e.heldOut = o.heldOut.contains(e.list);
        const QStringList &phrases = o.lists.value(e.list);
        if (e.expected != "-")
            e.expectedIndex = int(phrases.indexOf(e.expected));
        entries.push_back(e);
    }

    QTemporaryDir adapted;
    if (!o.adaptList.isEmpty()) {
        const AdaptedModel model = adaptTo(o.adaptList, o.settings.modelDir, adapted.path());
        if (!model.ok)
            return 1;
        o.settings.acousticModel = model.folder;
    }

    // Each list is one stream, on a thread of its own.
    QMap<QString, std::vector<Entry *>> byList;
    for (Entry &e : entries)
        byList[e.list].push_back(&e);
    std::vector<ListRun> runs(size_t(byList.size()));
    {
        std::vector<std::thread> threads;
        size_t k = 0;
        for (auto it = byList.begin(); it != byList.end(); ++it, ++k)
            threads.emplace_back([&, k, it] { runs[k] = runList(o, o.lists.value(it.key()), it.value()); });
        for (auto &t : threads)
            t.join();
    }
    for (const Entry &e : entries)
        if (!e.error.isEmpty()) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(e.file), qPrintable(e.error));
            return 1;
        }
    if (o.verbose)
        for (const Entry &e : entries)
            printVerbose(e);
    if (!o.decisionsPath.isEmpty())
        writeDecisions(o.decisionsPath, entries, o);

    const DecoderSettings &s = o.settings;
    std::printf("Recognition benchmark (postspeech %d, hold %d ms, garbage weight %g, garbage ratio floor %.1f,\n"
                "  plain-grammar verify floor %.1f, %.1f to %.1f frames per phone, at most %d frames outside its "
                "words\n  and %d frames of phones beyond them, word floor %.1f (%.1f frames per phone), phone loop "
                "weight %g,\n  comfort noise %g dB below the peak, %s model, input gain %+g dB)\n",
                s.vadPostspeech, s.holdMs, s.garbageWeight, s.ratioFloor, s.verifyFloor, s.minFramesPerPhone,
                s.maxFramesPerPhone, s.maxOutsideFrames, s.maxUncoveredFrames, s.wordFloor, s.minWordFramesPerPhone,
                s.loopWeight, s.comfortDb, s.sharedModel ? "one shared" : "one per search", o.gainDb);

    const bool split = std::any_of(entries.begin(), entries.end(), [](const Entry &e) { return e.heldOut; });
    const std::vector<std::pair<QString, int>> halves =
        split ? std::vector<std::pair<QString, int>>{{"tuned half", 0}, {"held-out half", 1}}
              : std::vector<std::pair<QString, int>>{{"whole set", -1}};
    auto inHalf = [](const Entry &e, int half) { return half < 0 || int(e.heldOut) == half; };
    QStringList kinds;
    for (const Entry &e : entries)
        if (!kinds.contains(e.kind))
            kinds.append(e.kind);

    auto tally = [&](const QString &kind, int half, const DecoderSettings &with, bool fresh) {
        Tally t;
        for (const Entry &e : entries)
            if (e.kind == kind && inHalf(e, half))
                t.add(outcome(e, fresh ? e.fresh : e.results, with));
        return t;
    };
    for (const auto &[name, half] : halves) {
        std::printf("\n%s\n%-18s %6s %10s %8s %8s %10s   %s\n", qPrintable(name), "kind", "files", "right/acc.",
                    "wrong", "missed", "first utt.", "target");
        for (const QString &kind : kinds) {
            const Tally t = tally(kind, half, s, false), f = tally(kind, half, s, true);
            if (t.n == 0)
                continue;
            const bool command = kCommandKinds.contains(kind);
            const char *target = kind == "command"           ? ">= 97 % right"
                                 : kind == "command-noisy"   ? ">= 95 % right"
                                 : kind == "command-noisy-5" ? ">= 60 % right, <= 2 % wrong"
                                 : kind == "sentence"        ? "<= 2 % accepted"
                                 : kind == "near-miss"       ? "<= 40 % accepted"
                                 : kind == "noise"           ? "0 % accepted"
                                 : kind == "human-other"     ? "<= 1 of 11 per list"
                                                             : "";
            if (command)
                std::printf("%-18s %6d %9.1f%% %7.1f%% %7.1f%% %9.1f%%   %s\n", qPrintable(kind), t.n, t.pct(t.right),
                            t.pct(t.wrong), t.pct(t.missed), f.pct(f.right), target);
            else
                std::printf("%-18s %6d %9.1f%% %8s %8s %9.1f%%   %s  (%d accepted)\n", qPrintable(kind), t.n,
                            t.pct(t.accepted), "", "", f.pct(f.accepted), target, t.accepted);
        }
        QStringList perList;
        for (auto it = byList.cbegin(); it != byList.cend(); ++it) {
            int n = 0, k = 0;
            for (const Entry *e : it.value())
                if (e->kind == "human-other" && inHalf(*e, half)) {
                    ++n;
                    k += outcome(*e, e->results, s) == Outcome::Accepted;
                }
            if (n)
                perList.append(QStringLiteral("%1 %2 of %3").arg(it.key()).arg(k).arg(n));
        }
        if (!perList.isEmpty())
            std::printf("human recordings accepted against a foreign list: %s\n", qPrintable(perList.join(", ")));
        std::vector<double> latency;
        for (const Entry &e : entries)
            if (inHalf(e, half) && e.kind.startsWith("command") && outcome(e, e.results, s) == Outcome::Right &&
                e.latencyMs >= 0)
                latency.push_back(e.latencyMs);
        std::printf("end of speech to selection: median %.0f ms (target <= 220 ms), 90th percentile %.0f ms\n",
                    percentile(latency, 0.5), percentile(latency, 0.9));
    }

    // How the figures move with the word floor, decided again on the same scores.
    std::printf("\nword floor sweep (right %% for command kinds, accepted %% for the others; %s)\n",
                split ? "tuned half / held-out half" : "whole set");
    std::printf("%8s", "floor");
    for (const QString &kind : kinds)
        std::printf(" %17s", qPrintable(kind.left(17)));
    std::printf("\n");
    for (double floor : {1.0, -40.0, -30.0, -25.0, -20.0, -17.5, -15.0, -12.5, -10.0, -7.5, -5.0}) {
        DecoderSettings with = s;
        with.wordFloor = floor;
        std::printf("%8.1f", floor);
        for (const QString &kind : kinds) {
            QString cell;
            for (const auto &[name, half] : halves) {
                const Tally t = tally(kind, half, with, false);
                cell += (cell.isEmpty() ? "" : "/") +
                        QString::number(kCommandKinds.contains(kind) ? t.pct(t.right) : t.pct(t.accepted), 'f', 1);
            }
            std::printf(" %17s", qPrintable(cell));
        }
        std::printf("\n");
    }

    double speechCpu = 0, speechSeconds = 0;
    for (const ListRun &r : runs) {
        speechCpu += r.speechCpu;
        speechSeconds += r.speechSeconds;
    }
    std::printf("\nCPU seconds per second of audio, speech set: %.3f\n",
                speechSeconds > 0 ? speechCpu / speechSeconds : NAN);
    // Memory and CPU of one listening decoder, each in a process of its own.
    std::printf("memory and CPU of a process listening to a quiet room (-60 dBFS hiss):\n"
                "  phrases  RSS before  RSS listening  peak RSS  load CPU s  start CPU s  CPU listening\n");
    for (const int count : {20, 1000}) {
        QProcess probe;
        probe.start(QCoreApplication::applicationFilePath(), {"--memory-probe", QString::number(count)});
        probe.waitForFinished(120000);
        const QStringList c = QString::fromUtf8(probe.readAllStandardOutput()).trimmed().split('\t');
        if (c.size() == 7)
            std::printf("  %7s %9s MiB %11s MiB %6s MiB %11s %12s %12s %%\n", qPrintable(c[0]), qPrintable(c[1]),
                        qPrintable(c[2]), qPrintable(c[3]), qPrintable(c[4]), qPrintable(c[5]), qPrintable(c[6]));
    }
    return 0;
}
