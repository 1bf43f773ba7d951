#pragma once
// The parts of flite used here. Its CMU lexicon and US English text functions
// ship without public headers, so their declarations are given here.

extern "C" {
#include <flite/flite.h>

cst_lexicon *cmu_lex_init(void);
cst_val *en_exp_number(const char *numstring);
cst_val *en_exp_digits(const char *numstring);
cst_val *en_exp_letters(const char *lets);
int us_aswd(const char *word);
}
