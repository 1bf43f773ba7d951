// Feeds the fixed set through the recogniser's decoding path, in 20 ms chunks
// as the microphone delivers them, and prints the figures against the targets.

#include "recognition/AudioFile.h"
#include "recognition/PhraseText.h"
#include "recognition/SpeechDecoder.h"
#include "recognition/TrainedVoice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <random>

namespace {

constexpr int kChunk = 320;
constexpr int kRate = 16000;

struct Entry {
    QString kind, list, expected, file, reference;
    int expectedIndex = -1;
    std::vector<UtteranceResult> results;
    double latencyMs = -1; // end of speech to decision, for the utterance of the expected phrase
};

double threadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + ts.tv_nsec / 1e9;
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

struct Feeder {
    SpeechDecoder &decoder;
    double lastChunkMs = 0;
    std::vector<UtteranceResult> feed(const std::vector<int16_t> &s)
    {
        std::vector<UtteranceResult> out;
        for (size_t i = 0; i < s.size(); i += kChunk) {
            const size_t n = std::min<size_t>(kChunk, s.size() - i);
            const auto t0 = std::chrono::steady_clock::now();
            auto r = decoder.feed(s.data() + i, n);
            const auto t1 = std::chrono::steady_clock::now();
            for (auto &u : r) {
                lastChunkMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
                out.push_back(u);
            }
        }
        return out;
    }
};

// A command is right when its phrase is selected and no other phrase is.
bool commandRight(const Entry &e, const DecoderSettings &s)
{
    bool hit = false;
    for (const auto &u : e.results) {
        const int phrase = acceptedPhrase(u, s);
        if (phrase < 0)
            continue;
        if (phrase != e.expectedIndex)
            return false;
        hit = true;
    }
    return hit;
}

bool anyAccepted(const Entry &e, const DecoderSettings &s)
{
    return std::any_of(e.results.begin(), e.results.end(), [&](const auto &u) { return acceptedPhrase(u, s) >= 0; });
}

DecoderSettings withVerifyFloor(DecoderSettings s, double floor)
{
    s.verifyFloor = floor;
    return s;
}

} // namespace

