// The five recent voice files and Recent.dat.
#include "history/RecentList.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include "support/Fifo.h"

#include <sys/stat.h>

namespace {

// Checks the order of the recent files in memory and the bytes of Recent.dat on disk. The cases
// fill a list with listOf, call one operation and compare all the slots through slotsOf, so blanks
// and their places count as much as the names. The file cases go through load and save, with
// readFile showing the raw bytes.
QStringList slotsOf(const RecentList &list)
{
    QStringList out;
    for (int n = 1; n <= RecentList::SlotCount; ++n)
        out << list.slot(n);
    return out;
}

// Slots count from 1 and the list from 0, hence n - 1. Slots past the end of a shorter list are
// not set and stay empty.
RecentList listOf(const QStringList &entries)
{
    RecentList list;
    for (int n = 1; n <= entries.size(); ++n)
        list.setSlot(n, entries[n - 1]);
    return list;
}

// "<missing>" keeps a file that cannot be opened apart from one that is empty.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

class TestRecentList : public QObject {
    Q_OBJECT
private slots:
    void add_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QStringList>("after");
        // C leaves the third slot and goes in front: A and B move down one, while D and E stay
        // where they are.
        QTest::newRow("a listed file moves to the top")
            << QStringList{"A", "B", "C", "D", "E"} << "C" << QStringList{"C", "A", "B", "D", "E"};
        QTest::newRow("a new file pushes the fifth out")
            << QStringList{"A", "B", "C", "D", "E"} << "F" << QStringList{"F", "A", "B", "C", "D"};
        // Blanks move like names. Putting C in front gives C, A, blank, B, blank, blank, and the
        // sixth entry falls off.
        QTest::newRow("empty slots are kept in order")
            << QStringList{"A", "", "B", "", ""} << "C" << QStringList{"C", "A", "", "B", ""};
        QTest::newRow("case differs: two entries") << QStringList{"/x/File.voi", "", "", "", ""} << "/x/file.voi"
                                                   << QStringList{"/x/file.voi", "/x/File.voi", "", "", ""};
    }
    void add()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, opened);
        QFETCH(QStringList, after);
        RecentList list = listOf(before);
        list.add(opened);
        QCOMPARE(slotsOf(list), after);
    }

    void pruneDropsWhatCannotBeOpened()
    {
        RecentList list = listOf({"gone1", "A", "", "gone2", "B"});
        const QSet<QString> present{"A", "B"};
        // The survivors close up, so the blank between A and "gone2" does not keep its place: A
        // and B end in slots 1 and 2.
        list.prune([&](const QString &path) { return present.contains(path); });
        QCOMPARE(slotsOf(list), (QStringList{"A", "B", "", "", ""}));
    }

    void dropFirst()
    {
        RecentList list = listOf({"A", "B", "C", "D", "E"});
        list.dropFirst();
        QCOMPARE(slotsOf(list), (QStringList{"B", "C", "D", "E", ""}));
    }

    void loadReadsLineByLine()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Recent.dat");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("A\r\n\r\nB\r\nC\r\nD\r\nE\r\nsixth\r\n");
        // Closing flushes the buffered bytes, which load would otherwise not find when it opens
        // the path itself.
        f.close();
        RecentList list;
        QVERIFY(list.load(path));
        // The blank second line takes slot 2, so D fills the fifth slot, and E and "sixth" are not
        // read into the list.
        QCOMPARE(slotsOf(list), (QStringList{"A", "", "B", "C", "D"}));
    }

    void loadOfAMissingFileCreatesAnEmptyOne()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Recent.dat");
        RecentList list;
        QVERIFY(!list.load(path));
        // load returns false and still makes the file: readFile would give "<missing>" if it had
        // not.
        QCOMPARE(readFile(path), QByteArray());
        QCOMPARE(slotsOf(list), (QStringList{"", "", "", "", ""}));
    }

    // A Recent.dat that cannot be read as one (over its limits) stays as it is
    // for the user to mend, and says why.
    void aRecentDatOverItsLimitsIsKept_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("why");
        QTest::newRow("a line of 60 MiB") << QByteArray(60 * 1024 * 1024, 'x') << "it is larger than 1024 KiB";
        QTest::newRow("a long line") << QByteArray(5000, 'x') << "it has a line of more than 4096 characters";
        QTest::newRow("many lines") << QByteArray(100, '\n') << "it has more than 64 lines";
    }
    void aRecentDatOverItsLimitsIsKept()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, why);
        QTemporaryDir dir;
        const QString path = dir.filePath("Recent.dat");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        }
        RecentList list;
        QString refused;
        QVERIFY(!list.load(path, &refused));
        QCOMPARE(refused, why);
        QCOMPARE(slotsOf(list), (QStringList{"", "", "", "", ""}));
        QCOMPARE(readFile(path), bytes);
    }

    void aPipeAsRecentDatIsNeitherWaitedOnNorReplaced()
    {
        QTemporaryDir dir;
        // Opening a pipe for reading normally waits for a writer, and there is none here, so a
        // load that did so would hang the test.
        const Fifo fifo(dir.filePath("Recent.dat"));
        QVERIFY(fifo.created());
        RecentList list;
        QVERIFY(!list.load(fifo.path()));
        QCOMPARE(slotsOf(list), (QStringList{"", "", "", "", ""}));
        QVERIFY(!list.save(fifo.path()));
        struct stat st;
        // A save that renamed a new file over the path would leave a regular file here, so the
        // type is checked after the save.
        QVERIFY(::stat(QFile::encodeName(fifo.path()).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
    }

    void saveWritesFiveLines()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Recent.dat");
        RecentList list = listOf({QString::fromUtf16(u"/caf\u00e9/a.voi"), "", "/b.voi"});
        QVERIFY(list.save(path));
        // Three entries still give five lines, the unset slots as bare line ends. The accented
        // letter is the one byte E9, where UTF-8 would use two.
        QCOMPARE(readFile(path), QByteArray("/caf\xE9/a.voi\r\n\r\n/b.voi\r\n\r\n\r\n"));
        QVERIFY(!list.save(dir.filePath("no such folder/Recent.dat")));
    }
};

QTEST_APPLESS_MAIN(TestRecentList)
#include "test_recent_list.moc"
