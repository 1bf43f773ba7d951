// PlayCommand types into a real X client: an xterm whose shell copies every line
// it receives into a file, on the US layout and on the German one.
#include "XDisplayHelpers.h"
#include "playback/QtPlayback.h"

#include <QtTest>

class TestX11Typing : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void clientReceivesText_data();
    void clientReceivesText();

private:
    QString received();

    QTemporaryDir m_dir;
    QString m_typedPath;
    QProcess m_xterm;
    qint64 m_consumed = 0;
};

void TestX11Typing::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(xtest::holdServer());
    QVERIFY(xtest::setLayout("us"));
    m_typedPath = m_dir.filePath("typed.txt");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "C.UTF-8");
    m_xterm.setProcessEnvironment(env);
    m_xterm.start("xterm",
                  {"-u8", "-geometry", "80x10+0+0", "-e", "sh", "-c", "stty -echo; exec cat > \"$0\"", m_typedPath});
    QVERIFY(m_xterm.waitForStarted());
    // The file appears once the shell has turned echo off and cat is about to read.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_typedPath), 15000);

    QProcess search;
    search.start("xdotool", {"search", "--sync", "--pid", QString::number(m_xterm.processId())});
    QVERIFY(search.waitForFinished(15000));
    const QString window = QString::fromUtf8(search.readAllStandardOutput()).split('\n').value(0).trimmed();
    QVERIFY2(!window.isEmpty(), "the xterm window did not appear");
    QCOMPARE(QProcess::execute("xdotool", {"windowfocus", "--sync", window}), 0);
}

void TestX11Typing::cleanupTestCase()
{
    m_xterm.kill();
    m_xterm.waitForFinished();
}

QString TestX11Typing::received()
{
    QFile file(m_typedPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    file.seek(m_consumed);
    return QString::fromUtf8(file.readAll());
}

void TestX11Typing::clientReceivesText_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("text");

    QTest::newRow("US text") << "us"
                             << "Hello, World! 123 (x+y)*2 ~|\u00ACcr"
                             << "Hello, World! 123 (x+y)*2 ~|\n";
    QTest::newRow("US: no key for \u20AC or \u00E9, a key by number") << "us"
                                                                      << "a\u20AC\u00E9`065b\u00AC13"
                                                                      << "aab\n";
    QTest::newRow("German AltGr characters") << "de"
                                             << "@\u20AC{}\u00ACcr"
                                             << "@\u20AC{}\n";
    QTest::newRow("German letters and AltGr punctuation") << "de"
                                                          << "zY~|\\\u00E4\u00DF\u00D6\u00ACcr"
                                                          << "zY~|\\\u00E4\u00DF\u00D6\n";
    QTest::newRow("back on US") << "us"
                                << "{}@\u00ACcr"
                                << "{}@\n";
}

void TestX11Typing::clientReceivesText()
{
    QFETCH(QString, layout);
    QFETCH(QString, command);
    QFETCH(QString, text);

    QVERIFY(xtest::setLayout(layout));
    PlayCommand(command);
    // The terminal hands cat a line at the Enter that ends every command.
    QTRY_VERIFY_WITH_TIMEOUT(received().endsWith('\n'), 10000);
    const QString got = received();
    m_consumed += got.toUtf8().size();
    QCOMPARE(got, text);
}

QTEST_GUILESS_MAIN(TestX11Typing)
#include "test_x11_typing.moc"
