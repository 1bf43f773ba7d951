// Compares the pronunciation generators on words whose pronunciation the
// dictionary knows: held out of it, each generator's phones against the
// dictionary's, and what the recogniser makes of speech with each one's phones.
// bench/pronunciation/run builds the speech and prints the figures.

#include "recognition/audio/AudioFile.h"
#include "recognition/engine/PhraseText.h"
#include "recognition/engine/SpeechDecoder.h"
#include "recognition/model/ModelFolder.h"
#include "recognition/pronunciation/EspeakPronunciation.h"
#include "recognition/pronunciation/FliteApi.h"
#include "recognition/pronunciation/FlitePronunciation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>

namespace {

// 320 samples at 16000 per second make 20 ms of audio per call to the decoder.
constexpr int kRate = 16000;
constexpr int kChunk = 320;

using Phones = QStringList;
using Generator = std::function<QString(const QString &)>;

// words and the keys of prons hold the same spellings, without any "(2)" suffix; lines keeps the
// raw text, suffix included, so that writeModel can copy entries unchanged.
struct Dictionary {
    QStringList words;                   // in the file's order, each once
    QHash<QString, QList<Phones>> prons; // every pronunciation of a word ("word(2)" too)
    QStringList lines;
};

// A file that cannot be opened gives an empty Dictionary, which main recognises by its empty word
// list.
Dictionary readDictionary(const QString &path)
{
    Dictionary d;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return d;
    for (const QString &line : QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts)) {
        d.lines.append(line);
        QString word = line.section(' ', 0, 0);
        const Phones phones = line.section(' ', 1).split(' ', Qt::SkipEmptyParts);
        // "word(2)" has its parenthesis at index 4 and becomes "word", so variants gather under
        // one key. An entry that starts with a parenthesis (index 0) keeps its text.
        if (const qsizetype paren = word.indexOf('('); paren > 0)
            word.truncate(paren);
        // This test has to come before prons[word] below, which inserts the key; after it, no word
        // would look new and words would stay empty.
        if (!d.prons.contains(word))
            d.words.append(word);
        d.prons[word].append(phones);
    }
    return d;
}

// The words of Festival's cmudict-0.4 ("(\"word\" pos (...))" lines): what
// flite's letter-to-sound rules were trained on.
QSet<QString> readTrainingWords(const QString &path)
{
    // Stays empty when there is no readable file; main then leaves out the comparison with the
    // training words.
    QSet<QString> words;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return words;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine();
        if (line.startsWith("(\""))
            words.insert(QString::fromUtf8(line.mid(2, line.indexOf('"', 2) - 2)));
    }
    return words;
}

