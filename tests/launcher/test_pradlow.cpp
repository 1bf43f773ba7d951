// Pradlow as a user runs it: the real binary in a program folder whose path has
// spaces, beside a stand-in Tellwick that records that it was started.

#include "support/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <memory>

namespace {

// The build passes these paths in as macros. The tests copy the files into a folder of their own,
// since Pradlow looks for Tellwick beside its own executable.
const QString pradlowBinary = QStringLiteral(PRADLOW_BINARY);
const QString standInBinary = QStringLiteral(STANDIN_BINARY);
const QString tellwickBinary = QStringLiteral(REAL_TELLWICK_BINARY);
const QString shippedDefaultVoi = QStringLiteral(SHIPPED_DEFAULT_VOI);

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Adds the run bits after copying, whatever mode the source has. QFile::copy does not overwrite,
// so false can also mean that the target was already there.
bool copyExecutable(const QString &from, const QString &to)
{
    return QFile::copy(from, to) &&
           QFile::setPermissions(to, QFile::permissions(to) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
}

// Runs a program (no standard input) and waits for it to end.
struct Run {
    // Stays -1 if the program did not start or had to be killed at the time limit; -2 stands for a
    // crash. Neither can pass for the 0 or 1 that the tests expect.
    int exitCode = -1;
    QByteArray standardError;
};

// Pradlow's output goes to files, as from a terminal: the Tellwick it starts
// inherits them and must not lose them when this test stops reading.
void redirectOutput(QProcess &p, const QString &folder)
{
    // The files lie beside the program folder, not in it, so they add nothing to its contents. For
    // a folder /x/Program Files/Tell wick the error output goes to /x/Program Files/pradlow.err.
    // QProcess empties both files at each start, so they hold the output of the latest run.
    const QString parent = QFileInfo(folder).absolutePath();
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(parent + QStringLiteral("/pradlow.out"));
    p.setStandardErrorFile(parent + QStringLiteral("/pradlow.err"));
}

// Takes the same folder as redirectOutput, since both work out the path from its parent. To be
// called after Pradlow has ended, when the text is complete.
QByteArray pradlowErrors(const QString &folder)
{
    return readAll(QFileInfo(folder).absolutePath() + QStringLiteral("/pradlow.err"));
}

// Starts the copied Pradlow and waits up to 30 seconds for its end. A Tellwick started by it may
// still be at work on return, so the tests wait for its traces with the QTRY macros.
Run runPradlow(const QString &folder, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(QDir::rootPath()); // the folder comes from the executable, not the cwd
    redirectOutput(p, folder);
    p.start(folder + QStringLiteral("/Pradlow"), {});
    Run run;
    // Also false if the program could not be started at all; killing then does nothing, and the
    // caller gets the default Run.
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return run;
    }
    // The exit code means something only after a normal exit, so a crash gets a value of its own.
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    run.standardError = pradlowErrors(folder);
    return run;
}

QStringList startRecords(const QString &folder)
{
    const QString text = QString::fromUtf8(readAll(folder + QStringLiteral("/started.log")));
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// An empty result stands for a time-out, a failed start and no output alike. The time limit is
// needed because a search with --sync waits until a window turns up.
QString xdotool(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Processes whose executable is exactly path.
QList<qint64> processesRunning(const QString &path)
{
    QList<qint64> pids;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        // Folders in /proc that are not named by a number belong to no process. A link that cannot
        // be read, as when the process has just ended, gives an empty target and does not match.
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (isPid && QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(entry)) == path)
            pids << pid;
    }
    return pids;
}

} // namespace

class TestPradlow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstRunSeedsAndLaterRunsLeaveTheList();
    void undeletableMarkerSeedsNothing();
    void failureToStartTellwickIsReported_data();
    void failureToStartTellwickIsReported();
    void failureWithoutAScreenStillEnds();
    void noDisplayIsToldAndChangesNothing_data();
    void noDisplayIsToldAndChangesNothing();
    void realTellwickOpensDefaultVoi();

