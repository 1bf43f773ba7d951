/*
 * Blends collected statistics into the model's means, variances and transition rows, in place. A
 * parameter without data keeps its value, and the others move further the more data they have. The
 * mixture weights are not involved.
 */
#include "recognition/adaptation/MapUpdate.h"

#include <algorithm>

namespace {

constexpr double kVarianceFloor = 1e-5;

} // namespace

void mapUpdate(const AdaptationStatistics &stats, const MapSettings &settings, GaussianParameters *means,
               GaussianParameters *variances, TransitionMatrices *tmat)
{
    size_t density = 0;
    // density advances in the loop header, so it stays in step with the occupancies even when a
    // density is skipped.
    for (int c = 0; c < means->codebooks; ++c)
        for (int f = 0; f < means->streams(); ++f)
            for (int k = 0; k < means->densities; ++k, ++density) {
                const double n = stats.occupancy[density];
                if (n <= 0.0)
                    continue;
                const size_t at = means->offset(c, f, k);
                for (int d = 0; d < means->streamLength[size_t(f)]; ++d) {
                    const double mu0 = means->values[at + d];
                    const double var0 = variances->values[at + d];
                    // With tau 3, an old mean of 1, n = 3 and a first moment of 6 (data mean 2),
                    // the new mean is (3 + 6) / 6 = 1.5.
                    const double mu = (settings.meanTau * mu0 + stats.firstMoment[at + d]) / (settings.meanTau + n);
                    // The prior's second moment about the new mean, plus the data's.
                    const double tv = settings.varianceTau;
                    const double var = (tv * (var0 + (mu0 - mu) * (mu0 - mu)) + stats.secondMoment[at + d] -
                                        2.0 * mu * stats.firstMoment[at + d] + n * mu * mu) /
                                       (tv + n);
                    means->values[at + d] = float(mu);
                    variances->values[at + d] = float(std::max(var, kVarianceFloor));
                }
            }
    for (size_t row = 0; row < size_t(tmat->count) * tmat->rows; ++row) {
        float *a = tmat->values.data() + row * tmat->cols;
        const double *counts = stats.transitions.data() + row * tmat->cols;
        double n = 0.0;
        for (int j = 0; j < tmat->cols; ++j)
            n += counts[j];
        if (n <= 0.0)
            continue;
        // Zero entries stay zero, which preserves the model's topology. Row 0.5, 0.5 with counts
        // 6, 3 and tau 3 becomes 0.625, 0.375, still summing to one.
        for (int j = 0; j < tmat->cols; ++j)
            if (a[j] > 0.0f)
                a[j] = float((settings.transitionTau * a[j] + counts[j]) / (settings.transitionTau + n));
    }
}
