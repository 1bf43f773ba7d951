#include "recognition/model/ModelTrial.h"

#include <pocketsphinx.h>

bool modelDecodesSilence(const char *hmm, const char *dict, const char *logFile)
{
    // Read, not mapped: a file shorter than its header says then fails to load
    // here, where mapped it would load and crash the decoder later, or not,
    // depending on what lies in memory past its end.
    cmd_ln_t *config =
        cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm, "-dict", dict, "-mmap", "no", "-logfn", logFile, nullptr);
    ps_decoder_t *ps = config ? ps_init(config) : nullptr;
    if (!ps)
        return false;
    const int16 silence[1600] = {};
    ps_start_utt(ps);
    for (int i = 0; i < 10; ++i)
        ps_process_raw(ps, silence, 1600, FALSE, FALSE);
    ps_end_utt(ps);
    ps_free(ps);
    cmd_ln_free_r(config);
    return true;
}
