/*
 * Aligns a sentence's feature frames to its HMM and adds up how much each Gaussian and transition
 * was used. The constructor checks that the model's parts fit and precomputes inverse variances
 * and normalising terms, which scoreCodebook() turns into densities. accumulate() runs forward,
 * then backward, then collects the counts, all in natural logarithms until a posterior is needed.
 * The caller gets its totals from emptyStatistics() and passes the same object for each sentence.
 * Those totals are touched only after the forward pass has found a complete path.
 */
#include "recognition/adaptation/BaumWelch.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

// The logarithm of probability zero. It doubles as the mark for a cell that was not reached or was
// pruned, so the passes compare against it to skip work.
constexpr double kImpossible = -std::numeric_limits<double>::infinity();
// Posteriors below these add nothing worth the work.
constexpr double kStateFloor = 1e-8;
constexpr double kDensityFloor = 1e-6;
// Bounds the inverse variance at about 1e5 and keeps the logarithm finite for a variance of zero.
constexpr float kVarianceFloor = 1e-5f;

// Returns ln(e^a + e^b) without leaving the log domain. The larger term is factored out, so the
// exponent is at most zero: for a = b = -1000 the result is -1000 + ln 2, about -999.31, although
// e^-1000 itself underflows to zero. The early returns matter because subtracting two negative
// infinities would give NaN.
double logAdd(double a, double b)
{
    if (a == kImpossible)
        return b;
    if (b == kImpossible)
        return a;
    return a > b ? a + std::log1p(std::exp(b - a)) : b + std::log1p(std::exp(a - b));
}

// Counts whole densities, whereas GaussianParameters::offset() counts single values. With 3
// streams of 128 densities, codebook 1, stream 2, density 5 is (1 * 3 + 2) * 128 + 5 = 645.
// mapUpdate() walks the occupancies in this same order with a running counter, so the two must
// change together.
size_t densityIndex(const GaussianParameters &g, int c, int f, int k)
{
    return (size_t(c) * g.streams() + f) * g.densities + k;
}

} // namespace

BaumWelch::BaumWelch(const GaussianParameters &means, const GaussianParameters &variances,
                     const MixtureWeights &weights, const ModelDefinition &mdef, const TransitionMatrices &tmat)
    : m_means(means), m_weights(weights), m_mdef(mdef), m_tmat(tmat), m_frameLength(means.frameLength())
{
    // Later code indexes these arrays without further checks, so a mismatch has to be caught here.
    // The number of base phones must equal the number of codebooks because senoneCodebook holds a
    // base phone that is used directly as a codebook index.
    if (variances.codebooks != means.codebooks || variances.densities != means.densities ||
        variances.streamLength != means.streamLength || weights.streams != means.streams() ||
        weights.densities != means.densities || weights.senones != mdef.senoneCount ||
        int(mdef.baseNames.size()) != means.codebooks) {
        m_error = QStringLiteral("the model's files do not fit together");
        return;
    }
    m_inverseVariance.resize(variances.values.size());
    m_logNorm.resize(size_t(means.codebooks) * means.streams() * means.densities);
    for (int c = 0; c < means.codebooks; ++c)
        for (int f = 0; f < means.streams(); ++f)
            for (int k = 0; k < means.densities; ++k) {
                const size_t at = means.offset(c, f, k);
                double logDet = 0.0;
                for (int d = 0; d < means.streamLength[f]; ++d) {
                    const float v = std::max(variances.values[at + d], kVarianceFloor);
                    m_inverseVariance[at + d] = 1.0f / v;
                    logDet += std::log(double(v));
                }
                // The part of the log density that does not depend on the frame. For one dimension
                // with variance 1 it is -0.5 * ln(2 pi), about -0.919.
                m_logNorm[densityIndex(means, c, f, k)] =
                    -0.5 * (logDet + means.streamLength[f] * std::log(2.0 * std::numbers::pi));
            }
}