// Levenshtein distance with a single row: after round i, row[j] is the cost of turning the first i
// phones of a into the first j of b. "K AE T" against "K AH T" gives 1; an empty a gives the
// length of b.
int editDistance(const Phones &a, const Phones &b)
{
    std::vector<int> row(size_t(b.size()) + 1);
    for (size_t j = 0; j < row.size(); ++j)
        row[j] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = int(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            // The value of the previous round is saved before it is overwritten, because the next
            // column needs it as its diagonal.
            const int above = row[size_t(j)];
            row[size_t(j)] = std::min({above + 1, row[size_t(j) - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row.back();
}

// Distance to the nearest of the dictionary's pronunciations.
int distance(const QString &generated, const QList<Phones> &references)
{
    // A generator that returns nothing yields an empty list here, so the word scores the length of
    // its shortest reference instead of dropping out of the statistics.
    const Phones g = generated.split(' ', Qt::SkipEmptyParts);
    // Larger than any real distance between words; it is also what comes back when there are no
    // references.
    int best = 1 << 20;
    for (const Phones &r : references)
        best = std::min(best, editDistance(g, r));
    return best;
}

// Rejects capitals, digits, apostrophes and accented letters. The empty string needs its own test,
// since all_of is true for an empty range.
bool isPlainWord(const QString &w)
{
    return !w.isEmpty() && std::all_of(w.begin(), w.end(), [](QChar c) { return c >= 'a' && c <= 'z'; });
}

// The counters overlap: an exact match also counts as within one phone. Distances 0, 1 and 3 give
// n 3, exact 1, withinOne 2 and total 4, a mean of 1.33.
struct SpellingScore {
    int n = 0, exact = 0, withinOne = 0, total = 0;
    void add(int d)
    {
        ++n;
        exact += d == 0;
        withinOne += d <= 1;
        total += d;
    }
};

void printSpelling(const char *pool, const QStringList &sample, const Dictionary &dict,
                   const QList<QPair<QString, Generator>> &generators)
{
    std::printf("\n%s: %lld words\n", pool, (long long)sample.size());
    std::printf("  %-26s %-6s %6s %11s %14s\n", "generator", "half", "words", "exact", "within 1 phone");
    for (const auto &[name, generate] : generators)
        for (int half = 0; half < 2; ++half) {
            SpellingScore s;
            // Even positions form the "tune" half and odd ones the "report" half. The sample
            // arrives shuffled, so neither half leans to a part of the alphabet, and every
            // generator is scored on the same words.
            for (qsizetype i = half; i < sample.size(); i += 2)
                s.add(distance(generate(sample[i]), dict.prons.value(sample[i])));
            std::printf("  %-26s %-6s %6d %10.1f%% %13.1f%%   (mean distance %.2f)\n", qPrintable(name),
                        half == 0 ? "tune" : "report", s.n, 100.0 * s.exact / s.n, 100.0 * s.withinOne / s.n,
                        double(s.total) / s.n);
        }
}

// The pool is taken by value, so shuffling leaves the caller's list in order. The same pool and
// seed give the same sample with the same standard library; a pool smaller than count is returned
// whole.
QStringList sampleOf(QStringList pool, int count, unsigned seed)
{
    std::mt19937 rng(seed);
    std::shuffle(pool.begin(), pool.end(), rng);
    return pool.mid(0, count);
}

// One manifest line: the name of a phrase list, the phrase spoken, and the recording, whose path
// is also the key of its result.
struct Utterance {
    QString list, expected, file;
};

// Each utterance raises exactly one of the three counters, so their sum is the number of files.
struct Tally {
    int right = 0, wrong = 0, nothing = 0;
    int n() const { return right + wrong + nothing; }
};

// A folder that looks like the model's, with a dictionary in which words have
// the phones that pronunciation gives them.
bool writeModel(const QString &dir, const QString &modelDir, const Dictionary &dict, const QSet<QString> &words,
                const Generator &pronunciation, int *missing)
{
    // The large model parts are linked, not copied, so that the conditions differ in their
    // dictionary alone. Linking fails if the name exists already, so dir must be a fresh folder.
    for (const char *name : {"en-us", "en-us-phone.lm.bin", "en-us.lm.bin"})
        if (!QFile::link(QDir(modelDir).filePath(name), QDir(dir).filePath(name)))
            return false;
    QFile out(QDir(dir).filePath("cmudict-en-us.dict"));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QByteArray text;
    for (const QString &line : dict.lines) {
        // The word is cut as in readDictionary, so that "word(2)" goes out together with "word".
        // Otherwise the dictionary's other variants would stay beside the generated pronunciation
        // and help it.
        QString word = line.section(' ', 0, 0);
        if (const qsizetype paren = word.indexOf('('); paren > 0)
            word.truncate(paren);
        if (!words.contains(word))
            text += line.toUtf8() + '\n';
    }
    // With an empty set this loop does not run. The dictionary's own condition relies on that: its
    // pronunciation is a null function, and calling it would throw.
    for (const QString &w : words) {
        const QString phones = pronunciation(w);
        if (phones.isEmpty())
            ++*missing;
        else
            text += (w + ' ' + phones).toUtf8() + '\n';
    }
    out.write(text);
    return true;
}

// Hears every utterance against its list; each result is keyed by the file.
QHash<QString, int> recognise(const QString &modelDir, const QMap<QString, QStringList> &lists,
                              const std::vector<Utterance> &utterances)
{
    QHash<QString, int> selected; // -2: more than one phrase, -1: none
    DecoderSettings settings;
    settings.modelDir = modelDir;
    SpeechDecoder decoder;
    if (const QString err = decoder.load(settings); !err.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(err));
        return selected;
    }
    // Cuts the samples into chunks, the last one shorter if need be: 1000 samples go in as three
    // of 320 and one of 40. Passing a null phrases discards the selections; a negative phrase is
    // not recorded.
    auto feed = [&](const std::vector<int16_t> &s, std::vector<int> *phrases) {
        for (size_t i = 0; i < s.size(); i += kChunk)
            for (const auto &u : decoder.feed(s.data() + i, std::min<size_t>(kChunk, s.size() - i)))
                if (phrases && u.phrase >= 0)
                    phrases->push_back(u.phrase);
    };
    // Silence of 1.5 s after a change of list, and of 0.6 s before and 1.2 s after each recording.
    // A selection is credited to the file being fed when it is reported, so the tail must leave
    // time for the decision before the next file starts.
    const std::vector<int16_t> start(kRate * 3 / 2, 0), lead(kRate * 6 / 10, 0), tail(kRate * 12 / 10, 0);
    QString current;
    for (const Utterance &u : utterances) {
        // The phrases are set only when the list changes, so the utterances must come grouped by
        // list, as main sorts them. What the decoder reports during the starting silence belongs
        // to no file and is dropped.
        if (u.list != current) {
            current = u.list;
            decoder.setPhrases(lists.value(current));
            feed(start, nullptr);
        }
        const AudioFileResult audio = readAudioFile(u.file);
        std::vector<int> phrases;
        feed(lead, &phrases);
        feed(audio.samples, &phrases);
        feed(tail, &phrases);
        // unique removes neighbouring duplicates only, hence the sort. A phrase selected twice
        // counts as one selection: {3, 3} gives 3, while {3, 5} gives -2.
        std::sort(phrases.begin(), phrases.end());
        phrases.erase(std::unique(phrases.begin(), phrases.end()), phrases.end());
        selected.insert(u.file, phrases.empty() ? -1 : phrases.size() > 1 ? -2 : phrases.front());
    }
    return selected;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString modelDir = defaultModelDirectory(), trainingPath, manifestPath;
    QMap<QString, QStringList> lists;
    int sampleSize = 2000;
    unsigned seed = 20261222;
    bool verbose = false;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        // v is the argument after the option, or empty at the end of the line; the branches that
        // use it skip it with ++i.
        const QString a = args.at(i), v = i + 1 < args.size() ? args.at(i + 1) : QString();
        if (a == "--model") {
            modelDir = v;
            ++i;
        } else if (a == "--training-dict") {
            trainingPath = v;
            ++i;
        } else if (a == "--manifest") {
            manifestPath = v;
            ++i;
        } else if (a == "--list") {
            // NAME=FILE is split at the first equals sign, so the file's path may contain more of
            // them: "game=/a/b=c" names the list "game" and the file "/a/b=c".
            QFile f(v.section('=', 1));
            if (f.open(QIODevice::ReadOnly | QIODevice::Text))
                lists[v.section('=', 0, 0)] = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
            ++i;
        } else if (a == "--sample") {
            sampleSize = v.toInt();
            ++i;
        } else if (a == "--seed") {
            seed = v.toUInt();
            ++i;
        } else if (a == "--verbose")
            verbose = true;
    }
    const Dictionary dict = readDictionary(QDir(modelDir).filePath("cmudict-en-us.dict"));
    if (dict.words.isEmpty()) {
        std::fprintf(stderr, "no dictionary in %s\n", qPrintable(modelDir));
        return 2;
    }
    const QSet<QString> training = readTrainingWords(trainingPath);
    const cst_lexicon *lexicon = cmu_lex_init();
    // The temporary byte array lives until the end of the full expression, so the pointer stays
    // valid throughout the in_lex call.
    auto inLexicon = [&](const QString &w) { return in_lex(lexicon, w.toLatin1().constData(), nullptr, nullptr); };

    // The recognition conditions below pick these by index, so a generator added here is scored on
    // spelling but not on speech until it is added there too.
    const QList<QPair<QString, Generator>> generators{{"espeak-ng", espeakPronunciation},
                                                      {"flite, rules alone", fliteRulePronunciation}};

    QStringList plain, unseen;
    for (const QString &w : dict.words)
        if (isPlainWord(w)) {
            // The dictionary file's order is kept, because the seeded shuffle gives a repeatable
            // sample only from the same starting order.
            plain.append(w);
            if (!training.isEmpty() && !training.contains(w))
                unseen.append(w);
        }
    std::printf("Pronunciation benchmark: the dictionary's words of the letters a-z held out of it, %d sampled\n"
                "(seed %u) from each pool, in two halves: the mappings were tuned on the first.\n",
                sampleSize, seed);
    std::printf("dictionary: %lld words, %lld of them of the letters a-z\n", (long long)dict.words.size(),
                (long long)plain.size());

    const QStringList all = sampleOf(plain, sampleSize, seed);
    int lexAll = 0, lexSame = 0;
    for (const QString &w : all)
        if (inLexicon(w)) {
            ++lexAll;
            // Uses flitePronunciation, unlike the generators above, which take flite's rules
            // alone; matching any one of the dictionary's variants is enough.
            lexSame += distance(flitePronunciation(w), dict.prons.value(w)) == 0;
        }
    std::printf("flite's lexicon holds %d of the %lld sampled words (%d of them as the dictionary says them);\n"
                "  the lexicon keeps only what its rules get wrong, so its entries are left out below.\n",
                lexAll, (long long)all.size(), lexSame);
    printSpelling("All the dictionary's words (flite's rules learnt most of these)", all, dict, generators);

    if (!training.isEmpty()) {
        int lexUnseen = 0;
        for (const QString &w : unseen)
            lexUnseen += inLexicon(w);
        int beyond = 0, beyondInLex = 0;
        // The opposite direction to unseen: training words that the dictionary lacks. The test
        // uses prons because a hash lookup is far cheaper than searching the word list.
        for (const QString &w : training)
            if (isPlainWord(w) && !dict.prons.contains(w)) {
                ++beyond;
                beyondInLex += inLexicon(w);
            }
        std::printf("\nflite's rules were trained on cmudict-0.4 (%lld words): %lld of the dictionary's a-z words are\n"
                    "  not in it (%d of those in flite's lexicon); %d of its words are not in the dictionary\n"
                    "  (%d of those in flite's lexicon, which a generator with the lexicon says as listed).\n",
                    (long long)training.size(), (long long)unseen.size(), lexUnseen, beyond, beyondInLex);
        printSpelling("Words flite's rules never saw (not in cmudict-0.4)", sampleOf(unseen, sampleSize, seed), dict,
                      generators);
    }

    if (manifestPath.isEmpty())
        return 0;
    QFile mf(manifestPath);
    if (!mf.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(manifestPath));
        return 2;
    }
    std::vector<Utterance> utterances;
    for (const QString &line : QString::fromUtf8(mf.readAll()).split('\n', Qt::SkipEmptyParts)) {
        const QStringList c = line.split('\t');
        // Shorter lines are skipped, and columns after the third are ignored.
        if (c.size() >= 3)
            utterances.push_back({c[0], c[1], c[2]});
    }
    // Groups the utterances by list, as recognise needs, while the stable sort keeps the
    // manifest's order within each list.
    std::stable_sort(utterances.begin(), utterances.end(),
                     [](const Utterance &a, const Utterance &b) { return a.list < b.list; });
    // Every word of every list is held out of the dictionary.
    QSet<QString> heldOut;
    // The words of all lists go into one set, so a single model folder per condition serves every
    // list.
    for (const QStringList &phrases : lists)
        for (const QString &p : phrases)
            for (const QString &w : grammarWords(p))
                heldOut.insert(w);
    // The null generator marks the condition that leaves the dictionary as it is; the loop below
    // tests for it.
    const QList<QPair<QString, Generator>> conditions{{"dictionary", nullptr}, generators[0], generators[1]};
    // Deletes the model folders when it goes out of scope, so it has to outlive the recognition
    // runs.
    QTemporaryDir work;
    std::vector<QHash<QString, int>> results(size_t(conditions.size()));
    for (qsizetype c = 0; c < conditions.size(); ++c) {
        // Each condition gets a folder of its own ("0", "1", "2"), so the links of one do not
        // collide with those of another.
        const QString dir = work.filePath(QString::number(c));
        QDir().mkpath(dir);
        int missing = 0;
        // The dictionary's own condition keeps every word as it is.
        const bool own = !conditions[c].second;
        if (!writeModel(dir, modelDir, dict, own ? QSet<QString>{} : heldOut, conditions[c].second, &missing)) {
            std::fprintf(stderr, "cannot write a model folder in %s\n", qPrintable(dir));
            return 1;
        }
        if (missing)
            std::printf("%s gives no pronunciation for %d words\n", qPrintable(conditions[c].first), missing);
        // One after the other: the decoders' dither draws on one random generator.
        results[size_t(c)] = recognise(dir, lists, utterances);
    }

    if (verbose)
        for (const QString &w : std::as_const(heldOut)) {
            // Shows the first listed pronunciation only; a word the dictionary lacks gets a blank
            // column.
            std::printf("  %-12s dictionary %-24s", qPrintable(w), qPrintable(dict.prons.value(w).value(0).join(' ')));
            for (const auto &[name, generate] : generators)
                std::printf(" | %s", qPrintable(generate(w)));
            std::printf("\n");
        }

    std::printf("\nRecognition: espeak-ng speech of the game words, and the human test recordings with their\n"
                "own phrases, every word with the pronunciation each source gives it (right: only the spoken\n"
                "phrase selected; wrong: another phrase selected). espeak-ng's own pronunciations match its\n"
                "speech by construction, so that row flatters it; the human recordings are a handful.\n");
    std::printf("  %-22s %-30s %6s %9s %9s %9s\n", "pronunciations", "set", "files", "right", "wrong", "nothing");
    for (qsizetype c = 0; c < conditions.size(); ++c) {
        QMap<QString, Tally> tallies;
        for (const Utterance &u : utterances) {
            const QStringList &phrases = lists.value(u.list);
            // An expected text that is not in the list gives -1, which is also the result for
            // nothing selected. Such a recording therefore counts as right when the decoder stays
            // silent, and this depends on testing got == index first.
            const int index = int(phrases.indexOf(u.expected));
            QString set = u.list;
            if (u.list == "game")
                set = index % 2 == 0 ? "game words, first half" : "game words, second half";
            // The halves go by parity, not by a cut in the middle: positions 0, 2, 4 of the game
            // list are the first half, 1, 3, 5 the second.
            const int got = results[size_t(c)].value(u.file, -1);
            Tally &t = tallies[set];
            if (got == index)
                ++t.right;
            else if (got == -1)
                ++t.nothing;
            else
                ++t.wrong;
        }
        // A set enters the map with its first utterance, so n() is at least 1 and the percentages
        // never divide by zero.
        for (auto it = tallies.cbegin(); it != tallies.cend(); ++it) {
            const Tally &t = it.value();
            std::printf("  %-22s %-30s %6d %8.1f%% %8.1f%% %8.1f%%\n", qPrintable(conditions[c].first),
                        qPrintable(it.key()), t.n(), 100.0 * t.right / t.n(), 100.0 * t.wrong / t.n(),
                        100.0 * t.nothing / t.n());
        }
    }
    return 0;
}
