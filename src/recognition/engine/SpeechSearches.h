#pragma once
// The searches an utterance goes through, all scored by one loaded acoustic
// model: one PocketSphinx decoder holds them as named searches.
// - Garbage: the phrases with a garbage branch beside them (a loop of single
//   phones, each step weighted);
// - Plain: the phrases alone;
// - Loop: a free loop of the same single phones, the yardstick of a score;
// - Bare: only when every phrase begins with the same words (a PCS), the
//   phrases without them: a phrase said without its PCS scores better there;
// - Runner: every phrase but one, made for an utterance on request
//   (runnerUp()): how far the best other phrase falls behind that one.
// An utterance's frames are kept until speech ends and then decoded whole,
// with the utterance's own cepstral mean, as the model was trained: the first
// utterance is heard as well as any later one, and a change of room or
// microphone does not linger. The garbage search scores every senone of every
// frame and the decoder writes those scores to a file; the other searches
// read them back instead of computing them again. The file's folder exists
// only from an utterance's decoding to its end (in the user's private scratch folder):
// nothing stays on disk between utterances, nor after a process that ends
// without cleaning up.
// With DecoderSettings::sharedModel off, each search has its own decoder and
// model and computes its own scores (the same decisions, a model per search in memory).

#include "recognition/engine/DecoderSettings.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

struct GrammarPhrase {
    QStringList words;
    std::vector<int> wordPhones; // phones of each word's main pronunciation
    int phones = 0;
};

// One word or filler of a search's best path.
struct Segment {
    QString word;           // without the mark of an alternative pronunciation
    int start = 0, end = 0; // frames, inclusive
    int ascr = 0;           // acoustic score
};

struct SearchResult {
    QString words; // the hypothesis, fillers left out
    int score = 0;
    int frames = 0;
    std::vector<Segment> segments;
};

class SpeechSearches {
public:
    enum Kind { Garbage, Plain, Loop, Bare, Runner };
    static constexpr int kKinds = 5;

    SpeechSearches();
    ~SpeechSearches();
    SpeechSearches(const SpeechSearches &) = delete;
    SpeechSearches &operator=(const SpeechSearches &) = delete;

    // Loads the acoustic model; empty on success, else a message.
    QString load(const DecoderSettings &settings);
    bool isLoaded() const;

    bool hasWord(const QString &word) const;
    // Adds word with its pronunciations (model phones, the main one first). False when none is usable.
    bool addWord(const QString &word, const QStringList &pronunciations);
    // The grammars of the phrases; empty on success.
    QString setPhrases(const std::vector<GrammarPhrase> &phrases);
    // How many words every phrase of the last setPhrases begins with (a PCS),
    // fewer than the shortest has; 0 for fewer than two phrases. The Bare
    // search exists only when there are such words.
    int pcsWords() const;

    // The front end: samples to cepstra, with the voice-activity detector.
    // Frames come out only around speech. Returns the number of frames added to out.
    int frames(const int16_t *samples, size_t count, std::vector<float> &out);
    bool inSpeech() const;
    int cepstrumSize() const;

    // An utterance: begun, fed with frames, decoded (as often as wanted:
    // speech may go on after a pause), ended.
    void begin();
    void feed(const float *frames, int count);
    // Forgets the frames fed since begin(); the front end goes on as it was.
    void discard();
    // Forgets all but the last count frames fed since begin().
    void keepLast(int count);
    int frameCount() const;
    // The results of every search on the frames fed since begin(), each
    // decoded with the utterance's own cepstral mean; the Runner's is empty.
    std::array<SearchResult, kKinds> decode();
    // The Runner search on the frames last decoded, over every phrase but the
    // one whose words (joined by spaces) are given; empty when there is none.
    SearchResult runnerUp(const QString &words);
    void end();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
