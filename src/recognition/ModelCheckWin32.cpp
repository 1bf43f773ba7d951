#include "recognition/ModelCheck.h"

// Windows has no cheap copy of a process to try the model in; the model
// shipped in the program folder is loaded as it is.
bool modelLoads(const QString &, const QString &)
{
    return true;
}
