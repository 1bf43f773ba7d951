#pragma once
// The acoustic model adapted to the user's voice, kept as a folder among the
// user's files. A new one is built beside it and swapped in whole, so that a
// training that fails or is cancelled leaves the previous one in use.

#include "recognition/adaptation/VoiceAdaptation.h"

#include <QString>

namespace trainedvoice {

// True when folder holds a complete model the decoder can load.
bool isComplete(const QString &folder);

// The folder whose model is the trained voice, or empty when there is none:
// folder itself, or the previous model when a swap was cut off between its
// two renames (where the platform cannot exchange two names in one step).
QString inUse(const QString &folder);
// Puts back what a cut-off swap or removal left: the previous model under its
// own name again, and no half-built or half-removed folder beside it.
void tidy(const QString &folder);

// How install swaps the new model in: exchanging the two names in one step
// where the platform can, else by two renames.
enum class SwapMethod { Best, Renames };
// The folder in which a new model for folder is built (removed first when left over).
QString prepareStaging(const QString &folder);
// Replaces folder by the model built in staging; empty on success, else why not
// (the previous model then stays as it was).
QString install(const QString &staging, const QString &folder, SwapMethod method = SwapMethod::Best);
// Adapts the shipped model in modelDir to the sentences and installs the
// result as folder. On failure or cancel the previous model stays in place.
AdaptationResult train(const QList<AdaptationSentence> &sentences, const QString &modelDir, const QString &folder,
                       const std::function<void(int)> &progress = {}, const std::atomic_bool *cancel = nullptr);

// Removes the model; empty on success, else why not.
QString forget(const QString &folder);

} // namespace trainedvoice
