// The first-run test and the seeding of Recent.dat, on real folders.

#include "launcher/FirstRun.h"
#include "support/FileSizeLimit.h"
#include "support/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

using launcher::SeedResult;

// Runs launcher::SeedRecentList and launcher::IsFirstRun on real folders built by ProgramFolder, a
// fresh one for each case. The table-driven test goes through combinations of marker and old list
// and compares the result, the bytes of the list and the entries of the folder. The other tests
// each set up a condition the table does not cover: a path beyond ASCII, a marker that cannot be
// deleted, a write that runs out of room. The tests expect a start to count as the first only if
// the marker could be deleted, so they look at marker and list together.
class TestFirstRun : public QObject {
    Q_OBJECT

private slots:
    void seedRecentList_data();
    void seedRecentList();
    void lineIsWindows1252();
    void undeletableMarkerSeedsNothing();
    void fullDiskKeepsTheOldList();
    void aPathTheCodePageCannotHoldIsNotWritten();
};

// marker: "file", "none" or "folder"; recent: what Recent.dat is beforehand.
void TestFirstRun::seedRecentList_data()
{
    QTest::addColumn<QString>("marker");
    QTest::addColumn<QString>("recent"); // "none", "five", "folder"
    // Held as int so that a mismatch prints as a number; seedRecentList casts it back to
    // SeedResult for its switch.
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("markerRemains");

    QTest::newRow("first run, no list yet") << "file"
                                            << "none" << int(SeedResult::Seeded) << false;
    QTest::newRow("first run replaces an old list") << "file"
                                                    << "five" << int(SeedResult::Seeded) << false;
    QTest::newRow("later run leaves the list") << "none"
                                               << "five" << int(SeedResult::LaterRun) << false;
    QTest::newRow("later run, no list") << "none"
                                        << "none" << int(SeedResult::LaterRun) << false;
    QTest::newRow("unopenable marker is a later run") << "folder"
                                                      << "five" << int(SeedResult::LaterRun) << true;
    // A folder in the place of Recent.dat makes the write fail. The marker is expected to be gone
    // even so, which makes the next start a later run.
    QTest::newRow("unwritable list: marker gone all the same") << "file"
                                                               << "folder" << int(SeedResult::WriteFailed) << false;
}

void TestFirstRun::seedRecentList()
{
    QFETCH(QString, marker);
    QFETCH(QString, recent);
    QFETCH(int, expected);
    QFETCH(bool, markerRemains);

    const ProgramFolder program(QStringLiteral("Program Files/Tell wick"));
    const QString folder = program.path();
    QVERIFY(QFileInfo(folder).isDir());
    const QString markerPath = program.file(QStringLiteral("First Run.dat"));
    const QString recentPath = program.file(QStringLiteral("Recent.dat"));
    // Five lines, two of them used. A rewrite that dropped or added a blank line would show as a
    // difference in the bytes.
    const QByteArray fiveLines = "/a/One.voi\r\n/a/Two.voi\r\n\r\n\r\n\r\n";

    if (marker == QLatin1String("file"))
        QVERIFY(program.write(QStringLiteral("First Run.dat"), {}));
    else if (marker == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(markerPath));
    if (recent == QLatin1String("five"))
        QVERIFY(program.write(QStringLiteral("Recent.dat"), fiveLines));
    else if (recent == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(recentPath));

    const launcher::SeedOutcome outcome = launcher::SeedRecentList(folder);
    QCOMPARE(int(outcome.result), expected);
    QCOMPARE(QFileInfo::exists(markerPath), markerRemains);

    switch (SeedResult(expected)) {
    case SeedResult::Seeded:
        // A seeded list is one line. In the row with five old lines this also shows that the old
        // content was replaced, not added to.
        QCOMPARE(program.read(QStringLiteral("Recent.dat")), (folder + QStringLiteral("/Default.voi\r\n")).toLatin1());
        break;
    case SeedResult::LaterRun:
        // A later run must neither touch a list that is there nor create one where there was none.
        if (recent == QLatin1String("five"))
            QCOMPARE(program.read(QStringLiteral("Recent.dat")), fiveLines);
        else
            QVERIFY(!QFileInfo::exists(recentPath));
        break;
    case SeedResult::WriteFailed:
        QVERIFY(!outcome.error.isEmpty());
        QVERIFY(QFileInfo(recentPath).isDir());
        break;
    }
    // Nothing but the list may be left behind (no temporary files).
    QStringList expectedEntries;
    // The names are added in alphabetical order because entryList below sorts by name and the
    // comparison of two lists depends on order.
    if (markerRemains)
        expectedEntries << QStringLiteral("First Run.dat");
    if (recent != QLatin1String("none") || expected == int(SeedResult::Seeded))
        expectedEntries << QStringLiteral("Recent.dat");
    // Hidden entries are listed too, so a temporary file with a leading dot would be noticed.
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name),
             expectedEntries);
}

