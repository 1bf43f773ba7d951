#pragma once
// Maximum a posteriori re-estimation of a model's Gaussians and transition
// matrices from Baum-Welch statistics: each parameter moves from the shipped
// value towards the one the speaker's data says, by how much data it saw
// against a prior weight tau (in frames).

#include "recognition/adaptation/AcousticModelFiles.h"
#include "recognition/adaptation/BaumWelch.h"

// A weight of 3 frames did as well as 1 and better than 10 or more on the
// voices that it was chosen on (bench/recognition/adapt), and trusts a single
// odd recording less than 1 does.
struct MapSettings {
    double meanTau = 3.0;
    double varianceTau = 3.0;
    double transitionTau = 3.0;
};

void mapUpdate(const AdaptationStatistics &stats, const MapSettings &settings, GaussianParameters *means,
               GaussianParameters *variances, TransitionMatrices *tmat);
