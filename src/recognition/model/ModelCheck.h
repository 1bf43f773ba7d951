#pragma once
// Whether the English model in a folder can be loaded at all. PocketSphinx
// trusts its files: a damaged one (truncated, garbage, a wrong checksum) makes
// it crash or end the whole process. So the model is first loaded once where
// that harms nothing; one source file per platform.

#include <QString>

// True when the model in modelDir (en-us/ and cmudict-en-us.dict) loads and
// decodes; with acousticModel, that folder in place of en-us/ (a trained
// voice). A folder that passed is not tried again in this process.
bool modelLoads(const QString &modelDir, const QString &acousticModel = {});
