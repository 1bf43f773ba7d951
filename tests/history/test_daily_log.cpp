// The daily log: one file a day, named after the short date, appended line by line.
#include "history/DailyLog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "support/Fifo.h"
#include "support/FileSizeLimit.h"

namespace {

// Runs DailyLog in temporary folders and compares the names and bytes it leaves on disk. Time and
// locale come from clockAt, which ties the log to a moment owned by the test, so a case can move
// the clock between two lines. The cases that expect lines on disk call EnsureLogsFolder before
// WriteLog, because writing does not make a missing folder. readFile returns an empty array for a
// file it cannot open, so a comparison proves the file exists only when the expected bytes are not
// empty.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The lambda holds the pointer, not a copy of the time. A change to *moment is seen the next time
// now is called, and the moment must outlive every log that uses this clock.
LogClock clockAt(QDateTime *moment, const QLocale &locale)
{
    LogClock clock;
    clock.now = [moment] { return *moment; };
    clock.locale = locale;
    return clock;
}

} // namespace

class TestDailyLog : public QObject {
    Q_OBJECT
private slots:
    void fileNameFollowsTheShortDate_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("fileName");
        // A slash would split the name into folders, so 12/21/04 becomes 12-21-04. Day 21 cannot
        // be a month, so a swapped day and month would show.
        QTest::newRow("slashes become dashes") << QLocale(QLocale::English, QLocale::UnitedStates) << "12-21-04.log";
        QTest::newRow("full stops stay") << QLocale(QLocale::German, QLocale::Germany) << "21.12.04.log";
        QTest::newRow("day/month/year") << QLocale(QLocale::English, QLocale::UnitedKingdom) << "21-12-2004.log";
    }
    void fileNameFollowsTheShortDate()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, fileName);
        QTemporaryDir dir;
        QDateTime moment(QDate(2004, 12, 21), QTime(10, 0));
        DailyLog log(dir.path(), clockAt(&moment, locale));
        QCOMPARE(QFileInfo(log.logFilePath(moment.date())).fileName(), fileName);
    }

    void linesAreAppendedWithCrLf()
    {
        QTemporaryDir dir;
        QDateTime moment(QDate(2026, 1, 2), QTime(10, 0));
        const LogClock clock = clockAt(&moment, QLocale(QLocale::English, QLocale::UnitedKingdom));
        {
            // The inner scope destroys this log before the second one is built, as between two
            // runs of the program. Only the first run makes the folder.
            DailyLog log(dir.path(), clock);
            log.EnsureLogsFolder();
            log.WriteLog("first run");
        }
        DailyLog log(dir.path(), clock); // a later run appends to the same day's file
        // A null string still writes its line end, which gives the bare CR LF after "first run".
        log.WriteLog(QString());
        log.WriteLog("same");
        log.WriteLog("same");
        log.WriteLog(QString::fromUtf16(u"\u00ACcr"));
        // U+00AC must come out as the single byte AC. The literal is split after \xAC because the
        // c that follows is a hex digit and would be read into the escape.
        QCOMPARE(readFile(dir.filePath("Logs/02-01-2026.log")), QByteArray("first run\r\n\r\nsame\r\nsame\r\n\xAC"
                                                                           "cr\r\n"));
    }

    void aRunPastMidnightWritesIntoTheNextDaysFile()
    {
        QTemporaryDir dir;
        QDateTime moment(QDate(2026, 3, 4), QTime(23, 59, 59));
        DailyLog log(dir.path(), clockAt(&moment, QLocale(QLocale::English, QLocale::UnitedKingdom)));
        log.EnsureLogsFolder();
        log.WriteLog("before");
        // 23:59:59 plus two seconds is 00:00:01 on 5 March, so the same log object has to pick a
        // new file for its second line.
        moment = moment.addSecs(2);
        log.WriteLog("after");
        QCOMPARE(readFile(dir.filePath("Logs/04-03-2026.log")), QByteArray("before\r\n"));
        QCOMPARE(readFile(dir.filePath("Logs/05-03-2026.log")), QByteArray("after\r\n"));
    }

    void ensureLogsFolder_data()
    {
        QTest::addColumn<QString>("existing");
        QTest::addColumn<bool>("asFile");
        QTest::addColumn<bool>("created");
        QTest::newRow("nothing there") << QString() << false << true;
        QTest::newRow("Logs folder") << "Logs" << false << false;
        QTest::newRow("logs folder") << "logs" << false << false;
        // Only the name is looked at here: a plain file called logs is enough to stop the folder
        // from being made.
        QTest::newRow("a plain file named logs counts") << "logs" << true << false;
        QTest::newRow("LOGS does not count") << "LOGS" << false << true;
    }
    void ensureLogsFolder()
    {
        QFETCH(QString, existing);
        QFETCH(bool, asFile);
        QFETCH(bool, created);
        QTemporaryDir dir;
        if (!existing.isEmpty()) {
            if (asFile) {
                QFile f(dir.filePath(existing));
                QVERIFY(f.open(QIODevice::WriteOnly));
            } else {
                QVERIFY(QDir(dir.path()).mkdir(existing));
            }
        }
        DailyLog(dir.path()).EnsureLogsFolder();
        // When "Logs" was there beforehand, isDir() is true although nothing was created, so that
        // row is ruled out by name. The rows with "logs" and "LOGS" need a file system that tells
        // case apart.
        QCOMPARE(QFileInfo(dir.filePath("Logs")).isDir() && existing != "Logs", created);
    }

    void aLineThatTheDiskCutsShortIsTakenBack()
    {
        QTemporaryDir dir;
        QDateTime moment(QDate(2026, 1, 2), QTime(10, 0));
        DailyLog log(dir.path(), clockAt(&moment, QLocale(QLocale::English, QLocale::UnitedKingdom)));
        log.EnsureLogsFolder();
        log.WriteLog("first");
        {
            // "first" with its CR LF takes 7 bytes, so the limit is 12. The next line needs 33
            // bytes and a line end; five would fit, and the file must go back to 7 bytes, or
            // "next" would follow a fragment.
            const FileSizeLimit nearlyFull(7 + 5); // room for "first" and five more bytes
            log.WriteLog("a line too long for the room left");
        }
        log.WriteLog("next");
        QCOMPARE(readFile(dir.filePath("Logs/02-01-2026.log")), QByteArray("first\r\nnext\r\n"));
    }

    // A pipe where the day's log should be (or a link to one) is passed by,
    // never waited on; the log goes on once a file is there again.
    void aPipeAsTheDaysLogIsSkipped_data()
    {
        QTest::addColumn<bool>("throughALink");
        QTest::newRow("a pipe") << false;
        QTest::newRow("a link to a pipe") << true;
    }
    void aPipeAsTheDaysLogIsSkipped()
    {
        QFETCH(bool, throughALink);
        QTemporaryDir dir;
        QDateTime moment(QDate(2026, 1, 2), QTime(10, 0));
        DailyLog log(dir.path(), clockAt(&moment, QLocale(QLocale::English, QLocale::UnitedKingdom)));
        log.EnsureLogsFolder();
        const QString path = dir.filePath("Logs/02-01-2026.log");
        // The watchman writes into the pipe when the test waits too long, so a
        // writer that blocks leaves a line in it and fails below instead of hanging.
        const Fifo fifo(throughALink ? dir.filePath("pipe") : path, std::chrono::seconds(5));
        QVERIFY(fifo.created());
        if (throughALink)
            QVERIFY(QFile::link(fifo.path(), path));
        log.WriteLog("into no pipe");
        QVERIFY(QFile::remove(path));
        log.WriteLog("next");
        QCOMPARE(readFile(path), QByteArray("next\r\n"));
    }

    // The user's logs are the user's alone: the folder 0700, the file 0600.
    void theLogsArePrivate()
    {
        QTemporaryDir dir;
        QDateTime moment(QDate(2026, 1, 2), QTime(10, 0));
        DailyLog log(dir.path(), clockAt(&moment, QLocale(QLocale::English, QLocale::UnitedKingdom)));
        log.EnsureLogsFolder();
        log.WriteLog("said: computer fire");
        QCOMPARE(QFileInfo(dir.filePath("Logs")).permissions() & ~QFileDevice::Permissions(0x0700),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(QFileInfo(dir.filePath("Logs/02-01-2026.log")).permissions() & ~QFileDevice::Permissions(0x0700),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    void writingWithoutAFolderFailsQuietly()
    {
        QTemporaryDir dir;
        DailyLog log(dir.path() + "/gone");
        log.WriteLog("nowhere to go"); // must simply return
        QVERIFY(!QDir(dir.path() + "/gone").exists());
    }
};

QTEST_APPLESS_MAIN(TestDailyLog)
#include "test_daily_log.moc"
