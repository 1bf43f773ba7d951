// Adapts the program folder's model to recordings with the code the training
// dialog uses, then recognises command recordings with the shipped and with the
// adapted model, for the wine tests to judge.
// Usage: AdaptationProbe SENTENCES.tsv COMMANDS.tsv FOLDER
//   SENTENCES.tsv: recording<TAB>text; COMMANDS.tsv: recording<TAB>phrase;
//   FOLDER: where the trained voice is kept.
// Prints "unusable N", "seconds S", "shipped R of N" and "adapted R of N".
#include "recognition/adaptation/TrainedVoice.h"
#include "recognition/engine/SpeechDecoder.h"
#include "recognition/model/ModelFolder.h"
#include "support/CommandsHeard.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>

namespace {

QList<QStringList> readTable(const QString &path)
{
    QList<QStringList> rows;
    QFile f(path);
    if (f.open(QIODevice::ReadOnly | QIODevice::Text))
        for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (const QStringList c = line.split(QLatin1Char('\t')); c.size() >= 2)
                rows.append(c);
    return rows;
}

// Recordings of which the decoder selects exactly their own phrase.
int rightCommands(const QString &acousticModel, const QList<QStringList> &commands)
{
    DecoderSettings settings;
    settings.acousticModel = acousticModel;
    QStringList phrases;
    for (const QStringList &c : commands)
        phrases.append(c[1]);
    SpeechDecoder decoder;
    if (const QString e = decoder.load(settings); !e.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(e));
        return -1;
    }
    if (const QString e = decoder.setPhrases(phrases); !e.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(e));
        return -1;
    }
    QStringList recordings;
    for (const QStringList &c : commands)
        recordings.append(c[0]);
    return commandsHeardRight(decoder, recordings);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: AdaptationProbe SENTENCES.tsv COMMANDS.tsv FOLDER\n");
        return 2;
    }
    QList<AdaptationSentence> sentences;
    for (const QStringList &row : readTable(args[1]))
        sentences.append({row[0], row[1]});
    const QList<QStringList> commands = readTable(args[2]);
    if (sentences.isEmpty() || commands.isEmpty()) {
        std::fprintf(stderr, "no sentences or no commands\n");
        return 2;
    }
    int lastPercent = -1;
    const AdaptationResult r =
        trainedvoice::train(sentences, defaultModelDirectory(), args[3], [&](int percent) { lastPercent = percent; });
    std::printf("unusable %lld\nseconds %.2f\nprogress %d\n", qlonglong(r.unusable.size()), r.seconds, lastPercent);
    if (!r.ok) {
        std::printf("failed: %s\n", qPrintable(r.error));
        return 1;
    }
    std::printf("complete %s\n", trainedvoice::isComplete(args[3]) ? "yes" : "no");
    std::printf("shipped %d of %lld\n", rightCommands({}, commands), qlonglong(commands.size()));
    std::printf("adapted %d of %lld\n", rightCommands(args[3], commands), qlonglong(commands.size()));
    return 0;
}
