// Feeds a set of recordings through the recogniser's decoding path, in 20 ms
// chunks as the microphone delivers them, and prints the figures against the
// targets, for each family of voices and each command list.
//
// The manifest has one line per recording, tab-separated: kind, list, expected
// phrase ("-" for none), audio file, and optionally a reference file (the
// clean speech of a noisy recording, for the end of speech), the family of
// the voice, the voice, the background (clean, pink, babble or a noise's name)
// and its level in dB. Command kinds must select their phrase and nothing
// else; every other kind, also one this benchmark does not know, must select
// nothing. The recordings of one family and list are heard in manifest order
// as one stream, each with silence around it; the first clean take of each
// phrase is also heard as the first utterance of a fresh decoder.
//
// Two kinds are heard on their own: "stream" (the audio file lists phrase and
// recording, one command a line; the reference file is a background that the
// commands are placed in, at the level's SNR, and the whole is fed as one
// continuous stream; every command must select its phrase, and nothing else
// may be selected), and "read-text" (a long text read without pause: nothing
// may be selected; its CPU cost is the speech-dense figure).
//
// --fit FAMILY names the family the decision is fitted on; lists given with
// --held-out are never fitted on. --decisions FILE writes one line per
// utterance with what it is and every score the decoder reported.

#include "history/DataFolder.h"
#include "recognition/adaptation/TrainedVoice.h"
#include "recognition/audio/AudioFile.h"
#include "recognition/engine/SpeechDecoder.h"

#include "NoiseSuppressor.h"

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
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <thread>

namespace {

// Samples per chunk: 320 / 16000 s is 20 ms, which is also the finest step in which Feeder can
// time a result.
constexpr int kChunk = 320;
constexpr int kRate = 16000;

// PocketSphinx points its one process-wide log at a new file whenever a
// decoder is made: decoders are made and freed one thread at a time.
std::mutex decoderLifeMutex;

// Hands back a decoder even when loading failed, so the caller has to look at error before using
// it. The pointer should go to freeDecoder in either case.
std::unique_ptr<SpeechDecoder> loadedDecoder(const DecoderSettings &settings, QString *error)
{
    const std::lock_guard<std::mutex> lock(decoderLifeMutex);
    auto decoder = std::make_unique<SpeechDecoder>();
    *error = decoder->load(settings);
    return decoder;
}

// Frees under the same lock as the making. Letting the pointer run out of scope instead would
// destroy the decoder outside the lock while another thread may be loading one.
void freeDecoder(std::unique_ptr<SpeechDecoder> &decoder)
{
    const std::lock_guard<std::mutex> lock(decoderLifeMutex);
    decoder.reset();
}

const QSet<QString> kCommandKinds{"command",          "command-noisy", "command-noisy-5", "command-babble",
                                  "command-noisy-10", "command-extra", "human-own"};

// A command placed in a stream.
struct Placement {
    QString phrase, file;
    int expectedIndex = -1;
    int64_t start = 0, end = 0, speechEnd = 0; // stream samples
    int right = 0, wrong = 0;                  // selections credited to it
    double latencyMs = -1;
};

// One selection of a stream that belongs to no placed command.
struct StreamResult {
    UtteranceResult result;
    double doneMs = 0;
};

struct Entry {
    int index = 0; // line in the manifest
    QString kind, list, expected, file, reference, family, voice, noise, level;
    int expectedIndex = -1;
    bool heldOutList = false, fitted = false;
    std::vector<UtteranceResult> results; // heard in the stream of its list
    std::vector<UtteranceResult> fresh;   // heard first by a fresh decoder
    bool heardFresh = false;
    double latencyMs = -1; // end of speech to decision, for the utterance of the expected phrase
    double cpuSeconds = 0, audioSeconds = 0;
    std::vector<Placement> placements; // a stream's commands
    int falseCommands = 0;             // a stream's selections that belong to no command
    QString error;
};

// Counts the calling thread alone, so lists decoded at the same time do not add to each other's
// times.
double threadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + ts.tv_nsec / 1e9;
}

// Covers the whole process, which suits the memory probe, where a single decoder runs in a process
// of its own.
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
            // The value follows the label in kB: "VmRSS:   20480 kB" leaves "20480 kB" after
            // trimming, of which the first part divided by 1024 gives 20 MiB.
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
    // Works in frames of 160 samples; a remainder shorter than that at the end of the file is not
    // measured.
    for (size_t i = 0; i + frame <= s.size(); i += frame) {
        double e = 0;
        for (size_t j = 0; j < frame; ++j)
            e += double(s[i + j]) * s[i + j];
        rms.push_back(std::sqrt(e / frame));
    }
    const double peak = rms.empty() ? 0 : *std::max_element(rms.begin(), rms.end());
    // Searches backwards, and the test before the decrement keeps the unsigned index from wrapping
    // below 0. If frame 49 is the last loud one, the result is 50 * 160 = 8000 samples, or 0.5 s.
    for (size_t k = rms.size(); k-- > 0;)
        if (rms[k] > peak / 20)
            return int64_t((k + 1) * frame);
    // Reached by a file of pure silence or one shorter than a frame, for which the whole length
    // counts as speech.
    return int64_t(s.size());
}

