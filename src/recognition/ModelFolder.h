#pragma once
// Where the speech engine finds its English model, and where its own log goes;
// one source file per platform.

#include <QString>

// The folder that holds en-us/ (the acoustic model) and cmudict-en-us.dict.
QString defaultModelDirectory();
// A file the engine may write its diagnostics to, which keeps none of them.
const char *discardedLogFile();