private:
    QString makeProgramFolder(bool withTellwick);

    std::unique_ptr<ProgramFolder> m_program;
    // Empty until makeProgramFolder has succeeded; cleanup uses it to find processes that are
    // still running.
    QString m_folder;
    QString m_immutable; // a file made undeletable, to release in cleanup
};

void TestPradlow::init()
{
    m_program = std::make_unique<ProgramFolder>(QStringLiteral("Program Files/Tell wick"));
    QVERIFY(QFileInfo(m_program->path()).isDir());
    m_immutable.clear();
}

// The order matters. Processes are found by the path of their executable, so they are killed
// before the folder goes. The immutable flag comes off before m_program is reset, because a folder
// cannot be removed while it holds an immutable file.
void TestPradlow::cleanup()
{
    // A Tellwick left running by a failed check ends with its test.
    if (!m_folder.isEmpty())
        for (qint64 pid : processesRunning(m_folder + QStringLiteral("/Tellwick")))
            ::kill(pid_t(pid), SIGKILL);
    m_folder.clear();
    if (!m_immutable.isEmpty())
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_immutable});
    m_program.reset();
}

// Lays out a folder before its first run: Pradlow, an empty marker and the shipped profile.
// Returns an empty string on failure, which the caller has to check, since QVERIFY cannot be used
// in a function that returns a value. A test that needs another Tellwick passes false and puts its
// own there.
QString TestPradlow::makeProgramFolder(bool withTellwick)
{
    const QString folder = m_program->path();
    if (!copyExecutable(pradlowBinary, folder + QStringLiteral("/Pradlow")) ||
        !m_program->write(QStringLiteral("First Run.dat"), {}) ||
        !QFile::copy(shippedDefaultVoi, folder + QStringLiteral("/Default.voi")))
        return {};
    if (withTellwick && !copyExecutable(standInBinary, folder + QStringLiteral("/Tellwick")))
        return {};
    m_folder = folder;
    return folder;
}

void TestPradlow::firstRunSeedsAndLaterRunsLeaveTheList()
{
    const QString folder = makeProgramFolder(true);
    QVERIFY(!folder.isEmpty());
    const QString recent = QStringLiteral("Recent.dat");
    // A list that is already there shows that the first run replaces it instead of adding to it.
    QVERIFY(m_program->write(recent, "/old/One.voi\r\n/old/Two.voi\r\n\r\n\r\n\r\n"));

    Run first = runPradlow(folder);
    QCOMPARE(first.exitCode, 0);
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/First Run.dat")));
    QCOMPARE(m_program->read(recent), (folder + QStringLiteral("/Default.voi\r\n")).toUtf8());
    // Pradlow does not wait for Tellwick to end, so the record may come after Pradlow has gone;
    // the check is repeated for up to 20 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(startRecords(folder).size(), 1, 20000);
    // runPradlow starts Pradlow in the root folder, so this working folder shows that Pradlow sets
    // it for Tellwick.
    QCOMPARE(startRecords(folder).at(0), QStringLiteral("cwd=%1\targc=0\targs=").arg(folder));

    // Tellwick has rewritten the list by now; a later run leaves it alone.
    const QByteArray asTellwickLeftIt = (folder + QStringLiteral("/Default.voi\r\n\r\n\r\n\r\n\r\n")).toUtf8();
    QVERIFY(m_program->write(recent, asTellwickLeftIt));
    Run later = runPradlow(folder);
    QCOMPARE(later.exitCode, 0);
    QCOMPARE(m_program->read(recent), asTellwickLeftIt);
    QTRY_COMPARE_WITH_TIMEOUT(startRecords(folder).size(), 2, 20000);
    QVERIFY(first.standardError.isEmpty());
    QVERIFY(later.standardError.isEmpty());
}

