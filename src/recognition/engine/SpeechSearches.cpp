#include "recognition/engine/SpeechSearches.h"

#include "recognition/model/ModelFolder.h"

#include <pocketsphinx.h>
#include <sphinxbase/ckd_alloc.h>
#include <sphinxbase/fe.h>
#include <sphinxbase/feat.h>
#include <sphinxbase/fsg_model.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QPair>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <iterator>

namespace {

constexpr int kTypicalPhones = 10;
constexpr int kMaxFramesPerCall = 64; // more than the detector's speech lead-in
constexpr int kLongestPause = 300;    // frames an utterance may hold beyond its longest speech

// The garbage branch's phone loop: one pseudo-word per phone of the model.
constexpr const char *kGarbagePrefix = "gbg_";
constexpr const char *kGarbagePhones[] = {"AA", "AE", "AH", "AO", "AW", "AY", "B",  "CH", "D", "DH", "EH", "ER", "EY",
                                          "F",  "G",  "HH", "IH", "IY", "JH", "K",  "L",  "M", "N",  "NG", "OW", "OY",
                                          "P",  "R",  "S",  "SH", "T",  "TH", "UH", "UW", "V", "W",  "Y",  "Z",  "ZH"};
constexpr const char *kLoopSearch = "loop";

struct PsDeleter {
    void operator()(ps_decoder_t *ps) const { ps_free(ps); }
};
using PsPtr = std::unique_ptr<ps_decoder_t, PsDeleter>;

// Hands a grammar to the decoder as the search name. The search keeps a
// reference of its own, so the one the grammar was made with is released
// here: kept, every new set of phrases would leave its grammar behind.
int setGrammar(ps_decoder_t *ps, const char *name, fsg_model_t *fsg)
{
    const int result = ps_set_fsg(ps, name, fsg);
    fsg_model_free(fsg);
    return result;
}

// The beams a search is built with: set on the decoder's configuration just
// before the search is made, which reads them then.
void setBeams(cmd_ln_t *config, double beam, double wordBeam)
{
    cmd_ln_set_float_r(config, "-beam", beam);
    cmd_ln_set_float_r(config, "-pbeam", beam);
    cmd_ln_set_float_r(config, "-wbeam", wordBeam);
}

PsPtr makeDecoder(const DecoderSettings &s, const QString &scoreDir)
{
    const QByteArray hmm = acousticModelOf(s).toLocal8Bit();
    const QByteArray post = QByteArray::number(s.vadPostspeech);
    cmd_ln_t *config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.constData(), "-logfn", discardedLogFile(),
                                   "-vad_postspeech", post.constData(), "-dither", s.dither ? "yes" : "no", "-seed",
                                   "7", "-fsgusefiller", s.fillersInGarbage ? "yes" : "no", nullptr);
    if (!config)
        return nullptr;
    // Every senone is scored in every frame, whichever search asks: the same
    // scores for all searches, which can then be read back from the file the
    // decoder writes them to instead of being computed again.
    cmd_ln_set_boolean_r(config, "-compallsen", TRUE);
    // The feature buffer holds the longest utterance from the start: when a
    // whole utterance outgrows it, this version grows the buffer but not its
    // table of frame positions, which reading scores back then overruns.
    // (The phone lookahead that this setting also sizes is off for grammars.)
    cmd_ln_set_int32_r(config, "-pl_window", s.maxUtteranceMs / 10 + kLongestPause);
    if (!scoreDir.isEmpty())
        cmd_ln_set_str_r(config, "-senlogdir", QFile::encodeName(scoreDir).constData());
    setBeams(config, s.beam, s.wordBeam);
    ps_decoder_t *ps = ps_init(config);
    cmd_ln_free_r(config);
    return PsPtr(ps);
}

// Missing, damaged or incomplete, the user is told the same: there is no model to use.
QString missingModel(const QString &modelDir)
{
    return QStringLiteral("The speech model could not be loaded: no English model was found in %1.")
        .arg(QDir::toNativeSeparators(modelDir));
}

// A word without its alternative-pronunciation mark ("the(2)").
QString baseWord(const char *word)
{
    QString w = QString::fromUtf8(word);
    const qsizetype paren = w.indexOf(QLatin1Char('('));
    if (paren > 0)
        w.truncate(paren);
    return w;
}