// Nearest-rank percentile: for ten values and p = 0.9 the rank is 9, so index 8 is returned. With
// four values the median is the second smallest, not a mean. p has to be above 0, since at 0 the
// subtraction wraps round and the largest value is picked.
double percentile(std::vector<double> v, double p)
{
    // No values give not-a-number, which printf can show in place of a figure.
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
    // denoiseDb > 0: speexdsp's noise suppression, that far at most, before the decoder.
    explicit Feeder(SpeechDecoder &d, int denoiseDb = 0)
        : decoder(d), suppressor(denoiseDb > 0 ? std::make_unique<NoiseSuppressor>(kChunk, kRate, denoiseDb) : nullptr)
    {
    }
    SpeechDecoder &decoder;
    std::unique_ptr<NoiseSuppressor> suppressor;
    double clockMs = 0;
    std::vector<double> doneMs; // one per result returned by the last feed()
    std::vector<UtteranceResult> feed(const std::vector<int16_t> &s)
    {
        std::vector<UtteranceResult> out;
        doneMs.clear();
        for (size_t i = 0; i < s.size(); i += kChunk) {
            const size_t n = std::min<size_t>(kChunk, s.size() - i);
            const double t0 = threadCpuSeconds();
            std::array<int16_t, kChunk> chunk{};
            std::copy(s.begin() + std::ptrdiff_t(i), s.begin() + std::ptrdiff_t(i + n), chunk.begin());
            if (suppressor)
                suppressor->process(chunk.data(), n);
            auto r = decoder.feed(chunk.data(), n);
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

// Right, Wrong and Missed apply to commands whose phrase is in the list; Accepted and Rejected
// apply to all other entries.
enum class Outcome { Right, Wrong, Missed, Accepted, Rejected };

bool isCommand(const Entry &e)
{
    return kCommandKinds.contains(e.kind) && e.expectedIndex >= 0;
}

Outcome outcome(const Entry &e, const std::vector<UtteranceResult> &results)
{
    std::vector<int> sel;
    for (const auto &u : results)
        if (u.phrase >= 0)
            sel.push_back(u.phrase);
    if (!isCommand(e))
        return sel.empty() ? Outcome::Rejected : Outcome::Accepted;
    if (sel.empty())
        return Outcome::Missed;
    return std::all_of(sel.begin(), sel.end(), [&](int p) { return p == e.expectedIndex; }) ? Outcome::Right
                                                                                            : Outcome::Wrong;
}

// What the plain grammar alone (forced choice, no rejection) chose for the
// longest utterance of a file: right when that is the expected phrase.
bool plainRight(const Entry &e)
{
    const UtteranceResult *longest = nullptr;
    for (const auto &u : e.results)
        if (!longest || u.frames > longest->frames)
            longest = &u;
    return longest && e.expectedIndex >= 0 && longest->plainCandidate == e.expectedIndex;
}

struct Tally {
    int n = 0, right = 0, wrong = 0, missed = 0, accepted = 0, plain = 0;
    void add(Outcome o)
    {
        ++n;
        right += o == Outcome::Right;
        wrong += o == Outcome::Wrong;
        missed += o == Outcome::Missed;
        accepted += o == Outcome::Accepted;
    }
    void add(const Tally &t)
    {
        n += t.n;
        right += t.right;
        wrong += t.wrong;
        missed += t.missed;
        accepted += t.accepted;
        plain += t.plain;
    }
    double pct(int k) const { return n ? 100.0 * k / n : NAN; }
};

struct Options {
    DecoderSettings settings;
    QString manifestPath, decisionsPath, fit = QStringLiteral("formant");
    QString adaptList; // audio file and transcription per line: the model is adapted to them first
    QMap<QString, QStringList> lists;
    QSet<QString> heldOut;
    bool verbose = false, fresh = true;
    double gainDb = 0.0; // applied to every file, as a quieter or louder microphone would
    int startMs = 1500;  // silence heard after each change of phrase list, before the first file
    int memoryProbe = 0; // > 0: only measure memory and CPU with this many phrases
    int denoiseDb = 0;   // > 0: speexdsp's noise suppression before the decoder, that many dB at most
    int jobs = std::max(2, int(std::thread::hardware_concurrency()) / 2);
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
                                         {"--long-phrase-plain-floor", &s.longPhrasePlainFloor},
                                         {"--garbage", &s.garbageWeight},
                                         {"--comfort", &s.comfortDb},
                                         {"--short-bonus", &s.shortPhraseBonus},
                                         {"--filler-prob", &s.fillerProbability},
                                         {"--word-floor", &s.wordFloor},
                                         {"--min-word-fpp", &s.minWordFramesPerPhone},
                                         {"--sensitivity-shift", &s.sensitivityShift},
                                         {"--runner-up-floor", &s.runnerUpFloor},
                                         {"--gain", &o.gainDb}};
    const QHash<QString, int *> ints{{"--max-outside", &s.maxOutsideFrames},
                                     {"--hold", &s.holdMs},
                                     {"--postspeech", &s.vadPostspeech},
                                     {"--start-ms", &o.startMs},
                                     {"--max-uncovered", &s.maxUncoveredFrames},
                                     {"--long-phrase-phones", &s.longPhrasePhones},
                                     {"--min-voiced", &s.minVoicedFrames},
                                     {"--sensitivity", &s.sensitivity},
                                     {"--memory-probe", &o.memoryProbe},
                                     {"--denoise", &o.denoiseDb},
                                     {"--jobs", &o.jobs}};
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
        } else if (a == "--fit") {
            o.fit = v;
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
    o.jobs = std::max(1, o.jobs);
    return true;
}

std::vector<int16_t> withGain(std::vector<int16_t> samples, double gainDb)
{
    // At 0 dB the samples are passed through untouched.
    if (gainDb != 0.0) {
        // Decibels of amplitude: +6 dB is a factor of about 1.995. A sample of 20000 would become
        // 39905 and is clamped to 32767 instead of wrapping to a negative value.
        const double g = std::pow(10.0, gainDb / 20.0);
        for (int16_t &x : samples)
            x = int16_t(std::clamp<long>(std::lround(x * g), -32768, 32767));
    }
    return samples;
}

// Hears the entries of one family and list as one stream, each with silence
// around it, then the first clean take of each phrase as the first utterance
// of a fresh decoder.
void runPadded(const Options &o, const QStringList &phrases, const std::vector<Entry *> &entries)
{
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
        return;
    }
    SpeechDecoder &decoder = *stream;
    Feeder feeder{decoder, o.denoiseDb};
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
        e->cpuSeconds = threadCpuSeconds() - c0;
        e->audioSeconds = double(lead.size() + audio.samples.size() + tail.size()) / kRate;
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
        return;
    QSet<QString> heardFresh; // each phrase once
    for (Entry *e : entries) {
        if ((e->kind != "command" && e->kind != "human-own") || heardFresh.contains(e->expected))
            continue;
        heardFresh.insert(e->expected);
        AudioFileResult audio = readAudioFile(e->file);
        std::unique_ptr<SpeechDecoder> fresh = loadedDecoder(o.settings, &err);
        if (!audio.error.isEmpty() || !err.isEmpty() || !fresh->setPhrases(phrases).isEmpty()) {
            freeDecoder(fresh);
            continue;
        }
        SpeechDecoder &first = *fresh;
        audio.samples = withGain(std::move(audio.samples), o.gainDb);
        Feeder f{first, o.denoiseDb};
        f.feed(start);
        for (const std::vector<int16_t> *part : {&lead, &std::as_const(audio.samples), &tail}) {
            auto r = f.feed(*part);
            e->fresh.insert(e->fresh.end(), r.begin(), r.end());
        }
        auto r = first.finish();
        e->fresh.insert(e->fresh.end(), r.begin(), r.end());
        e->heardFresh = true;
        freeDecoder(fresh);
    }
}

// RMS of a recording's speech: from the first to the last 10 ms frame louder
// than a twentieth of the loudest.
double speechRms(const std::vector<int16_t> &s)
{
    const size_t frame = kRate / 100;
    double peak = 0;
    std::vector<double> rms;
    for (size_t i = 0; i + frame <= s.size(); i += frame) {
        double e = 0;
        for (size_t j = 0; j < frame; ++j)
            e += double(s[i + j]) * s[i + j];
        rms.push_back(std::sqrt(e / frame));
        peak = std::max(peak, rms.back());
    }
    size_t first = 0, last = rms.size();
    while (first < last && rms[first] <= peak / 20)
        ++first;
    while (last > first && rms[last - 1] <= peak / 20)
        --last;
    double e = 0;
    for (size_t k = first; k < last; ++k)
        e += rms[k] * rms[k];
    return last > first ? std::sqrt(e / double(last - first)) : 0.0;
}

// Places a stream's commands one after the other in its background (three
// seconds before the first, two and a half to four between them and after
// the last), the background at the level's SNR below the commands' mean
// speech, and feeds the whole as one stream. A selection of a placed command
// decided after it began and within the longest utterance after its end is
// credited to it; any other selection while a command is being said or just
// after is a wrong one for that command, and one in between is a false command.
void runStream(const Options &o, Entry &e)
{
    QFile list(e.file);
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text)) {
        e.error = QStringLiteral("cannot read the stream's list");
        return;
    }
    const QStringList &phrases = o.lists.value(e.list);
    std::vector<std::vector<int16_t>> takes;
    for (const QString &line : QString::fromUtf8(list.readAll()).split('\n', Qt::SkipEmptyParts)) {
        const QStringList c = line.split('\t');
        AudioFileResult audio = readAudioFile(c.value(1));
        if (!audio.error.isEmpty()) {
            e.error = audio.error;
            return;
        }
        Placement p;
        p.phrase = c.value(0);
        p.file = c.value(1);
        p.expectedIndex = int(phrases.indexOf(p.phrase));
        e.placements.push_back(p);
        takes.push_back(withGain(std::move(audio.samples), o.gainDb));
    }
    const AudioFileResult bed = readAudioFile(e.reference);
    if (!bed.error.isEmpty() || bed.samples.empty()) {
        e.error = bed.error.isEmpty() ? QStringLiteral("empty background") : bed.error;
        return;
    }
    double speech = 0;
    for (const auto &t : takes)
        speech += speechRms(t);
    speech /= std::max<size_t>(1, takes.size());
    double bedEnergy = 0;
    for (const int16_t x : bed.samples)
        bedEnergy += double(x) * x;
    const double bedRms = std::sqrt(bedEnergy / double(bed.samples.size()));
    const double gain = bedRms > 0 ? speech / std::pow(10.0, e.level.toDouble() / 20.0) / bedRms : 0.0;

    std::mt19937 rng(uint32_t(qHash(e.file + e.reference)));
    std::uniform_int_distribution<int64_t> gap(kRate * 5 / 2, kRate * 4);
    int64_t at = 3 * kRate;
    for (size_t k = 0; k < takes.size(); ++k) {
        Placement &p = e.placements[k];
        p.start = at;
        p.end = at + int64_t(takes[k].size());
        p.speechEnd = at + speechEnd(takes[k]);
        at = p.end + gap(rng);
    }
    const size_t total = size_t(at);
    const size_t offset = std::uniform_int_distribution<size_t>(0, bed.samples.size() - 1)(rng);
    std::vector<double> mix(total);
    for (size_t i = 0; i < total; ++i)
        mix[i] = bed.samples[(offset + i) % bed.samples.size()] * gain;
    for (size_t k = 0; k < takes.size(); ++k)
        for (size_t i = 0; i < takes[k].size(); ++i)
            mix[size_t(e.placements[k].start) + i] += takes[k][i];
    std::vector<int16_t> samples(total);
    for (size_t i = 0; i < total; ++i)
        samples[i] = int16_t(std::clamp<long>(std::lround(mix[i]), -32768, 32767));

    QString err;
    std::unique_ptr<SpeechDecoder> decoder = loadedDecoder(o.settings, &err);
    if (err.isEmpty())
        err = decoder->setPhrases(phrases);
    if (!err.isEmpty()) {
        e.error = err;
        freeDecoder(decoder);
        return;
    }
    Feeder feeder{*decoder, o.denoiseDb};
    const double c0 = threadCpuSeconds();
    e.results = feeder.feed(samples);
    std::vector<double> doneMs = feeder.doneMs;
    for (const auto &u : decoder->finish()) {
        e.results.push_back(u);
        doneMs.push_back(feeder.clockMs);
    }
    e.cpuSeconds = threadCpuSeconds() - c0;
    e.audioSeconds = double(total) / kRate;
    freeDecoder(decoder);

    const int64_t longest = int64_t(o.settings.maxUtteranceMs + 1000) * kRate / 1000;
    for (size_t r = 0; r < e.results.size(); ++r) {
        const UtteranceResult &u = e.results[r];
        if (u.phrase < 0)
            continue;
        Placement *credited = nullptr, *during = nullptr;
        for (Placement &p : e.placements) {
            if (u.endSample < p.start)
                break;
            if (u.endSample <= p.end + longest && p.right == 0 && p.expectedIndex == u.phrase)
                credited = &p;
            if (u.endSample <= p.end + kRate * 2)
                during = &p;
        }
        if (credited) {
            ++credited->right;
            credited->latencyMs = doneMs[r] - double(credited->speechEnd) * 1000.0 / kRate;
        } else if (during) {
            ++during->wrong;
        } else {
            ++e.falseCommands;
        }
    }
}

