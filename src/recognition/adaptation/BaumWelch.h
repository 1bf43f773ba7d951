#pragma once
// Baum-Welch statistics of a phonetically-tied model for sentences whose
// words are known: a forward-backward pass over each sentence's HMM (log
// domain, with a beam on the forward pass) gives every frame's state
// posteriors, which are spread over the Gaussians of the state's codebook and
// summed per Gaussian (occupancy, first and second moments) and per
// transition.

#include "recognition/adaptation/AcousticModelFiles.h"
#include "recognition/adaptation/SentenceHmm.h"

#include <vector>

struct AdaptationStatistics {
    // Indexed like GaussianParameters: per codebook, stream and density...
    std::vector<double> occupancy;
    // ...and per value of means and variances.
    std::vector<double> firstMoment;
    std::vector<double> secondMoment;
    // Indexed like TransitionMatrices::values.
    std::vector<double> transitions;
    double frames = 0.0;
    int sentences = 0;
};

class BaumWelch {
public:
    // The model stays owned by the caller and must outlive this.
    BaumWelch(const GaussianParameters &means, const GaussianParameters &variances, const MixtureWeights &weights,
              const ModelDefinition &mdef, const TransitionMatrices &tmat);

    // Empty unless the sizes of the model's parts disagree.
    QString check() const { return m_error; }
    // Adds one sentence's statistics; false (and nothing added) when its
    // frames cannot be aligned to the HMM within the beam.
    bool accumulate(const SentenceHmm &hmm, const std::vector<float> &features, AdaptationStatistics *stats,
                    double *logLikelihood = nullptr);
    AdaptationStatistics emptyStatistics() const;

    // ln(1e-200): paths this far below the best at a frame are dropped.
    static constexpr double kBeam = -460.5;
    // 60 s: a longer recording is no sentence read once, and its tables would be large.
    static constexpr int kMaxFrames = 6000;

private:
    // Densities of one codebook's stream at one frame, relative to their maximum.
    struct Densities {
        std::vector<float> relative;
        double logMax = 0.0;
    };
    void scoreCodebook(int c, int f, const float *x, Densities *out) const;

    const GaussianParameters &m_means;
    const MixtureWeights &m_weights;
    const ModelDefinition &m_mdef;
    const TransitionMatrices &m_tmat;
    std::vector<float> m_inverseVariance;
    std::vector<double> m_logNorm; // per codebook, stream and density
    int m_frameLength = 0;
    QString m_error;
};
