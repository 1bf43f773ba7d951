/*
 * Chooses how to read bytes of unknown encoding: a byte-order mark decides first, then a strict
 * UTF-8 trial, and the code page takes whatever is left. The encoding is returned with the text,
 * and a separate count tells how many characters the code page cannot hold.
 */
#include "history/TextDecoding.h"

#include "history/TextFile.h"

#include <QStringConverter>
#include <QStringDecoder>

namespace textfile {
namespace {

// The text of bytes in enc, or a null string when they are not valid in it.
QString strictlyDecoded(QStringConverter::Encoding enc, QByteArrayView bytes)
{
    // Stateless makes a sequence cut off at the end an error, instead of being held back for more
    // input.
    QStringDecoder decoder(enc, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return QString();
    // Null means failure to the callers, so valid empty input must give an empty string that is
    // not null.
    if (text.isNull())
        text = QStringLiteral(""); // valid and empty
    return text;
}

bool hasNonAscii(QByteArrayView bytes)
{
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    return false;
}

} // namespace

DecodedText decodeText(const QByteArray &bytes)
{
    const QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF")) {
        const QByteArrayView rest = view.sliced(3);
        const QString text = strictlyDecoded(QStringConverter::Utf8, rest);
        if (!text.isNull())
            return {text, TextEncoding::Utf8WithMark};
        return {decode(rest.toByteArray()), TextEncoding::Utf8WithMark};
    }
    // UTF-32's little-endian mark begins with UTF-16's, so it is tried first.
    if (view.startsWith(QByteArrayView("\xFF\xFE\0\0", 4)) || view.startsWith(QByteArrayView("\0\0\xFE\xFF", 4))) {
        // Only the big-endian mark starts with a zero byte, so the first byte settles the order.
        const auto enc = view[0] == '\0' ? QStringConverter::Utf32BE : QStringConverter::Utf32LE;
        return {QStringDecoder(enc).decode(view.sliced(4)), TextEncoding::Utf32WithMark};
    }
    if (view.startsWith("\xFF\xFE") || view.startsWith("\xFE\xFF")) {
        const auto enc = view[0] == '\xFE' ? QStringConverter::Utf16BE : QStringConverter::Utf16LE;
        return {QStringDecoder(enc).decode(view.sliced(2)), TextEncoding::Utf16WithMark};
    }
    // Pure ASCII skips the trial and is reported as CodePage.
    if (hasNonAscii(view)) {
        const QString text = strictlyDecoded(QStringConverter::Utf8, view);
        if (!text.isNull() && firstUnencodable(text).isNull())
            return {text, TextEncoding::Utf8};
    }
    return {decode(bytes), TextEncoding::CodePage};
}

int countUnencodable(const QString &text)
{
    int count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isEncodable(text[i]))
            continue;
        ++count;
        // U+1F600 is stored as D83D DE00 and counts once; a lone half also counts as one.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i; // one character in two code units
    }
    return count;
}

} // namespace textfile
