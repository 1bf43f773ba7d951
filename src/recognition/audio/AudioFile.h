#pragma once
// Reads a recording for the recogniser: a WAV file (PCM 8/16/32-bit or float,
// any rate and channel count) or headerless 16 kHz mono 16-bit little-endian
// samples (".raw").

#include <QString>

#include <cstdint>
#include <vector>

struct AudioFileResult {
    std::vector<int16_t> samples; // 16 kHz mono
    QString error;                // empty when the file was read
};

AudioFileResult readAudioFile(const QString &path);
