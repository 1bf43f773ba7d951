#pragma once
// Reading text that another editor may have saved: a byte-order mark names
// UTF-8, UTF-16 or UTF-32; text without one is the system code page, unless it
// can only be UTF-8. Writing stays in the code page (textfile::encode).

#include <QByteArray>
#include <QString>

namespace textfile {

enum class TextEncoding { CodePage, Utf8, Utf8WithMark, Utf16WithMark, Utf32WithMark };

struct DecodedText {
    QString text;
    TextEncoding encoding = TextEncoding::CodePage;
};

// Text without a mark is taken as UTF-8 only when all of it is valid UTF-8,
// with at least one multi-byte sequence, and every character it gives is one
// the code page has: code page text practically never meets all three (it
// would need pairs such as "Ã©"), and a save then loses nothing. A UTF-8 mark
// ahead of bytes that are not UTF-8 gives the code page reading of the rest.
DecodedText decodeText(const QByteArray &bytes);

// How many characters (code points) of text the code page lacks; a save
// writes each of them as '?'.
int countUnencodable(const QString &text);

} // namespace textfile
