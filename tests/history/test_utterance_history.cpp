// The history of what Hands Free heard and Test Word played: its line in the
// daily log (bytes as the file gets them), the order and the moment in which
// the recorder makes entries final, and the bound of the table.
#include "history/DailyLog.h"
#include "history/HistoryRecorder.h"
#include "history/UtteranceHistory.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The entries and the log share this clock, so the time in a line and the day in the log's path
// can be written out as fixed text in the tests.
LogClock fixedClock()
{
    LogClock clock;
    clock.now = [] { return QDateTime(QDate(2027, 1, 2), QTime(21, 5, 3)); };
    // A set locale keeps the regional settings of the machine from changing the form of the time.
    clock.locale = QLocale(QLocale::English, QLocale::UnitedKingdom);
    return clock;
}

// A file that cannot be opened reads as empty. That cannot pass for a good log, as the expected
// bytes are not empty in any row.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The column holds plain strings, so this marker stands for an absent command and is turned into
// nullopt. An empty string could not do that, since it would be a command of no characters.
const QString Nothing = QStringLiteral("<nothing>"); // no command typed

} // namespace

// The tests follow an entry from its text to the table: historyLine and DailyLog for the bytes,
// HistoryRecorder for the moment a line is written, and UtteranceHistory for the rows and their
// limit.
class TestUtteranceHistory : public QObject {
    Q_OBJECT
private slots:
    void lineInTheLogFile_data()
    {
        QTest::addColumn<bool>("test");
        QTest::addColumn<QString>("heard");
        QTest::addColumn<QString>("decision");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QByteArray>("bytes");
        // Heard words and sent command stand in quotes, the decision as it is, with "; " between
        // them and CR LF at the end. The not sign becomes the single byte AC; the literal is split
        // there because the c after it would be read as a hex digit.
        QTest::newRow("command sent") << false << "computer fire"
                                      << "\"computer fire\": command sent" << QString::fromUtf8("fired¬cr")
                                      << QByteArray("Heard at 21:05:03: \"computer fire\"; \"computer fire\": command "
                                                    "sent; sent \"fired\xac"
                                                    "cr\"\r\n");
        // Without a command the line ends in "nothing sent" without quotes, which sets it apart
        // from a command with those words.
        QTest::newRow("not sure") << false << "computer reload"
                                  << "Not sure: it sounded closest to \"computer reload\"" << Nothing
                                  << QByteArray(
                                         "Heard at 21:05:03: \"computer reload\"; Not sure: it sounded closest to "
                                         "\"computer reload\"; nothing sent\r\n");
        // Empty heard text becomes "no words" without quotes, not a pair of empty quotes.
        QTest::newRow("no words") << false << ""
                                  << "Heard something that is not a command" << Nothing
                                  << QByteArray("Heard at 21:05:03: no words; Heard something that is not a command; "
                                                "nothing sent\r\n");
        // Quotes inside the heard words and the command are doubled, so the end of each quoted
        // part can still be found. The decision is not a quoted part and keeps its quotes single.
        QTest::newRow("quotes are doubled")
            << false << "say \"hi\""
            << "\"say \"hi\"\": command sent" << QString::fromUtf8("\"gg\"¬cr")
            << QByteArray("Heard at 21:05:03: \"say \"\"hi\"\"\"; \"say \"hi\"\": command "
                          "sent; sent \"\"\"gg\"\"\xac"
                          "cr\"\r\n");
        // Each control character becomes one space: the tab one, CR and LF two, and 7F one, which
        // gives "a b  c ". A line break let through would split the entry over two lines of the
        // log.
        QTest::newRow("control characters stay on the line")
            << false << "fire"
            << "\"fire\": command sent"
            << "a\tb\r\nc\x7f"
            << QByteArray("Heard at 21:05:03: \"fire\"; \"fire\": command sent; sent \"a b  c \"\r\n");
        // These characters lie outside ASCII but do exist in the code page, so each turns into a
        // single byte, such as 80 for the euro sign and 96 for the dash.
        QTest::newRow("Windows-1252 characters")
            << false << QString::fromUtf8("café") << QString::fromUtf8("\"café\": command sent")
            << QString::fromUtf8("€5 – ‘ok’… ß")
            << QByteArray("Heard at 21:05:03: \"caf\xe9\"; \"caf\xe9\": command sent; sent \"\x80"
                          "5 \x96 \x91ok\x92\x85 \xdf\"\r\n");
        // Characters are replaced one at a time: ó exists and becomes F3, while ł, ź and the tick
        // each become a question mark. The rest of the command is kept.
        QTest::newRow("characters the code page lacks") << false << "fire"
                                                        << "\"fire\": command sent" << QString::fromUtf8("łódź ✓")
                                                        << QByteArray("Heard at 21:05:03: \"fire\"; \"fire\": command "
                                                                      "sent; sent \"?\xf3"
                                                                      "d? ?\"\r\n");
        // 70003 characters in all, more than a 16-bit length could count. The not sign near the
        // end shows that the tail is there and encoded too.
        const QString longCommand = QString(70000, QLatin1Char('w')) + QString::fromUtf8("¬cr");
        QTest::newRow("a long command stays whole")
            << false << "fire"
            << "\"fire\": command sent" << longCommand
            << "Heard at 21:05:03: \"fire\"; \"fire\": command sent; sent \"" + QByteArray(70000, 'w') +
                   "\xac"
                   "cr\"\r\n";
        // The kind of entry changes only the opening words, "Test Word at" instead of "Heard at";
        // the rest of the line is built in the same way.
        QTest::newRow("Test Word sent") << true << "fire"
                                        << "Test of \"fire\": command sent" << QString::fromUtf8("fired¬cr")
                                        << QByteArray(
                                               "Test Word at 21:05:03: \"fire\"; Test of \"fire\": command sent; "
                                               "sent \"fired\xac"
                                               "cr\"\r\n");
        QTest::newRow("Test Word not sent") << true << "fire"
                                            << "Test of \"fire\": not sent, Tellwick had the focus" << Nothing
                                            << QByteArray("Test Word at 21:05:03: \"fire\"; Test of \"fire\": not "
                                                          "sent, Tellwick had the focus; nothing sent\r\n");
    }
    void lineInTheLogFile()
    {
        QFETCH(bool, test);
        QFETCH(QString, heard);
        QFETCH(QString, decision);
        QFETCH(QString, sent);
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        DailyLog log(dir.path(), fixedClock());
        log.EnsureLogsFolder();
        // Turns the row into an entry. The marker becomes nullopt, and other text, an empty string
        // included, would count as a command that was sent.
        HistoryEntry entry{test ? HistoryEntry::Kind::TestWord : HistoryEntry::Kind::Utterance, fixedClock().now(),
                           heard, decision, sent == Nothing ? std::nullopt : std::optional<QString>(sent)};
        // historyLine gives the text without a line end, as the recorder test below shows; the CR
        // LF and the code page come in when the log writes it.
        log.WriteLog(historyLine(entry, fixedClock()));
        // The path is asked for by the entry's own date, which is the log's date as well because
        // both use the fixed clock.
        QCOMPARE(readFile(log.logFilePath(entry.time.date())), bytes);
    }

