#include "recognition/SpeechDecoder.h"

#include "recognition/ComfortNoise.h"
#include "recognition/GarbageWords.h"
#include "recognition/ModelCheck.h"
#include "recognition/PcmConverter.h"
#include "recognition/PhraseText.h"
#include "recognition/Pronunciation.h"
#include "recognition/VoicingDetector.h"

#include <pocketsphinx.h>
#include <sphinxbase/ckd_alloc.h>
#include <sphinxbase/cmn.h>
#include <sphinxbase/feat.h>
#include <sphinxbase/fsg_model.h>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <array>
#include <cmath>
#include <cstring>

namespace {

constexpr int kChunk = 320; // 20 ms: decisions are taken at this granularity
constexpr int kTypicalPhones = 10;
constexpr int kMinSpeechFrames = 20; // phone-loop frames that make an utterance speech
constexpr int kWarmUpMs = 2000;

// The garbage branch's phone loop: one pseudo-word per phone of the model.
constexpr const char *kGarbagePrefix = "gbg_";
constexpr const char *kGarbagePhones[] = {"AA", "AE", "AH", "AO", "AW", "AY", "B",  "CH", "D", "DH", "EH", "ER", "EY",
                                          "F",  "G",  "HH", "IH", "IY", "JH", "K",  "L",  "M", "N",  "NG", "OW", "OY",
                                          "P",  "R",  "S",  "SH", "T",  "TH", "UH", "UW", "V", "W",  "Y",  "Z",  "ZH"};

struct PsDeleter {
    void operator()(ps_decoder_t *ps) const { ps_free(ps); }
};
using PsPtr = std::unique_ptr<ps_decoder_t, PsDeleter>;

PsPtr makeDecoder(const DecoderSettings &s, bool withDictionary)
{
    const QByteArray hmm = acousticModelOf(s).toLocal8Bit();
    const QByteArray dict = QDir(s.modelDir).filePath(QStringLiteral("cmudict-en-us.dict")).toLocal8Bit();
    const QByteArray post = QByteArray::number(s.vadPostspeech);
    cmd_ln_t *config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.constData(), "-logfn", discardedLogFile(),
                                   "-vad_postspeech", post.constData(), "-dither", s.dither ? "yes" : "no", "-seed",
                                   "7", "-fsgusefiller", s.fillersInGarbage ? "yes" : "no", nullptr);
    if (!config)
        return nullptr;
    cmd_ln_set_float_r(config, "-beam", s.beam);
    cmd_ln_set_float_r(config, "-pbeam", s.beam);
    cmd_ln_set_float_r(config, "-wbeam", s.wordBeam);
    if (withDictionary)
        cmd_ln_set_str_r(config, "-dict", dict.constData());
    ps_decoder_t *ps = ps_init(config);
    cmd_ln_free_r(config);
    return PsPtr(ps);
}

// The hypothesis words without alternative-pronunciation marks ("the(2)").
QString cleanHypothesis(const char *hyp)
{
    if (!hyp)
        return {};
    QStringList words = QString::fromUtf8(hyp).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString &w : words) {
        const qsizetype paren = w.indexOf(QLatin1Char('('));
        if (paren > 0)
            w.truncate(paren);
    }
    return words.join(QLatin1Char(' '));
}

// The live cepstral mean of a decoder. Noise and the room must not pull it away
// from the speaker's voice, so it is kept only after utterances that held one.
struct CmnSnapshot {
    std::vector<mfcc_t> mean, sum;
    int32 nframe = 0;

    void save(ps_decoder_t *ps)
    {
        const cmn_t *cmn = ps_get_feat(ps)->cmn_struct;
        mean.assign(cmn->cmn_mean, cmn->cmn_mean + cmn->veclen);
        sum.assign(cmn->sum, cmn->sum + cmn->veclen);
        nframe = cmn->nframe;
    }
    void restore(ps_decoder_t *ps) const
    {
        cmn_t *cmn = ps_get_feat(ps)->cmn_struct;
        if (mean.size() != size_t(cmn->veclen))
            return;
        std::memcpy(cmn->cmn_mean, mean.data(), mean.size() * sizeof(mfcc_t));
        std::memcpy(cmn->sum, sum.data(), sum.size() * sizeof(mfcc_t));
        cmn->nframe = nframe;
    }
};

