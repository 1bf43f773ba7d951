// Feeds one long recording through the recogniser's decoding path in 20 ms
// pieces, as the microphone delivers them, and prints what it selected
// against where the commands really are: a stream of commands spoken over a
// background that never stops (other voices talking, noise), or a long read
// text that holds no command at all.
//
// Usage: tellwick_stream_bench --list PHRASES --stream WAV [--cues TSV] [--decisions FILE]
//   PHRASES: one phrase a line; TSV: start and end of each placed command in
//   seconds and its phrase, tab-separated. Without cues every selection is wrong.
// A selection is right when it names the command that ended last before it
// (at most kWindowS earlier) and that command was not selected already.

#include "recognition/audio/AudioFile.h"
#include "recognition/engine/SpeechDecoder.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

constexpr int kChunk = 320;
constexpr int kRate = 16000;
constexpr double kWindowS = 2.5;

double threadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + ts.tv_nsec / 1e9;
}

struct Cue {
    double start = 0, end = 0;
    QString phrase;
    bool selected = false;
};

QStringList lines(const QString &path)
{
    QStringList out;
    QFile f(path);
    if (f.open(QIODevice::ReadOnly | QIODevice::Text))
        for (const QString &line : QTextStream(&f).readAll().split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty())
                out.append(line.trimmed());
    return out;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return NAN;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString listPath, streamPath, cuesPath, decisionsPath;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--list")
            listPath = args[i + 1];
        else if (args[i] == "--stream")
            streamPath = args[i + 1];
        else if (args[i] == "--cues")
            cuesPath = args[i + 1];
        else if (args[i] == "--decisions")
            decisionsPath = args[i + 1];
    }
    const QStringList phrases = lines(listPath);
    if (phrases.isEmpty() || streamPath.isEmpty()) {
        std::fprintf(stderr, "usage: tellwick_stream_bench --list PHRASES --stream WAV [--cues TSV]\n");
        return 2;
    }
    std::vector<Cue> cues;
    for (const QString &line : lines(cuesPath)) {
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.size() >= 3)
            cues.push_back({f[0].toDouble(), f[1].toDouble(), f[2]});
    }
    const AudioFileResult audio = readAudioFile(streamPath);
    if (!audio.error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(audio.error));
        return 1;
    }
    SpeechDecoder decoder;
    if (const QString e = decoder.load(DecoderSettings{}); !e.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(e));
        return 1;
    }
    if (const QString e = decoder.setPhrases(phrases); !e.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(e));
        return 1;
    }
    QFile decisions(decisionsPath);
    QTextStream out(&decisions);
    if (!decisionsPath.isEmpty())
        decisions.open(QIODevice::WriteOnly | QIODevice::Text);

    int right = 0, wrong = 0, utterances = 0;
    std::vector<double> latencyMs;
    double cpu = 0;
    const std::vector<int16_t> &s = audio.samples;
    for (size_t i = 0; i < s.size(); i += kChunk) {
        const size_t n = std::min<size_t>(kChunk, s.size() - i);
        const double t0 = threadCpuSeconds();
        std::vector<UtteranceResult> results = decoder.feed(s.data() + i, n);
        if (i + n >= s.size())
            for (const UtteranceResult &r : decoder.finish())
                results.push_back(r);
        const double spent = threadCpuSeconds() - t0;
        cpu += spent;
        for (const UtteranceResult &r : results) {
            ++utterances;
            const double at = double(r.endSample) / kRate;
            Cue *last = nullptr;
            for (Cue &c : cues)
                if (c.end <= at + 0.05 && at - c.end <= kWindowS)
                    last = &c;
            const QString chosen = r.phrase >= 0 ? phrases.at(r.phrase) : QString();
            if (!decisionsPath.isEmpty())
                out << QString::number(at, 'f', 2) << '\t' << double(r.frames) / 100.0 << '\t'
                    << (last ? last->phrase : QStringLiteral("-")) << '\t' << (chosen.isEmpty() ? "-" : chosen) << '\t'
                    << r.heard << '\n';
            if (r.phrase < 0)
                continue;
            if (last && !last->selected && chosen.compare(last->phrase, Qt::CaseInsensitive) == 0) {
                last->selected = true;
                ++right;
                latencyMs.push_back((at - last->end) * 1000.0 + spent * 1000.0);
            } else {
                ++wrong;
            }
        }
    }
    const double seconds = double(s.size()) / kRate;
    const int total = int(cues.size());
    std::printf("stream %.0f s, %d commands placed, %d utterances decided\n", seconds, total, utterances);
    if (total > 0)
        std::printf("right %d (%.1f %%), wrong %d (%.1f %% of the commands), end of speech -> selection median "
                    "%.0f ms\n",
                    right, 100.0 * right / total, wrong, 100.0 * wrong / total, median(latencyMs));
    else
        std::printf("selected %d\n", wrong);
    std::printf("CPU %.3f s per audio s\n", cpu / seconds);
    return 0;
}