void printVerbose(const Entry &e)
{
    // section with -2 keeps the last two parts of the path, so a/b/c.wav is shown as b/c.wav.
    QString line = QStringLiteral("%1 [%2] %3 (%4 ms):")
                       .arg(e.kind, e.expected, e.file.section('/', -2))
                       .arg(e.latencyMs, 0, 'f', 0);
    for (const auto &u : e.results) {
        QString words;
        // Shows the word scores of the plain candidate if there is one, and otherwise those of the
        // other candidate, each as ratio/frames.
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
                // Leaves out the numbered variants such as "word(2)", so a word is not taken
                // twice, along with entries that have other characters than a to z.
                if (!w.isEmpty() && !w.contains('(') &&
                    std::all_of(w.begin(), w.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
                    words.append(QString::fromLatin1(w));
            }
        // Spreads the choice over the whole dictionary. With 105 words and 20 phrases the step is
        // 5, which would give 21, so the loop also stops at the wanted number. With fewer words
        // than phrases the step is 1 and all of them are used.
        const int step = std::max<int>(1, int(words.size()) / o.memoryProbe);
        for (int i = 0; i < words.size() && phrases.size() < o.memoryProbe; i += step)
            phrases.append("computer " + words.at(i));
    }
    // Taken after the block that built the phrases, so the dictionary text and word list are
    // already destroyed, and before the decoder exists.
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
    // The fixed seed makes the noise the same in each run, so the two phrase counts are compared
    // on equal input.
    std::mt19937 rng(3);
    std::normal_distribution<double> hiss(0.0, 30.0); // about -60 dBFS
    for (auto &s : room)
        s = int16_t(std::lround(hiss(rng)));
    Feeder feeder{decoder};
    feeder.feed(room);
    const double c3 = processCpuSeconds();
    const auto after = memoryMiB();
    // The parent process splits this line at the tabs and expects exactly seven fields, so a
    // change here needs the same change in main. The last field is a percentage of real time: 0.6
    // s of CPU for the 30 s of noise prints as 2.00.
    std::printf("%d\t%.1f\t%.1f\t%.1f\t%.3f\t%.3f\t%.2f\n", int(phrases.size()), before.first, after.first,
                after.second, c1 - c0, c2 - c1, (c3 - c2) / 30.0 * 100.0);
    return 0;
}

// The folder lies inside the directory given by the caller and lasts only as long as that does.
struct AdaptedModel {
    bool ok = false;
    QString folder;
};

// A size from this process's status, in MiB.
double statusMiB(const char *key)
{
    // The key includes its colon, and the text after it is parsed. An unreadable file or an absent
    // key gives 0.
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

// What a file is, in four: the commands, near misses (one-word changes and
// the PCS before other words among them), sentences (and foreign speech),
// noises (and babble alone).
QString truthLabel(const QString &kind)
{
    if (kCommandKinds.contains(kind))
        return QStringLiteral("command");
    if (kind == "near-miss" || kind == "one-word" || kind == "pcs-other")
        return QStringLiteral("near-miss");
    if (kind == "sentence" || kind == "read-text" || kind == "human-other")
        return QStringLiteral("sentence");
    return QStringLiteral("noise");
}

QString wordColumn(const std::vector<WordScore> &words)
{
    QStringList out;
    for (const WordScore &w : words)
        out.append(QStringLiteral("%1:%2:%3").arg(w.frames).arg(w.phones).arg(w.ratio, 0, 'f', 3));
    return out.join(' ');
}

const char *outcomeName(Outcome o)
{
    switch (o) {
    case Outcome::Right:
        return "right";
    case Outcome::Wrong:
        return "wrong";
    case Outcome::Missed:
        return "missed";
    case Outcome::Accepted:
        return "accepted";
    case Outcome::Rejected:
        return "rejected";
    }
    return "";
}

const QStringList kDecisionColumns{"file",
                                   "kind",
                                   "label",
                                   "family",
                                   "voice",
                                   "list",
                                   "list_held_out",
                                   "fit",
                                   "noise",
                                   "level",
                                   "pcs",
                                   "expected",
                                   "utterance",
                                   "utterances",
                                   "file_outcome",
                                   "start_s",
                                   "end_s",
                                   "selected",
                                   "candidate",
                                   "heard",
                                   "ratio",
                                   "frames",
                                   "plain",
                                   "plain_ratio",
                                   "word_frames",
                                   "phones",
                                   "loop_frames",
                                   "voiced_frames",
                                   "candidate_words",
                                   "plain_words",
                                   "plain_right",
                                   "candidate_right",
                                   "bare",
                                   "bare_lead",
                                   "without_pcs",
                                   "runner",
                                   "runner_margin"};

// One line per utterance: what the file is, then what the decoder reported
// for it (a file without any utterance: one line, utterance -1). In a stream, an utterance over most of a placed
// command is that command; any other is the background.
void writeDecisions(const QString &path, const std::vector<Entry> &entries, const Options &o)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return;
    }
    QTextStream out(&f);
    out << kDecisionColumns.join('\t') << '\n';
    auto text = [](const QStringList &phrases, int i) { return i >= 0 ? phrases.value(i) : QStringLiteral("-"); };
    for (const Entry &e : entries) {
        const QStringList &phrases = o.lists.value(e.list);
        const bool stream = e.kind == "stream";
        const bool pcs = e.list.endsWith("+pcs") || e.kind == "pcs-other";
        const QString fileOutcome =
            stream ? QStringLiteral("-") : QString::fromLatin1(outcomeName(outcome(e, e.results)));
        // A file in which the decoder found no utterance at all is one line too,
        // utterance -1, with no scores.
        std::vector<UtteranceResult> heard = e.results;
        if (heard.empty() && !stream)
            heard.emplace_back();
        for (size_t k = 0; k < heard.size(); ++k) {
            const UtteranceResult &u = heard[k];
            const int64_t startSample = std::max<int64_t>(0, u.endSample - int64_t(u.frames) * (kRate / 100));
            QString kind = e.kind, label = truthLabel(e.kind), expected = e.expected;
            int expectedIndex = e.expectedIndex;
            if (stream) {
                kind = QStringLiteral("stream-background");
                label = QStringLiteral("noise");
                expected = QStringLiteral("-");
                expectedIndex = -1;
                for (const Placement &p : e.placements) {
                    const int64_t overlap = std::min(u.endSample, p.end) - std::max(startSample, p.start);
                    if (overlap * 2 >= p.end - p.start) {
                        kind = QStringLiteral("stream-command");
                        label = QStringLiteral("command");
                        expected = p.phrase;
                        expectedIndex = p.expectedIndex;
                    }
                }
            }
            const QStringList columns{stream ? e.file + "@" + e.reference.section('/', -1) : e.file,
                                      kind,
                                      label,
                                      e.family,
                                      e.voice,
                                      e.list,
                                      QString::number(int(e.heldOutList)),
                                      QString::number(int(e.fitted)),
                                      e.noise,
                                      e.level,
                                      QString::number(int(pcs)),
                                      expected,
                                      QString::number(e.results.empty() ? -1 : qlonglong(k)),
                                      QString::number(e.results.size()),
                                      fileOutcome,
                                      QString::number(double(startSample) / kRate, 'f', 3),
                                      QString::number(double(u.endSample) / kRate, 'f', 3),
                                      text(phrases, u.phrase),
                                      text(phrases, u.candidate),
                                      u.heard.isEmpty() ? QStringLiteral("-") : u.heard,
                                      QString::number(u.ratio, 'f', 4),
                                      QString::number(u.frames),
                                      text(phrases, u.plainCandidate),
                                      QString::number(u.plainRatio, 'f', 4),
                                      QString::number(u.wordFrames),
                                      QString::number(u.phones),
                                      QString::number(u.loopFrames),
                                      QString::number(u.voicedFrames),
                                      wordColumn(u.candidateWords),
                                      wordColumn(u.plainWords),
                                      QString::number(int(expectedIndex >= 0 && u.plainCandidate == expectedIndex)),
                                      QString::number(int(expectedIndex >= 0 && u.candidate == expectedIndex)),
                                      text(phrases, u.barePhrase),
                                      QString::number(u.bareLead, 'f', 4),
                                      QString::number(int(u.withoutPcs)),
                                      text(phrases, u.runnerUp),
                                      QString::number(u.runnerMargin, 'f', 4)};
            out << columns.join('\t') << '\n';
        }
    }
}