// Frames that a decoder's best path gives to words, not to silence or noise.
int wordFramesOf(ps_decoder_t *ps)
{
    int frames = 0;
    for (ps_seg_t *seg = ps_seg_iter(ps); seg; seg = ps_seg_next(seg)) {
        const char *w = ps_seg_word(seg);
        if (w[0] == '<' || w[0] == '[')
            continue;
        int sf = 0, ef = 0;
        ps_seg_frames(seg, &sf, &ef);
        frames += ef - sf + 1;
    }
    return frames;
}

struct PhraseEntry {
    QStringList words;
    int phones = 0;
};

// A grammar of the phrases, each entered with equal weight plus a bonus for
// being short, silence and noise free around their words, and, when garbage
// is given, a loop of those words beside them at weight per step.
fsg_model_t *phraseGrammar(ps_decoder_t *ps, const char *name, const QList<PhraseEntry> &phrases,
                           const QStringList &garbage, const DecoderSettings &s)
{
    logmath_t *lmath = ps_get_logmath(ps);
    const float lw = float(cmd_ln_float32_r(ps_get_config(ps), "-lw"));
    int states = 2 + (garbage.isEmpty() ? 0 : 1);
    for (const PhraseEntry &p : phrases)
        states += int(p.words.size()) - 1;
    fsg_model_t *fsg = fsg_model_init(name, lmath, lw, states);
    fsg->start_state = 0;
    fsg->final_state = 1;
    const int32 entry = int32(logmath_log(lmath, 1.0 / qMax<qsizetype>(phrases.size(), 1)) * lw);
    int next = 2;
    for (const PhraseEntry &p : phrases) {
        // Short phrases lose most easily to the garbage loop: they get a bonus
        // for each phone they are shorter than a typical command.
        const int shortBy = qMax(0, kTypicalPhones - p.phones);
        const int32 bonus = int32(logmath_log(lmath, s.shortPhraseBonus) * lw) * shortBy;
        int from = 0;
        for (int w = 0; w < p.words.size(); ++w) {
            const int to = (w + 1 == p.words.size()) ? 1 : next++;
            const int wid = fsg_model_word_add(fsg, p.words.at(w).toUtf8().constData());
            fsg_model_trans_add(fsg, from, to, w == 0 ? entry + bonus : 0, wid);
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

// A free loop of single phones, with silence and noise free between them,
// searched the same way as the phrase grammar: its score is what the best
// phone sequence makes of the audio, the yardstick for the phrase's score.
bool setPhoneLoop(ps_decoder_t *ps, double weight)
{
    const QStringList words = addPhoneWords(ps);
    if (words.isEmpty())
        return false;
    logmath_t *lmath = ps_get_logmath(ps);
    const float lw = float(cmd_ln_float32_r(ps_get_config(ps), "-lw"));
    fsg_model_t *fsg = fsg_model_init("loop", lmath, lw, 2);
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
    return ps_set_fsg(ps, "loop", fsg) >= 0 && ps_set_search(ps, "loop") >= 0;
}

} // namespace

struct SpeechDecoder::Impl {
    std::array<CmnSnapshot, 3> means; // one per decoder, in the order of decoders()
    PsPtr grammar;                    // phrases and the garbage branch
    PsPtr plain;                      // phrases alone
    PsPtr phones;                     // the phone loop
    QHash<QString, int> phraseByKey;
    QHash<int, int> phonesOf; // phones of each phrase in the grammar
    QSet<QString> prefixKeys; // keys that begin a longer phrase
    int searchSerial = 0;
    bool haveGrammar = false;
    bool speechSeen = false;
    int64_t speechStart = 0;
    int64_t holdUntil = -1;
    ComfortNoise comfort;
    VoicingDetector voicing;
    int voicedFrames = 0;

    std::array<ps_decoder_t *, 3> decoders() const { return {grammar.get(), plain.get(), phones.get()}; }

    // Up to one chunk of input, with the comfort noise under it, into every decoder.
    void process(const int16_t *samples, size_t count)
    {
        int16_t chunk[kChunk];
        comfort.apply(samples, count, chunk);
        for (ps_decoder_t *each : decoders())
            ps_process_raw(each, chunk, count, FALSE, FALSE);
    }
    // Keeps each decoder's cepstral mean as it now is, or puts back the one kept last.
    void keepMeans(bool keep)
    {
        const auto all = decoders();
        for (size_t i = 0; i < all.size(); ++i) {
            if (keep)
                means[i].save(all[i]);
            else
                means[i].restore(all[i]);
        }
    }
};

QString acousticModelOf(const DecoderSettings &s)
{
    return s.acousticModel.isEmpty() ? QDir(s.modelDir).filePath(QStringLiteral("en-us")) : s.acousticModel;
}

int acceptedPhrase(const UtteranceResult &r, const DecoderSettings &s)
{
    if (r.voicedFrames < s.minVoicedFrames)
        return -1;
    if (r.candidate >= 0 && r.ratio >= s.ratioFloor)
        return r.candidate;
    // The phone loop must hear speech: on noise alone it scores no better than
    // a phrase that leaves nearly everything to the noise model.
    if (r.plainCandidate < 0 || r.phones <= 0 || s.verifyFloor > 0.0 || r.loopFrames < kMinSpeechFrames)
        return -1;
    const double framesPerPhone = double(r.wordFrames) / r.phones;
    if (r.plainRatio >= s.verifyFloor && framesPerPhone >= s.minFramesPerPhone &&
        framesPerPhone <= s.maxFramesPerPhone && r.frames - r.wordFrames <= s.maxOutsideFrames &&
        r.loopFrames - r.wordFrames <= s.maxUncoveredFrames)
        return r.plainCandidate;
    return -1;
}

SpeechDecoder::SpeechDecoder() : m_impl(std::make_unique<Impl>()) {}

SpeechDecoder::~SpeechDecoder() = default;

bool SpeechDecoder::isLoaded() const
{
    return m_impl->grammar && m_impl->plain && m_impl->phones;
}

QString SpeechDecoder::load(const DecoderSettings &settings)
{
    m_impl = std::make_unique<Impl>();
    m_settings = settings;
    // Missing, damaged or incomplete, the user is told the same: there is no model to use.
    const QString missing = QStringLiteral("The speech model could not be loaded: no English model was found in %1.")
                                .arg(QDir::toNativeSeparators(settings.modelDir));
    const QDir dir(settings.modelDir);
    if (!QFileInfo(dir.filePath(QStringLiteral("en-us/mdef"))).isFile() ||
        !QFileInfo(dir.filePath(QStringLiteral("cmudict-en-us.dict"))).isFile() || !modelLoads(settings.modelDir))
        return missing;
    if (!settings.acousticModel.isEmpty() &&
        (!QFileInfo(QDir(settings.acousticModel).filePath(QStringLiteral("mdef"))).isFile() ||
         !modelLoads(settings.modelDir, settings.acousticModel)))
        return QStringLiteral("The trained voice in %1 could not be loaded. Choose Forget My Voice in the Actions "
                              "menu, or train your voice again.")
            .arg(QDir::toNativeSeparators(settings.acousticModel));
    m_impl->grammar = makeDecoder(settings, true);
    m_impl->plain = makeDecoder(settings, true);
    m_impl->phones = makeDecoder(settings, false);
    if (!isLoaded() || !setPhoneLoop(m_impl->phones.get(), settings.loopWeight)) {
        m_impl = std::make_unique<Impl>();
        return missing;
    }
    m_impl->comfort = ComfortNoise(settings.comfortDb);
    m_impl->keepMeans(true);
    return {};
}

QString SpeechDecoder::setPhrases(const QStringList &phrases)
{
    if (!isLoaded())
        return QStringLiteral("The speech model is not loaded.");
    Impl &d = *m_impl;
    ps_decoder_t *ps = d.grammar.get();
    if (d.haveGrammar)
        for (ps_decoder_t *each : d.decoders())
            ps_end_utt(each);
    d.haveGrammar = false;
    d.phraseByKey.clear();
    d.phonesOf.clear();
    d.prefixKeys.clear();
    m_unusable.clear();

    // Every word must be in both dictionaries before a grammar names it.
    QList<PhraseEntry> entries;
    QSet<QString> phraseWords;
    for (int i = 0; i < phrases.size(); ++i) {
        const QString &phrase = phrases.at(i);
        const QStringList words = grammarWords(phrase);
        bool ok = !words.isEmpty();
        int phones = 0;
        for (const QString &w : words) {
            const QByteArray utf8 = w.toUtf8();
            if (!ps_lookup_word(ps, utf8.constData())) {
                const QByteArray pron = generatedPronunciation(w).toLatin1();
                if (pron.isEmpty() || ps_add_word(ps, utf8.constData(), pron.constData(), FALSE) < 0) {
                    ok = false;
                    break;
                }
            }
            char *pron = ps_lookup_word(ps, utf8.constData());
            if (!ps_lookup_word(d.plain.get(), utf8.constData()) &&
                ps_add_word(d.plain.get(), utf8.constData(), pron, FALSE) < 0)
                ok = false;
            phones += int(QByteArray(pron).count(' ')) + 1;
            ckd_free(pron);
            if (!ok)
                break;
        }
        if (!ok) {
            m_unusable.append(phrase);
            continue;
        }
        const QString key = words.join(QLatin1Char(' '));
        if (d.phraseByKey.contains(key))
            continue; // the first of two phrases that sound the same is selected
        d.phraseByKey.insert(key, i);
        d.phonesOf.insert(i, phones);
        for (const QString &w : words)
            phraseWords.insert(w);
        entries.append({words, phones});
    }

    QStringList garbage;
    if (m_settings.garbageWeight > 0.0 && m_settings.garbagePhones) {
        garbage = addPhoneWords(ps);
    } else if (m_settings.garbageWeight > 0.0) {
        for (const QString &w : garbageWords())
            if (!phraseWords.contains(w) && ps_lookup_word(ps, w.toUtf8().constData()))
                garbage.append(w);
    }
    if (entries.isEmpty())
        return QStringLiteral("None of the phrases can be listened for.");

    for (auto it = d.phraseByKey.cbegin(); it != d.phraseByKey.cend(); ++it)
        for (auto other = d.phraseByKey.cbegin(); other != d.phraseByKey.cend(); ++other)
            if (other.key().startsWith(it.key() + QLatin1Char(' ')))
                d.prefixKeys.insert(it.key());

    // A search cannot be replaced while it is the current one: alternate names.
    const QByteArray name = "phrases" + QByteArray::number(++d.searchSerial % 2);
    fsg_model_t *withGarbage = phraseGrammar(ps, name.constData(), entries, garbage, m_settings);
    fsg_model_t *alone = phraseGrammar(d.plain.get(), name.constData(), entries, {}, m_settings);
    if (ps_set_fsg(ps, name.constData(), withGarbage) < 0 || ps_set_search(ps, name.constData()) < 0 ||
        ps_set_fsg(d.plain.get(), name.constData(), alone) < 0 || ps_set_search(d.plain.get(), name.constData()) < 0)
        return QStringLiteral("The phrases could not be turned into a grammar.");
    d.haveGrammar = true;
    m_position = 0;
    startUtterance();
    warmUp();
    return {};
}

void SpeechDecoder::warmUp()
{
    // The voice-activity detector needs a second or two of a steady input to
    // learn its level, and reports speech meanwhile; it learns on a quiet room
    // of the comfort noise's making, so that the first words are heard whole.
    Impl &d = *m_impl;
    const int16_t silence[kChunk] = {};
    for (int done = 0; done < kWarmUpMs * kRecogniserRate / 1000; done += kChunk)
        d.process(silence, kChunk);
    for (ps_decoder_t *each : d.decoders())
        ps_end_utt(each);
    d.keepMeans(false);
    startUtterance();
}

void SpeechDecoder::startUtterance()
{
    Impl &d = *m_impl;
    for (ps_decoder_t *each : d.decoders())
        ps_start_utt(each);
    d.speechSeen = false;
    d.holdUntil = -1;
    d.voicedFrames = 0;
}

std::vector<UtteranceResult> SpeechDecoder::feed(const int16_t *samples, size_t count)
{
    std::vector<UtteranceResult> results;
    Impl &d = *m_impl;
    if (!d.haveGrammar)
        return results;
    const int64_t holdSamples = int64_t(m_settings.holdMs) * kRecogniserRate / 1000;
    const int64_t maxSamples = int64_t(m_settings.maxUtteranceMs) * kRecogniserRate / 1000;
    size_t done = 0;
    while (done < count) {
        const size_t n = std::min<size_t>(kChunk, count - done);
        const int voiced = d.voicing.feed(samples + done, n);
        d.process(samples + done, n);
        done += n;
        m_position += int64_t(n);
        const bool inSpeech = ps_get_in_speech(d.grammar.get());
        if (inSpeech || d.speechSeen)
            d.voicedFrames += voiced; // only what the utterance itself holds
        if (inSpeech) {
            if (!d.speechSeen) {
                d.speechSeen = true;
                d.speechStart = m_position;
            }
            d.holdUntil = -1;
            if (m_position - d.speechStart > maxSamples)
                results.push_back(decide());
        } else if (d.speechSeen) {
            if (d.holdUntil < 0) {
                // Speech has just ended: decide at once when a whole phrase was
                // heard that no longer phrase begins with; else wait a little.
                int32 score = 0;
                const QString partial = cleanHypothesis(ps_get_hyp(d.grammar.get(), &score));
                if (d.phraseByKey.contains(partial) && !d.prefixKeys.contains(partial))
                    results.push_back(decide());
                else
                    d.holdUntil = m_position + holdSamples;
            } else if (m_position >= d.holdUntil) {
                results.push_back(decide());
            }
        }
    }
    return results;
}

std::vector<UtteranceResult> SpeechDecoder::finish()
{
    std::vector<UtteranceResult> results;
    if (m_impl->haveGrammar && m_impl->speechSeen)
        results.push_back(decide());
    return results;
}

UtteranceResult SpeechDecoder::decide()
{
    Impl &d = *m_impl;
    for (ps_decoder_t *each : d.decoders())
        ps_end_utt(each);
    UtteranceResult r;
    r.endSample = m_position;
    int32 grammarScore = 0, plainScore = 0, loopScore = 0;
    r.heard = cleanHypothesis(ps_get_hyp(d.grammar.get(), &grammarScore));
    const QString plainHeard = cleanHypothesis(ps_get_hyp(d.plain.get(), &plainScore));
    ps_get_hyp(d.phones.get(), &loopScore);
    r.frames = ps_get_n_frames(d.grammar.get());
    r.ratio = (!r.heard.isEmpty() && r.frames > 0) ? double(grammarScore - loopScore) / r.frames : -1e9;
    r.candidate = d.phraseByKey.value(r.heard, -1);
    r.plainCandidate = d.phraseByKey.value(plainHeard, -1);
    if (r.plainCandidate >= 0) {
        r.wordFrames = wordFramesOf(d.plain.get());
        r.phones = d.phonesOf.value(r.plainCandidate);
        r.plainRatio = r.wordFrames > 0 ? double(plainScore - loopScore) / r.wordFrames : -1e9;
    }
    r.loopFrames = wordFramesOf(d.phones.get());
    r.voicedFrames = d.voicedFrames;
    r.phrase = acceptedPhrase(r, m_settings);
    // A detector that fired on the room (a few frames of phones at most) must
    // not teach the cepstral mean.
    const bool keepMean = r.phrase >= 0 || (!m_settings.guardCmn && r.loopFrames >= kMinSpeechFrames &&
                                            r.voicedFrames >= m_settings.minVoicedFrames);
    d.keepMeans(keepMean);
    startUtterance();
    return r;
}
