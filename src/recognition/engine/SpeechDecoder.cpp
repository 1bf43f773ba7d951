#include "recognition/engine/SpeechDecoder.h"

#include "recognition/audio/PcmConverter.h"
#include "recognition/engine/ComfortNoise.h"
#include "recognition/engine/GarbageWords.h"
#include "recognition/engine/PhraseText.h"
#include "recognition/engine/SpeechSearches.h"
#include "recognition/engine/VoicingDetector.h"
#include "recognition/model/ModelCheck.h"
#include "recognition/model/ModelDictionary.h"
#include "recognition/pronunciation/Pronunciation.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>

namespace {

constexpr int kChunk = 320; // 20 ms: decisions are taken at this granularity
constexpr int kWarmUpMs = 2000;
// Once the frames have stayed in the lower kQuietShare of the utterance's
// range of energy (the first cepstral coefficient) for kQuietFrames, the
// utterance is decoded while the detector still waits for the end of speech;
// if nothing louder comes before that end, this decoding stands. The range
// reaches down to the background: the energy that kBackgroundShare of the
// utterance's frames stay under. (From the quietest frame, half the frames of
// a steady noise would count as loud, and the decoding would wait for the end.)
constexpr float kQuietShare = 0.4f;
constexpr int kQuietFrames = 6;
constexpr double kBackgroundShare = 0.1;

QString dictionaryPath(const QString &modelDir)
{
    return QDir(modelDir).filePath(QStringLiteral("cmudict-en-us.dict"));
}

// Frames that a search's best path gives to words, not to silence or noise.
int wordFramesOf(const SearchResult &r)
{
    int frames = 0;
    for (const Segment &s : r.segments)
        if (!s.word.startsWith(QLatin1Char('<')) && !s.word.startsWith(QLatin1Char('[')))
            frames += s.end - s.start + 1;
    return frames;
}

} // namespace

QString acousticModelOf(const DecoderSettings &s)
{
    return s.acousticModel.isEmpty() ? QDir(s.modelDir).filePath(QStringLiteral("en-us")) : s.acousticModel;
}

struct SpeechDecoder::Impl {
    SpeechSearches searches;
    QHash<QString, int> phraseByKey;
    QHash<int, GrammarPhrase> grammarOf; // each phrase in the grammar, by index
    QSet<QString> prefixKeys;            // keys that begin a longer phrase
    bool haveGrammar = false;
    bool speechSeen = false;
    std::array<SearchResult, SpeechSearches::kKinds> decoded; // of the frames so far, at the end of speech
    bool decodedCurrent = false;                              // decoded stands for the utterance heard so far
    float peakEnergy = -1e9f;    // the loudest frame of the utterance (first cepstral coefficient)
    std::vector<float> energies; // of its frames so far
    std::vector<float> ranked;   // scratch
    int quietFrames = 0;         // frames since the last one near that peak
    int64_t speechStart = 0;
    int64_t holdUntil = -1;
    ComfortNoise comfort;
    VoicingDetector voicing;
    int voicedFrames = 0;
    std::vector<float> frames; // scratch

    // Up to one chunk of input, with the comfort noise under it, into the searches.
    void process(const int16_t *samples, size_t count)
    {
        int16_t chunk[kChunk];
        comfort.apply(samples, count, chunk);
        frames.clear();
        const int n = searches.frames(chunk, count, frames);
        searches.feed(frames.data(), n);
        const size_t size = size_t(searches.cepstrumSize());
        for (int i = 0; i < n; ++i) {
            const float energy = frames[size_t(i) * size];
            peakEnergy = std::max(peakEnergy, energy);
            energies.push_back(energy);
            ranked = energies;
            const auto background = ranked.begin() + ptrdiff_t(kBackgroundShare * double(ranked.size() - 1));
            std::nth_element(ranked.begin(), background, ranked.end());
            if (energy >= *background + kQuietShare * (peakEnergy - *background)) {
                quietFrames = 0;
                decodedCurrent = false; // more speech
            } else {
                ++quietFrames;
            }
        }
    }
    void decodeNow()
    {
        decoded = searches.decode();
        decodedCurrent = true;
    }
};

SpeechDecoder::SpeechDecoder() : m_impl(std::make_unique<Impl>()) {}

SpeechDecoder::~SpeechDecoder() = default;

bool SpeechDecoder::isLoaded() const
{
    return m_impl->searches.isLoaded();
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
        !QFileInfo(dictionaryPath(settings.modelDir)).isFile() || !modelLoads(settings.modelDir))
        return missing;
    if (!settings.acousticModel.isEmpty() &&
        (!QFileInfo(QDir(settings.acousticModel).filePath(QStringLiteral("mdef"))).isFile() ||
         !modelLoads(settings.modelDir, settings.acousticModel)))
        return QStringLiteral("The trained voice in %1 could not be loaded. Choose Forget My Voice in the Actions "
                              "menu, or train your voice again.")
            .arg(QDir::toNativeSeparators(settings.acousticModel));
    if (const QString error = m_impl->searches.load(settings); !error.isEmpty()) {
        m_impl = std::make_unique<Impl>();
        return error;
    }
    m_impl->comfort = ComfortNoise(settings.comfortDb);
    return {};
}