QString baseList(const QString &list)
{
    return list.endsWith("+pcs") ? list.chopped(4) : list;
}

// The column of the command table that an entry counts in, or -1.
enum Column { Clean, Pink15, Pink5, Babble, BabblePcs, CleanPcs, StreamBabble, StreamBabblePcs, StreamPink, Columns };
const char *const kColumnNames[Columns] = {"clean",     "pink 15",     "pink 5",        "babble 15",   "babble+PCS",
                                           "clean+PCS", "str. babble", "str. bab.+PCS", "str. pink 15"};
// Targets for the held-out family (right / wrong), "" where none is set.
const char *const kColumnTargets[Columns] = {">=97/<=1", ">=93/<=1", ">=60/<=3", "", ">=80/<=2",
                                             "",         "",         ">=80/<=2", ""};

int columnOf(const Entry &e)
{
    const bool pcs = e.list.endsWith("+pcs");
    if (e.kind == "stream")
        return e.noise == "pink" ? (pcs ? -1 : StreamPink) : (pcs ? StreamBabblePcs : StreamBabble);
    if (e.kind == "command")
        return pcs ? CleanPcs : Clean;
    if (e.kind == "command-noisy")
        return pcs ? -1 : Pink15;
    if (e.kind == "command-noisy-5")
        return pcs ? -1 : Pink5;
    if (e.kind == "command-babble")
        return pcs ? BabblePcs : Babble;
    return -1;
}

