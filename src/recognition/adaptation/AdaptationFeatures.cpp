/*
 * Turns a recording into one flat array of features, using Sphinx's own front end and feature
 * code. open() builds the Sphinx objects from the model's settings and notes the stream lengths;
 * compute() depends on both and returns an empty array while there is no feature object. The
 * objects stay in m_parts between calls, so one open() serves many recordings. Samples become
 * cepstra first, and the cepstra of the whole recording then become features in one call.
 */
#include "recognition/adaptation/AdaptationFeatures.h"

#include "recognition/model/ModelFolder.h"

#include <QDir>
#include <QFile>

#include <pocketsphinx.h>
#include <sphinxbase/fe.h>
#include <sphinxbase/feat.h>

struct AdaptationFeatures::Parts {
    cmd_ln_t *config = nullptr;
    fe_t *fe = nullptr;
    feat_t *feat = nullptr;

    // Frees in the reverse order of creation. Each pointer is tested because open() can stop after
    // making only some of the objects.
    ~Parts()
    {
        if (feat)
            feat_free(feat);
        if (fe)
            fe_free(fe);
        if (config)
            cmd_ln_free_r(config);
    }
};

AdaptationFeatures::AdaptationFeatures() = default;
AdaptationFeatures::~AdaptationFeatures() = default;

QString AdaptationFeatures::open(const QString &featParams)
{
    m_parts = std::make_unique<Parts>();
    const QString failed =
        QStringLiteral("The feature settings %1 could not be used.").arg(QDir::toNativeSeparators(featParams));
    if (!QFile::exists(featParams))
        return failed;
    m_parts->config = cmd_ln_init(nullptr, ps_args(), FALSE, "-logfn", discardedLogFile(), nullptr);
    if (!m_parts->config)
        return failed;
    if (!cmd_ln_parse_file_r(m_parts->config, ps_args(), QFile::encodeName(featParams).constData(), FALSE))
        return m_parts->config = nullptr, failed; // the parser frees what it was given on failure
    cmd_ln_t *config = m_parts->config;
    m_parts->fe = fe_init_auto_r(config);
    if (!m_parts->fe)
        return failed;
    m_parts->feat = feat_init(cmd_ln_str_r(config, "-feat"), cmn_type_from_str(cmd_ln_str_r(config, "-cmn")),
                              cmd_ln_boolean_r(config, "-varnorm"), agc_type_from_str(cmd_ln_str_r(config, "-agc")),
                              FALSE, cmd_ln_int32_r(config, "-ceplen"));
    if (!m_parts->feat)
        return failed;
    if (const char *svspec = cmd_ln_str_r(config, "-svspec")) {
        int32 **subvecs = parse_subvecs(svspec);
        if (!subvecs || feat_set_subvecs(m_parts->feat, subvecs) < 0)
            return failed;
    }
    // Reset first, so that opening a second model does not add its streams to those of the first.
    m_streamLengths.clear();
    m_frameLength = 0;
    for (int f = 0; f < int(feat_dimension1(m_parts->feat)); ++f) {
        m_streamLengths.push_back(int(feat_dimension2(m_parts->feat, f)));
        m_frameLength += m_streamLengths.back();
    }
    return {};
}

std::vector<float> AdaptationFeatures::compute(const std::vector<int16_t> &samples)
{
    std::vector<float> out;
    if (!m_parts || !m_parts->feat || samples.empty())
        return out;
    fe_t *fe = m_parts->fe;
    feat_t *feat = m_parts->feat;
    const int ceplen = fe_get_output_size(fe);
    int shift = 0, window = 0;
    fe_get_input_size(fe, &shift, &window);
    // One frame per shift, rounded down, plus two to spare: 16000 samples at a shift of 160 give
    // 102. The fallback of 160 avoids a division by zero.
    int32 capacity = int32(samples.size() / size_t(shift > 0 ? shift : 160)) + 2;
    mfcc_t **cep = static_cast<mfcc_t **>(ckd_calloc_2d(size_t(capacity) + 1, size_t(ceplen), sizeof(mfcc_t)));
    fe_start_utt(fe);
    const int16 *in = samples.data();
    size_t left = samples.size();
    int32 frames = capacity;
    fe_process_frames(fe, &in, &left, cep, &frames, nullptr);
    int32 last = 0;
    // The closing frame, if there is one, goes right behind those already written. cep has one row
    // more than capacity so that cep[frames] exists even when frames equals capacity.
    fe_end_utt(fe, cep[frames], &last);
    frames += last;
    if (frames > 0) {
        mfcc_t ***features = feat_array_alloc(feat, frames + feat_window_size(feat));
        int32 consumed = frames;
        // The two TRUE flags mark the start and the end of an utterance, so the cepstra are
        // handled as one complete recording.
        const int32 produced = feat_s2mfc2feat_live(feat, cep, &consumed, TRUE, TRUE, features);
        out.reserve(size_t(produced) * size_t(m_frameLength));
        // Laid out by frame, then stream, then dimension; BaumWelch relies on this order when it
        // finds a stream by summing the lengths before it.
        for (int32 t = 0; t < produced; ++t)
            for (int f = 0; f < int(m_streamLengths.size()); ++f)
                for (int d = 0; d < m_streamLengths[f]; ++d)
                    out.push_back(float(features[t][f][d]));
        feat_array_free(features);
    }
    ckd_free_2d(cep);
    return out;
}
