#pragma once
// The speech engine: PocketSphinx listening for a fixed list of phrases in a
// stream of 16 kHz mono samples, with rejection of everything else.
//
// Three decoders see the same audio, all with the same acoustic scoring:
// - the garbage grammar: the phrases with a garbage branch beside them, a loop
//   of single phones, each step weighted, that soaks up speech which is no
//   phrase; a phrase it finds is taken;
// - the plain grammar: the phrases alone, which finds the right phrase more
//   often but forces every sound onto some phrase;
// - a free loop of the same single phones: what the best phone sequence makes
//   of the audio.
// When the garbage branch wins, the plain grammar's phrase is still taken if
// it scores close enough to the phone loop (a likelihood ratio per frame of
// the phrase's words) and its words last a plausible time for their phones.
// Nothing is selected, and the cepstral mean is not adapted, unless the
// utterance holds voiced sound (noise bursts have none) and the phone loop
// finds some 200 ms of phones in it.
//
// Before decoding, white noise 40 dB below the recent speech peak is added:
// digital silence and very clean microphones otherwise leave the front end
// far from the recordings the model learnt from. Each new stream starts with
// two seconds of that quiet, so that the voice-activity detector has learnt
// the room before the first word.
//
// Speech ends when the voice-activity detector has heard a short silence; if
// what was heard by then is a whole phrase that begins no longer one, it is
// decided at once, else the utterance is held open a little for more speech.

#include "recognition/ModelFolder.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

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
    // Frames (10 ms) of voiced sound an utterance needs to select anything or
    // to teach the cepstral mean: noise has none.
    int minVoicedFrames = 6;
    // Weight of each step of the phone loop.
    double loopWeight = 1.0;
    // Search beams: narrow ones prune the right phrase while the garbage
    // branch is briefly ahead.
    double beam = 1e-100;
    double wordBeam = 1e-100;
    // Adds one bit of noise to the input, so that digital silence looks like a room.
    bool dither = true;
    // White noise this many dB below the recent speech peak is added to the
    // input before decoding (0: none), so that silence is never quieter than
    // a room relative to the voice.
    double comfortDb = 40.0;
    // Keeps the live cepstral mean only after accepted phrases (measured: worse);
    // otherwise after every utterance that held speech.
    bool guardCmn = false;
    // Longest speech taken as one utterance before it is decided anyway.
    int maxUtteranceMs = 8000;
};

struct UtteranceResult {
    int phrase = -1;         // index into the phrase list, -1 when rejected
    int candidate = -1;      // the phrase the garbage grammar found, -1 when none
    QString heard;           // the garbage grammar's best words, empty when none
    double ratio = 0.0;      // its score against the phone loop, per frame (score units)
    int frames = 0;          // frames of speech searched
    int plainCandidate = -1; // the phrase the plain grammar found, -1 when none
    double plainRatio = 0.0; // its score against the phone loop, per frame of its words
    int wordFrames = 0;      // frames the plain grammar gave to the words of its phrase
    int phones = 0;          // phones of the plain grammar's phrase
    int loopFrames = 0;      // frames the phone loop gave to phones, not to silence or noise
    int voicedFrames = 0;    // frames of voiced sound in the utterance
    int64_t endSample = 0;   // stream position at which the result was decided
};

// The acoustic model folder that settings name.
QString acousticModelOf(const DecoderSettings &settings);

// The phrase an utterance selects under settings' floors and limits, or -1.
int acceptedPhrase(const UtteranceResult &r, const DecoderSettings &settings);

class SpeechDecoder {
public:
    SpeechDecoder();
    ~SpeechDecoder();
    SpeechDecoder(const SpeechDecoder &) = delete;
    SpeechDecoder &operator=(const SpeechDecoder &) = delete;

    // Loads the acoustic model and dictionary; empty on success, else a message.
    QString load(const DecoderSettings &settings);
    bool isLoaded() const;
    const DecoderSettings &settings() const { return m_settings; }

    // Builds the grammar from phrases and starts a new stream. Words missing
    // from the dictionary get generated pronunciations. Empty on success.
    QString setPhrases(const QStringList &phrases);
    // Phrases that could not be put into the grammar (nothing to say, or no pronunciation).
    QStringList unusablePhrases() const { return m_unusable; }

    // Feeds the next samples of the stream; returns the utterances decided in them.
    std::vector<UtteranceResult> feed(const int16_t *samples, size_t count);
    // Ends the stream: decides a pending utterance, if any.
    std::vector<UtteranceResult> finish();
    int64_t position() const { return m_position; }

private:
    struct Impl;
    UtteranceResult decide();
    void startUtterance();
    void warmUp();

    std::unique_ptr<Impl> m_impl;
    DecoderSettings m_settings;
    QStringList m_unusable;
    int64_t m_position = 0;
};
