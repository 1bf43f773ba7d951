#pragma once
// Maximum a posteriori re-estimation of a model's Gaussians and transition
// matrices from Baum-Welch statistics: each parameter moves from the shipped
// value towards the one the speaker's data says, by how much data it saw
// against a prior weight tau (in frames).

#include "recognition/AcousticModelFiles.h"
#include "recognition/BaumWelch.h"

struct MapSettings {
    double meanTau = 10.0;
    double varianceTau = 10.0;
    double transitionTau = 10.0;
};

void mapUpdate(const AdaptationStatistics &stats, const MapSettings &settings, GaussianParameters *means,
               GaussianParameters *variances, TransitionMatrices *tmat);