    // Each event: "recognised|phrase|decision", "refused|words|decision",
    // "playing|command", "sent|decision", "mode", "end", "test|word|decision|command".
    void recorderLogsFinalEntriesInTheirOrder_data()
    {
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QStringList>("lines"); // without "Heard at 21:05:03: "
        const QString recognisedFire = "recognised|computer fire|\"computer fire\" recognised";
        const QString sentFire = "sent|\"computer fire\": command sent";
        // One entry goes through three stages: heard, given its command when it plays, and given
        // its last decision by "sent". Only then is its line written, so "recognised" does not
        // appear in it.
        QTest::newRow("played by the poll")
            << QStringList{recognisedFire, "playing|fired", sentFire}
            << QStringList{"\"computer fire\"; \"computer fire\": command sent; sent \"fired\""};
        // The second phrase takes the place of the first, which becomes final with its own
        // decision and nothing sent. The playback that follows belongs to the second.
        QTest::newRow("a second phrase before the poll")
            << QStringList{recognisedFire, "recognised|computer reload|\"computer reload\" recognised",
                           "playing|reloaded", "sent|\"computer reload\": command sent"}
            << QStringList{"\"computer fire\"; \"computer fire\" recognised; nothing sent",
                           "\"computer reload\"; \"computer reload\": command sent; sent \"reloaded\""};
        // A refusal is complete at once, but its line waits until the earlier phrase is final, so
        // the log keeps the order in which things were heard.
        QTest::newRow("refused while a phrase waits for the poll")
            << QStringList{recognisedFire, "refused||Heard something that is not a command", "playing|fired", sentFire}
            << QStringList{"\"computer fire\"; \"computer fire\": command sent; sent \"fired\"",
                           "no words; Heard something that is not a command; nothing sent"};
        // The change of mode ends the waiting phrase as not sent. The playback and the empty
        // "sent" that come afterwards must not be added to it.
        QTest::newRow("the mode changes before the poll")
            << QStringList{recognisedFire, "mode", "playing|fired", "sent|"}
            << QStringList{"\"computer fire\"; \"computer fire\" recognised; nothing sent"};
        // The command had already begun, so it stays in the line. The empty decision of "sent"
        // does not wipe out "recognised".
        QTest::newRow("the mode changes while it plays")
            << QStringList{recognisedFire, "playing|fired", "mode", "sent|"}
            << QStringList{"\"computer fire\"; \"computer fire\" recognised; sent \"fired\""};
        // Playbacks nest: the first "sent" closes the inner one, reload, and the second closes
        // fire. The lines still come out with fire first, because it was heard first.
        QTest::newRow("a phrase played inside another's playback")
            << QStringList{recognisedFire,
                           "playing|fired",
                           "recognised|computer reload|\"computer reload\" recognised",
                           "playing|reloaded",
                           "sent|\"computer reload\": command sent",
                           sentFire}
            << QStringList{"\"computer fire\"; \"computer fire\": command sent; sent \"fired\"",
                           "\"computer reload\"; \"computer reload\": command sent; sent \"reloaded\""};
        // The refusal and the test are both complete, yet nothing is written while the phrase
        // before them is still open.
        QTest::newRow("waiting for the poll holds back later lines")
            << QStringList{recognisedFire, "refused|computer reload|Not sure",
                           "test|fire|Test of \"fire\": command "
                           "sent|fired"}
            << QStringList{};
        // The end makes all open entries final, in order: the one that was playing keeps its
        // command, the one still waiting for the poll has nothing sent.
        QTest::newRow("the end while it plays")
            << QStringList{recognisedFire, "playing|fired", "recognised|computer reload|\"computer reload\" recognised",
                           "end"}
            << QStringList{"\"computer fire\"; \"computer fire\" recognised; sent \"fired\"",
                           "\"computer reload\"; \"computer reload\" recognised; nothing sent"};
        // A test is final as soon as it is reported, so its line is written at once. The playback
        // and the "sent" after it find no entry to change.
        QTest::newRow("a test while nothing waits")
            << QStringList{"test|fire|Test of \"fire\" cancelled|", "playing|fired", "sent|"}
            << QStringList{"\"fire\"; Test of \"fire\" cancelled; nothing sent"};
    }
    void recorderLogsFinalEntriesInTheirOrder()
    {
        QFETCH(QStringList, events);
        QFETCH(QStringList, lines);
        UtteranceHistory history(fixedClock());
        // Checks the model's signals and indexes with every change that the recorder makes, and
        // reports a broken one as a failure of the test.
        QAbstractItemModelTester tester(&history);
        // Declared before the recorder, whose callback holds a reference to it, so that it is
        // destroyed after the recorder.
        QStringList logged;
        // Cuts at the first ": " and keeps the rest, later ones included. The colons inside
        // 21:05:03 have no space after them, so the time is not cut in the middle.
        HistoryRecorder recorder(history, fixedClock(), [&logged](const QString &line) {
            logged << line.section(QStringLiteral(": "), 1); // without the kind and the time
        });
        for (const QString &event : events) {
            // Empty parts are kept, and the calls below rely on it: "sent|" still has an f[1], and
            // a test without a command needs its closing bar to have an f[3].
            const QStringList f = event.split(QLatin1Char('|'));
            if (f[0] == "recognised")
                recorder.recognised(f[1], f[2]);
            else if (f[0] == "refused")
                recorder.refused(f[1], f[2]);
            else if (f[0] == "playing")
                recorder.playing(f[1]);
            else if (f[0] == "sent")
                recorder.sent(f[1]);
            else if (f[0] == "mode")
                recorder.modeEntered();
            else if (f[0] == "end")
                recorder.finishAll();
            else if (f[0] == "test")
                recorder.tested(f[1], f[2], f[3].isEmpty() ? std::nullopt : std::optional<QString>(f[3]));
            else
                QFAIL(qPrintable("unknown event " + event));
        }
        // Compares number, order and text, so a line written too early, twice or not at all fails
        // here. Lines held back at the end of the events do not count as logged.
        QCOMPARE(logged, lines);
        // The window's rows say what the log says, the entries still waiting too.
        for (int row = 0; row < lines.size(); ++row)
            QCOMPARE(historyLine(history.at(row), fixedClock()).section(QStringLiteral(": "), 1), lines[row]);
    }