Tally tallyOf(const Entry &e)
{
    Tally t;
    if (e.kind == "stream") {
        for (const Placement &p : e.placements) {
            t.add(p.wrong ? Outcome::Wrong : p.right ? Outcome::Right : Outcome::Missed);
        }
        return t;
    }
    t.add(outcome(e, e.results));
    t.plain += plainRight(e);
    return t;
}

QString cell(const Tally &t)
{
    if (t.n == 0)
        return QStringLiteral("-");
    return QStringLiteral("%1/%2").arg(t.pct(t.right), 0, 'f', 1).arg(t.pct(t.wrong), 0, 'f', 1);
}

QString acceptedCell(const Tally &t)
{
    return t.n ? QStringLiteral("%1 (%2)").arg(t.pct(t.accepted), 0, 'f', 1).arg(t.n) : QStringLiteral("-");
}

double median(std::vector<double> v)
{
    return percentile(std::move(v), 0.5);
}

struct FamilyReport {
    QString family;
    bool fitted = false;
};

void printFamilyTables(const std::vector<Entry> &entries, const Options &o, const FamilyReport &f)
{
    QStringList lists; // base lists: fitted ones first
    for (const bool heldOut : {false, true})
        for (const Entry &e : entries)
            if (e.family == f.family && e.heldOutList == heldOut && !lists.contains(baseList(e.list)) &&
                columnOf(e) >= 0)
                lists.append(baseList(e.list));
    if (lists.isEmpty())
        return;
    const QString title = f.fitted ? QStringLiteral("fitted family") : QStringLiteral("held-out family");
    // Rows: each list, then the fitted lists and the held-out lists together.
    struct Row {
        QString name;
        std::function<bool(const Entry &)> has;
    };
    std::vector<Row> rows;
    for (const QString &l : lists)
        rows.push_back(
            {l + (o.heldOut.contains(l) ? " (held out)" : ""), [l](const Entry &e) { return baseList(e.list) == l; }});
    rows.push_back({"fitted lists", [](const Entry &e) { return !e.heldOutList; }});
    rows.push_back({"held-out lists", [](const Entry &e) { return e.heldOutList; }});

    std::printf("\n== %s: %s (decision fitted on %s) ==\n", qPrintable(f.family), qPrintable(title), qPrintable(o.fit));
    std::printf("commands right/wrong %%\n%-22s", "list");
    for (const char *c : kColumnNames)
        std::printf(" %12s", c);
    std::printf("\n");
    for (const Row &row : rows) {
        std::array<Tally, Columns> t{};
        for (const Entry &e : entries)
            if (e.family == f.family && row.has(e))
                if (const int c = columnOf(e); c >= 0)
                    t[size_t(c)].add(tallyOf(e));
        std::printf("%-22s", qPrintable(row.name));
        for (const Tally &x : t)
            std::printf(" %12s", qPrintable(cell(x)));
        std::printf("\n");
    }
    std::printf("%-22s", "target (held out)");
    for (const char *c : kColumnTargets)
        std::printf(" %12s", *c ? c : "");
    std::printf("\n");

    // The plain grammar on the same files, and what the decision keeps of it.
    std::printf("plain grammar right %% / kept (decision right / plain right) %%   target: kept >= 95 %% clean and "
                "15 dB\n%-22s",
                "list");
    const std::array<int, 5> plainColumns{Clean, Pink15, Pink5, Babble, BabblePcs};
    for (const int c : plainColumns)
        std::printf(" %14s", kColumnNames[c]);
    std::printf("\n");
    for (const Row &row : rows) {
        std::array<Tally, Columns> t{};
        for (const Entry &e : entries)
            if (e.family == f.family && row.has(e))
                if (const int c = columnOf(e); c >= 0 && e.kind != "stream")
                    t[size_t(c)].add(tallyOf(e));
        std::printf("%-22s", qPrintable(row.name));
        for (const int c : plainColumns) {
            const Tally &x = t[size_t(c)];
            std::printf(" %14s", x.n ? qPrintable(QStringLiteral("%1/%2")
                                                      .arg(x.pct(x.plain), 0, 'f', 1)
                                                      .arg(x.plain ? 100.0 * x.right / x.plain : NAN, 0, 'f', 1))
                                     : "-");
        }
        std::printf("\n");
    }

    // What must select nothing, and how soon the commands are selected.
    std::printf("accepted %% (files)    %14s %14s %14s %14s %14s %14s %10s %10s\n", "near misses", "one-word",
                "PCS+other", "sentences", "babble alone", "stream false", "median ms", "str. med.");
    for (const Row &row : rows) {
        Tally near, oneWord, pcsOther, sentence, babble;
        int falseCommands = 0;
        double streamMinutes = 0;
        std::vector<double> latency, streamLatency;
        for (const Entry &e : entries) {
            if (e.family != f.family || !row.has(e))
                continue;
            const Outcome oc = outcome(e, e.results);
            if (e.kind == "near-miss")
                near.add(oc);
            else if (e.kind == "one-word")
                oneWord.add(oc);
            else if (e.kind == "pcs-other")
                pcsOther.add(oc);
            else if (e.kind == "sentence")
                sentence.add(oc);
            else if (e.kind == "babble")
                babble.add(oc);
            else if (e.kind == "stream") {
                falseCommands += e.falseCommands;
                streamMinutes += e.audioSeconds / 60.0;
                for (const Placement &p : e.placements)
                    if (p.right && !p.wrong && p.latencyMs >= 0)
                        streamLatency.push_back(p.latencyMs);
            } else if (isCommand(e) && oc == Outcome::Right && e.latencyMs >= 0)
                latency.push_back(e.latencyMs);
        }
        const QString falseCell = streamMinutes > 0
                                      ? QStringLiteral("%1 in %2 min").arg(falseCommands).arg(streamMinutes, 0, 'f', 0)
                                      : QStringLiteral("-");
        std::printf("%-22s %14s %14s %14s %14s %14s %14s %10.0f %10.0f\n", qPrintable(row.name),
                    qPrintable(acceptedCell(near)), qPrintable(acceptedCell(oneWord)),
                    qPrintable(acceptedCell(pcsOther)), qPrintable(acceptedCell(sentence)),
                    qPrintable(acceptedCell(babble)), qPrintable(falseCell), median(latency), median(streamLatency));
    }
    std::printf("%-22s %14s %14s %14s %14s %14s %14s %10s %10s\n", "target", "", "<= 20", "<= 10", "<= 2", "0", "0",
                "<= 200", "<= 200");
}

