// The first start of an installed (read-only) Tellwick for one user: Pradlow
// sets up the per-user folder and seeds its recent list there.

#include "history/DataFolder.h"
#include "launcher/FirstRun.h"
#include "launcher/Launcher.h"
#include "launcher/PerUserFolder.h"
#include "support/ProgramFolder.h"
#include "support/ReadOnlyFolder.h"

#include <QFileInfo>
#include <QTest>

namespace {

// Kept in one place so that each copy can be compared with it byte for byte. The last line is a
// single space, not an empty line.
const QByteArray ShippedVoi = "[Game]\r\ncomputer\r\nfire\r\n \r\n";

} // namespace

// Checks how the launcher sets up the folder of the user's files. For each test init builds a
// program folder with profile and marker, and a data home that XDG_DATA_HOME points at, so that
// the per-user folder is "tellwick" inside it. Two tests go through runLauncher, which is expected
// to fail for want of a Tellwick; the others call prepareDataFolder themselves, some followed by
// SeedRecentList, to see the steps one by one. The portable tests build a folder that is program
// folder and user folder at once.
class TestPerUserFolder : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void installedFirstRunSeedsThePerUserFolder();
    void aFolderSetUpBeforeIsLeftAlone_data();
    void aFolderSetUpBeforeIsLeftAlone();
    void noMarkerShippedCopiesOnlyTheVoiceFile();
    void shippedDefaultProfileSetsUpItsOwnFolder();
    void newerCopyOverAUsedFolderKeepsTheUsersFiles();

private:
    // Held by pointer because QTest runs all the tests on one object, and init has to make new
    // folders for each.
    std::unique_ptr<ProgramFolder> m_program;
    std::unique_ptr<ProgramFolder> m_home;
    QByteArray m_oldXdg;
};

void TestPerUserFolder::init()
{
    m_program = std::make_unique<ProgramFolder>(QStringLiteral("usr/lib/tellwick"));
    QVERIFY(m_program->write(QStringLiteral("Default.voi"), ShippedVoi));
    QVERIFY(m_program->write(QStringLiteral("First Run.dat"), {}));
    m_home = std::make_unique<ProgramFolder>(QStringLiteral("home data"));
    m_oldXdg = qgetenv("XDG_DATA_HOME");
    // Set before the launcher is called, so that its per-user folder falls inside m_home and not
    // in the home of whoever runs the tests.
    qputenv("XDG_DATA_HOME", m_home->path().toUtf8());
}

void TestPerUserFolder::cleanup()
{
    qputenv("XDG_DATA_HOME", m_oldXdg);
    m_program.reset();
    m_home.reset();
}

void TestPerUserFolder::installedFirstRunSeedsThePerUserFolder()
{
    const QString user = m_home->file(QStringLiteral("tellwick"));
    {
        const ReadOnlyFolder readOnly(m_program->path());
        // Asked first, because in a folder that stayed writable the launcher could work on the
        // program folder itself and the checks below would not test the per-user case.
        QVERIFY2(readOnly.ok(), "this file system and user cannot make a folder read-only");
        // No Tellwick beside it: the start fails, after the seeding.
        QVERIFY(!launcher::runLauncher(m_program->path()).isEmpty());
    }
    // The program folder must come out unchanged, marker included, so that it can serve the first
    // start of another user.
    QCOMPARE(m_program->read(QStringLiteral("Default.voi")), ShippedVoi);
    QVERIFY(m_program->exists(QStringLiteral("First Run.dat")));
    QVERIFY(!m_program->exists(QStringLiteral("Recent.dat")));

    QFile copy(user + QStringLiteral("/Default.voi"));
    // QFile::copy takes the permissions of the source along, so a copy of a read-only profile
    // would have to be made writable before it could be opened like this.
    QVERIFY(copy.open(QIODevice::ReadWrite)); // the user's own copy can be edited
    QCOMPARE(copy.readAll(), ShippedVoi);
    // The seeding uses up the marker in the user's folder. Were it still there, the next start
    // would seed again, over the user's list.
    QVERIFY(!QFileInfo::exists(user + QStringLiteral("/First Run.dat")));
    QFile recent(user + QStringLiteral("/Recent.dat"));
    QVERIFY(recent.open(QIODevice::ReadOnly));
    QCOMPARE(recent.readAll(), launcher::recentListLine(user));
}