SearchResult resultOf(ps_decoder_t *ps)
{
    SearchResult r;
    int32 score = 0;
    const char *hyp = ps_get_hyp(ps, &score);
    QStringList words;
    if (hyp)
        for (const QByteArray &w : QByteArray(hyp).split(' '))
            if (!w.isEmpty())
                words.append(baseWord(w.constData()));
    r.words = words.join(QLatin1Char(' '));
    r.score = score;
    r.frames = ps_get_n_frames(ps);
    if (!hyp)
        return r;
    for (ps_seg_t *seg = ps_seg_iter(ps); seg; seg = ps_seg_next(seg)) {
        Segment s;
        s.word = baseWord(ps_seg_word(seg));
        ps_seg_frames(seg, &s.start, &s.end);
        int32 ascr = 0, lscr = 0, lback = 0;
        ps_seg_prob(seg, &ascr, &lscr, &lback);
        s.ascr = ascr;
        r.segments.push_back(s);
    }
    return r;
}

// Adds the single-phone words of the garbage loop to a decoder's dictionary.
QStringList addPhoneWords(ps_decoder_t *ps)
{
    QStringList words;
    for (const char *phone : kGarbagePhones) {
        const QByteArray word = QByteArray(kGarbagePrefix) + QByteArray(phone).toLower();
        if (ps_lookup_word(ps, word.constData()) || ps_add_word(ps, word.constData(), phone, FALSE) >= 0)
            words.append(QString::fromLatin1(word));
    }
    return words;
}

// A grammar of the phrases, each entered with equal weight plus a bonus for
// being short, silence and noise free around their words, and, when garbage
// is given, a loop of those words beside them at weight per step.
fsg_model_t *phraseGrammar(ps_decoder_t *ps, const char *name, const std::vector<GrammarPhrase> &phrases,
                           const QStringList &garbage, const DecoderSettings &s)
{
    logmath_t *lmath = ps_get_logmath(ps);
    const float lw = float(cmd_ln_float32_r(ps_get_config(ps), "-lw"));
    // Phrases that begin with the same words share those words' states (every
    // phrase of a profile with a PCS begins with it), so that each word is
    // searched once where the phrases agree; a phrase's weight is given on
    // its last word.
    QHash<QString, int> stateOf; // a phrase's first words, joined, to the state after them
    int next = 2;
    for (const GrammarPhrase &p : phrases)
        for (int w = 1; w < p.words.size(); ++w) {
            const QString prefix = p.words.mid(0, w).join(QLatin1Char(' '));
            if (!stateOf.contains(prefix))
                stateOf.insert(prefix, next++);
        }
    fsg_model_t *fsg = fsg_model_init(name, lmath, lw, next + (garbage.isEmpty() ? 0 : 1));
    fsg->start_state = 0;
    fsg->final_state = 1;
    const int32 entry = int32(logmath_log(lmath, 1.0 / qMax<size_t>(phrases.size(), 1)) * lw);
    QSet<QPair<int, int>> added; // (state, word) transitions between words made already
    for (const GrammarPhrase &p : phrases) {
        // Short phrases lose most easily to the garbage loop: they get a bonus
        // for each phone they are shorter than a typical command.
        const int shortBy = qMax(0, kTypicalPhones - p.phones);
        const int32 bonus = int32(logmath_log(lmath, s.shortPhraseBonus) * lw) * shortBy;
        int from = 0;
        for (int w = 0; w < p.words.size(); ++w) {
            const bool last = w + 1 == p.words.size();
            const int to = last ? 1 : stateOf.value(p.words.mid(0, w + 1).join(QLatin1Char(' ')));
            const int wid = fsg_model_word_add(fsg, p.words.at(w).toUtf8().constData());
            if (last)
                fsg_model_trans_add(fsg, from, to, entry + bonus, wid);
            else if (!added.contains({from, wid})) {
                fsg_model_trans_add(fsg, from, to, 0, wid);
                added.insert({from, wid});
            }
            from = to;
        }
    }
    // Silence and noise are free before, between and after the words of a
    // phrase, but not inside the garbage loop: there they cost phones.
    if (!s.fillersInGarbage) {
        for (int state = 0; state < next; ++state) {
            fsg_model_add_silence(fsg, "<sil>", state, float(s.fillerProbability));
            fsg_model_add_silence(fsg, "[NOISE]", state, float(s.fillerProbability));
        }
    }
    if (!garbage.isEmpty()) {
        const int loop = next++;
        const int32 cost = int32(logmath_log(lmath, s.garbageWeight) * lw);
        for (const QString &w : garbage) {
            const int wid = fsg_model_word_add(fsg, w.toUtf8().constData());
            fsg_model_trans_add(fsg, 0, loop, cost, wid);
            fsg_model_trans_add(fsg, loop, loop, cost, wid);
        }
        fsg_model_null_trans_add(fsg, loop, 1, 0);
        fsg_model_null_trans_closure(fsg, nullptr);
    }
    return fsg;
}

