/*
 * Converts two files of a speech model: the binary model definition to text, through
 * PocketSphinx's own reader and writer, and the byte-coded mixture weights to normalised floats.
 * The weights are read whole into memory, checked against the sizes the file itself gives, turned
 * from codeword-major to senone-major order and written out in one piece. Both functions return an
 * empty string on success and a message otherwise.
 */
#include "recognition/ModelConversion.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <vector>

// The model-definition reader and writer of the PocketSphinx library, which
// its installed headers do not declare.
extern "C" {
// Only pointers to these two structs are used, so their layout is not needed here. The C linkage
// is what lets the declarations match the library's symbols.
struct bin_mdef_s;
struct cmd_ln_s;
bin_mdef_s *bin_mdef_read(cmd_ln_s *config, const char *filename);
int bin_mdef_write_text(bin_mdef_s *m, const char *filename);
int bin_mdef_free(bin_mdef_s *m);
}

namespace {

constexpr int kSenScoreShift = 10;
constexpr double kLogBase = 1.0001;
constexpr quint32 kByteOrderMagic = 0x11223344;

QString cannotRead(const QString &path)
{
    return QStringLiteral("The speech model file %1 could not be read.").arg(QDir::toNativeSeparators(path));
}

// Reads little-endian integers one after another. A read past the end gives 0 and clears ok, which
// is never set again, so a caller can make several reads and check once. It refers to the byte
// array without owning it, so the array must outlive the reader.
struct Reader {
    const QByteArray &bytes;
    qsizetype at = 0;
    bool ok = true;

    qint32 int32()
    {
        if (at + 4 > bytes.size()) {
            ok = false;
            return 0;
        }
        const qint32 v = qFromLittleEndian<qint32>(bytes.constData() + at);
        at += 4;
        return v;
    }
};

void append32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

} // namespace

QString writeTextModelDefinition(const QString &binaryMdef, const QString &textMdef)
{
    bin_mdef_s *mdef = bin_mdef_read(nullptr, QFile::encodeName(binaryMdef).constData());
    if (!mdef)
        return cannotRead(binaryMdef);
    const int written = bin_mdef_write_text(mdef, QFile::encodeName(textMdef).constData());
    // Freed before the result is looked at, so that a failed write releases the definition too.
    bin_mdef_free(mdef);
    if (written < 0)
        return QStringLiteral("The file %1 could not be written.").arg(QDir::toNativeSeparators(textMdef));
    return {};
}

QString writeMixtureWeights(const QString &sendump, const QString &mixtureWeights)
{
    QFile in(sendump);
    if (!in.open(QIODevice::ReadOnly))
        return cannotRead(sendump);
    const QByteArray bytes = in.readAll();
    in.close();

    // A header of length-prefixed strings ended by a zero length, then the
    // number of codewords and of senones, then the weights of every feature
    // stream, codeword and senone, in that order.
    Reader r{bytes};
    int features = 0;
    for (int strings = 0;; ++strings) {
        const qint32 n = r.int32();
        // The bounds are checked before n is used as a length, and the cap on strings ends the
        // loop on data that never gives a zero length.
        if (!r.ok || n < 0 || n > 999 || strings > 100 || r.at + n > bytes.size())
            return cannotRead(sendump);
        if (n == 0)
            break;
        const QByteArray line(bytes.constData() + r.at, n);
        // The number starts after the 14 characters of the key; NUL bytes stored with the string
        // are removed, since toInt would refuse them.
        if (line.startsWith("feature_count "))
            features = line.mid(14).trimmed().replace('\0', "").toInt();
        r.at += n;
    }
    const qint32 codewords = r.int32();
    const qint32 senones = r.int32();
    // One byte per weight must account for exactly the rest of the file; this also keeps the index
    // into data below within bounds.
    if (!r.ok || features <= 0 || codewords <= 0 || senones <= 0 ||
        r.at + qint64(features) * codewords * senones != bytes.size())
        return cannotRead(sendump);
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData() + r.at);

    std::vector<double> weightOf(256);
    // Byte 0 gives weight 1 and byte 1 gives 1.0001^-1024, about 0.903: a larger byte is a smaller
    // weight.
    for (int b = 0; b < 256; ++b)
        weightOf[b] = std::pow(kLogBase, -double(b << kSenScoreShift));

    // The training tools' format: "s3" header, byte-order word, the three
    // dimensions (senones, features, codewords), the count, then the floats.
    QByteArray out("s3\nversion 1.0\nendhdr\n");
    // Goes through append32 like every number after it, so a reader can tell from this word the
    // byte order of the rest.
    append32(out, kByteOrderMagic);
    append32(out, quint32(senones));
    append32(out, quint32(features));
    append32(out, quint32(codewords));
    append32(out, quint32(senones * features * codewords));
    std::vector<double> row(codewords);
    for (qint32 s = 0; s < senones; ++s) {
        for (int f = 0; f < features; ++f) {
            double sum = 0.0;
            for (qint32 c = 0; c < codewords; ++c) {
                // The senone runs fastest in the input, the codeword in the output. With 2
                // codewords and 3 senones, stream 1, codeword 0, senone 2 is byte (1 * 2 + 0) * 3
                // + 2 = 8.
                row[c] = weightOf[data[(qint64(f) * codewords + c) * senones + s]];
                sum += row[c];
            }
            for (qint32 c = 0; c < codewords; ++c) {
                const float w = float(sum > 0.0 ? row[c] / sum : 1.0 / codewords);
                quint32 bits;
                std::memcpy(&bits, &w, 4);
                append32(out, bits);
            }
        }
    }
    QFile file(mixtureWeights);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(out) != out.size())
        return QStringLiteral("The file %1 could not be written.").arg(QDir::toNativeSeparators(mixtureWeights));
    return {};
}
