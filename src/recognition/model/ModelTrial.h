#pragma once
// Loading the English model once, as the decoder does, to see whether it can
// be loaded at all. PocketSphinx may crash or end the process on a damaged
// model, so this runs only where that harms nothing: a process of its own.

// True when the acoustic model hmm and the dictionary dict load into a decoder
// that decodes a little silence. The engine's diagnostics go to logFile.
bool modelDecodesSilence(const char *hmm, const char *dict, const char *logFile);
