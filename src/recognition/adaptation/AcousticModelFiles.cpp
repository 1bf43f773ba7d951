/*
 * Moves the parts of an acoustic model between its files and plain structures in memory. Gaussian
 * parameters and transition matrices share one binary format, read through S3Reader and written
 * through writeS3(). The model definition is first converted to text and then parsed, and the
 * mixture weights are unpacked from their one-byte form. Functions that touch files return an
 * empty string on success and otherwise a message for a person. After an error the output
 * structure may be partly filled and must not be used.
 */
#include "recognition/adaptation/AcousticModelFiles.h"

#include "recognition/model/ModelConversion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace {

// Written as the first number after the header; the order in which its bytes come back tells the
// reader whether the file needs swapping.
constexpr quint32 kByteOrderMagic = 0x11223344;
constexpr int kSenScoreShift = 10;
constexpr double kLogBase = 1.0001;

QString cannotRead(const QString &path)
{
    return QStringLiteral("The speech model file %1 could not be read.").arg(QDir::toNativeSeparators(path));
}
// A write that stops short with no error from the system ran out of room.
QString writeReason(const QFileDevice &file)
{
    const QString reason = file.errorString();
    if (reason.isEmpty() || reason == QLatin1String("Unknown error"))
        return QStringLiteral("No space left on device");
    return reason;
}

QString cannotWrite(const QString &path, const QString &reason)
{
    return QStringLiteral("The file %1 could not be written: %2.").arg(QDir::toNativeSeparators(path), reason);
}

// Why nothing more can be written in folder (the disk is full), or empty when it can.
QString writeProbe(const QString &folder)
{
    QFile probe(QDir(folder).filePath(QStringLiteral(".tellwick-write-probe")));
    if (!probe.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return probe.errorString();
    // The block is written and flushed so that a full disk shows here, not later when the file is
    // closed.
    const QByteArray block(64 * 1024, '\n');
    const bool written = probe.write(block) == block.size() && probe.flush();
    // Taken before remove(), which works on the same QFile and may replace its error.
    const QString reason = written ? QString() : writeReason(probe);
    probe.remove();
    return reason;
}

// The body of an "s3" binary file after its text header, in host byte order.
struct S3Reader {
    QByteArray bytes;
    // Offset of the next byte not yet read.
    qsizetype at = 0;
    bool swap = false;
    // Turns false at the first read beyond the end and never back, so a caller can read several
    // numbers and check once.
    bool ok = true;

    // On success the reader stands at the first dimension. The header's lines between "s3" and
    // "endhdr" are not looked at.
    bool open(const QString &path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        bytes = f.readAll();
        if (!bytes.startsWith("s3\n"))
            return false;
        const qsizetype end = bytes.indexOf("endhdr\n");
        if (end < 0)
            return false;
        // Steps over "endhdr" and its newline, 7 bytes.
        at = end + 7;
        const quint32 magic = uint32();
        // The magic number is read before swap is set. A file in the other byte order gives
        // 0x44332211 here, and all later numbers are then swapped.
        if (magic == qbswap(kByteOrderMagic)) {
            swap = true;
            return true;
        }
        return ok && magic == kByteOrderMagic;
    }
    quint32 uint32()
    {
        if (at + 4 > bytes.size()) {
            ok = false;
            return 0;
        }
        // This gives the right value on a host of either byte order, so swap depends on the file
        // alone.
        quint32 v = qFromLittleEndian<quint32>(bytes.constData() + at);
        at += 4;
        return swap ? qbswap(v) : v;
    }
    int int32() { return int(uint32()); }
    bool floats(std::vector<float> &out, size_t n)
    {
        // The size is checked before the vector grows, so a damaged count cannot ask for memory
        // the file has no data for.
        if (!ok || at + qint64(n) * 4 > bytes.size())
            return ok = false;
        out.resize(n);
        for (size_t i = 0; i < n; ++i) {
            const quint32 bits = uint32();
            // The bits are read as an integer so that they can be swapped, then copied unchanged
            // into the float.
            std::memcpy(&out[i], &bits, 4);
        }
        return ok;
    }
};

// Writes little-endian on every host, which S3Reader reads back without swapping.
void append32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}
void appendFloats(QByteArray &out, const std::vector<float> &values)
{
    for (float f : values) {
        quint32 bits;
        std::memcpy(&bits, &f, 4);
        append32(out, bits);
    }
}