// The table of every kind, as in earlier rounds (a manifest without families is one group).
void printKindTable(const std::vector<Entry> &entries, const QString &name,
                    const std::function<bool(const Entry &)> &in)
{
    QStringList kinds;
    for (const Entry &e : entries)
        if (in(e) && !kinds.contains(e.kind) && e.kind != "stream")
            kinds.append(e.kind);
    if (kinds.isEmpty())
        return;
    std::printf("\n%s\n%-18s %6s %10s %8s %8s %10s\n", qPrintable(name), "kind", "files", "right/acc.", "wrong",
                "missed", "first utt.");
    for (const QString &kind : kinds) {
        Tally t, f;
        for (const Entry &e : entries)
            if (in(e) && e.kind == kind) {
                t.add(outcome(e, e.results));
                if (e.heardFresh)
                    f.add(outcome(e, e.fresh));
            }
        const QString first =
            f.n ? QString::number(kCommandKinds.contains(kind) ? f.pct(f.right) : f.pct(f.accepted), 'f', 1) + "%"
                : QStringLiteral("-");
        if (kCommandKinds.contains(kind))
            std::printf("%-18s %6d %9.1f%% %7.1f%% %7.1f%% %10s\n", qPrintable(kind), t.n, t.pct(t.right),
                        t.pct(t.wrong), t.pct(t.missed), qPrintable(first));
        else
            std::printf("%-18s %6d %9.1f%% %8s %8s %10s  (%d accepted)\n", qPrintable(kind), t.n, t.pct(t.accepted), "",
                        "", qPrintable(first), t.accepted);
    }
    QMap<QString, std::pair<int, int>> perList;
    for (const Entry &e : entries)
        if (in(e) && e.kind == "human-other") {
            ++perList[e.list].second;
            perList[e.list].first += outcome(e, e.results) == Outcome::Accepted;
        }
    QStringList parts;
    for (auto it = perList.cbegin(); it != perList.cend(); ++it)
        parts.append(QStringLiteral("%1 %2 of %3").arg(it.key()).arg(it.value().first).arg(it.value().second));
    if (!parts.isEmpty())
        std::printf("human recordings accepted against a foreign list (target <= 1 of 11 per list): %s\n",
                    qPrintable(parts.join(", ")));
    std::vector<double> latency;
    for (const Entry &e : entries)
        if (in(e) && isCommand(e) && outcome(e, e.results) == Outcome::Right && e.latencyMs >= 0)
            latency.push_back(e.latencyMs);
    if (!latency.empty())
        std::printf("end of speech to selection: median %.0f ms (target <= 200 ms), 90th percentile %.0f ms\n",
                    median(latency), percentile(latency, 0.9));
}

