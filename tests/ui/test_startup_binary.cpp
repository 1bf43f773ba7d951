// The real Tellwick started in a program folder of its own, as a user starts it.
#include "support/ProgramFolder.h"

#include <QProcess>
#include <QTest>

namespace {

// Runs a copy of the built program from the given folder for as long as the object lives. Declare
// the ProgramFolder first: locals are destroyed in reverse order, so the process is ended before
// the folder object goes.
class RunningTellwick {
public:
    explicit RunningTellwick(const ProgramFolder &folder)
    {
        const QString binary = folder.file("Tellwick");
        QFile::copy(QStringLiteral(TELLWICK_BINARY), binary);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Qt's offscreen platform gives the program its windows without a display server.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.remove("DISPLAY");
        m_process.setProcessEnvironment(env);
        m_process.setWorkingDirectory(QDir::tempPath()); // files must come from the program folder, not here
        m_process.start(binary, {});
        // Returns once the process is launched, not once its start-up is done, which is why the
        // tests poll the folder for results.
        m_process.waitForStarted();
    }
    ~RunningTellwick()
    {
        m_process.kill();
        // Waits until the killed process is gone, as QProcess complains when it is destroyed while
        // still running.
        m_process.waitForFinished();
    }
    bool running() const { return m_process.state() == QProcess::Running; }

private:
    QProcess m_process;
};

} // namespace

class TestStartupBinary : public QObject {
    Q_OBJECT
private slots:
    void firstStartWithoutRecentFiles()
    {
        ProgramFolder folder;
        RunningTellwick tellwick(folder);
        // Another process writes these files, so they are polled; the blank line that closes the
        // log entry shows that it is complete before it is compared.
        QTRY_VERIFY_WITH_TIMEOUT(folder.exists("Recent.dat") && folder.logs().endsWith("\r\n\r\n"), 10000);
        QVERIFY(tellwick.running());
        QCOMPARE(folder.read("Recent.dat"), QByteArray());
        const QByteArray log = folder.logs();
        QVERIFY2(log.startsWith("Tellwick Opened on "), log);
        QVERIFY2(log.endsWith(", Version: 1.0.0\r\n\r\n"), log);
        QVERIFY(QFileInfo(folder.file("Logs")).isDir());
    }

    void reopensTheFirstRecentFileThatOpens()
    {
        ProgramFolder folder;
        // The literal is split after \xAC because a hex escape takes every hex digit that follows,
        // and the "c" of "cr" is one.
        folder.write("Game.voi", "[Game]\r\ncomputer\r\nreload\r\n\xAC"
                                 "cr\r\n");
        const QByteArray path = folder.file("Game.voi").toLatin1();
        // The first entry names a file that was never written, so the program has to go on to the
        // second.
        folder.write("Recent.dat", folder.file("deleted.voi").toLatin1() + "\r\n" + path + "\r\n");
        RunningTellwick tellwick(folder);
        // The list is rewritten without the missing file: the path's own line, then four empty
        // ones.
        QTRY_VERIFY_WITH_TIMEOUT(folder.read("Recent.dat") == path + "\r\n\r\n\r\n\r\n\r\n", 10000);
        QTRY_VERIFY_WITH_TIMEOUT(folder.logs().contains("AppWord(1, 1).Command Recorded as: \"\xAC"
                                                        "cr\"\r\n\r\n"),
                                 10000);
        const QByteArray log = folder.logs();
        QVERIFY(log.contains("Voi file opened at "));
        // Lines are logged in pairs: "[Game]" and "computer" under index 0, "reload" and the
        // command under index 1.
        QVERIFY(log.contains(", Filename = " + path +
                             "\r\n\r\nAppWord(1, 0).ObName Recorded as: \"Game\"\r\n"
                             "AppWord(1, 0).Command Recorded as: \"computer\"\r\n"
                             "AppWord(1, 1).ObName Recorded as: \"reload\"\r\n"));
        QVERIFY(tellwick.running());
    }

    void withoutADisplayItSaysSoAndEnds_data()
    {
        QTest::addColumn<QString>("display"); // the value of DISPLAY, or null for unset
        QTest::addColumn<QString>("told");
        // QString() is null and QString("") only empty; isNull() below tells them apart, so this
        // row leaves DISPLAY unset and the next sets it to nothing.
        QTest::newRow("nothing set") << QString() << "Tellwick: no display was found";
        QTest::newRow("DISPLAY empty") << QString("") << "Tellwick: no display was found";
        QTest::newRow("no server on DISPLAY")
            << QString(":4711") << "Tellwick: the display \":4711\" could not be opened.";
    }

    void withoutADisplayItSaysSoAndEnds()
    {
        QFETCH(QString, display);
        QFETCH(QString, told);
        ProgramFolder folder;
        const QString binary = folder.file("Tellwick");
        QVERIFY(QFile::copy(QStringLiteral(TELLWICK_BINARY), binary));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // An inherited value of the other two could let Qt start on another platform, and the
        // program would not end.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(name);
        if (!display.isNull())
            env.insert("DISPLAY", display);
        QProcess tellwick;
        tellwick.setProcessEnvironment(env);
        tellwick.start(binary, {});
        QVERIFY(tellwick.waitForFinished(30000));
        // An abort inside Qt would count as CrashExit, so the program has to end by itself with
        // code 1.
        QCOMPARE(tellwick.exitStatus(), QProcess::NormalExit);
        QCOMPARE(tellwick.exitCode(), 1);
        const QString err = QString::fromUtf8(tellwick.readAllStandardError());
        QVERIFY2(err.contains(told), qPrintable(err));
        // Qt's own message about a platform plugin that cannot start advises reinstalling the
        // application; it must not appear.
        QVERIFY2(!err.contains("Reinstalling"), qPrintable(err));
        // It ends before its start-up: nothing is written.
        QVERIFY(!folder.exists("Recent.dat"));
        QVERIFY(!folder.exists("Logs"));
    }
};

QTEST_GUILESS_MAIN(TestStartupBinary)
#include "test_startup_binary.moc"