// A free loop of single phones, with silence and noise free between them,
// searched the same way as the phrase grammar: its score is what the best
// phone sequence makes of the audio, the yardstick for the phrase's score.
fsg_model_t *phoneLoop(ps_decoder_t *ps, const QStringList &words, double weight)
{
    logmath_t *lmath = ps_get_logmath(ps);
    const float lw = float(cmd_ln_float32_r(ps_get_config(ps), "-lw"));
    fsg_model_t *fsg = fsg_model_init(kLoopSearch, lmath, lw, 2);
    fsg->start_state = 0;
    fsg->final_state = 1;
    const int32 cost = int32(logmath_log(lmath, weight) * lw);
    for (const QString &w : words) {
        const int wid = fsg_model_word_add(fsg, w.toUtf8().constData());
        fsg_model_trans_add(fsg, 0, 0, cost, wid);
    }
    fsg_model_null_trans_add(fsg, 0, 1, 0);
    fsg_model_add_silence(fsg, "<sil>", 0, 0.5f);
    fsg_model_add_silence(fsg, "[NOISE]", 0, 0.5f);
    fsg_model_null_trans_closure(fsg, nullptr);
    return fsg;
}

// How many words every phrase begins with, fewer than the shortest has.
int sharedLeadingWords(const std::vector<GrammarPhrase> &phrases)
{
    if (phrases.size() < 2)
        return 0;
    const QStringList &first = phrases.front().words;
    qsizetype shortest = first.size();
    for (const GrammarPhrase &p : phrases)
        shortest = std::min(shortest, p.words.size());
    int leading = 0;
    while (leading + 1 < shortest && std::all_of(phrases.begin(), phrases.end(), [&](const GrammarPhrase &p) {
               return p.words.at(leading) == first.at(leading);
           }))
        ++leading;
    return leading;
}

// The phrases without their first count words.
std::vector<GrammarPhrase> withoutLeadingWords(const std::vector<GrammarPhrase> &phrases, int count)
{
    std::vector<GrammarPhrase> out;
    for (const GrammarPhrase &p : phrases) {
        GrammarPhrase bare;
        bare.words = p.words.mid(count);
        for (size_t i = size_t(count); i < p.wordPhones.size(); ++i) {
            bare.wordPhones.push_back(p.wordPhones[i]);
            bare.phones += p.wordPhones[i];
        }
        out.push_back(bare);
    }
    return out;
}

} // namespace

struct SpeechSearches::Impl {
    DecoderSettings settings;
    std::vector<PsPtr> decoders; // one, or one per search
    fe_t *fe = nullptr;
    mfcc_t **feOut = nullptr;
    int ncep = 0;
    std::array<QByteArray, kKinds> names;
    QStringList phoneWords;
    int serial = 0;
    int pcsWords = 0; // > 0: the Bare search is there
    std::vector<GrammarPhrase> phrases;
    std::vector<float> utterance; // the frames fed since begin(), ncep values each
    std::vector<mfcc_t> scratch;
    // Where the shared decoder writes each utterance's senone scores: a folder
    // made for each decode in the user's private scratch folder, or, without
    // one, a temporary folder kept while the model is loaded.
    QString scoreDir;
    std::unique_ptr<QTemporaryDir> keptScores;
    QString keptScoreFile; // the scores of the utterance decoded last, until it ends
    int decodedFrames = 0; // without a shared model: how many frames were decoded last