// Gives zeroed totals of the sizes this model needs. accumulate() indexes them without checking,
// so statistics must start from here and not from a default-constructed object.
AdaptationStatistics BaumWelch::emptyStatistics() const
{
    AdaptationStatistics s;
    s.occupancy.assign(size_t(m_means.codebooks) * m_means.streams() * m_means.densities, 0.0);
    s.firstMoment.assign(m_means.values.size(), 0.0);
    s.secondMoment.assign(m_means.values.size(), 0.0);
    s.transitions.assign(m_tmat.values.size(), 0.0);
    return s;
}

// Evaluates every diagonal Gaussian of one codebook stream at x. Exponentiating the raw logarithms
// could underflow to zero for all of them, so the best one is kept apart in logMax and the others
// are stored relative to it: logarithms of -1000 and -1002 become logMax = -1000 with values 1 and
// about 0.135.
void BaumWelch::scoreCodebook(int c, int f, const float *x, Densities *out) const
{
    const int len = m_means.streamLength[f];
    const int n = m_means.densities;
    out->relative.resize(size_t(n));
    double best = kImpossible;
    std::vector<double> logs(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        const size_t at = m_means.offset(c, f, k);
        const float *mu = m_means.values.data() + at;
        const float *iv = m_inverseVariance.data() + at;
        float sum = 0.0f;
        for (int d = 0; d < len; ++d) {
            const float diff = x[d] - mu[d];
            sum += diff * diff * iv[d];
        }
        logs[size_t(k)] = m_logNorm[densityIndex(m_means, c, f, k)] - 0.5 * double(sum);
        best = std::max(best, logs[size_t(k)]);
    }
    out->logMax = best;
    for (int k = 0; k < n; ++k)
        out->relative[size_t(k)] = float(std::exp(logs[size_t(k)] - best));
}