void TestPerUserFolder::aFolderSetUpBeforeIsLeftAlone_data()
{
    // The one file that is in the user's folder beforehand; each of the three is enough by itself
    // to count the folder as set up.
    QTest::addColumn<QString>("present");
    QTest::newRow("recent list") << "Recent.dat";
    QTest::newRow("voice file") << "Default.voi";
    QTest::newRow("marker") << "First Run.dat";
}

void TestPerUserFolder::aFolderSetUpBeforeIsLeftAlone()
{
    QFETCH(QString, present);
    const QString user = m_home->file(QStringLiteral("tellwick"));
    QVERIFY(QDir().mkpath(user));
    QFile file(user + QLatin1Char('/') + present);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("mine");
    file.close();

    // An empty string means success: leaving a used folder alone is no error.
    QCOMPARE(launcher::prepareDataFolder(m_program->path(), user), QString());
    QStringList expected{present};
    // Nothing may be added beside the file. A new marker, for example, would make the next start
    // replace the user's list.
    QCOMPARE(QDir(user).entryList(QDir::Files), expected);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("mine"));
}

void TestPerUserFolder::noMarkerShippedCopiesOnlyTheVoiceFile()
{
    // Without a shipped marker there is no first run to pass on: the profile is copied, and the
    // seeding then reports a later run.
    QVERIFY(QFile::remove(m_program->file(QStringLiteral("First Run.dat"))));
    const QString user = m_home->file(QStringLiteral("tellwick"));
    QVERIFY(QDir().mkpath(user));
    QCOMPARE(launcher::prepareDataFolder(m_program->path(), user), QString());
    QCOMPARE(QDir(user).entryList(QDir::Files), QStringList{QStringLiteral("Default.voi")});
    QCOMPARE(launcher::SeedRecentList(user).result, launcher::SeedResult::LaterRun);
}

// The zip's layout: the default profile under its own name, no marker, and the
// program folder is the folder of the user's files.
void TestPerUserFolder::shippedDefaultProfileSetsUpItsOwnFolder()
{
    const ProgramFolder portable(QStringLiteral("Games/Tellwick"));
    QVERIFY(portable.write(QStringLiteral("Default.voi.shipped"), ShippedVoi));
    // Source and target are the same folder. Default.voi is made from the shipped profile, and a
    // marker is created although none was there.
    QCOMPARE(launcher::prepareDataFolder(portable.path(), portable.path()), QString());
    QCOMPARE(portable.read(QStringLiteral("Default.voi")), ShippedVoi);
    QVERIFY(portable.exists(QStringLiteral("First Run.dat")));
    // Depends on the marker made by the call above, and uses it up.
    QCOMPARE(launcher::SeedRecentList(portable.path()).result, launcher::SeedResult::Seeded);
    QCOMPARE(portable.read(QStringLiteral("Recent.dat")), launcher::recentListLine(portable.path()));
    QVERIFY(!portable.exists(QStringLiteral("First Run.dat")));
}

// A newer copy unpacked over a folder in use brings a new shipped profile and
// nothing else: the user's Default.voi and recent list stay as they were.
void TestPerUserFolder::newerCopyOverAUsedFolderKeepsTheUsersFiles()
{
    const ProgramFolder portable(QStringLiteral("Games/Tellwick"));
    QVERIFY(portable.write(QStringLiteral("Default.voi.shipped"), ShippedVoi));
    // With a profile and a list of the user's in place, the shipped profile must not cause a new
    // set-up.
    QVERIFY(portable.write(QStringLiteral("Default.voi"), "[Mine]\r\n\r\n"));
    QVERIFY(portable.write(QStringLiteral("Recent.dat"), "C:\\Games\\Mine.voi\r\n\r\n\r\n\r\n\r\n"));
    // runLauncher returns the text of the failure, so a text that is not empty is the expected
    // outcome here.
    QCOMPARE(launcher::runLauncher(portable.path()).isEmpty(), false); // no Tellwick beside it
    QCOMPARE(portable.read(QStringLiteral("Default.voi")), QByteArray("[Mine]\r\n\r\n"));
    QCOMPARE(portable.read(QStringLiteral("Recent.dat")), QByteArray("C:\\Games\\Mine.voi\r\n\r\n\r\n\r\n\r\n"));
    QVERIFY(!portable.exists(QStringLiteral("First Run.dat")));
}

QTEST_GUILESS_MAIN(TestPerUserFolder)
#include "test_per_user_folder.moc"
