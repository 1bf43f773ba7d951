#pragma once
// The speech engine: PocketSphinx listening for a fixed list of phrases in a
// stream of 16 kHz mono samples, with rejection of everything else.
//
// Two decoders see the same audio. One searches a grammar of the phrases with a
// garbage branch beside them: a loop of single phones, each step weighted, that
// soaks up speech which is no phrase (it does most of the rejecting). The other
// decodes free phone sequences; an utterance is accepted only when the best
// phrase also scores, per frame, close enough to that free decoding, and only
// utterances in which it finds phones adapt the cepstral mean.
//
// Speech ends when the voice-activity detector has heard a short silence; if
// what was heard by then is a whole phrase that begins no longer one, it is
// decided at once, else the utterance is held open a little for more speech.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

inline constexpr const char *kDefaultModelDir = "/usr/share/pocketsphinx/model/en-us";

struct DecoderSettings {
    QString modelDir = QString::fromLatin1(kDefaultModelDir);
    // Frames (10 ms) of silence after which the voice-activity detector ends speech.
    int vadPostspeech = 18;
    // After that end, how long to wait for more speech when what was heard so
    // far is not a whole phrase (or is one that begins a longer phrase).
    int holdMs = 250;
    // Floor of (phrase score - phone-loop score) per frame, in the decoder's
    // score units.
    double ratioFloor = -20.0;
    // Weight of each step of the garbage branch beside the phrases (a loop of
    // single phones, or of common words); 0 leaves the branch out.
    double garbageWeight = 2e-2;
    bool garbagePhones = true;
    // Whether the garbage loop may take silence and noise for free, as the
    // phrases do; when not, it has to explain them with phones.
    bool fillersInGarbage = false;
    double fillerProbability = 0.5;
    // Weight per phone that a phrase is shorter than a typical command (1: none).
    double shortPhraseBonus = 2.0;
    // Adds one bit of noise to the input, so that digital silence looks like a room.
    bool dither = true;
    // Keeps the live cepstral mean only after accepted phrases (measured: worse);
    // otherwise after every utterance that held speech.
    bool guardCmn = false;
    // Longest speech taken as one utterance before it is decided anyway.
    int maxUtteranceMs = 8000;
};

struct UtteranceResult {
    int phrase = -1;      // index into the phrase list, -1 when rejected
    int candidate = -1;   // the phrase the grammar found, before the score floor
    QString heard;        // the grammar's best words, empty when none
    double ratio = 0.0;   // per-frame score against the phone loop (score units)
    int frames = 0;       // frames of speech searched
    int64_t endSample = 0; // stream position at which the result was decided
};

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
    // Changes the decision thresholds without reloading (benchmark tuning).
    void setThresholds(double ratioFloor, int holdMs);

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

    std::unique_ptr<Impl> m_impl;
    DecoderSettings m_settings;
    QStringList m_unusable;
    int64_t m_position = 0;
};
