#pragma once
// Whether an utterance's scores select a phrase, and the word-by-word scores
// that one of the checks reads.

#include "recognition/engine/DecoderSettings.h"
#include "recognition/engine/SpeechSearches.h"

// The phrase an utterance selects under settings' floors and limits (moved
// by its sensitivity step), or -1; the plain grammar's phrase must also lead
// the best other phrase by runnerUpFloor, once that lead is searched (an
// infinite runnerMargin: not yet).
int acceptedPhrase(const UtteranceResult &r, const DecoderSettings &settings);

// Whether r's words were said without the PCS: the phrases without it
// (SpeechSearches' Bare search) explain the utterance, which holds a voice
// and speech, better than the whole phrases do.
bool pcsNotSaid(const UtteranceResult &r, const DecoderSettings &settings);

// The phrase an utterance sounded closest to, or -1 when it held no voice or
// no speech (a cough, a door): the garbage grammar's phrase, else the plain
// grammar's.
int closestPhrase(const UtteranceResult &r, const DecoderSettings &settings);

// Each word of a phrase search's best path, scored against the phone loop's
// best path over the same frames: a wrong word scores far below the loop even
// where the rest of the phrase, and so the phrase's mean, scores well.
std::vector<WordScore> wordScores(const SearchResult &phrase, const SearchResult &loop,
                                  const std::vector<int> &wordPhones);