struct AdaptedModel {
    bool ok = false;
    QString folder;
};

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
    const QString folder = QDir(into).filePath(QString::fromLatin1(trainedvoice::FolderName));
    const AdaptationResult r = trainedvoice::train(sentences, modelDir, folder);
    std::printf("adaptation: %lld sentences, %lld not usable, %.2f s%s%s\n", qlonglong(sentences.size()),
                qlonglong(r.unusable.size()), r.seconds, r.ok ? "" : ", failed: ", qPrintable(r.error));
    return {r.ok, folder};
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    DecoderSettings settings;
    QString manifestPath;
    QString adaptList; // audio file and transcription per line: the model is adapted to them first
    QMap<QString, QStringList> lists;
    bool verbose = false;
    double gainDb = 0.0; // applied to every file, as a quieter or louder microphone would
    int startMs = 1500;  // silence heard after each change of phrase list, before the first file
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString a = args.at(i);
        const QString v = i + 1 < args.size() ? args.at(i + 1) : QString();
        if (a == "--manifest") {
            manifestPath = v;
            ++i;
        } else if (a == "--list") {
            const QString name = v.section('=', 0, 0);
            QFile f(v.section('=', 1));
            if (f.open(QIODevice::ReadOnly | QIODevice::Text))
                lists[name] = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
            ++i;
        } else if (a == "--floor") {
            settings.ratioFloor = v.toDouble();
            ++i;
        } else if (a == "--verify-floor") {
            settings.verifyFloor = v.toDouble();
            ++i;
        } else if (a == "--min-fpp") {
            settings.minFramesPerPhone = v.toDouble();
            ++i;
        } else if (a == "--max-fpp") {
            settings.maxFramesPerPhone = v.toDouble();
            ++i;
        } else if (a == "--max-outside") {
            settings.maxOutsideFrames = v.toInt();
            ++i;
        } else if (a == "--loop-weight") {
            settings.loopWeight = v.toDouble();
            ++i;
        } else if (a == "--beam") {
            settings.beam = v.toDouble();
            ++i;
        } else if (a == "--wbeam") {
            settings.wordBeam = v.toDouble();
            ++i;
        } else if (a == "--hold") {
            settings.holdMs = v.toInt();
            ++i;
        } else if (a == "--postspeech") {
            settings.vadPostspeech = v.toInt();
            ++i;
        } else if (a == "--garbage") {
            settings.garbageWeight = v.toDouble();
            ++i;
        } else if (a == "--adapt") {
            adaptList = v;
            ++i;
        } else if (a == "--verbose")
            verbose = true;
        else if (a == "--gain") {
            gainDb = v.toDouble();
            ++i;
        } else if (a == "--start-ms") {
            startMs = v.toInt();
            ++i;
        } else if (a == "--comfort") {
            settings.comfortDb = v.toDouble();
            ++i;
        } else if (a == "--max-uncovered") {
            settings.maxUncoveredFrames = v.toInt();
            ++i;
        } else if (a == "--min-voiced") {
            settings.minVoicedFrames = v.toInt();
            ++i;
        } else if (a == "--no-dither")
            settings.dither = false;
        else if (a == "--fillers-in-garbage")
            settings.fillersInGarbage = true;
        else if (a == "--short-bonus") {
            settings.shortPhraseBonus = v.toDouble();
            ++i;
        } else if (a == "--filler-prob") {
            settings.fillerProbability = v.toDouble();
            ++i;
        } else if (a == "--garbage-words")
            settings.garbagePhones = false;
        else if (a == "--cmn-guard")
            settings.guardCmn = true;
        else if (a == "--no-cmn-guard")
            settings.guardCmn = false;
    }
    QFile mf(manifestPath);
    if (!mf.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "usage: %s --manifest FILE --list NAME=FILE ...\n", argv[0]);
        return 2;
    }
    std::vector<Entry> entries;
    for (const QString &line : QString::fromUtf8(mf.readAll()).split('\n', Qt::SkipEmptyParts)) {
        const QStringList c = line.split('\t');
        if (c.size() < 5)
            continue;
        Entry e{c[0], c[1], c[2], c[3], c[4], -1, {}, -1};
        const QStringList &phrases = lists.value(e.list);
        if (e.expected != "-")
            for (int k = 0; k < phrases.size(); ++k)
                if (phrases[k] == e.expected) {
                    e.expectedIndex = k;
                    break;
                }
        entries.push_back(e);
    }

    QTemporaryDir adapted;
    if (!adaptList.isEmpty()) {
        const AdaptedModel model = adaptTo(adaptList, settings.modelDir, adapted.path());
        if (!model.ok)
            return 1;
        settings.acousticModel = model.folder;
    }

    SpeechDecoder decoder;
    const double loadStart = threadCpuSeconds();
    if (const QString err = decoder.load(settings); !err.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(err));
        return 1;
    }
    const double loadCpu = threadCpuSeconds() - loadStart;
    Feeder feeder{decoder};
    const std::vector<int16_t> lead(kRate * 6 / 10, 0), tail(kRate * 12 / 10, 0),
        start(size_t(kRate) * startMs / 1000, 0);
    double speechCpu = 0, speechSeconds = 0;

    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) { return a.list < b.list; });
    QString currentList;
    for (Entry &e : entries) {
        if (e.list != currentList) {
            currentList = e.list;
            if (const QString err = decoder.setPhrases(lists.value(currentList)); !err.isEmpty()) {
                std::fprintf(stderr, "%s\n", qPrintable(err));
                return 1;
            }
            feeder.feed(start);
        }
        AudioFileResult audio = readAudioFile(e.file);
        if (!audio.error.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(audio.error));
            return 1;
        }
        if (gainDb != 0.0) {
            const double g = std::pow(10.0, gainDb / 20.0);
            for (int16_t &x : audio.samples)
                x = int16_t(std::clamp<long>(std::lround(x * g), -32768, 32767));
        }
        const int64_t begin = decoder.position() + int64_t(lead.size());
        const double c0 = threadCpuSeconds();
        for (const std::vector<int16_t> *part :
             {&lead, const_cast<const std::vector<int16_t> *>(&audio.samples), &tail}) {
            auto r = feeder.feed(*part);
            e.results.insert(e.results.end(), r.begin(), r.end());
        }
        speechCpu += threadCpuSeconds() - c0;
        speechSeconds += double(lead.size() + audio.samples.size() + tail.size()) / kRate;
        if (e.expectedIndex >= 0) {
            const AudioFileResult ref = e.reference == e.file ? audio : readAudioFile(e.reference);
            const int64_t end = begin + speechEnd(ref.samples);
            for (const auto &u : e.results)
                if (u.phrase == e.expectedIndex)
                    e.latencyMs = double(u.endSample - end) * 1000.0 / kRate + feeder.lastChunkMs;
        }
        if (verbose) {
            QString line = QStringLiteral("%1 [%2] %3:").arg(e.kind, e.expected, e.file.section('/', -1));
            for (const auto &u : e.results)
                line += QStringLiteral(" {%1 r=%2 f=%3 | %4 v=%5 w=%6 p=%7 l=%9 vo=%10 -> %8}")
                            .arg(u.heard)
                            .arg(u.ratio, 0, 'f', 2)
                            .arg(u.frames)
                            .arg(u.plainCandidate)
                            .arg(u.plainRatio, 0, 'f', 2)
                            .arg(u.wordFrames)
                            .arg(u.phones)
                            .arg(u.phrase)
                            .arg(u.loopFrames)
                            .arg(u.voicedFrames);
            std::printf("%s\n", qPrintable(line));
        }
    }

    // Listening to silence: digital silence and a quiet room, one minute each.
    const double startCpu0 = threadCpuSeconds();
    decoder.setPhrases(lists.value("game"));
    const double startCpu = threadCpuSeconds() - startCpu0;
    std::vector<int16_t> silence(kRate * 60, 0);
    double c0 = threadCpuSeconds();
    feeder.feed(silence);
    const double silentCpu = (threadCpuSeconds() - c0) / 60.0;
    std::mt19937 rng(3);
    std::normal_distribution<double> hiss(0.0, 30.0); // about -60 dBFS
    for (auto &s : silence)
        s = int16_t(std::lround(hiss(rng)));
    c0 = threadCpuSeconds();
    feeder.feed(silence);
    const double roomCpu = (threadCpuSeconds() - c0) / 60.0;

    auto rate = [&](const QString &kind, auto pred) {
        int n = 0, k = 0;
        for (const Entry &e : entries)
            if (e.kind == kind) {
                ++n;
                k += pred(e) ? 1 : 0;
            }
        return std::pair{k, n};
    };
    auto right = [&](double f) {
        return [s = withVerifyFloor(settings, f)](const Entry &e) { return commandRight(e, s); };
    };
    auto accept = [&](double f) {
        return [s = withVerifyFloor(settings, f)](const Entry &e) { return anyAccepted(e, s); };
    };
    const double floor = settings.verifyFloor;
    auto pct = [](std::pair<int, int> p) { return p.second ? 100.0 * p.first / p.second : NAN; };

    const auto clean = rate("command", right(floor)), noisy = rate("command-noisy", right(floor));
    const std::pair<int, int> commands{clean.first + noisy.first, clean.second + noisy.second};
    const auto sentences = rate("sentence", accept(floor)), near = rate("near-miss", accept(floor));
    const auto noise = rate("noise", accept(floor)), own = rate("human-own", right(floor));
    const auto other = rate("human-other", accept(floor)), human = rate("human-sentence", accept(floor));
    std::vector<double> latency;
    for (const Entry &e : entries)
        if ((e.kind == "command" || e.kind == "command-noisy") && commandRight(e, settings) && e.latencyMs >= 0)
            latency.push_back(e.latencyMs);
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);

    std::printf(
        "Recognition benchmark (postspeech %d, hold %d ms, garbage weight %g, garbage ratio floor %.1f,\n"
        "  plain-grammar verify floor %.1f, %.1f to %.1f frames per phone, at most %d frames outside its words\n"
        "  and %d frames of phones beyond them, phone loop weight %g, comfort noise %g dB below the peak,\n"
        "  input gain %+g dB)\n",
        settings.vadPostspeech, settings.holdMs, settings.garbageWeight, settings.ratioFloor, floor,
        settings.minFramesPerPhone, settings.maxFramesPerPhone, settings.maxOutsideFrames, settings.maxUncoveredFrames,
        settings.loopWeight, settings.comfortDb, gainDb);
    std::printf("%-52s %10s   %s\n", "figure", "value", "target");
    auto row = [](const char *name, std::pair<int, int> p, double v, const char *target) {
        std::printf("%-52s %9.1f%%   %s  (%d/%d)\n", name, v, target, p.first, p.second);
    };
    row("command phrases right (clean + pink noise 15 dB)", commands, pct(commands), ">= 95 %");
    row("  clean", clean, pct(clean), "");
    row("  pink noise 15 dB", noisy, pct(noisy), "");
    const auto extra = rate("command-extra", right(floor));
    row("command phrases right, six further speakers (clean)", extra, pct(extra), "not tuned on");
    row("ordinary sentences accepted", sentences, pct(sentences), "<= 2 %");
    row("near-miss words accepted", near, pct(near), "as low as possible");
    row("noises accepted", noise, pct(noise), "0 %");
    row("human recordings right with their own phrases", own, pct(own), "");
    row("human recordings accepted against the game list", other, pct(other), "0 %");
    row("human sentences (librivox) accepted", human, pct(human), "0 %");
    std::printf("%-52s %8.0f ms   < 350 ms\n", "end of speech to selection, median", percentile(latency, 0.5));
    std::printf("%-52s %8.0f ms\n", "end of speech to selection, 90th percentile", percentile(latency, 0.9));
    std::printf("%-52s %9.2f%%   < 2 %% of one core\n", "CPU listening to digital silence", silentCpu * 100);
    std::printf("%-52s %9.2f%%   < 2 %% of one core\n", "CPU listening to a quiet room (-60 dBFS hiss)", roomCpu * 100);
    std::printf("%-52s %9.3f s/s\n", "CPU seconds per second of audio, speech set", speechCpu / speechSeconds);
    std::printf("%-52s %9.2f s\n", "CPU seconds to load the model", loadCpu);
    std::printf("%-52s %9.3f s\n", "CPU seconds to start listening (grammar, warm-up)", startCpu);
    std::printf("%-52s %8.1f MiB\n", "peak memory (max RSS)", ru.ru_maxrss / 1024.0);

    std::printf("\nverify floor sweep (1 = garbage grammar alone)\n"
                "                   floor  commands-right  sentences  near-misses  noises  human-own  human-neg\n");
    for (double f :
         {-1e9, -30.0, -20.0, -18.0, -17.0, -16.0, -15.0, -14.0, -13.0, -12.0, -11.0, -10.0, -8.0, -6.0, -4.0, 1.0}) {
        const auto a = rate("command", right(f)), b = rate("command-noisy", right(f));
        const auto h1 = rate("human-other", accept(f)), h2 = rate("human-sentence", accept(f));
        std::printf("                   %7.2f  %13.1f%%  %8.1f%%  %10.1f%%  %5.1f%%  %8.1f%%  %8.1f%%\n", f,
                    pct({a.first + b.first, a.second + b.second}), pct(rate("sentence", accept(f))),
                    pct(rate("near-miss", accept(f))), pct(rate("noise", accept(f))), pct(rate("human-own", right(f))),
                    pct({h1.first + h2.first, h1.second + h2.second}));
    }
    return 0;
}
