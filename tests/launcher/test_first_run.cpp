// The first-run test and the seeding of Recent.dat, on real folders.

#include "FirstRun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using launcher::SeedResult;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class TestFirstRun : public QObject
{
    Q_OBJECT

private slots:
    void seedRecentList_data();
    void seedRecentList();
    void lineIsWindows1252();
    void undeletableMarkerSeedsNothing();
    void fullDiskKeepsTheOldList();
};

// marker: "file", "none" or "folder"; recent: what Recent.dat is beforehand.
void TestFirstRun::seedRecentList_data()
{
    QTest::addColumn<QString>("marker");
    QTest::addColumn<QString>("recent"); // "none", "five", "folder"
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("markerRemains");

    QTest::newRow("first run, no list yet") << "file" << "none" << int(SeedResult::Seeded) << false;
    QTest::newRow("first run replaces an old list") << "file" << "five" << int(SeedResult::Seeded) << false;
    QTest::newRow("later run leaves the list") << "none" << "five" << int(SeedResult::LaterRun) << false;
    QTest::newRow("later run, no list") << "none" << "none" << int(SeedResult::LaterRun) << false;
    QTest::newRow("unopenable marker is a later run") << "folder" << "five" << int(SeedResult::LaterRun) << true;
    QTest::newRow("unwritable list: marker gone all the same")
        << "file" << "folder" << int(SeedResult::WriteFailed) << false;
}

void TestFirstRun::seedRecentList()
{
    QFETCH(QString, marker);
    QFETCH(QString, recent);
    QFETCH(int, expected);
    QFETCH(bool, markerRemains);

    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString folder = tmp.path() + QStringLiteral("/Program Files/Tell wick");
    QVERIFY(QDir().mkpath(folder));
    const QString markerPath = folder + QStringLiteral("/First Run.dat");
    const QString recentPath = folder + QStringLiteral("/Recent.dat");
    const QByteArray fiveLines = "/a/One.voi\r\n/a/Two.voi\r\n\r\n\r\n\r\n";

    if (marker == QLatin1String("file"))
        writeFile(markerPath, {});
    else if (marker == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(markerPath));
    if (recent == QLatin1String("five"))
        writeFile(recentPath, fiveLines);
    else if (recent == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(recentPath));

    const launcher::SeedOutcome outcome = launcher::SeedRecentList(folder);
    QCOMPARE(int(outcome.result), expected);
    QCOMPARE(QFileInfo::exists(markerPath), markerRemains);

    switch (SeedResult(expected)) {
    case SeedResult::Seeded:
        QCOMPARE(readAll(recentPath), (folder + QStringLiteral("/Default.voi\r\n")).toLatin1());
        break;
    case SeedResult::LaterRun:
        if (recent == QLatin1String("five"))
            QCOMPARE(readAll(recentPath), fiveLines);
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
    if (markerRemains)
        expectedEntries << QStringLiteral("First Run.dat");
    if (recent != QLatin1String("none") || expected == int(SeedResult::Seeded))
        expectedEntries << QStringLiteral("Recent.dat");
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name),
             expectedEntries);
}

void TestFirstRun::lineIsWindows1252()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString folder = tmp.path() + QStringLiteral("/Caf\u00e9 \u00a3 Spiele");
    QVERIFY(QDir().mkpath(folder));
    writeFile(folder + QStringLiteral("/First Run.dat"), {});
    QCOMPARE(int(launcher::SeedRecentList(folder).result), int(SeedResult::Seeded));
    const QByteArray bytes = readAll(folder + QStringLiteral("/Recent.dat"));
    QVERIFY2(bytes.contains("/Caf\xe9 \xa3 Spiele/Default.voi\r\n"), bytes.constData());
    QVERIFY(bytes.endsWith("\r\n"));
    QCOMPARE(bytes.count('\n'), 1);
}

void TestFirstRun::undeletableMarkerSeedsNothing()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString markerPath = tmp.path() + QStringLiteral("/First Run.dat");
    writeFile(markerPath, {});
    // As root a read-only mode does not stop a deletion; the immutable flag does.
    if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), markerPath}) != 0)
        QSKIP("this file system cannot make a file undeletable (chattr +i failed)");
    const bool first = launcher::IsFirstRun(tmp.path());
    const bool second = launcher::IsFirstRun(tmp.path());
    QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), markerPath});
    QVERIFY(!first);
    QVERIFY(!second);
    QVERIFY(QFileInfo::exists(markerPath));
    QVERIFY(!QFileInfo::exists(tmp.path() + QStringLiteral("/Recent.dat")));
}

void TestFirstRun::fullDiskKeepsTheOldList()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString folder = tmp.path();
    if (QProcess::execute(QStringLiteral("mount"),
                          {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                           QStringLiteral("size=64k"), QStringLiteral("tmpfs"), folder})
        != 0)
        QSKIP("cannot mount a small file system here (needs root)");
    struct Unmount {
        QString path;
        ~Unmount() { QProcess::execute(QStringLiteral("umount"), {path}); }
    } unmount{folder};

    const QByteArray oldList = "/a/One.voi\r\n/a/Two.voi\r\n\r\n\r\n\r\n";
    writeFile(folder + QStringLiteral("/First Run.dat"), {});
    writeFile(folder + QStringLiteral("/Recent.dat"), oldList);
    {
        // Fill every block that is left.
        QFile filler(folder + QStringLiteral("/filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
    }

    const launcher::SeedOutcome outcome = launcher::SeedRecentList(folder);
    QCOMPARE(int(outcome.result), int(SeedResult::WriteFailed));
    QVERIFY(!outcome.error.isEmpty());
    QCOMPARE(readAll(folder + QStringLiteral("/Recent.dat")), oldList);
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/First Run.dat")));
}

QTEST_GUILESS_MAIN(TestFirstRun)
#include "test_first_run.moc"
