// Where the user's files live, on real folders made read-only.

#include "history/DataFolder.h"
#include "support/ProgramFolder.h"
#include "support/ReadOnlyFolder.h"

#include <QTest>

class TestDataFolder : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void writableProgramFolderHoldsEverything();
    void readOnlyProgramFolderUsesThePerUserFolder();
    void installedCopyUsesThePerUserFolder();
    void perUserFolderFollowsXdgDataHome_data();
    void perUserFolderFollowsXdgDataHome();
    void noWritableFolderIsSaid();

private:
    QByteArray m_oldXdg;
    QByteArray m_oldHome;
};

void TestDataFolder::init()
{
    m_oldXdg = qgetenv("XDG_DATA_HOME");
    m_oldHome = qgetenv("HOME");
}

void TestDataFolder::cleanup()
{
    qputenv("XDG_DATA_HOME", m_oldXdg);
    qputenv("HOME", m_oldHome);
}

void TestDataFolder::writableProgramFolderHoldsEverything()
{
    const ProgramFolder program(QStringLiteral("Tell wick"));
    const ProgramFolder user(QStringLiteral("data"));
    qputenv("XDG_DATA_HOME", user.path().toUtf8());

    const datafolder::DataFolder folder = datafolder::resolve(program.path());
    QCOMPARE(folder.path, program.path());
    QVERIFY(!folder.perUser);
    // Nothing is made in the per-user folder, and the probe leaves nothing behind.
    QVERIFY(!QFileInfo::exists(user.file(QStringLiteral("tellwick"))));
    // Hidden entries are listed too, so a probe file whose name starts with a dot would also be
    // caught.
    QCOMPARE(QDir(program.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

void TestDataFolder::readOnlyProgramFolderUsesThePerUserFolder()
{
    const ProgramFolder program(QStringLiteral("opt/tellwick"));
    const ProgramFolder user(QStringLiteral("home data"));
    qputenv("XDG_DATA_HOME", user.path().toUtf8());
    const ReadOnlyFolder readOnly(program.path());
    QVERIFY2(readOnly.ok(), "this file system and user cannot make a folder read-only");

    const datafolder::DataFolder folder = datafolder::resolve(program.path());
    QCOMPARE(folder.path, user.file(QStringLiteral("tellwick")));
    QVERIFY(folder.perUser);
    QVERIFY(QFileInfo(folder.path).isDir()); // created on the way
    QVERIFY(datafolder::canWriteIn(folder.path));
    // The user's voice commands and what they said: the user's alone.
    QCOMPARE(QFileInfo(folder.path).permissions() & ~QFileDevice::Permissions(0x0700),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void TestDataFolder::installedCopyUsesThePerUserFolder()
{
    // An installed copy can be written by its user (the per-user installer's
    // folder), but its uninstaller takes the folder away whole.
    const ProgramFolder program(QStringLiteral("Programs/Tellwick"));
    const ProgramFolder user(QStringLiteral("home data"));
    qputenv("XDG_DATA_HOME", user.path().toUtf8());
    QVERIFY(program.write(QString::fromLatin1(datafolder::UninstallerFile), "MZ"));

    const datafolder::DataFolder folder = datafolder::resolve(program.path());
    QCOMPARE(folder.path, user.file(QStringLiteral("tellwick")));
    QVERIFY(folder.perUser);
    QCOMPARE(QDir(program.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("Uninstall.exe")});
}

void TestDataFolder::perUserFolderFollowsXdgDataHome_data()
{
    QTest::addColumn<QString>("xdg");
    QTest::addColumn<QString>("expected"); // relative to the home folder

    QTest::newRow("unset") << QString() << ".local/share/tellwick";
    QTest::newRow("relative is ignored") << "relative/data"
                                         << ".local/share/tellwick";
    // The at sign stands for the home folder, whose path is not known while the rows are built.
    // The trailing slash must not show up as a double slash in the result.
    QTest::newRow("absolute") << "@/my data/"
                              << "my data/tellwick";
}

void TestDataFolder::perUserFolderFollowsXdgDataHome()
{
    QFETCH(QString, xdg);
    QFETCH(QString, expected);
    const ProgramFolder home(QStringLiteral("home"));
    // HOME is set for every row, since the first two rows fall back to .local/share below it.
    qputenv("HOME", home.path().toUtf8());
    // "@/my data/" becomes the home path followed by "/my data/". "relative/data" has no at sign
    // and is passed on as a relative path.
    xdg.replace(QLatin1Char('@'), home.path());
    // The empty row removes the variable altogether instead of setting it to an empty value.
    if (xdg.isEmpty())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", xdg.toUtf8());
    QCOMPARE(datafolder::perUserFolder(), home.file(expected));
}

void TestDataFolder::noWritableFolderIsSaid()
{
    const ProgramFolder program(QStringLiteral("opt/tellwick"));
    const ProgramFolder user(QStringLiteral("home data"));
    qputenv("XDG_DATA_HOME", user.path().toUtf8());
    const ReadOnlyFolder programReadOnly(program.path());
    const ReadOnlyFolder userReadOnly(user.path());
    QVERIFY2(programReadOnly.ok() && userReadOnly.ok(), "this file system and user cannot make a folder read-only");

    const datafolder::DataFolder folder = datafolder::resolve(program.path());
    QVERIFY(folder.path.isEmpty());
    QVERIFY(!folder.perUser);
    const QString message = datafolder::noWritableFolderMessage(folder, program.path());
    QVERIFY2(message.contains(program.path()), qPrintable(message));
    QVERIFY2(message.contains(user.file(QStringLiteral("tellwick"))), qPrintable(message));
}

QTEST_GUILESS_MAIN(TestDataFolder)
#include "test_data_folder.moc"
