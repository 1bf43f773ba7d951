#pragma once
// The files of a PocketSphinx acoustic model that the speaker adaptation reads
// and writes: the Gaussian codebooks (means, variances), the transition
// matrices, the model definition and the 8-bit mixture weights (sendump).
// Readers return an empty message on success, else one for a person.

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

// Means or variances: codebooks × streams × densities × the stream's length.
struct GaussianParameters {
    int codebooks = 0;
    int densities = 0;
    std::vector<int> streamLength;
    std::vector<float> values;

    int streams() const { return int(streamLength.size()); }
    int frameLength() const;
    // Start of density k of stream f of codebook c.
    size_t offset(int c, int f, int k) const;
};

// One matrix per phone: rows are the emitting states, the last column the exit.
struct TransitionMatrices {
    int count = 0;
    int rows = 0;
    int cols = 0;
    std::vector<float> values; // rows normalised to sum 1 by the reader

    float at(int m, int i, int j) const { return values[(size_t(m) * rows + i) * cols + j]; }
};

struct ModelDefinition {
    struct Phone {
        int base = 0; // context-independent phone
        int tmat = 0;
        std::vector<int> senones;
    };
    QStringList baseNames;
    std::vector<Phone> phones;     // the base phones first, then the triphones
    QHash<quint64, int> triphones; // triphoneKey() → index in phones
    int senoneCount = 0;
    std::vector<int> senoneCodebook; // phonetically tied: the senone's base phone

    int baseIndex(const QString &name) const { return int(baseNames.indexOf(name)); }
    static quint64 triphoneKey(int base, int left, int right, char position)
    {
        return (quint64(quint32(base)) << 40) | (quint64(quint32(left)) << 24) | (quint64(quint32(right)) << 8) |
               quint64(quint8(position));
    }
    // The phone for base between left and right at a word position (b, i, e, s),
    // falling back to nearby contexts and at last to the base phone.
    int phoneFor(int base, int left, int right, char position) const;
};

// Mixture weights per senone, stream and density.
struct MixtureWeights {
    int senones = 0;
    int streams = 0;
    int densities = 0;
    std::vector<float> values;

    const float *row(int s, int f) const { return values.data() + (size_t(s) * streams + f) * densities; }
};

QString readGaussianParameters(const QString &path, GaussianParameters *out);
QString writeGaussianParameters(const QString &path, const GaussianParameters &p);
QString readTransitionMatrices(const QString &path, TransitionMatrices *out);
QString writeTransitionMatrices(const QString &path, const TransitionMatrices &t);
// textMdef is written from the binary mdef on the way (the text form is the one read).
QString readModelDefinition(const QString &binaryMdef, const QString &textMdef, ModelDefinition *out);
QString parseTextModelDefinition(const QByteArray &text, ModelDefinition *out);
// Each byte b of sendump is a weight of 1.0001^-(b << 10); each mixture's
// weights are renormalised, since the stored ones are rounded and sum a little
// below one.
QString readMixtureWeights(const QString &sendump, MixtureWeights *out);

// Copies one file of the model; empty on success, else which file and why
// (a full disk is named as such, not as a fault of the model).
QString copyModelFile(const QString &from, const QString &to);
