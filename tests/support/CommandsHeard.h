#pragma once
// How many command recordings a loaded decoder hears as their own phrase:
// recording i must select phrase i, exactly once, by the end of a second of
// silence after it.

#include "recognition/audio/AudioFile.h"
#include "recognition/engine/SpeechDecoder.h"

#include <QStringList>

#include <cstdint>
#include <vector>

inline int commandsHeardRight(SpeechDecoder &decoder, const QStringList &recordings)
{
    int right = 0;
    const std::vector<int16_t> silence(16000, 0);
    for (int i = 0; i < recordings.size(); ++i) {
        const AudioFileResult audio = readAudioFile(recordings[i]);
        std::vector<UtteranceResult> results = decoder.feed(audio.samples.data(), audio.samples.size());
        for (const UtteranceResult &r : decoder.feed(silence.data(), silence.size()))
            results.push_back(r);
        if (results.size() == 1 && results[0].phrase == i)
            ++right;
    }
    return right;
}