void TestPradlow::undeletableMarkerSeedsNothing()
{
    const QString folder = makeProgramFolder(true);
    QVERIFY(!folder.isEmpty());
    const QString marker = folder + QStringLiteral("/First Run.dat");
    // As root a read-only mode does not stop a deletion; the immutable flag does.
    if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), marker}) != 0)
        QFAIL("this file system cannot make a file undeletable (chattr +i failed), so the test cannot run");
    // Noted before the checks, so that cleanup takes the flag off again even if one of them ends
    // the test.
    m_immutable = marker;

    // The second run shows that the marker still does not count as a first run at the next start.
    // Each run has to add one record: Tellwick is started all the same.
    for (int run = 1; run <= 2; ++run) {
        QCOMPARE(runPradlow(folder).exitCode, 0);
        QVERIFY(QFileInfo::exists(marker));
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/Recent.dat")));
        QTRY_COMPARE_WITH_TIMEOUT(startRecords(folder).size(), run, 20000);
    }
}

void TestPradlow::failureToStartTellwickIsReported_data()
{
    // A null array means that no file is put there at all.
    QTest::addColumn<QByteArray>("tellwick"); // what stands where Tellwick should be
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << QByteArray() << "The file does not exist.";
    QTest::newRow("not runnable") << QByteArray("not a program") << "The file is not a program that can be run.";
}

void TestPradlow::failureToStartTellwickIsReported()
{
    QFETCH(QByteArray, tellwick);
    QFETCH(QString, reason);
    if (qEnvironmentVariable("QT_QPA_PLATFORM") != QLatin1String("xcb"))
        QSKIP("needs a real X server to answer the message box");

    const QString folder = makeProgramFolder(false);
    QVERIFY(!folder.isEmpty());
    if (!tellwick.isNull())
        QVERIFY(m_program->write(QStringLiteral("Tellwick"), tellwick));

    // runPradlow is of no use here: it would wait for an end that comes only once the message box
    // is answered.
    QProcess pradlow;
    redirectOutput(pradlow, folder);
    pradlow.start(folder + QStringLiteral("/Pradlow"), {});
    QVERIFY(pradlow.waitForStarted());

    // The message box is a real window: find it and answer it as a user would.
    const QString window = xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                                    QStringLiteral("--name"), QStringLiteral("^Pradlow$")})
                               .section(QLatin1Char('\n'), 0, 0);
    // An empty string also comes back when xdotool hits its time limit, so a box that never opens
    // ends the test here.
    QVERIFY2(!window.isEmpty(), "no message box appeared");
    QVERIFY2(pradlow.state() == QProcess::Running, "Pradlow ended before the message was answered");
    // The focus comes first because the key press goes to the window that has it.
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    QVERIFY(pradlow.waitForFinished(20000));

    QCOMPARE(pradlow.exitCode(), 1);
    const QString err = QString::fromUtf8(pradlowErrors(folder));
    // The text is checked in three parts: what failed, the full path, and the reason from this
    // row.
    QVERIFY2(err.contains(QStringLiteral("Pradlow could not start Tellwick.")), qPrintable(err));
    QVERIFY2(err.contains(folder + QStringLiteral("/Tellwick")), qPrintable(err));
    QVERIFY2(err.contains(reason), qPrintable(err));
    // The seeding before the attempt stays done.
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/First Run.dat")));
    QCOMPARE(m_program->read(QStringLiteral("Recent.dat")), (folder + QStringLiteral("/Default.voi\r\n")).toUtf8());
}

// On a platform with no screen (offscreen) nobody could answer a message box.
void TestPradlow::failureWithoutAScreenStillEnds()
{
    const QString folder = makeProgramFolder(false);
    QVERIFY(!folder.isEmpty());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Both variables go, so that no display server can be reached through them; the offscreen
    // platform then lets Qt start without one.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    const Run run = runPradlow(folder, env);
    // A message box would keep Pradlow waiting until runPradlow killed it after 30 seconds, and
    // the code would be -1.
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.standardError.contains("Pradlow could not start Tellwick."), run.standardError.constData());
    QVERIFY(run.standardError.contains((folder + QStringLiteral("/Tellwick")).toUtf8()));
}