void printCpu(const std::vector<Entry> &entries)
{
    double padded = 0, paddedSeconds = 0;
    QMap<QString, std::pair<double, double>> dense, babbleStream;
    for (const Entry &e : entries) {
        if (e.kind == "read-text") {
            dense[e.family].first += e.cpuSeconds;
            dense[e.family].second += e.audioSeconds;
        } else if (e.kind == "stream") {
            if (e.noise == "babble") {
                babbleStream[e.family].first += e.cpuSeconds;
                babbleStream[e.family].second += e.audioSeconds;
            }
        } else {
            padded += e.cpuSeconds;
            paddedSeconds += e.audioSeconds;
        }
    }
    std::printf(
        "\nCPU seconds per second of audio (target: the real program <= 10 %% of a core while someone speaks)\n");
    if (paddedSeconds > 0)
        std::printf("  padded set (files with silence around them): %.3f\n", padded / paddedSeconds);
    for (auto it = dense.cbegin(); it != dense.cend(); ++it)
        std::printf("  read text without pause, %s (%.0f s): %.3f\n", qPrintable(it.key()), it.value().second,
                    it.value().first / it.value().second);
    for (auto it = babbleStream.cbegin(); it != babbleStream.cend(); ++it)
        std::printf("  commands in continuous babble, %s (%.0f s): %.3f\n", qPrintable(it.key()), it.value().second,
                    it.value().first / it.value().second);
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
        std::fprintf(stderr,
                     "usage: %s --manifest FILE --list NAME=FILE ... [--held-out LIST] [--fit FAMILY] "
                     "[--decisions FILE]\n",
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
        e.family = c.value(5);
        e.voice = c.value(6, QStringLiteral("-"));
        e.noise = c.value(7, QStringLiteral("-"));
        e.level = c.value(8, QStringLiteral("-"));
        e.heldOutList = o.heldOut.contains(e.list);
        e.fitted = e.family == o.fit && !e.heldOutList;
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

    // Each family and list is one stream; streams and read texts are heard on
    // their own. The longest tasks start first, on o.jobs threads.
    QMap<QPair<QString, QString>, std::vector<Entry *>> padded;
    std::vector<std::pair<double, std::function<void()>>> tasks; // seconds of audio, task
    for (Entry &e : entries)
        if (e.kind == "stream")
            tasks.emplace_back(100.0, [&o, &e] { runStream(o, e); });
        else if (e.kind == "read-text")
            tasks.emplace_back(60.0, [&o, &e] { runPadded(o, o.lists.value(e.list), {&e}); });
        else
            padded[{e.family, e.list}].push_back(&e);
    for (auto it = padded.begin(); it != padded.end(); ++it) {
        const std::vector<Entry *> *group = &it.value();
        tasks.emplace_back(3.5 * double(group->size()),
                           [&o, group] { runPadded(o, o.lists.value(group->front()->list), *group); });
    }
    std::stable_sort(tasks.begin(), tasks.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    {
        std::atomic<size_t> next{0}, done{0};
        std::vector<std::thread> threads;
        for (int k = 0; k < o.jobs; ++k)
            threads.emplace_back([&] {
                for (size_t i = next++; i < tasks.size(); i = next++) {
                    tasks[i].second();
                    std::fprintf(stderr, "\rheard %zu of %zu streams", ++done, tasks.size());
                }
            });
        for (auto &t : threads)
            t.join();
        std::fprintf(stderr, "\n");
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
    if (o.denoiseDb > 0)
        std::printf("  speexdsp's noise suppression before the decoder, at most %d dB\n", o.denoiseDb);
    if (s.sensitivity > 0 && s.sensitivity != kCalibratedSensitivity)
        std::printf("  sensitivity step %d of %d: the floors moved by %+.1f (word floor twice that)\n", s.sensitivity,
                    kSensitivitySteps, (s.sensitivity - kCalibratedSensitivity) * s.sensitivityShift);

    // Families: the fitted one first, then the others; files of no family
    // (noises, human recordings, a manifest without families) by kind only.
    QStringList families;
    for (const Entry &e : entries)
        if (!e.family.isEmpty() && e.family != "human" && e.family != "none" && !families.contains(e.family))
            families.append(e.family);
    std::stable_sort(families.begin(), families.end(),
                     [&](const QString &a, const QString &b) { return (a == o.fit) > (b == o.fit); });
    for (const QString &family : families)
        printFamilyTables(entries, o, {family, family == o.fit});
    for (const QString &family : families)
        printKindTable(entries, QStringLiteral("%1, by kind").arg(family),
                       [&](const Entry &e) { return e.family == family; });
    printKindTable(entries,
                   families.isEmpty() ? QStringLiteral("whole set") : QStringLiteral("noises and human speech"),
                   [&](const Entry &e) { return !families.contains(e.family); });
    printCpu(entries);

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