// The layout is the text header, the magic number, the dimensions, the number of values and the
// values. The readers compare that number with the product of the dimensions, so values must have
// exactly that size.
QString writeS3(const QString &path, const std::vector<quint32> &dims, const std::vector<float> &values)
{
    QByteArray out("s3\nversion 1.0\nendhdr\n");
    append32(out, kByteOrderMagic);
    for (quint32 d : dims)
        append32(out, d);
    append32(out, quint32(values.size()));
    appendFloats(out, values);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(out) != out.size() || !file.flush())
        return cannotWrite(path, writeReason(file));
    return {};
}

} // namespace

// The length of all streams together: three streams of 13 give 39.
int GaussianParameters::frameLength() const
{
    return std::accumulate(streamLength.begin(), streamLength.end(), 0);
}

// Index in values of the first component of density k in stream f of codebook c. With streams of
// 13, 13 and 13 and 4 densities, c = 1, f = 2, k = 3 gives 156 + 104 + 39 = 299. The order is that
// of the file, as values is read and written unchanged. The indices are not checked.
size_t GaussianParameters::offset(int c, int f, int k) const
{
    size_t before = 0;
    for (int i = 0; i < f; ++i)
        before += size_t(streamLength[i]);
    return size_t(c) * densities * size_t(frameLength()) + size_t(densities) * before + size_t(k) * streamLength[f];
}

QString readGaussianParameters(const QString &path, GaussianParameters *out)
{
    S3Reader r;
    if (!r.open(path))
        return cannotRead(path);
    out->codebooks = r.int32();
    const int streams = r.int32();
    out->densities = r.int32();
    // The dimensions are checked before they are multiplied into a size.
    if (!r.ok || out->codebooks <= 0 || streams <= 0 || streams > 8 || out->densities <= 0 || out->densities > 4096)
        return cannotRead(path);
    out->streamLength.clear();
    for (int f = 0; f < streams; ++f) {
        out->streamLength.push_back(r.int32());
        if (out->streamLength.back() <= 0 || out->streamLength.back() > 1000)
            return cannotRead(path);
    }
    const size_t n = size_t(out->codebooks) * out->densities * out->frameLength();
    // The stored count must match the dimensions, or the offsets would point at the wrong values.
    if (r.uint32() != n || !r.floats(out->values, n))
        return cannotRead(path);
    return {};
}

QString writeGaussianParameters(const QString &path, const GaussianParameters &p)
{
    // The same order as readGaussianParameters() expects, with the stream lengths last.
    std::vector<quint32> dims = {quint32(p.codebooks), quint32(p.streams()), quint32(p.densities)};
    for (int len : p.streamLength)
        dims.push_back(quint32(len));
    return writeS3(path, dims, p.values);
}

QString readTransitionMatrices(const QString &path, TransitionMatrices *out)
{
    S3Reader r;
    if (!r.open(path))
        return cannotRead(path);
    out->count = r.int32();
    out->rows = r.int32();
    out->cols = r.int32();
    // Each row has one column more than there are rows, for the move out of the last state.
    if (!r.ok || out->count <= 0 || out->rows <= 0 || out->cols != out->rows + 1 || out->count > 100000 ||
        out->rows > 20)
        return cannotRead(path);
    const size_t n = size_t(out->count) * out->rows * out->cols;
    if (r.uint32() != n || !r.floats(out->values, n))
        return cannotRead(path);
    // The shipped matrices hold counts; the decoder normalises the rows too.
    for (size_t row = 0; row < n / size_t(out->cols); ++row) {
        float *v = out->values.data() + row * out->cols;
        double sum = 0;
        for (int j = 0; j < out->cols; ++j)
            sum += v[j] > 0 ? v[j] : 0;
        // A row without a positive entry cannot be scaled to probabilities, so the file is refused
        // instead of dividing by zero.
        if (sum <= 0)
            return cannotRead(path);
        // Counts of 3, 1, 0, 0 become 0.75, 0.25, 0, 0. A negative entry counts as zero, here as
        // in the sum.
        for (int j = 0; j < out->cols; ++j)
            v[j] = v[j] > 0 ? float(v[j] / sum) : 0.0f;
    }
    return {};
}

QString writeTransitionMatrices(const QString &path, const TransitionMatrices &t)
{
    return writeS3(path, {quint32(t.count), quint32(t.rows), quint32(t.cols)}, t.values);
}

