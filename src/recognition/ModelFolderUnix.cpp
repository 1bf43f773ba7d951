/*
 * Gives fixed Unix paths for the speech model and the discarded log.
 */
#include "recognition/ModelFolder.h"

// Debian's pocketsphinx-en-us package.
QString defaultModelDirectory()
{
    return QStringLiteral("/usr/share/pocketsphinx/model/en-us");
}

const char *discardedLogFile()
{
    return "/dev/null";
}
