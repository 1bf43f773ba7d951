#pragma once
// Swapping the names of two folders in one step, where the platform can.

#include <QString>

namespace trainedvoice {

enum class Exchange { Done, Unsupported, Failed };

// Gives a the name of b and b the name of a at once: at every instant each
// name holds one whole folder. Unsupported where the platform or the file
// system has no such step.
Exchange exchangeFolders(const QString &a, const QString &b);

} // namespace trainedvoice
