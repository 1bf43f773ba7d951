#pragma once
// Where the model is tried for modelLoads(): a process of its own, which a
// damaged model may crash or end; one source file per platform.

#include <QString>

// True when that process loaded the model (acousticModel, when given, in
// place of modelDir's en-us/) and decoded a little silence with it.
bool loadsInOwnProcess(const QString &modelDir, const QString &acousticModel);