QString SpeechDecoder::setPhrases(const QStringList &phrases)
{
    if (!isLoaded())
        return QStringLiteral("The speech model is not loaded.");
    Impl &d = *m_impl;
    d.haveGrammar = false;
    d.phraseByKey.clear();
    d.grammarOf.clear();
    d.prefixKeys.clear();
    m_unusable.clear();

    // Every word must be in the dictionary before a grammar names it.
    QSet<QString> wanted;
    for (const QString &phrase : phrases)
        for (const QString &w : grammarWords(phrase))
            if (!d.searches.hasWord(w))
                wanted.insert(w);
    const QHash<QString, QStringList> known = dictionaryPronunciations(dictionaryPath(m_settings.modelDir), wanted);
    QHash<QString, int> phonesOf;
    std::vector<GrammarPhrase> entries;
    for (int i = 0; i < phrases.size(); ++i) {
        const QString &phrase = phrases.at(i);
        GrammarPhrase entry;
        entry.words = grammarWords(phrase);
        bool ok = !entry.words.isEmpty();
        for (const QString &w : std::as_const(entry.words)) {
            if (!phonesOf.contains(w)) {
                QStringList prons = known.value(w);
                if (prons.isEmpty() && !d.searches.hasWord(w))
                    if (const QString generated = generatedPronunciation(w); !generated.isEmpty())
                        prons.append(generated);
                if (!d.searches.hasWord(w) && !d.searches.addWord(w, prons)) {
                    ok = false;
                    break;
                }
                // The main pronunciation's length; a word added earlier keeps the one it had.
                const QString main = prons.isEmpty() ? QString() : prons.first();
                phonesOf.insert(w, main.isEmpty() ? 1 : int(main.count(QLatin1Char(' '))) + 1);
            }
            entry.wordPhones.push_back(phonesOf.value(w));
            entry.phones += phonesOf.value(w);
        }
        if (!ok) {
            m_unusable.append(phrase);
            continue;
        }
        const QString key = entry.words.join(QLatin1Char(' '));
        if (d.phraseByKey.contains(key))
            continue; // the first of two phrases that sound the same is selected
        d.phraseByKey.insert(key, i);
        d.grammarOf.insert(i, entry);
        entries.push_back(entry);
    }
    if (entries.empty())
        return QStringLiteral("None of the phrases can be listened for.");

    for (auto it = d.phraseByKey.cbegin(); it != d.phraseByKey.cend(); ++it)
        for (auto other = d.phraseByKey.cbegin(); other != d.phraseByKey.cend(); ++other)
            if (other.key().startsWith(it.key() + QLatin1Char(' ')))
                d.prefixKeys.insert(it.key());

    if (const QString error = d.searches.setPhrases(entries); !error.isEmpty())
        return error;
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
    d.searches.end();
    startUtterance();
}

void SpeechDecoder::startUtterance()
{
    Impl &d = *m_impl;
    d.searches.begin();
    d.decodedCurrent = false;
    d.peakEnergy = -1e9f;
    d.energies.clear();
    d.quietFrames = 0;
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
        const bool inSpeech = d.searches.inSpeech();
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
            else if (!d.decodedCurrent && d.quietFrames >= kQuietFrames)
                d.decodeNow();
        } else if (d.speechSeen) {
            if (d.holdUntil < 0) {
                // Speech has just ended: decide at once when a whole phrase was
                // heard that no longer phrase begins with; else wait a little.
                if (!d.decodedCurrent)
                    d.decodeNow();
                const QString heard = d.decoded[SpeechSearches::Garbage].words;
                if (d.phraseByKey.contains(heard) && !d.prefixKeys.contains(heard))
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
    if (!d.decodedCurrent)
        d.decodeNow();
    d.searches.end();
    const auto &searched = d.decoded;
    const SearchResult &garbage = searched[SpeechSearches::Garbage];
    const SearchResult &plain = searched[SpeechSearches::Plain];
    const SearchResult &loop = searched[SpeechSearches::Loop];
    UtteranceResult r;
    r.endSample = m_position;
    r.heard = garbage.words;
    r.frames = garbage.frames;
    r.ratio = (!r.heard.isEmpty() && r.frames > 0) ? double(garbage.score - loop.score) / r.frames : -1e9;
    r.candidate = d.phraseByKey.value(r.heard, -1);
    if (r.candidate >= 0)
        r.candidateWords = wordScores(garbage, loop, d.grammarOf.value(r.candidate).wordPhones);
    r.plainCandidate = d.phraseByKey.value(plain.words, -1);
    if (r.plainCandidate >= 0) {
        r.wordFrames = wordFramesOf(plain);
        r.phones = d.grammarOf.value(r.plainCandidate).phones;
        r.plainRatio = r.wordFrames > 0 ? double(plain.score - loop.score) / r.wordFrames : -1e9;
        r.plainWords = wordScores(plain, loop, d.grammarOf.value(r.plainCandidate).wordPhones);
    }
    r.loopFrames = wordFramesOf(loop);
    r.voicedFrames = d.voicedFrames;
    r.phrase = acceptedPhrase(r, m_settings);
    startUtterance();
    return r;
}
