// Which commands press chords the desktop acts on: what the interpreter really
// sends, chord codes, held keys and key numbers alike.
#include "playback/SystemChords.h"

#include <QStringList>
#include <QTest>

namespace {

QStringList chordsOf(const QString &command)
{
    QStringList out;
    for (const std::u16string &chord : playback::systemChords(command.toStdU16String()))
        out << QString::fromStdU16String(chord);
    return out;
}

} // namespace

class TestSystemChords : public QObject {
    Q_OBJECT
private slots:
    void chords_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("chords");
        // "¬" is U+00AC.
        const auto c = [](const char *text) { return QString::fromUtf8(text); };
        QTest::newRow("a terminal on common desktops") << c("¬c+¬a+t") << QStringList{"Ctrl+Alt+T"};
        QTest::newRow("the modifiers written the other way") << c("¬a+¬c+t") << QStringList{"Ctrl+Alt+T"};
        QTest::newRow("a capital letter keeps its Shift") << c("¬c+¬a+T") << QStringList{"Ctrl+Alt+Shift+T"};
        QTest::newRow("Run, a line typed, Enter") << c("¬w+rcmd /c del x¬cr") << QStringList{"Windows+R"};
        QTest::newRow("the Windows key alone") << c("¬wnterminal¬cr") << QStringList{"Windows"};
        QTest::newRow("the Windows key by number") << c("`091") << QStringList{"Windows"};
        QTest::newRow("the right Windows key with a letter") << c("¬hd`092e¬hu") << QStringList{"Windows+E"};
        QTest::newRow("Alt+F4") << c("¬a+¬f4") << QStringList{"Alt+F4"};
        QTest::newRow("Alt+F4 by key number") << c("¬a+`115") << QStringList{"Alt+F4"};
        QTest::newRow("Alt held by its key, then F4") << c("¬hd¬sm¬f4") << QStringList{"Alt+F4"};
        QTest::newRow("Ctrl+Alt+Backspace") << c("¬c+¬a+¬bs") << QStringList{"Ctrl+Alt+Backspace"};
        QTest::newRow("Ctrl+Alt+Delete") << c("¬c+¬a+¬de") << QStringList{"Ctrl+Alt+Delete"};
        QTest::newRow("Ctrl+Alt and a function key") << c("¬c+¬a+¬f1") << QStringList{"Ctrl+Alt+F1"};
        QTest::newRow("Ctrl+Alt+F12 by key number") << c("¬c+¬a+`123") << QStringList{"Ctrl+Alt+F12"};
        QTest::newRow("Ctrl and Alt held by key number") << c("¬hd`017¬hd`018t¬hu") << QStringList{"Ctrl+Alt+T"};
        QTest::newRow("a held chord's Ctrl, then Alt+T") << c("¬hd¬c+x¬a+t") << QStringList{"Ctrl+Alt+T"};
        QTest::newRow("each chord once, in order")
            << c("¬w+r¬c+¬a+t¬w+rx¬a+¬f4") << QStringList{"Windows+R", "Ctrl+Alt+T", "Alt+F4"};
        // What games are played with.
        QTest::newRow("plain text") << c("fire at will¬cr") << QStringList{};
        QTest::newRow("Ctrl+S") << c("¬c+s") << QStringList{};
        QTest::newRow("Alt and a letter") << c("¬a+f") << QStringList{};
        QTest::newRow("F4 alone") << c("¬f4") << QStringList{};
        QTest::newRow("Ctrl+F4") << c("¬c+¬f4") << QStringList{};
        QTest::newRow("Shift+F4") << c("¬s+¬f4") << QStringList{};
        QTest::newRow("Ctrl+Alt and a digit") << c("¬c+¬a+1") << QStringList{};
        QTest::newRow("Ctrl and Alt tapped, then a letter") << c("`017`018t") << QStringList{};
        QTest::newRow("Ctrl let go before Alt+T") << c("¬hd`017¬hu¬a+t") << QStringList{};
        QTest::newRow("a code cut off") << c("¬c+¬a+") << QStringList{};
        QTest::newRow("an unknown code takes the chord") << c("¬c+¬a+¬zzt") << QStringList{};
        QTest::newRow("empty") << QString() << QStringList{};
    }
    void chords()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, chords);
        QCOMPARE(chordsOf(command), chords);
    }
};

QTEST_APPLESS_MAIN(TestSystemChords)
#include "test_system_chords.moc"
