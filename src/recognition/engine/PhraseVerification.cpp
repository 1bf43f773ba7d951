#include "recognition/engine/PhraseVerification.h"

#include <algorithm>

namespace {

constexpr int kMinSpeechFrames = 20; // phone-loop frames that make an utterance speech
// How far (score units per frame) the phrases without their PCS must beat
// the whole phrases on an utterance for it to count as one said without the PCS.
constexpr double kPcsMissingLead = 10.0;
// A word shorter than this (150 ms: "of", "the") says less by its score, and
// only has to reach kShortWordShare times the floor.
constexpr int kShortWordFrames = 15;
constexpr double kShortWordShare = 1.5;

bool isFiller(const QString &word)
{
    return word.startsWith(QLatin1Char('<')) || word.startsWith(QLatin1Char('['));
}

// The phone loop's acoustic score over frames [start, end], segments that
// overlap the span counted in proportion.
double loopScoreOver(const SearchResult &loop, int start, int end)
{
    double score = 0;
    for (const Segment &s : loop.segments) {
        const int from = std::max(start, s.start), to = std::min(end, s.end);
        if (to < from)
            continue;
        score += double(s.ascr) * (to - from + 1) / (s.end - s.start + 1);
    }
    return score;
}

// How far the floors move at settings' sensitivity step (DecoderSettings.h).
double floorShift(const DecoderSettings &s)
{
    const int step = s.sensitivity > 0 ? std::min(s.sensitivity, kSensitivitySteps) : kCalibratedSensitivity;
    return (step - kCalibratedSensitivity) * s.sensitivityShift;
}

bool wordsPass(const std::vector<WordScore> &words, const DecoderSettings &s)
{
    if (s.wordFloor > 0.0)
        return true;
    if (words.empty())
        return false;
    const double wordFloor = s.wordFloor + 2.0 * floorShift(s);
    return std::all_of(words.begin(), words.end(), [&](const WordScore &w) {
        const double floor = w.frames < kShortWordFrames ? kShortWordShare * wordFloor : wordFloor;
        return w.frames > 0 && w.frames >= s.minWordFramesPerPhone * w.phones && w.ratio >= floor;
    });
}

// Phones of the phrase's words after the first skip (its PCS).
int phonesAfter(const std::vector<WordScore> &words, int skip)
{
    int phones = 0;
    for (size_t i = size_t(std::max(0, skip)); i < words.size(); ++i)
        phones += words[i].phones;
    return phones;
}

// The phrase the floors and limits select, moved by shift, or -1.
int phraseOverFloors(const UtteranceResult &r, const DecoderSettings &s, double shift)
{
    const bool longPhrase =
        s.longPhrasePlainFloor <= 0.0 && phonesAfter(r.plainWords, r.pcsWords) >= s.longPhrasePhones;
    const double plainFloor = longPhrase ? s.longPhrasePlainFloor : s.candidatePlainFloor;
    const bool plainAgrees =
        s.candidatePlainFloor > 0.0 || r.plainCandidate != r.candidate || r.plainRatio >= plainFloor + shift;
    if (r.candidate >= 0 && r.ratio >= s.ratioFloor + shift && plainAgrees && wordsPass(r.candidateWords, s))
        return r.candidate;
    // The phone loop must hear speech: on noise alone it scores no better than
    // a phrase that leaves nearly everything to the noise model.
    if (r.plainCandidate < 0 || r.phones <= 0 || s.verifyFloor > 0.0 || r.loopFrames < kMinSpeechFrames)
        return -1;
    const double framesPerPhone = double(r.wordFrames) / r.phones;
    if (r.plainRatio >= s.verifyFloor + shift && framesPerPhone >= s.minFramesPerPhone &&
        framesPerPhone <= s.maxFramesPerPhone && r.frames - r.wordFrames <= s.maxOutsideFrames &&
        r.loopFrames - r.wordFrames <= s.maxUncoveredFrames && wordsPass(r.plainWords, s))
        return r.plainCandidate;
    return -1;
}

} // namespace

std::vector<WordScore> wordScores(const SearchResult &phrase, const SearchResult &loop,
                                  const std::vector<int> &wordPhones)
{
    std::vector<WordScore> words;
    for (const Segment &s : phrase.segments) {
        if (isFiller(s.word))
            continue;
        WordScore w;
        w.frames = s.end - s.start + 1;
        w.phones = words.size() < wordPhones.size() ? wordPhones[words.size()] : 1;
        w.ratio = w.frames > 0 ? (s.ascr - loopScoreOver(loop, s.start, s.end)) / w.frames : -1e9;
        words.push_back(w);
    }
    return words;
}

int closestPhrase(const UtteranceResult &r, const DecoderSettings &s)
{
    if (r.voicedFrames < s.minVoicedFrames || r.loopFrames < kMinSpeechFrames)
        return -1;
    return r.candidate >= 0 ? r.candidate : r.plainCandidate;
}

int acceptedPhrase(const UtteranceResult &r, const DecoderSettings &s)
{
    if (r.voicedFrames < s.minVoicedFrames)
        return -1;
    const double shift = floorShift(s);
    const int phrase = phraseOverFloors(r, s, shift);
    if (phrase >= 0 && phrase == r.plainCandidate && s.runnerUpFloor >= 0.0 &&
        r.runnerMargin < s.runnerUpFloor + shift / 4)
        return -1;
    return phrase;
}

bool pcsNotSaid(const UtteranceResult &r, const DecoderSettings &s)
{
    return r.barePhrase >= 0 && r.voicedFrames >= s.minVoicedFrames && r.loopFrames >= kMinSpeechFrames &&
           r.bareLead >= kPcsMissingLead;
}
