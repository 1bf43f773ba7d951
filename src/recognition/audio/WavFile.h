#pragma once
// Writes 16 kHz mono 16-bit samples as a PCM WAV file.

#include <QString>

#include <cstdint>
#include <vector>

// Empty on success, else why the file could not be written.
QString writeWavFile(const QString &path, const std::vector<int16_t> &samples);
