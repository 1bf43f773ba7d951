// Platforms without an exchange of two names (Windows): the trained voice is
// swapped in by two renames, each of which leaves a whole model to be found.
#include "recognition/adaptation/FolderExchange.h"

namespace trainedvoice {

Exchange exchangeFolders(const QString &, const QString &)
{
    return Exchange::Unsupported;
}

} // namespace trainedvoice
