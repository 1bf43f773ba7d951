#pragma once
// Acoustic features of a recording as the decoder computes them for this
// model: the front end and feature settings of its feat.params (cepstra,
// deltas and double deltas in the model's sub-vectors, with batch cepstral
// mean normalisation over the whole recording).

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class AdaptationFeatures {
public:
    AdaptationFeatures();
    ~AdaptationFeatures();
    AdaptationFeatures(const AdaptationFeatures &) = delete;
    AdaptationFeatures &operator=(const AdaptationFeatures &) = delete;

    // Empty on success, else why not, for a person.
    QString open(const QString &featParams);
    // The length of one frame's features (all streams).
    int frameLength() const { return m_frameLength; }
    // The stream lengths, in order.
    const std::vector<int> &streamLengths() const { return m_streamLengths; }
    // Frames × frameLength() values of 16 kHz samples; empty when too short.
    std::vector<float> compute(const std::vector<int16_t> &samples);

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
    int m_frameLength = 0;
    std::vector<int> m_streamLengths;
};