    void theOldestEntryGoesAtTheBound()
    {
        UtteranceHistory history(fixedClock());
        QAbstractItemModelTester tester(&history);
        QSignalSpy removed(&history, &QAbstractItemModel::rowsRemoved);
        quint64 last = 0;
        // Runs once more than the table can hold: the entries are "0" up to the capacity itself,
        // so exactly one, "0", has to go.
        for (int i = 0; i <= UtteranceHistory::Capacity; ++i)
            last = history.add({HistoryEntry::Kind::Utterance, {}, QString::number(i), "d", std::nullopt});
        QCOMPARE(history.rowCount(), UtteranceHistory::Capacity);
        // One signal for one entry: the table drops the oldest row when it is full and does not
        // clear several at a time.
        QCOMPARE(removed.count(), 1);
        QCOMPARE(history.cellText(0, UtteranceHistory::HeardColumn), QStringLiteral("1"));
        // An entry that went is not updated; the newest is.
        history.update(0, {HistoryEntry::Kind::Utterance, {}, "gone", "d", std::nullopt});
        // Entries are found by the number that add returned, not by their row, since rows move up
        // when the oldest goes.
        history.update(last, {HistoryEntry::Kind::Utterance, {}, "newest", "d", QStringLiteral("x")});
        // Still "1": the update with 0 did not touch whatever now stands in row 0.
        QCOMPARE(history.cellText(0, UtteranceHistory::HeardColumn), QStringLiteral("1"));
        QCOMPARE(history.cellText(UtteranceHistory::Capacity - 1, UtteranceHistory::HeardColumn),
                 QStringLiteral("newest"));
        // The update also fills in a command that was absent when the entry was added, as happens
        // when a phrase is played after it was heard.
        QCOMPARE(history.cellText(UtteranceHistory::Capacity - 1, UtteranceHistory::SentColumn), QStringLiteral("x"));
    }
};

// Makes a core application without a window system; the model is tested through its data and
// signals, so no display is needed.
QTEST_GUILESS_MAIN(TestUtteranceHistory)
#include "test_utterance_history.moc"