// Needs an HMM built from the same model definition and transition matrices, since its senones,
// rows and columns are used as indices here. On success logLikelihood receives the natural
// logarithm for the whole sentence, not an average per frame.
bool BaumWelch::accumulate(const SentenceHmm &hmm, const std::vector<float> &features, AdaptationStatistics *stats,
                           double *logLikelihood)
{
    if (!m_error.isEmpty() || m_frameLength <= 0)
        return false;
    // The division rounds down, so values left over after the last full frame are ignored.
    const int frames = int(features.size() / size_t(m_frameLength));
    const int states = int(hmm.states.size());
    const int streams = m_means.streams();
    if (frames <= 0 || frames > kMaxFrames || states <= 0)
        return false;
    // Where each stream begins within a frame: lengths 13, 13, 13 give 0, 13, 26.
    std::vector<int> streamStart(size_t(streams), 0);
    for (int f = 1; f < streams; ++f)
        streamStart[size_t(f)] = streamStart[size_t(f - 1)] + m_means.streamLength[size_t(f - 1)];

    // The codebooks' densities at one frame, computed when first asked for.
    std::vector<Densities> densities(size_t(m_means.codebooks) * streams);
    // The frame each cache entry was computed for; -1 matches no frame. An entry holds a single
    // frame, so a returned reference is overwritten once another frame is asked for. Both users
    // finish with one frame before going on to the next.
    std::vector<int> scoredAt(densities.size(), -1);
    const auto densitiesOf = [&](int c, int f, int t) -> const Densities & {
        const size_t i = size_t(c) * streams + f;
        if (scoredAt[i] != t) {
            scoreCodebook(c, f, features.data() + size_t(t) * m_frameLength + streamStart[size_t(f)], &densities[i]);
            scoredAt[i] = t;
        }
        return densities[i];
    };
    // Log likelihood of frame t in state s: the streams' mixture sums are multiplied, hence added
    // as logarithms. logMax puts back the scale that scoreCodebook() took out.
    const auto emission = [&](int s, int t) {
        const int senone = hmm.states[size_t(s)].senone;
        const int c = m_mdef.senoneCodebook[size_t(senone)];
        double lp = 0.0;
        for (int f = 0; f < streams; ++f) {
            const Densities &d = densitiesOf(c, f, t);
            const float *w = m_weights.row(senone, f);
            float sum = 0.0f;
            for (int k = 0; k < m_means.densities; ++k)
                sum += w[k] * d.relative[size_t(k)];
            // The lower bound keeps the logarithm finite, at about -691, when the weighted sum has
            // underflowed to zero.
            lp += d.logMax + std::log(std::max(double(sum), 1e-300));
        }
        return lp;
    };

    // Forward, with the beam.
    const size_t cells = size_t(frames) * states;
    // One cell per frame and state, frame by frame. Emissions are kept because the backward pass
    // and the transition counts need them again; they are filled in only for states the forward
    // pass reached.
    std::vector<double> alpha(cells, kImpossible), emitted(cells, kImpossible);
    for (int s = 0; s < states; ++s)
        if (hmm.states[size_t(s)].startLogProb > kImpossible) {
            emitted[size_t(s)] = emission(s, 0);
            alpha[size_t(s)] = hmm.states[size_t(s)].startLogProb + emitted[size_t(s)];
        }
    for (int t = 1; t < frames; ++t) {
        double *now = alpha.data() + size_t(t) * states;
        const double *before = alpha.data() + size_t(t - 1) * states;
        for (int s = 0; s < states; ++s) {
            if (before[s] == kImpossible)
                continue;
            for (const SentenceHmm::Arc &a : hmm.states[size_t(s)].next)
                now[a.to] = logAdd(now[a.to], before[s] + a.logProb);
        }
        double best = kImpossible;
        for (int s = 0; s < states; ++s)
            if (now[s] > kImpossible) {
                // Added once per state, after all incoming arcs have been merged; adding it inside
                // the arc loop would count the emission once per arc.
                emitted[size_t(t) * states + s] = emission(s, t);
                now[s] += emitted[size_t(t) * states + s];
                best = std::max(best, now[s]);
            }
        if (best == kImpossible)
            return false;
        // The limit moves with the best path of the frame: with a best score of -2000, states
        // below -2460.5 are dropped.
        for (int s = 0; s < states; ++s)
            if (now[s] < best + kBeam)
                now[s] = kImpossible;
    }
    double total = kImpossible;
    const double *last = alpha.data() + size_t(frames - 1) * states;
    for (int s = 0; s < states; ++s)
        if (last[s] > kImpossible && hmm.states[size_t(s)].endLogProb > kImpossible)
            total = logAdd(total, last[s] + hmm.states[size_t(s)].endLogProb);
    // Some state survived to the last frame, but none from which the sentence may end, so the
    // recording does not cover the words.
    if (total == kImpossible)
        return false;

    // Backward over the states the forward pass kept.
    std::vector<double> beta(cells, kImpossible);
    // States that cannot end the sentence stay impossible here, which removes paths that stop in
    // mid-sentence from all earlier frames.
    for (int s = 0; s < states; ++s)
        if (last[s] > kImpossible)
            beta[size_t(frames - 1) * states + s] = hmm.states[size_t(s)].endLogProb;
    for (int t = frames - 2; t >= 0; --t) {
        const double *a = alpha.data() + size_t(t) * states;
        const double *after = beta.data() + size_t(t + 1) * states;
        const double *afterEmitted = emitted.data() + size_t(t + 1) * states;
        double *now = beta.data() + size_t(t) * states;
        for (int s = 0; s < states; ++s) {
            if (a[s] == kImpossible)
                continue;
            double b = kImpossible;
            for (const SentenceHmm::Arc &arc : hmm.states[size_t(s)].next)
                if (after[arc.to] > kImpossible)
                    b = logAdd(b, arc.logProb + afterEmitted[arc.to] + after[arc.to]);
            // Leaves out this frame's own emission, which alpha already contains, so that alpha +
            // beta counts it once.
            now[s] = b;
        }
    }

    // Transition counts.
    const auto countAt = [&](const SentenceHmm::State &st, int column) -> double & {
        return stats->transitions[(size_t(st.tmat) * m_tmat.rows + st.row) * m_tmat.cols + column];
    };
    for (int t = 0; t + 1 < frames; ++t) {
        const double *a = alpha.data() + size_t(t) * states;
        const double *after = beta.data() + size_t(t + 1) * states;
        const double *afterEmitted = emitted.data() + size_t(t + 1) * states;
        for (int s = 0; s < states; ++s) {
            if (a[s] == kImpossible)
                continue;
            const SentenceHmm::State &st = hmm.states[size_t(s)];
            // The expected use of an arc is the share of all paths that take it at this frame.
            // With alpha -100, arc -0.7, emission -20, beta -80 and total -200 the exponent is
            // -0.7, which adds about 0.5.
            for (const SentenceHmm::Arc &arc : st.next)
                if (after[arc.to] > kImpossible)
                    countAt(st, arc.column) +=
                        std::exp(a[s] + arc.logProb + afterEmitted[arc.to] + after[arc.to] - total);
        }
    }
    // Leaving the last phone has no arc, so its exit is counted separately; otherwise that phone's
    // exit column would miss the sentence end.
    for (int s = 0; s < states; ++s)
        if (last[s] > kImpossible && hmm.states[size_t(s)].endLogProb > kImpossible)
            countAt(hmm.states[size_t(s)], m_tmat.cols - 1) +=
                std::exp(last[s] + hmm.states[size_t(s)].endLogProb - total);

    // Gaussian statistics: each state's posterior spread over its codebook's densities.
    std::vector<double> posterior(size_t(m_means.densities));
    for (int t = 0; t < frames; ++t) {
        const float *x = features.data() + size_t(t) * m_frameLength;
        for (int s = 0; s < states; ++s) {
            const size_t i = size_t(t) * states + s;
            if (alpha[i] == kImpossible || beta[i] == kImpossible)
                continue;
            const double gamma = std::exp(alpha[i] + beta[i] - total);
            if (gamma < kStateFloor)
                continue;
            const int senone = hmm.states[size_t(s)].senone;
            const int c = m_mdef.senoneCodebook[size_t(senone)];
            for (int f = 0; f < streams; ++f) {
                const Densities &d = densitiesOf(c, f, t);
                const float *w = m_weights.row(senone, f);
                double sum = 0.0;
                // logMax can be left out, as it is common to all densities and cancels in the
                // division by sum. Products of 0.5 and 0.05 give shares of about 0.91 and 0.09.
                for (int k = 0; k < m_means.densities; ++k)
                    sum += (posterior[size_t(k)] = double(w[k]) * d.relative[size_t(k)]);
                // With no weight on any density that still has a value there is nothing to share
                // out, and dividing would give NaN.
                if (sum <= 0.0)
                    continue;
                const int len = m_means.streamLength[size_t(f)];
                const float *xf = x + streamStart[size_t(f)];
                for (int k = 0; k < m_means.densities; ++k) {
                    const double p = gamma * posterior[size_t(k)] / sum;
                    if (p < kDensityFloor)
                        continue;
                    stats->occupancy[densityIndex(m_means, c, f, k)] += p;
                    const size_t at = m_means.offset(c, f, k);
                    for (int dim = 0; dim < len; ++dim) {
                        // Raw sums weighted by p, neither centred nor divided by the occupancy;
                        // mapUpdate() does both once all sentences are in.
                        stats->firstMoment[at + dim] += p * xf[dim];
                        stats->secondMoment[at + dim] += p * double(xf[dim]) * xf[dim];
                    }
                }
            }
        }
    }
    stats->frames += frames;
    stats->sentences += 1;
    if (logLikelihood)
        *logLikelihood = total;
    return true;
}
