// The code page conversion: Windows-1252 bytes and the characters they stand for.
#include "common/AnsiCodec.h"

#include <QTest>

// Checks single characters in both directions, then whole strings, then characters that have no
// byte.
class TestAnsiCodec : public QObject {
    Q_OBJECT
private slots:
    void bytesAndCharacters_data()
    {
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("wide");
        QTest::newRow("the command escape is 0xAC") << 0xAC << 0x00AC;
        QTest::newRow("ASCII stays") << int('a') << int('a');
        QTest::newRow("euro sign") << 0x80 << 0x20AC;
        QTest::newRow("left double quote") << 0x93 << 0x201C;
        // Windows-1252 gives 0x81 no character; mapping it to U+0081 keeps the way back
        // unambiguous.
        QTest::newRow("undefined byte keeps its number") << 0x81 << 0x0081;
        QTest::newRow("Latin-1 range") << 0xE9 << 0x00E9;
        QTest::newRow("NUL") << 0 << 0;
    }
    void bytesAndCharacters()
    {
        QFETCH(int, byte);
        QFETCH(int, wide);
        QCOMPARE(int(ansi::toWide(static_cast<unsigned char>(byte))), wide);
        // Each row is also converted back, so the table holds only pairs that work in both
        // directions.
        const auto back = ansi::fromWide(static_cast<char16_t>(wide));
        QVERIFY(back.has_value());
        QCOMPARE(int(*back), byte);
    }

    void everyByteRoundTrips()
    {
        std::string all;
        // The counter is an int because an unsigned char would wrap from 255 to 0 and never end
        // the loop. The string starts with a NUL, which must not cut it short.
        for (int b = 0; b < 256; ++b)
            all.push_back(static_cast<char>(b));
        QCOMPARE(ansi::encode(ansi::decode(all)), all);
    }

    void charactersTheCodePageLacks()
    {
        const std::u16string text = u"ok \u0142 and \U0001F600";
        // "ok " fills indexes 0 to 2, so the first character without a byte is at 3.
        QCOMPARE(ansi::firstUnencodable(text), std::optional<std::size_t>(3));
        // The last character is a surrogate pair in UTF-16, and each half becomes a question mark,
        // hence two at the end.
        QCOMPARE(ansi::encode(text), std::string("ok ? and ??"));
        QVERIFY(!ansi::fromWide(u'\u0142'));
    }
};

// Runs without an application object, as nothing here needs an event loop.
QTEST_APPLESS_MAIN(TestAnsiCodec)
#include "test_ansi_codec.moc"