void TestFirstRun::lineIsWindows1252()
{
    // The two special characters are one byte each in Windows-1252, E9 and A3, but two bytes each
    // in UTF-8, so this name tells the encodings apart.
    const ProgramFolder program(QStringLiteral("Caf\u00e9 \u00a3 Spiele"));
    QVERIFY(QFileInfo(program.path()).isDir());
    QVERIFY(program.write(QStringLiteral("First Run.dat"), {}));
    QCOMPARE(int(launcher::SeedRecentList(program.path()).result), int(SeedResult::Seeded));
    const QByteArray bytes = program.read(QStringLiteral("Recent.dat"));
    // Only the end of the path is matched, since the part before it is up to ProgramFolder.
    QVERIFY2(bytes.contains("/Caf\xe9 \xa3 Spiele/Default.voi\r\n"), bytes.constData());
    QVERIFY(bytes.endsWith("\r\n"));
    QCOMPARE(bytes.count('\n'), 1);
}

void TestFirstRun::undeletableMarkerSeedsNothing()
{
    const ProgramFolder program;
    QVERIFY(program.write(QStringLiteral("First Run.dat"), {}));
    const QString markerPath = program.file(QStringLiteral("First Run.dat"));
    // As root a read-only mode does not stop a deletion; the immutable flag does.
    if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), markerPath}) != 0)
        QFAIL("this file system cannot make a file undeletable (chattr +i failed)");
    // Both answers are stored before anything is checked: a failing QVERIFY returns at once and
    // would leave the file immutable. The second call stands for the next start, which must not
    // count as a first run either.
    const bool first = launcher::IsFirstRun(program.path());
    const bool second = launcher::IsFirstRun(program.path());
    QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), markerPath});
    QVERIFY(!first);
    QVERIFY(!second);
    QVERIFY(program.exists(QStringLiteral("First Run.dat")));
    QVERIFY(!program.exists(QStringLiteral("Recent.dat")));
}

void TestFirstRun::fullDiskKeepsTheOldList()
{
    const ProgramFolder program;
    const QByteArray oldList = "/a/One.voi\r\n/a/Two.voi\r\n\r\n\r\n\r\n";
    QVERIFY(program.write(QStringLiteral("First Run.dat"), {}));
    QVERIFY(program.write(QStringLiteral("Recent.dat"), oldList));

    // Declared outside the block to outlive it; the block ends the life of the size limit before
    // the checks.
    launcher::SeedOutcome outcome;
    {
        const FileSizeLimit full(8); // the new list runs out of room after 8 bytes
        outcome = launcher::SeedRecentList(program.path());
    }
    QCOMPARE(int(outcome.result), int(SeedResult::WriteFailed));
    QVERIFY(!outcome.error.isEmpty());
    // The old list has to survive byte for byte, so the new one must not be written over it in
    // place.
    QCOMPARE(program.read(QStringLiteral("Recent.dat")), oldList);
    QVERIFY(!program.exists(QStringLiteral("First Run.dat")));
}

void TestFirstRun::aPathTheCodePageCannotHoldIsNotWritten()
{
    // Cyrillic letters have no byte in Windows-1252, so the line for this folder cannot be encoded
    // without loss.
    const ProgramFolder program(QStringLiteral("Игры/Tellwick"));
    QVERIFY(program.write(QStringLiteral("First Run.dat"), {}));
    const launcher::SeedOutcome outcome = launcher::SeedRecentList(program.path());
    QCOMPARE(int(outcome.result), int(SeedResult::WriteFailed));
    QVERIFY2(outcome.error.contains(QStringLiteral("И")), qPrintable(outcome.error));
    QVERIFY(!program.exists(QStringLiteral("Recent.dat"))); // never a list of question marks
}

QTEST_GUILESS_MAIN(TestFirstRun)
#include "test_first_run.moc"