// Looks for the closest phone the model has: the exact triphone, then the same neighbours at
// another word position, then silence in place of one neighbour, and at last the phone without
// context. Returning base as a phone index relies on the base phones being the first rows of the
// definition.
int ModelDefinition::phoneFor(int base, int left, int right, char position) const
{
    const auto find = [&](int l, int r, char p) { return triphones.value(triphoneKey(base, l, r, p), -1); };
    if (int p = find(left, right, position); p >= 0)
        return p;
    for (char other : {'i', 'b', 'e', 's'})
        if (int p = find(left, right, other); p >= 0)
            return p;
    const int sil = baseIndex(QStringLiteral("SIL"));
    if (sil >= 0)
        for (char other : {position, 'i', 'b', 'e', 's'}) {
            // For each position the right neighbour is kept first, then the left one. The position
            // asked for is tried with both before another position gets its turn.
            if (int p = find(sil, right, other); p >= 0)
                return p;
            if (int p = find(left, sil, other); p >= 0)
                return p;
        }
    return base;
}

QString parseTextModelDefinition(const QByteArray &text, ModelDefinition *out)
{
    *out = {};
    // The value -1 means that no count was read, and 0 that no phone row has set the number of
    // states yet.
    int bases = -1, emitting = 0;
    QHash<QByteArray, int> baseOf;
    std::vector<QByteArray> t;
    const char *p = text.constData();
    const char *end = p + text.size();
    while (p < end) {
        // One line's fields.
        const char *eol = std::find(p, end, '\n');
        t.clear();
        for (const char *q = p; q < eol;) {
            while (q < eol && (*q == ' ' || *q == '\t' || *q == '\r'))
                ++q;
            const char *f = q;
            while (q < eol && *q != ' ' && *q != '\t' && *q != '\r')
                ++q;
            if (q > f)
                t.emplace_back(f, qsizetype(q - f));
        }
        p = eol + 1;
        if (t.empty() || t[0].startsWith('#'))
            continue;
        // Lines of two fields are the counts at the top, the number first and its name second.
        if (t.size() == 2) {
            if (t[1] == "n_base")
                bases = t[0].toInt();
            else if (t[1] == "n_tied_state")
                out->senoneCount = t[0].toInt();
            continue;
        }
        // A phone row has the phone, its left and right neighbours, the position, an attribute,
        // the transition matrix, the states and a closing "N". In "AA - - - n/a 3 9 10 11 N" the
        // matrix is 3 and the states are 9, 10 and 11. Eight fields are the least that hold one
        // state.
        if (t.size() < 8 || t.back() != "N")
            continue;
        ModelDefinition::Phone phone;
        bool ok = true;
        phone.tmat = t[5].toInt(&ok);
        if (!ok)
            return QStringLiteral("a row of the model definition has no transition matrix");
        for (size_t i = 6; i + 1 < t.size(); ++i)
            phone.senones.push_back(t[i].toInt());
        // The first phone row sets the number of states that the others must have.
        if (emitting == 0)
            emitting = int(phone.senones.size());
        if (int(phone.senones.size()) != emitting)
            return QStringLiteral("the model definition's phones have different numbers of states");
        // A row without a left neighbour defines a base phone, numbered by its order of
        // appearance.
        if (t[1] == "-") {
            phone.base = int(out->baseNames.size());
            baseOf.insert(t[0], phone.base);
            out->baseNames.append(QString::fromLatin1(t[0]));
        } else {
            phone.base = baseOf.value(t[0], -1);
            const int left = baseOf.value(t[1], -1), right = baseOf.value(t[2], -1);
            // Base phones are known only from the rows already read, so they must come before the
            // triphones that name them.
            if (phone.base < 0 || left < 0 || right < 0 || t[3].size() != 1)
                return QStringLiteral("a triphone of the model definition has an unknown phone");
            // The index stored is the one this phone gets from the push_back below, so the insert
            // has to come first.
            out->triphones.insert(ModelDefinition::triphoneKey(phone.base, left, right, t[3].at(0)),
                                  int(out->phones.size()));
        }
        out->phones.push_back(std::move(phone));
    }
    if (bases <= 0 || out->baseNames.size() != bases || out->senoneCount <= 0)
        return QStringLiteral("the model definition is incomplete");
    // A state that no phone uses keeps -1.
    out->senoneCodebook.assign(size_t(out->senoneCount), -1);
    for (const ModelDefinition::Phone &phone : out->phones)
        for (int s : phone.senones) {
            if (s < 0 || s >= out->senoneCount)
                return QStringLiteral("the model definition names a state beyond its count");
            // The states of a phone and of its triphones all share the codebook of the base phone.
            out->senoneCodebook[size_t(s)] = phone.base;
        }
    return {};
}