void TestPradlow::noDisplayIsToldAndChangesNothing_data()
{
    QTest::addColumn<QString>("display"); // the value of DISPLAY, or null for unset
    QTest::newRow("nothing set") << QString();
    QTest::newRow("DISPLAY empty") << QStringLiteral("");
}

// Without a display Tellwick could not start: Pradlow says so and keeps the
// first run for a start that can show Tellwick.
void TestPradlow::noDisplayIsToldAndChangesNothing()
{
    QFETCH(QString, display);
    const QString folder = makeProgramFolder(false);
    QVERIFY(!folder.isEmpty());
    // The real Tellwick stands ready, so that the missing display is the only thing that can
    // prevent the start.
    QVERIFY(copyExecutable(tellwickBinary, folder + QStringLiteral("/Tellwick")));
    QVERIFY(m_program->write(QStringLiteral("Recent.dat"), "C:\\old.voi\r\n"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes too: a value such as offscreen, taken over from the test's own
    // environment, would let Pradlow carry on without a display.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    if (!display.isNull())
        env.insert(QStringLiteral("DISPLAY"), display);

    const Run run = runPradlow(folder, env);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.standardError.contains("Pradlow: no display was found, so Tellwick cannot be started."),
             run.standardError.constData());
    // The display has to be looked for before the marker is deleted, or this failed start would
    // use up the first run.
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("/First Run.dat")));
    QCOMPARE(m_program->read(QStringLiteral("Recent.dat")), QByteArray("C:\\old.voi\r\n"));
    // Neither logs nor a process may be found: Tellwick was not started even for a moment.
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/Logs")));
    QVERIFY(processesRunning(folder + QStringLiteral("/Tellwick")).isEmpty());
}

void TestPradlow::realTellwickOpensDefaultVoi()
{
    const QString folder = makeProgramFolder(false);
    QVERIFY(!folder.isEmpty());
    const QString tellwick = folder + QStringLiteral("/Tellwick");
    QVERIFY(copyExecutable(tellwickBinary, tellwick));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QCOMPARE(runPradlow(folder, env).exitCode, 0);

    const QString defaultVoi = folder + QStringLiteral("/Default.voi");
    // The lambdas read the files again at each call, since the QTRY macros repeat their condition
    // while Tellwick is still writing.
    const auto recentLines = [&] {
        return QString::fromLatin1(m_program->read(QStringLiteral("Recent.dat"))).split(QStringLiteral("\r\n"));
    };
    const auto logText = [&] { return QString::fromLatin1(m_program->logs()); };
    // Default.voi counts only after the text about the opened file, so an earlier mention in the
    // log is not enough. indexOf gives -1 for no match, which fails both comparisons.
    const auto opened = [&] {
        const QString log = logText();
        const qsizetype at = log.indexOf(QStringLiteral("Voi file opened at "));
        return at >= 0 && log.indexOf(QStringLiteral("Default.voi"), at) > at;
    };
    // Five lines, each ended by CR LF: six parts, the last one empty.
    QTRY_VERIFY2_WITH_TIMEOUT(recentLines().size() == 6 && recentLines().first() == defaultVoi,
                              qPrintable(recentLines().join(QLatin1Char('|'))), 20000);
    // The list only names the profile; the log shows that Tellwick opened it.
    QTRY_VERIFY2_WITH_TIMEOUT(opened(), qPrintable(logText()), 20000);

    // Pradlow has ended by now, so this also shows that Tellwick lives on without it.
    const QList<qint64> pids = processesRunning(tellwick);
    QVERIFY2(!pids.isEmpty(), "Tellwick is not running");
    for (qint64 pid : pids)
        ::kill(pid_t(pid), SIGKILL);
    // A killed process takes a moment to go; waiting here keeps cleanup from removing the folder
    // under it.
    QTRY_VERIFY_WITH_TIMEOUT(processesRunning(tellwick).isEmpty(), 10000);
}

QTEST_GUILESS_MAIN(TestPradlow)
#include "test_pradlow.moc"
