// The keys playback holds down, kept in a file of the data folder while it holds
// any, and let go of at the next start as that file names them.
#include "playback/QtPlayback.h"
#include "playback/backends/RecorderKeyboard.h"
#include "playback/held/KeysLeftDown.h"

#include <QtTest>

using playback::KeyEvent;

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

QString token(const KeyEvent &e)
{
    return QStringLiteral("%1/%2").arg(e.virtualKey, 2, 16, QChar('0')).arg(e.flags);
}

} // namespace

class TestKeysLeftDown : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { playback::setKeyboardBackend(nullptr); }

    void theFileNamesWhatIsDownWhileItIsDown_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QList<QByteArray>>("expected");
        // A key is in the file before it goes down, and until it is up.
        QTest::newRow("held Shift+W") << QStringLiteral("\u00AChd\u00ACs+w\u00ACp1\u00AChu")
                                      << QList<QByteArray>{"160 42 0\r\n", "160 42 0\r\n87 17 0\r\n",
                                                           "160 42 0\r\n87 17 0\r\n", "160 42 0\r\n"};
        // A button likewise; the wheel has nothing to let go.
        QTest::newRow("held button and a wheel notch")
            << QStringLiteral("\u00AChd\u00ACml\u00ACwu\u00AChu")
            << QList<QByteArray>{"1 0 65536\r\n", "1 0 65536\r\n", "1 0 65536\r\n"};
    }
    void theFileNamesWhatIsDownWhileItIsDown()
    {
        QFETCH(QString, command);
        QFETCH(QList<QByteArray>, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath("Keys Down.dat");
        playback::keepKeysDownIn(path);
        auto keyboard = std::make_shared<playback::RecorderKeyboard>();
        playback::setKeyboardBackend(keyboard);
        QList<QByteArray> seen;
        keyboard->setEventObserver([&](const KeyEvent &) { seen << contents(path); });
        PlayCommand(command);
        QCOMPARE(seen, expected);
        QVERIFY(!QFile::exists(path));
    }

    void theNextStartLetsGoOfWhatTheFileNames_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("released");
        QTest::newRow("Shift and W, the latest first")
            << QByteArray("160 42 0\r\n87 17 0\r\n") << QStringList{"57/2", "a0/2"};
        QTest::newRow("an extended key keeps its flag") << QByteArray("38 72 1\r\n") << QStringList{"26/3"};
        QTest::newRow("lines that name no key are passed over")
            << QByteArray("x y z\r\n300 1 0\r\n\r\n65 30 0\r\n") << QStringList{"41/2"};
        QTest::newRow("an empty file") << QByteArray() << QStringList{};
        // A mouse button (flagged 65536) is let go as a button: the recorder flags it again.
        QTest::newRow("the left mouse button and Ctrl")
            << QByteArray("162 29 0\r\n1 0 65536\r\n") << QStringList{"01/65538", "a2/2"};
    }
    void theNextStartLetsGoOfWhatTheFileNames()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, released);
        QTemporaryDir dir;
        const QString path = dir.filePath("Keys Down.dat");
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
        out.close();
        auto keyboard = std::make_shared<playback::RecorderKeyboard>();
        playback::setKeyboardBackend(keyboard);
        playback::releaseKeysLeftDown(path);
        QStringList sent;
        for (const KeyEvent &e : keyboard->events())
            sent << token(e);
        QCOMPARE(sent, released);
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_GUILESS_MAIN(TestKeysLeftDown)
#include "test_keys_left_down.moc"