// The text form stays behind at textMdef.
QString readModelDefinition(const QString &binaryMdef, const QString &textMdef, ModelDefinition *out)
{
    if (QString e = writeTextModelDefinition(binaryMdef, textMdef); !e.isEmpty())
        return e;
    QFile f(textMdef);
    if (!f.open(QIODevice::ReadOnly))
        return cannotRead(textMdef);
    if (const QString e = parseTextModelDefinition(f.readAll(), out); !e.isEmpty()) {
        // The library's writer does not tell when the disk fills up under it.
        if (const QString full = writeProbe(QFileInfo(textMdef).absolutePath()); !full.isEmpty())
            return cannotWrite(textMdef, full);
        // The text was made from the binary file, so that is the file named to the user, with the
        // parser's reason in brackets.
        return cannotRead(binaryMdef) + QStringLiteral(" (") + e + QStringLiteral(")");
    }
    return {};
}

QString readMixtureWeights(const QString &sendump, MixtureWeights *out)
{
    QFile in(sendump);
    if (!in.open(QIODevice::ReadOnly))
        return cannotRead(sendump);
    const QByteArray bytes = in.readAll();
    // A header of length-prefixed strings ended by a zero length, then the
    // number of codewords and of senones, then the weights of every feature
    // stream, codeword and senone, in that order.
    qsizetype at = 0;
    bool ok = true;
    // Returns 0 when the bytes run out, which looks like the end of the header; callers must
    // therefore check ok before they trust a zero.
    const auto int32 = [&] {
        if (at + 4 > bytes.size()) {
            ok = false;
            return 0;
        }
        const qint32 v = qFromLittleEndian<qint32>(bytes.constData() + at);
        at += 4;
        return int(v);
    };
    int features = 0;
    for (int strings = 0;; ++strings) {
        const int n = int32();
        // The limits on length and number of strings end the loop soon in a file that is not of
        // this kind.
        if (!ok || n < 0 || n > 999 || strings > 100 || at + n > bytes.size())
            return cannotRead(sendump);
        if (n == 0)
            break;
        const QByteArray line(bytes.constData() + at, n);
        // The stored length can include a closing null byte, which would make the conversion to a
        // number fail.
        if (line.startsWith("feature_count "))
            features = line.mid(14).trimmed().replace('\0', "").toInt();
        at += n;
    }
    const int codewords = int32();
    const int senones = int32();
    // Each weight takes one byte, and the file must end exactly after the last.
    if (!ok || features <= 0 || codewords <= 0 || senones <= 0 ||
        at + qint64(features) * codewords * senones != bytes.size())
        return cannotRead(sendump);
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData() + at);

    // A byte b stands for the weight 1.0001 to the power of -(b * 1024): 0 gives 1, and 1 gives
    // about 0.903. The table saves a call of pow for each weight.
    std::vector<double> weightOf(256);
    for (int b = 0; b < 256; ++b)
        weightOf[b] = std::pow(kLogBase, -double(b << kSenScoreShift));
    out->senones = senones;
    out->streams = features;
    out->densities = codewords;
    out->values.assign(size_t(senones) * features * codewords, 0.0f);
    std::vector<double> row(static_cast<size_t>(codewords));
    for (int s = 0; s < senones; ++s)
        for (int f = 0; f < features; ++f) {
            double sum = 0.0;
            for (int c = 0; c < codewords; ++c) {
                // The file runs by stream, codeword and senone, the result by senone, stream and
                // codeword. With 3 streams, 4 codewords and 10 senones, f = 1, c = 2, s = 7 is
                // read from byte 67 and stored at index 90.
                row[c] = weightOf[data[(qint64(f) * codewords + c) * senones + s]];
                sum += row[c];
            }
            // The weights of one senone in one stream are divided by their sum so that they add up
            // to 1, which the rounded bytes do not ensure.
            float *w = out->values.data() + (size_t(s) * features + f) * codewords;
            for (int c = 0; c < codewords; ++c)
                w[c] = float(sum > 0.0 ? row[c] / sum : 1.0 / codewords);
        }
    return {};
}

// Replaces an existing target. The source is read in full before the target is opened, so an
// unreadable source leaves the old target as it was.
QString copyModelFile(const QString &from, const QString &to)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return cannotRead(from);
    const QByteArray bytes = in.readAll();
    QFile out(to);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size() || !out.flush())
        return cannotWrite(to, writeReason(out));
    return {};
}
