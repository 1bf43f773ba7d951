// Text that other editors saved: byte-order marks, UTF-8 without one, and the
// code page text that must never be taken for UTF-8.
#include "history/TextDecoding.h"

#include <QTest>

using textfile::TextEncoding;

namespace {

// Feeds decodeText the same text in several encodings and checks both the text and the encoding it
// reports, then checks how characters outside the code page are counted. The helpers here build
// the bytes without a mark, and the rows put the mark in front. This one copies the string's
// memory as it lies, two bytes a unit, so it gives little-endian bytes only on a little-endian
// machine.
QByteArray utf16le(const QString &text)
{
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

// The high byte goes first: U+00E9 becomes 00 E9.
QByteArray utf16be(const QString &text)
{
    QByteArray out;
    for (const QChar c : text)
        out.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    return out;
}

// toUcs4 joins surrogate pairs, so each character gives four bytes, lowest first: U+00E9 becomes
// E9 00 00 00.
QByteArray utf32le(const QString &text)
{
    QByteArray out;
    for (const char32_t c : text.toUcs4())
        for (int shift = 0; shift < 32; shift += 8)
            out.append(char((c >> shift) & 0xFF));
    return out;
}

QByteArray utf32be(const QString &text)
{
    QByteArray out;
    for (const char32_t c : text.toUcs4())
        for (int shift = 24; shift >= 0; shift -= 8)
            out.append(char((c >> shift) & 0xFF));
    return out;
}

} // namespace

class TestTextDecoding : public QObject {
    Q_OBJECT
private slots:
    void decodeText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<TextEncoding>("encoding");
        const QString cafe = QString::fromUtf16(u"[Caf\u00e9]\r\n\u00ACcr\r\n");
        QTest::newRow("code page text") << QByteArray("[Caf\xE9]\r\n\xAC"
                                                      "cr\r\n")
                                        << cafe << TextEncoding::CodePage;
        QTest::newRow("ASCII only") << QByteArray("[A]\r\n") << "[A]\r\n" << TextEncoding::CodePage;
        QTest::newRow("empty") << QByteArray() << "" << TextEncoding::CodePage;
        QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBF[Caf\xC3\xA9]\r\n\xC2\xAC"
                                                  "cr\r\n")
                                    << cafe << TextEncoding::Utf8WithMark;
        QTest::newRow("UTF-8 mark before code page bytes") << QByteArray("\xEF\xBB\xBF[Caf\xE9]\r\n\xAC"
                                                                         "cr\r\n")
                                                           << cafe << TextEncoding::Utf8WithMark;
        QTest::newRow("UTF-8 mark alone") << QByteArray("\xEF\xBB\xBF") << "" << TextEncoding::Utf8WithMark;
        QTest::newRow("UTF-16 little-endian mark")
            << QByteArray("\xFF\xFE") + utf16le(cafe) << cafe << TextEncoding::Utf16WithMark;
        QTest::newRow("UTF-16 big-endian mark")
            << QByteArray("\xFE\xFF") + utf16be(cafe) << cafe << TextEncoding::Utf16WithMark;
        QTest::newRow("UTF-32 little-endian mark")
            << QByteArray("\xFF\xFE\0\0", 4) + utf32le(cafe) << cafe << TextEncoding::Utf32WithMark;
        QTest::newRow("UTF-32 big-endian mark")
            << QByteArray("\0\0\xFE\xFF", 4) + utf32be(cafe) << cafe << TextEncoding::Utf32WithMark;
        QTest::newRow("UTF-8 without a mark") << QByteArray("[Caf\xC3\xA9]\r\n\xC2\xAC"
                                                            "cr\r\n")
                                              << cafe << TextEncoding::Utf8;
        // Valid UTF-8, but it would give a character the code page lacks.
        QTest::newRow("a capital before the escape character stays code page")
            << QByteArray("PERCH\xC9\xAC"
                          "cr")
            << QString::fromUtf16(u"PERCH\u00C9\u00ACcr") << TextEncoding::CodePage;
        QTest::newRow("UTF-8 of a character the code page lacks stays code page")
            << QByteArray("\xC5\x82") << QString::fromUtf16(u"\u00C5\u201A") << TextEncoding::CodePage;
        QTest::newRow("a cut-off UTF-8 sequence stays code page")
            << QByteArray("caf\xC3") << QString::fromUtf16(u"caf\u00C3") << TextEncoding::CodePage;
    }
    void decodeText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(TextEncoding, encoding);
        const textfile::DecodedText decoded = textfile::decodeText(bytes);
        QCOMPARE(decoded.text, text);
        QCOMPARE(decoded.encoding, encoding);
    }

    void countUnencodableCountsCharacters()
    {
        // All of these have a place in the code page, the euro sign included.
        QCOMPARE(textfile::countUnencodable(QString::fromUtf16(u"caf\u00e9\u20AC\u00AC")), 0);
        // U+0142, the emoji and U+FFFD count, x does not. The emoji takes two UTF-16 units, so
        // counting units would give 4.
        QCOMPARE(textfile::countUnencodable(QString::fromUtf16(u"\u0142\U0001F600x\uFFFD")), 3);
    }
};

QTEST_APPLESS_MAIN(TestTextDecoding)
#include "test_text_decoding.moc"
