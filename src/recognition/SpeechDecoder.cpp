#include "SpeechDecoder.h"

#include "GarbageWords.h"
#include "PcmConverter.h"
#include "PhraseText.h"
#include "Pronunciation.h"

#include <pocketsphinx.h>
#include <sphinxbase/ckd_alloc.h>
#include <sphinxbase/cmn.h>
#include <sphinxbase/feat.h>
#include <sphinxbase/fsg_model.h>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <cmath>
#include <cstring>

namespace {

constexpr int kChunk = 320; // 20 ms: decisions are taken at this granularity
constexpr int kTypicalPhones = 10;

// The garbage branch's phone loop: one pseudo-word per phone of the model.
constexpr const char *kGarbagePrefix = "gbg_";
constexpr const char *kGarbagePhones[] = {
    "AA", "AE", "AH", "AO", "AW", "AY", "B", "CH", "D", "DH", "EH", "ER", "EY", "F", "G", "HH", "IH", "IY", "JH",
    "K", "L", "M", "N", "NG", "OW", "OY", "P", "R", "S", "SH", "T", "TH", "UH", "UW", "V", "W", "Y", "Z", "ZH"};

struct PsDeleter {
    void operator()(ps_decoder_t *ps) const { ps_free(ps); }
};
using PsPtr = std::unique_ptr<ps_decoder_t, PsDeleter>;

PsPtr makeDecoder(const DecoderSettings &s, bool withDictionary)
{
    const QByteArray hmm = QDir(s.modelDir).filePath(QStringLiteral("en-us")).toLocal8Bit();
    const QByteArray dict = QDir(s.modelDir).filePath(QStringLiteral("cmudict-en-us.dict")).toLocal8Bit();
    const QByteArray post = QByteArray::number(s.vadPostspeech);
    cmd_ln_t *config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.constData(), "-logfn", "/dev/null",
                                   "-vad_postspeech", post.constData(), "-dither", s.dither ? "yes" : "no", "-seed", "7", "-allphone_ci", "yes", "-fsgusefiller", s.fillersInGarbage ? "yes" : "no",
                                   nullptr);
    if (!config)
        return nullptr;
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

// The live cepstral mean of a decoder. Noise and rejected speech must not pull
// it away from the speaker's voice, so it is kept only after accepted phrases.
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

// Whether a phone decoding holds anything but silence and noise: a detector
// that fired on the room must not teach the cepstral mean.
bool containsPhones(const char *phoneHyp)
{
    if (!phoneHyp)
        return false;
    for (const QString &p : QString::fromLatin1(phoneHyp).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (p != QLatin1String("SIL") && !p.startsWith(QLatin1Char('+')))
            return true;
    return false;
}

} // namespace

struct SpeechDecoder::Impl {
    CmnSnapshot grammarCmn, phonesCmn;
    PsPtr grammar;
    PsPtr phones;
    QHash<QString, int> phraseByKey;
    QSet<QString> prefixKeys; // keys that begin a longer phrase
    int searchSerial = 0;
    bool haveGrammar = false;
    bool inSpeech = false;
    bool speechSeen = false;
    int64_t speechStart = 0;
    int64_t holdUntil = -1;
};

SpeechDecoder::SpeechDecoder() : m_impl(std::make_unique<Impl>()) {}

SpeechDecoder::~SpeechDecoder() = default;

bool SpeechDecoder::isLoaded() const { return m_impl->grammar && m_impl->phones; }

void SpeechDecoder::setThresholds(double ratioFloor, int holdMs)
{
    m_settings.ratioFloor = ratioFloor;
    m_settings.holdMs = holdMs;
}

QString SpeechDecoder::load(const DecoderSettings &settings)
{
    m_impl = std::make_unique<Impl>();
    m_settings = settings;
    const QDir dir(settings.modelDir);
    if (!QFileInfo(dir.filePath(QStringLiteral("en-us/mdef"))).isFile()
        || !QFileInfo(dir.filePath(QStringLiteral("cmudict-en-us.dict"))).isFile())
        return QStringLiteral("The speech model could not be loaded: no English model was found in %1.")
            .arg(QDir::toNativeSeparators(settings.modelDir));
    m_impl->grammar = makeDecoder(settings, true);
    m_impl->phones = makeDecoder(settings, false);
    if (!m_impl->grammar || !m_impl->phones) {
        m_impl = std::make_unique<Impl>();
        return QStringLiteral("The speech model in %1 could not be loaded.")
            .arg(QDir::toNativeSeparators(settings.modelDir));
    }
    const QByteArray phoneLm = dir.filePath(QStringLiteral("en-us-phone.lm.bin")).toLocal8Bit();
    if (ps_set_allphone_file(m_impl->phones.get(), "phones", phoneLm.constData()) < 0
        || ps_set_search(m_impl->phones.get(), "phones") < 0) {
        m_impl = std::make_unique<Impl>();
        return QStringLiteral("The phone model in %1 could not be loaded.")
            .arg(QDir::toNativeSeparators(settings.modelDir));
    }
    m_impl->grammarCmn.save(m_impl->grammar.get());
    m_impl->phonesCmn.save(m_impl->phones.get());
    return {};
}

QString SpeechDecoder::setPhrases(const QStringList &phrases)
{
    if (!isLoaded())
        return QStringLiteral("The speech model is not loaded.");
    Impl &d = *m_impl;
    ps_decoder_t *ps = d.grammar.get();
    if (ps_get_in_speech(ps) || d.speechSeen || d.haveGrammar) {
        ps_end_utt(ps);
        ps_end_utt(d.phones.get());
    }
    d.phraseByKey.clear();
    d.prefixKeys.clear();
    m_unusable.clear();

    // Every word must be in the dictionary before the grammar names it.
    QList<QStringList> wordsOf;
    QSet<QString> phraseWords;
    for (const QString &phrase : phrases) {
        QStringList words = grammarWords(phrase);
        bool ok = !words.isEmpty();
        for (const QString &w : words) {
            const QByteArray utf8 = w.toUtf8();
            if (ps_lookup_word(ps, utf8.constData()))
                continue;
            const QByteArray pron = generatedPronunciation(w).toLatin1();
            if (pron.isEmpty() || ps_add_word(ps, utf8.constData(), pron.constData(), FALSE) < 0) {
                ok = false;
                break;
            }
        }
        if (!ok) {
            m_unusable.append(phrase);
            words.clear();
        }
        for (const QString &w : words)
            phraseWords.insert(w);
        wordsOf.append(words);
    }

    logmath_t *lmath = ps_get_logmath(ps);
    const float lw = float(cmd_ln_float32_r(ps_get_config(ps), "-lw"));
    int states = 2;
    int usable = 0;
    for (const QStringList &words : wordsOf) {
        if (!words.isEmpty()) {
            states += int(words.size()) - 1;
            ++usable;
        }
    }
    QStringList garbage;
    if (m_settings.garbageWeight > 0.0 && m_settings.garbagePhones) {
        for (const char *phone : kGarbagePhones) {
            const QByteArray word = QByteArray(kGarbagePrefix) + QByteArray(phone).toLower();
            if (ps_lookup_word(ps, word.constData()) || ps_add_word(ps, word.constData(), phone, FALSE) >= 0)
                garbage.append(QString::fromLatin1(word));
        }
        if (!garbage.isEmpty())
            ++states;
    } else if (m_settings.garbageWeight > 0.0) {
        for (const QString &w : garbageWords())
            if (!phraseWords.contains(w) && ps_lookup_word(ps, w.toUtf8().constData()))
                garbage.append(w);
        if (!garbage.isEmpty())
            ++states;
    }
    if (usable == 0 && garbage.isEmpty())
        return QStringLiteral("None of the phrases can be listened for.");

    const QByteArray name = "phrases" + QByteArray::number(++d.searchSerial % 2);
    fsg_model_t *fsg = fsg_model_init(name.constData(), lmath, lw, states);
    fsg->start_state = 0;
    fsg->final_state = 1;
    const int32 entry = int32(logmath_log(lmath, 1.0 / qMax(usable, 1)) * lw);
    int next = 2;
    for (int i = 0; i < wordsOf.size(); ++i) {
        const QStringList &words = wordsOf.at(i);
        if (words.isEmpty())
            continue;
        const QString key = words.join(QLatin1Char(' '));
        if (d.phraseByKey.contains(key))
            continue; // the first of two phrases that sound the same is selected
        d.phraseByKey.insert(key, i);
        // Short phrases lose most easily to the garbage loop: they get a bonus
        // for each phone they are shorter than a typical command.
        int phones = 0;
        for (const QString &w : words)
            if (char *pron = ps_lookup_word(ps, w.toUtf8().constData())) {
                phones += int(QByteArray(pron).count(' ')) + 1;
                ckd_free(pron);
            }
        const int shortBy = qMax(0, kTypicalPhones - phones);
        const int32 bonus = int32(logmath_log(lmath, m_settings.shortPhraseBonus) * lw) * shortBy;
        int from = 0;
        for (int w = 0; w < words.size(); ++w) {
            const int to = (w + 1 == words.size()) ? 1 : next++;
            const int wid = fsg_model_word_add(fsg, words.at(w).toUtf8().constData());
            fsg_model_trans_add(fsg, from, to, w == 0 ? entry + bonus : 0, wid);
            from = to;
        }
    }
    // Silence and noise are free before, between and after the words of a
    // phrase, but not inside the garbage loop: there they cost phones.
    if (!m_settings.fillersInGarbage) {
        for (int state = 0; state < next; ++state) {
            fsg_model_add_silence(fsg, "<sil>", state, float(m_settings.fillerProbability));
            fsg_model_add_silence(fsg, "[NOISE]", state, float(m_settings.fillerProbability));
        }
    }
    if (!garbage.isEmpty()) {
        const int loop = next++;
        const int32 cost = int32(logmath_log(lmath, m_settings.garbageWeight) * lw);
        for (const QString &w : garbage) {
            const int wid = fsg_model_word_add(fsg, w.toUtf8().constData());
            fsg_model_trans_add(fsg, 0, loop, cost, wid);
            fsg_model_trans_add(fsg, loop, loop, cost, wid);
        }
        fsg_model_null_trans_add(fsg, loop, 1, 0);
        fsg_model_null_trans_closure(fsg, nullptr);
    }
    for (auto it = d.phraseByKey.cbegin(); it != d.phraseByKey.cend(); ++it)
        for (auto other = d.phraseByKey.cbegin(); other != d.phraseByKey.cend(); ++other)
            if (other.key().startsWith(it.key() + QLatin1Char(' ')))
                d.prefixKeys.insert(it.key());

    if (ps_set_fsg(ps, name.constData(), fsg) < 0 || ps_set_search(ps, name.constData()) < 0) {
        d.haveGrammar = false;
        return QStringLiteral("The phrases could not be turned into a grammar.");
    }
    d.haveGrammar = true;
    m_position = 0;
    startUtterance();
    return {};
}

void SpeechDecoder::startUtterance()
{
    Impl &d = *m_impl;
    ps_start_utt(d.grammar.get());
    ps_start_utt(d.phones.get());
    d.speechSeen = false;
    d.holdUntil = -1;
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
        ps_process_raw(d.grammar.get(), samples + done, n, FALSE, FALSE);
        ps_process_raw(d.phones.get(), samples + done, n, FALSE, FALSE);
        done += n;
        m_position += int64_t(n);
        const bool inSpeech = ps_get_in_speech(d.grammar.get());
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
    ps_end_utt(d.grammar.get());
    ps_end_utt(d.phones.get());
    UtteranceResult r;
    r.endSample = m_position;
    int32 grammarScore = 0;
    int32 phoneScore = 0;
    r.heard = cleanHypothesis(ps_get_hyp(d.grammar.get(), &grammarScore));
    const char *phoneHyp = ps_get_hyp(d.phones.get(), &phoneScore);
    r.frames = ps_get_n_frames(d.grammar.get());
    if (!r.heard.isEmpty() && phoneHyp && r.frames > 0)
        r.ratio = double(grammarScore - phoneScore) / r.frames;
    else
        r.ratio = -1e9;
    const auto it = d.phraseByKey.constFind(r.heard);
    if (it != d.phraseByKey.cend())
        r.candidate = it.value();
    if (r.candidate >= 0 && r.ratio >= m_settings.ratioFloor)
        r.phrase = r.candidate;
    if (r.phrase >= 0 || (!m_settings.guardCmn && containsPhones(phoneHyp))) {
        d.grammarCmn.save(d.grammar.get());
        d.phonesCmn.save(d.phones.get());
    } else {
        d.grammarCmn.restore(d.grammar.get());
        d.phonesCmn.restore(d.phones.get());
    }
    startUtterance();
    return r;
}
