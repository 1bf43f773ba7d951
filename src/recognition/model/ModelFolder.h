#pragma once
// Where the speech engine finds its English model, and where its own log goes;
// one source file per platform.

#include <QString>

// The folder that holds en-us/ (the acoustic model) and cmudict-en-us.dict.
QString defaultModelDirectory();
// A file the engine may write its diagnostics to, which keeps none of them.
const char *discardedLogFile();
// A folder that only this user can write in and that the system empties on
// its own, for files that live as long as one decode; empty when there is none.
QString privateScratchFolder();