    ~Impl()
    {
        dropScores();
        if (feOut)
            ckd_free_2d(feOut);
        if (fe)
            fe_free(fe);
    }
    bool shared() const { return decoders.size() == 1; }
    ps_decoder_t *decoder(int kind) const { return decoders.at(shared() ? 0 : size_t(kind)).get(); }
    // The decoder subtracts its cepstral mean from the frames in place: each
    // search gets its own copy.
    void process(ps_decoder_t *ps, const float *frames, int count, bool fullUtterance)
    {
        if (count <= 0)
            return;
        scratch.assign(frames, frames + size_t(count) * size_t(ncep));
        std::vector<mfcc_t *> rows(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            rows[size_t(i)] = scratch.data() + size_t(i) * size_t(ncep);
        ps_process_cep(ps, rows.data(), count, FALSE, fullUtterance);
    }
    // The file of senone scores of the utterance decoded last, empty when none.
    QString lastScores() const
    {
        const QDir dir(scoreDir);
        const QStringList files = dir.entryList({"*.sen"}, QDir::Files, QDir::Name);
        return files.isEmpty() ? QString() : dir.filePath(files.last());
    }
    void makeScoreDir() const
    {
        if (!keptScores)
            QDir().mkdir(scoreDir);
    }
    // Forgets the last decode's frames and removes its scores, if any.
    void dropScores()
    {
        decodedFrames = 0;
        if (keptScoreFile.isEmpty())
            return;
        keptScoreFile.clear();
        removeScores();
    }
    void removeScores() const
    {
        QDir dir(scoreDir);
        for (const QString &f : dir.entryList({"*.sen"}, QDir::Files))
            dir.remove(f);
        if (!keptScores)
            QDir().rmdir(scoreDir);
    }
    // Decodes the utterance once more with one search, on the senone scores
    // of file: nothing is computed again.
    SearchResult decodeScores(int kind, const QString &file)
    {
        ps_decoder_t *ps = decoder(kind);
        ps_set_search(ps, names[size_t(kind)].constData());
        if (FILE *f = std::fopen(QFile::encodeName(file).constData(), "rb")) {
            ps_decode_senscr(ps, f);
            std::fclose(f);
            return resultOf(ps);
        }
        return {};
    }
    // Makes the Runner search of every phrase but the one words name; false
    // when there is no such phrase or no other.
    bool setRunner(const QString &words)
    {
        const QStringList chosen = words.split(QLatin1Char(' '));
        std::vector<GrammarPhrase> others;
        others.reserve(phrases.size());
        std::copy_if(phrases.begin(), phrases.end(), std::back_inserter(others),
                     [&](const GrammarPhrase &p) { return p.words != chosen; });
        if (others.size() == phrases.size() || others.empty())
            return false;
        ps_decoder_t *ps = decoder(Runner);
        setBeams(ps_get_config(ps), settings.checkBeam, settings.checkBeam);
        return setGrammar(ps, names[Runner].constData(),
                          phraseGrammar(ps, names[Runner].constData(), others, {}, settings)) >= 0;
    }
    // Frees the Runner search: with many phrases it holds megabytes, and the
    // next one is made for another phrase anyway.
    void unsetRunner() { ps_unset_search(decoder(Runner), names[Runner].constData()); }
    // Decodes the kept frames with one search, with the utterance's own
    // cepstral mean, as the model was trained.
    SearchResult decodeFrames(int kind, int count)
    {
        ps_decoder_t *ps = decoder(kind);
        ps_set_search(ps, names[size_t(kind)].constData());
        ps_start_utt(ps);
        process(ps, utterance.data(), count, true);
        ps_end_utt(ps);
        return resultOf(ps);
    }
};

SpeechSearches::SpeechSearches() : m_impl(std::make_unique<Impl>()) {}

SpeechSearches::~SpeechSearches() = default;

bool SpeechSearches::isLoaded() const
{
    return !m_impl->decoders.empty() && m_impl->fe;
}

QString SpeechSearches::load(const DecoderSettings &settings)
{
    m_impl = std::make_unique<Impl>();
    Impl &d = *m_impl;
    d.settings = settings;
    if (settings.sharedModel) {
        if (const QString scratch = privateScratchFolder(); !scratch.isEmpty()) {
            static std::atomic<int> decoders{0};
            d.scoreDir = QDir(scratch).filePath(
                QStringLiteral("tellwick-scores-%1-%2").arg(QCoreApplication::applicationPid()).arg(++decoders));
        } else {
            d.keptScores = std::make_unique<QTemporaryDir>();
            if (!d.keptScores->isValid()) {
                m_impl = std::make_unique<Impl>();
                return QStringLiteral("The speech recogniser could not make its temporary folder: %1.")
                    .arg(d.keptScores->errorString());
            }
            d.scoreDir = d.keptScores->path();
        }
    }
    for (int i = 0; i < (settings.sharedModel ? 1 : kKinds); ++i) {
        PsPtr ps = makeDecoder(settings, d.scoreDir);
        if (!ps) {
            m_impl = std::make_unique<Impl>();
            return missingModel(settings.modelDir);
        }
        d.decoders.push_back(std::move(ps));
    }
    d.names = {"garbage", "plain", kLoopSearch, "bare", "runner"};
    d.phoneWords = addPhoneWords(d.decoder(Loop));
    setBeams(ps_get_config(d.decoder(Loop)), settings.loopBeam, settings.loopBeam);
    if (d.phoneWords.isEmpty() || (!d.shared() && addPhoneWords(d.decoder(Garbage)).isEmpty()) ||
        setGrammar(d.decoder(Loop), kLoopSearch, phoneLoop(d.decoder(Loop), d.phoneWords, settings.loopWeight)) < 0 ||
        ps_set_search(d.decoder(Loop), kLoopSearch) < 0) {
        m_impl = std::make_unique<Impl>();
        return missingModel(settings.modelDir);
    }
    // One front end makes the frames that every search decodes.
    d.fe = fe_init_auto_r(cmd_ln_retain(ps_get_config(d.decoders.front().get())));
    if (!d.fe) {
        m_impl = std::make_unique<Impl>();
        return missingModel(settings.modelDir);
    }
    d.ncep = fe_get_output_size(d.fe);
    d.feOut = static_cast<mfcc_t **>(ckd_calloc_2d(kMaxFramesPerCall, size_t(d.ncep), sizeof(mfcc_t)));
    // Each utterance is decoded whole, with its own cepstral mean.
    for (const PsPtr &ps : d.decoders)
        ps_get_feat(ps.get())->cmn = CMN_BATCH;
    return {};
}

bool SpeechSearches::hasWord(const QString &word) const
{
    if (!isLoaded())
        return false;
    const QByteArray utf8 = word.toUtf8();
    char *pron = ps_lookup_word(m_impl->decoder(Plain), utf8.constData());
    ckd_free(pron);
    return pron != nullptr;
}

bool SpeechSearches::addWord(const QString &word, const QStringList &pronunciations)
{
    if (!isLoaded() || pronunciations.isEmpty())
        return false;
    Impl &d = *m_impl;
    std::vector<ps_decoder_t *> targets{d.decoder(Garbage)};
    if (!d.shared()) {
        targets.push_back(d.decoder(Plain));
        targets.push_back(d.decoder(Bare));
        targets.push_back(d.decoder(Runner));
    }
    bool ok = true;
    for (ps_decoder_t *ps : targets) {
        for (int i = 0; i < pronunciations.size(); ++i) {
            const QByteArray name = (i == 0 ? word : QStringLiteral("%1(%2)").arg(word).arg(i + 1)).toUtf8();
            const QByteArray phones = pronunciations.at(i).toLatin1();
            if (ps_add_word(ps, name.constData(), phones.constData(), FALSE) < 0 && i == 0)
                ok = false;
        }
    }
    return ok;
}

QString SpeechSearches::setPhrases(const std::vector<GrammarPhrase> &phrases)
{
    Impl &d = *m_impl;
    if (!isLoaded())
        return QStringLiteral("The speech model is not loaded.");
    if (d.shared())
        ps_set_search(d.decoder(Loop), kLoopSearch);
    // A search cannot be replaced while it is the current one: alternate names.
    const QByteArray suffix = QByteArray::number(++d.serial % 2);
    d.names[Garbage] = "garbage" + suffix;
    d.names[Plain] = "plain" + suffix;
    ps_decoder_t *g = d.decoder(Garbage), *p = d.decoder(Plain);
    const QStringList garbage =
        d.settings.garbageWeight > 0.0 && d.settings.garbagePhones ? d.phoneWords : QStringList{};
    fsg_model_t *withGarbage = phraseGrammar(g, d.names[Garbage].constData(), phrases, garbage, d.settings);
    setBeams(ps_get_config(g), d.settings.beam, d.settings.wordBeam);
    if (setGrammar(g, d.names[Garbage].constData(), withGarbage) < 0)
        return QStringLiteral("The phrases could not be turned into a grammar.");
    fsg_model_t *alone = phraseGrammar(p, d.names[Plain].constData(), phrases, {}, d.settings);
    setBeams(ps_get_config(p), d.settings.checkBeam, d.settings.checkBeam);
    if (setGrammar(p, d.names[Plain].constData(), alone) < 0)
        return QStringLiteral("The phrases could not be turned into a grammar.");
    d.pcsWords = sharedLeadingWords(phrases);
    d.phrases = phrases;
    if (d.pcsWords > 0) {
        d.names[Bare] = "bare" + suffix;
        ps_decoder_t *b = d.decoder(Bare);
        fsg_model_t *bare =
            phraseGrammar(b, d.names[Bare].constData(), withoutLeadingWords(phrases, d.pcsWords), {}, d.settings);
        setBeams(ps_get_config(b), d.settings.checkBeam, d.settings.checkBeam);
        if (setGrammar(b, d.names[Bare].constData(), bare) < 0)
            return QStringLiteral("The phrases could not be turned into a grammar.");
    }
    return {};
}

int SpeechSearches::pcsWords() const
{
    return m_impl->pcsWords;
}

int SpeechSearches::frames(const int16_t *samples, size_t count, std::vector<float> &out)
{
    Impl &d = *m_impl;
    const int16 *p = samples;
    size_t left = count;
    int added = 0;
    while (left > 0) {
        int32 n = kMaxFramesPerCall;
        if (fe_process_frames(d.fe, &p, &left, d.feOut, &n, nullptr) < 0)
            break;
        for (int i = 0; i < n; ++i)
            out.insert(out.end(), d.feOut[i], d.feOut[i] + d.ncep);
        added += n;
    }
    return added;
}

bool SpeechSearches::inSpeech() const
{
    return m_impl->fe && fe_get_vad_state(m_impl->fe);
}

int SpeechSearches::cepstrumSize() const
{
    return m_impl->ncep;
}

void SpeechSearches::begin()
{
    Impl &d = *m_impl;
    d.dropScores();
    fe_start_utt(d.fe);
    d.utterance.clear();
}

void SpeechSearches::feed(const float *frames, int count)
{
    Impl &d = *m_impl;
    if (count > 0)
        d.utterance.insert(d.utterance.end(), frames, frames + size_t(count) * size_t(d.ncep));
}

void SpeechSearches::discard()
{
    m_impl->dropScores();
    m_impl->utterance.clear();
    m_impl->utterance.shrink_to_fit();
}

void SpeechSearches::keepLast(int count)
{
    Impl &d = *m_impl;
    d.dropScores();
    const size_t keep = size_t(std::max(0, count)) * size_t(d.ncep);
    if (keep < d.utterance.size())
        d.utterance.erase(d.utterance.begin(), d.utterance.end() - ptrdiff_t(keep));
}

int SpeechSearches::frameCount() const
{
    return m_impl->ncep > 0 ? int(m_impl->utterance.size() / size_t(m_impl->ncep)) : 0;
}

std::array<SearchResult, SpeechSearches::kKinds> SpeechSearches::decode()
{
    Impl &d = *m_impl;
    std::array<SearchResult, kKinds> results;
    if (frameCount() == 0)
        return results;
    if (d.shared()) {
        // The garbage search scores every senone of every frame; the others
        // read those scores back.
        d.dropScores();
        d.makeScoreDir();
        results[Garbage] = d.decodeFrames(Garbage, frameCount());
        const QString scores = d.lastScores();
        results[Plain] = d.decodeScores(Plain, scores);
        results[Loop] = d.decodeScores(Loop, scores);
        if (d.pcsWords > 0)
            results[Bare] = d.decodeScores(Bare, scores);
        // Kept for runnerUp() until the utterance ends or is decoded again.
        d.keptScoreFile = scores;
        if (scores.isEmpty())
            d.removeScores();
    } else {
        for (int kind = 0; kind < kKinds; ++kind)
            if ((kind != Bare || d.pcsWords > 0) && kind != Runner)
                results[size_t(kind)] = d.decodeFrames(kind, frameCount());
        d.decodedFrames = frameCount();
    }
    return results;
}

SearchResult SpeechSearches::runnerUp(const QString &words)
{
    Impl &d = *m_impl;
    if ((d.shared() ? d.keptScoreFile.isEmpty() : d.decodedFrames == 0) || !d.setRunner(words))
        return {};
    // On the frames of that decode, though more may have come since.
    const SearchResult result =
        d.shared() ? d.decodeScores(Runner, d.keptScoreFile) : d.decodeFrames(Runner, d.decodedFrames);
    d.unsetRunner();
    return result;
}

void SpeechSearches::end()
{
    Impl &d = *m_impl;
    d.dropScores();
    std::vector<mfcc_t> last(size_t(d.ncep));
    int32 n = 0;
    fe_end_utt(d.fe, last.data(), &n);
}
