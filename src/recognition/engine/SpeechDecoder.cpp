#include "recognition/engine/SpeechDecoder.h"

#include "recognition/audio/PcmConverter.h"
#include "recognition/engine/ComfortNoise.h"
#include "recognition/engine/GarbageWords.h"
#include "recognition/engine/PhraseText.h"
#include "recognition/engine/SpeakerLevel.h"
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
#include <limits>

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
// Each early decoding that more speech made useless asks for this many more
// quiet frames before the next one: in speech that goes on (reading, talking)
// every pause between words would otherwise decode the utterance again.
constexpr int kQuietFramesMore = 6;
constexpr double kBackgroundShare = 0.1;
// Frames kept before the speaker's own speech starts over a busy background,
// as the front end keeps them before the speech it detects.
constexpr size_t kLeadInFrames = 20;
// The front end's detector starts afresh with each utterance and needs this
// many frames of speech before it says speech again (its start count, with
// a margin): over a busy background its silence then says nothing about the
// background, and does not count against its being busy.
constexpr int64_t kDetectorRestartSamples = 25 * kRecogniserRate / 100;
// Frames around a phrase's words that an utterance may hold besides them: the
// detector's lead-in and its wait after the last word.
constexpr int kAroundPhraseFrames = 60;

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
    // Phones of each word's main pronunciation, for every word in the
    // decoder's dictionary: kept for the next phrase lists, whose words may
    // be there already.
    QHash<QString, int> phonesOfWord;
    bool haveGrammar = false;
    bool speechSeen = false;
    std::array<SearchResult, SpeechSearches::kKinds> decoded; // of the frames so far, at the end of speech
    bool decodedCurrent = false;                              // decoded stands for the utterance heard so far
    float peakEnergy = -1e9f;    // the loudest frame of the utterance (first cepstral coefficient)
    std::vector<float> energies; // of its frames so far
    std::vector<float> ranked;   // scratch
    int quietFrames = 0;         // frames since the last one near that peak
    int earlyDecodes = 0;        // of the utterance so far
    int64_t speechStart = 0;
    int64_t utteranceStart = 0; // stream position where the front end started afresh
    int64_t holdUntil = -1;
    ComfortNoise comfort;
    VoicingDetector voicing;
    SpeakerLevel speaker;
    int voicedFrames = 0;
    // Frames an utterance can hold and still be one of the phrases: the
    // longest phrase at the slowest pace a phrase is taken at, and the quiet
    // around it. Speech that goes on longer is no command, and is not searched.
    int longestFrames = 0;
    int utteranceFrames = 0;
    bool tooLong = false;
    std::vector<float> frames; // scratch
    std::vector<float> leadIn; // the last frames not fed, while a busy background is not the speaker's

    // Up to one chunk of input, with the comfort noise under it, into the
    // searches; or, when toSearches is false, into the lead-in.
    void process(const int16_t *samples, size_t count, bool toSearches = true)
    {
        int16_t chunk[kChunk];
        comfort.apply(samples, count, chunk);
        frames.clear();
        const int n = searches.frames(chunk, count, frames);
        const size_t size = size_t(searches.cepstrumSize());
        if (!toSearches) {
            leadIn.insert(leadIn.end(), frames.begin(), frames.begin() + ptrdiff_t(size_t(n) * size));
            if (leadIn.size() > kLeadInFrames * size)
                leadIn.erase(leadIn.begin(), leadIn.end() - ptrdiff_t(kLeadInFrames * size));
            return;
        }
        if (!leadIn.empty()) {
            frames.insert(frames.begin(), leadIn.begin(), leadIn.end());
            leadIn.clear();
        }
        take(int(frames.size() / size));
    }
    // The frames in frames into the searches and the measures of the utterance.
    void take(int n)
    {
        utteranceFrames += n;
        if (!tooLong && utteranceFrames > longestFrames && longestFrames > 0) {
            tooLong = true;
            searches.discard();
            decodedCurrent = false;
        }
        if (tooLong)
            return;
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
    // The utterance from its last count frames on: what came before them
    // was the background's.
    void keepLast(int count)
    {
        if (tooLong || count >= utteranceFrames)
            return;
        searches.keepLast(count);
        energies.erase(energies.begin(), energies.end() - std::min<ptrdiff_t>(count, ptrdiff_t(energies.size())));
        peakEnergy = energies.empty() ? -1e9f : *std::max_element(energies.begin(), energies.end());
        utteranceFrames = count;
        quietFrames = 0;
        decodedCurrent = false;
        earlyDecodes = 0;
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
    QHash<QString, int> &phonesOf = d.phonesOfWord;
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

    int mostPhones = 0;
    for (const GrammarPhrase &entry : entries)
        mostPhones = std::max(mostPhones, entry.phones);
    d.longestFrames = int(mostPhones * m_settings.maxFramesPerPhone) + kAroundPhraseFrames;
    if (const QString error = d.searches.setPhrases(entries); !error.isEmpty())
        return error;
    d.haveGrammar = true;
    m_position = 0;
    d.speaker.reset();
    d.leadIn.clear();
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
    d.utteranceFrames = 0;
    d.tooLong = false;
    d.earlyDecodes = 0;
    d.utteranceStart = m_position;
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
        // Over a background that talks all the time, the speaker's own
        // level tells where their speech is; else the front end does.
        const bool busy = d.speaker.busy(), speaking = d.speaker.speaking();
        d.process(samples + done, n, !busy || speaking);
        const bool restarting = m_position - d.utteranceStart < kDetectorRestartSamples;
        d.speaker.feed(samples + done, n, d.searches.inSpeech() || (restarting && busy));
        done += n;
        m_position += int64_t(n);
        if (!busy && d.speaker.busy() && d.speechSeen) {
            // The background has just turned out to talk on: the utterance
            // the front end began is the background's up to the speaker's
            // own speech, if they speak; else it is the background's alone.
            if (d.speaker.speaking()) {
                d.keepLast(d.speaker.speakingFrames() + int(kLeadInFrames));
                d.speechStart = m_position - int64_t(d.utteranceFrames) * kRecogniserRate / 100;
            } else {
                d.searches.end();
                startUtterance();
            }
            continue;
        }
        const bool inSpeech = d.searches.inSpeech() && (!busy || speaking);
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
            else if (!d.decodedCurrent && !d.tooLong &&
                     d.quietFrames >= kQuietFrames + kQuietFramesMore * d.earlyDecodes) {
                d.decodeNow();
                ++d.earlyDecodes;
            }
        } else if (d.speechSeen) {
            if (d.holdUntil < 0) {
                // Speech has just ended: decide at once when a whole phrase was
                // heard that no longer phrase begins with; else wait a little.
                if (!d.decodedCurrent && !d.tooLong)
                    d.decodeNow();
                const QString heard = d.decoded[SpeechSearches::Garbage].words;
                if (d.tooLong || (d.phraseByKey.contains(heard) && !d.prefixKeys.contains(heard)))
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
    if (d.tooLong) {
        // Longer than any phrase: nothing was searched, nothing heard.
        d.searches.end();
        UtteranceResult r;
        r.endSample = m_position;
        r.frames = d.utteranceFrames;
        r.voicedFrames = d.voicedFrames;
        startUtterance();
        return r;
    }
    if (!d.decodedCurrent)
        d.decodeNow();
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
    r.pcsWords = d.searches.pcsWords();
    r.phrase = acceptedPhrase(r, m_settings);
    // The plain grammar's phrase, taken, must also lead the best other phrase
    // on the same frames: searched only now, for the few utterances taken.
    if (r.phrase >= 0 && r.phrase == r.plainCandidate && r.wordFrames > 0) {
        const SearchResult runner = d.searches.runnerUp(plain.words);
        r.runnerUp = d.phraseByKey.value(runner.words, -1);
        if (r.runnerUp >= 0) {
            r.runnerMargin = double(plain.score - runner.score) / r.wordFrames;
            r.phrase = acceptedPhrase(r, m_settings);
        }
    }
    d.searches.end();
    // The phrases without their PCS, on the same frames: a phrase whose words
    // were said without the PCS scores better there than any whole phrase.
    const SearchResult &bare = searched[SpeechSearches::Bare];
    if (r.pcsWords > 0 && !bare.words.isEmpty() && r.frames > 0) {
        const QStringList pcs = d.grammarOf.cbegin().value().words.mid(0, r.pcsWords);
        r.barePhrase = d.phraseByKey.value(pcs.join(QLatin1Char(' ')) + QLatin1Char(' ') + bare.words, -1);
        // No whole phrase fits at all (the PCS cannot be put anywhere): the
        // phrases without it win outright.
        r.bareLead = r.plainCandidate >= 0 ? double(bare.score - plain.score) / r.frames
                                           : std::numeric_limits<double>::infinity();
    }
    r.withoutPcs = r.phrase < 0 && r.barePhrase >= 0 && pcsNotSaid(r, m_settings);
    startUtterance();
    return r;
}
