#pragma once
// The recogniser's settings and what it reports for each utterance.

#include "recognition/model/ModelFolder.h"

#include <QString>

#include <cstdint>
#include <limits>
#include <vector>

// Steps of DecoderSettings::sensitivity, from 1 (fewest misses) to
// kSensitivitySteps (fewest false commands); kCalibratedSensitivity is the
// floors as measured best.
inline constexpr int kSensitivitySteps = 5;
inline constexpr int kCalibratedSensitivity = 3;

struct DecoderSettings {
    QString modelDir = defaultModelDirectory();
    // The acoustic model folder; empty: the en-us/ folder of modelDir.
    QString acousticModel;
    // Frames (10 ms) of silence after which the voice-activity detector ends speech.
    int vadPostspeech = 18;
    // After that end, how long to wait for more speech when what was heard so
    // far is not a whole phrase (or is one that begins a longer phrase).
    int holdMs = 250;
    // Floor of (garbage-grammar score - phone-loop score) per frame, in the
    // decoder's score units, for a phrase the garbage grammar found.
    double ratioFloor = -17.0;
    // Weight of each step of the garbage branch beside the phrases (a loop of
    // single phones, or of common words); 0 leaves the branch out.
    double garbageWeight = 1e-2;
    bool garbagePhones = true;
    // Whether the garbage loop may take silence and noise for free, as the
    // phrases do; when not, it has to explain them with phones.
    bool fillersInGarbage = false;
    double fillerProbability = 0.5;
    // Weight per phone that a phrase is shorter than a typical command (1: none).
    double shortPhraseBonus = 2.0;
    // A phrase the garbage grammar found, when the plain grammar found it too,
    // must also score at least this against the phone loop there, per frame
    // of its words: in loud noise the garbage branch loses to a wrong phrase
    // that fits the noise no better than the phones do. A floor above 0
    // turns it off.
    double candidatePlainFloor = -26.0;
    // The same floor for a phrase with at least longPhrasePhones phones after
    // its PCS: one that long, found by both grammars, is seldom a wrong phrase
    // that fits the noise (babble over it, loud pink noise), so it may fit
    // the phone loop less well. A floor above 0 leaves such phrases at
    // candidatePlainFloor; candidatePlainFloor above 0 turns both off.
    double longPhrasePlainFloor = -32.0;
    int longPhrasePhones = 8;
    // A phrase of the plain grammar is taken when (its score - the phone loop's
    // score) per frame of its words reaches this floor, and its words last
    // between the two limits in frames per phone, and no more than
    // maxOutsideFrames of the utterance are left to silence and noise (speech
    // much longer than the phrase), and the phone loop heard speech at all and
    // no more than maxUncoveredFrames of it beyond the phrase's words (a word
    // inside a longer one: "jump" in "jumper"). A floor above 0 turns it off.
    double verifyFloor = -14.0;
    double minFramesPerPhone = 4.5;
    double maxFramesPerPhone = 16.0;
    int maxOutsideFrames = 120;
    int maxUncoveredFrames = 12;
    // Every word of a selected phrase, on its own frames, must score at least
    // this far against the phone loop on the same frames (acoustic score per
    // frame; words shorter than 150 ms half as far again), and last at least
    // minWordFramesPerPhone frames per phone: one wrong word in a longer
    // phrase, or a PCS that was not said, fails it. A floor above 0 turns
    // the check off.
    double wordFloor = -40.0;
    double minWordFramesPerPhone = 2.0;
    // A phrase the plain grammar found, when taken, must lead the best other
    // phrase on the same frames by this much (score units per frame of its
    // words): a phrase that barely beats another was as likely the other, or
    // neither ("build farm" for "build barracks", the PCS before other words).
    // A floor below 0 turns it off.
    double runnerUpFloor = 2.0;
    // How readily a phrase is taken: a step from 1 to kSensitivitySteps; 0:
    // kCalibratedSensitivity, the floors above as they stand. Each step above
    // it raises ratioFloor, candidatePlainFloor and verifyFloor by
    // sensitivityShift (score units per frame), wordFloor by twice that and
    // runnerUpFloor by a quarter of it, for fewer false commands; each step
    // below lowers them, for fewer misses.
    int sensitivity = 0;
    double sensitivityShift = 2.0;
    // Frames (10 ms) of voiced sound an utterance needs to select anything or
    // to teach the cepstral mean: noise has none.
    int minVoicedFrames = 6;
    // Weight of each step of the phone loop.
    double loopWeight = 1.0;
    // Search beams: narrow ones prune the right phrase while the garbage
    // branch is briefly ahead.
    double beam = 1e-100;
    double wordBeam = 1e-100;
    // Beams of the plain grammar, which decodes an utterance after it ended
    // (narrower: faster).
    double checkBeam = 1e-100;
    // Beams of the phone loop: every phone follows every other there, so only
    // a narrow beam prunes anything; its best path keeps its score.
    double loopBeam = 1e-10;
    // Adds one bit of noise to the input, so that digital silence looks like a room.
    bool dither = true;
    // White noise this many dB below the recent speech peak is added to the
    // input before decoding (0: none), so that silence is never quieter than
    // a room relative to the voice.
    double comfortDb = 40.0;
    // Longest speech taken as one utterance before it is decided anyway.
    int maxUtteranceMs = 8000;
    // One decoder (one loaded acoustic model) for all searches; otherwise one
    // decoder each.
    bool sharedModel = true;
};

// A word of a phrase where the search put it.
struct WordScore {
    int frames = 0;     // frames the search gave the word
    int phones = 0;     // phones of its pronunciation
    double ratio = 0.0; // (its acoustic score - the phone loop's on the same frames) per frame
};

// The acoustic model folder that settings name.
QString acousticModelOf(const DecoderSettings &settings);

struct UtteranceResult {
    int phrase = -1;                       // index into the phrase list, -1 when rejected
    int candidate = -1;                    // the phrase the garbage grammar found, -1 when none
    QString heard;                         // the garbage grammar's best words, empty when none
    double ratio = 0.0;                    // its score against the phone loop, per frame (score units)
    int frames = 0;                        // frames of speech searched
    int plainCandidate = -1;               // the phrase the plain grammar found, -1 when none
    double plainRatio = 0.0;               // its score against the phone loop, per frame of its words
    int wordFrames = 0;                    // frames the plain grammar gave to the words of its phrase
    int phones = 0;                        // phones of the plain grammar's phrase
    int loopFrames = 0;                    // frames the phone loop gave to phones, not to silence or noise
    int voicedFrames = 0;                  // frames of voiced sound in the utterance
    std::vector<WordScore> candidateWords; // the garbage grammar's phrase, word by word
    std::vector<WordScore> plainWords;     // the plain grammar's phrase, word by word
    int pcsWords = 0;                      // words that every phrase begins with (a PCS)
    int barePhrase = -1;                   // the phrase whose words after the PCS the Bare search found
    double bareLead = 0.0;   // (that search's score - the plain grammar's) per frame; inf: no plain phrase
    bool withoutPcs = false; // refused: barePhrase's words were heard, its PCS was not
    // The best phrase but plainCandidate, searched only when plainCandidate
    // passed every other check; -1 when not searched or none.
    int runnerUp = -1;
    // (plainCandidate's score - runnerUp's) per frame of plainCandidate's words; inf: not searched.
    double runnerMargin = std::numeric_limits<double>::infinity();
    int64_t endSample = 0; // stream position at which the result was decided
};
