#pragma once
// The speech engine: PocketSphinx listening for a fixed list of phrases in a
// stream of 16 kHz mono samples, with rejection of everything else.
//
// Three searches (SpeechSearches.h) decode every utterance, on one acoustic
// model: the phrases with a garbage branch beside them, the phrases alone,
// and a free loop of single phones. When the garbage branch wins, the plain
// grammar's phrase is still taken if it scores close enough to the phone loop
// (a likelihood ratio per frame of the phrase's words) and its words last a
// plausible time for their phones. Either way each word of the phrase must
// also hold its own against the phone loop over its own frames
// (PhraseVerification.h). Nothing is selected unless the utterance holds
// voiced sound (noise bursts have none) and the phone loop finds some 200 ms
// of phones in it.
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
// Over a background that talks on (other voices), that detector hears no
// silence: the speaker's own level against the background (SpeakerLevel.h)
// then tells where an utterance starts and ends. Speech longer than the
// longest phrase could take is not searched at all.

#include "recognition/engine/DecoderSettings.h"
#include "recognition/engine/PhraseVerification.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class SpeechDecoder {
public:
    SpeechDecoder();
    ~SpeechDecoder();
    SpeechDecoder(const SpeechDecoder &) = delete;
    SpeechDecoder &operator=(const SpeechDecoder &) = delete;

    // Loads the acoustic model; empty on success, else a message.
    QString load(const DecoderSettings &settings);
    bool isLoaded() const;
    const DecoderSettings &settings() const { return m_settings; }
    // How readily a phrase is taken from the next utterance on (DecoderSettings::sensitivity).
    void setSensitivity(int step) { m_settings.sensitivity = step; }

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
