// The feedback choice's file: what a file, as Tellwick or another editor left
// it, turns on; what is refused and said; and what a save writes.
#include "support/ProgramFolder.h"
#include "support/ReadOnlyFolder.h"
#include "ui/feedback/FeedbackChoice.h"

#include <QTest>

// Qt Test calls a slot once per row of the table that its _data partner fills, so the columns
// fetched must match the columns added in name and type. The load rows go from bytes on disk to
// the two switches and the message. The save rows go the other way, then load the result again, so
// writer and reader have to agree. The cases share no state: each builds its own ProgramFolder.
class TestFeedbackChoice : public QObject {
    Q_OBJECT
private slots:
    void load_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("sounds");
        QTest::addColumn<bool>("spokenReply");
        QTest::addColumn<QString>("refused"); // a part of the message; empty: no message
        QTest::newRow("no file: both off") << false << QByteArray() << false << false << QString();
        QTest::newRow("as Tellwick writes it")
            << true << QByteArray("Sounds: On\r\nSpoken reply: Off\r\n") << true << false << QString();
        // The escape \xbf ends at the s because s is no hex digit; a first letter from a to f
        // would be swallowed into the escape.
        QTest::newRow("another editor: LF, any case, spaces, a BOM, blank lines")
            << true << QByteArray("\xef\xbb\xbfsounds:on\n\n  SPOKEN REPLY :  ON \n") << true << true << QString();
        QTest::newRow("one line only") << true << QByteArray("Spoken reply: On") << false << true << QString();
        QTest::newRow("a value not understood leaves that one off, the other line counts")
            << true << QByteArray("Sounds: yes\r\nSpoken reply: On\r\n") << false << true << QString("\"Sounds: yes\"");
        QTest::newRow("a name not understood")
            << true << QByteArray("Volume: On\r\nSounds: On\r\n") << true << false << QString("\"Volume: On\"");
        // The second line has an equals sign where a colon belongs, so it turns nothing on. Both
        // lines must stand in one message, in file order.
        QTest::newRow("every line named")
            << true << QByteArray("Beep\r\nSounds = On\r\n") << false << false << QString("\"Beep\", \"Sounds = On\"");
        // With 200000 bytes and no line break, the message must speak of the file as a whole.
        QTest::newRow("far over the limits")
            << true << QByteArray(200000, 'x') << false << false << QString("Tellwick did not read its file");
    }
    void load()
    {
        QFETCH(bool, present);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, sounds);
        QFETCH(bool, spokenReply);
        QFETCH(QString, refused);
        ProgramFolder folder;
        // Without the write, the load meets a path where no file exists, which must count as both
        // off and no complaint.
        if (present)
            QVERIFY(folder.write("Feedback.dat", bytes));
        const FeedbackLoad load = loadFeedbackChoice(folder.file("Feedback.dat"));
        QCOMPARE(load.choice.sounds, sounds);
        QCOMPARE(load.choice.spokenReply, spokenReply);
        if (refused.isEmpty()) {
            QCOMPARE(load.refused, QString());
        } else {
            QVERIFY2(load.refused.contains(refused), qPrintable(load.refused));
            QVERIFY2(load.refused.contains(folder.file("Feedback.dat")), qPrintable(load.refused));
        }
        // Reading never changes the file: what the user wrote is there to mend.
        QCOMPARE(folder.exists("Feedback.dat"), present);
        if (present)
            QCOMPARE(folder.read("Feedback.dat"), bytes);
    }

    void save_data()
    {
        QTest::addColumn<bool>("sounds");
        QTest::addColumn<bool>("spokenReply");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("both off") << false << false << QByteArray("Sounds: Off\r\nSpoken reply: Off\r\n");
        QTest::newRow("sounds") << true << false << QByteArray("Sounds: On\r\nSpoken reply: Off\r\n");
        QTest::newRow("spoken reply") << false << true << QByteArray("Sounds: Off\r\nSpoken reply: On\r\n");
        QTest::newRow("both") << true << true << QByteArray("Sounds: On\r\nSpoken reply: On\r\n");
    }
    void save()
    {
        QFETCH(bool, sounds);
        QFETCH(bool, spokenReply);
        QFETCH(QByteArray, bytes);
        ProgramFolder folder;
        // An older file with a line that means nothing is already there, so the exact comparison
        // below fails if the save appends or keeps old lines.
        QVERIFY(folder.write("Feedback.dat", "Beep\r\n"));
        QCOMPARE(saveFeedbackChoice(folder.file("Feedback.dat"), {sounds, spokenReply}), QString());
        QCOMPARE(folder.read("Feedback.dat"), bytes);
        const FeedbackLoad back = loadFeedbackChoice(folder.file("Feedback.dat"));
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(back.choice, (FeedbackChoice{sounds, spokenReply}));
        QCOMPARE(back.refused, QString());
    }

    void saveIntoAFolderThatTakesNoFile()
    {
        ProgramFolder folder;
        // Declared after the folder, so it is destroyed before it.
        ReadOnlyFolder readOnly(folder.path());
        QVERIFY2(readOnly.ok(), "the folder could not be made read-only");
        // A failed save must return a message, and no empty or partial file may be left behind.
        QVERIFY(!saveFeedbackChoice(folder.file("Feedback.dat"), {true, false}).isEmpty());
        QVERIFY(!folder.exists("Feedback.dat"));
    }
};

QTEST_GUILESS_MAIN(TestFeedbackChoice)
#include "test_feedback_choice.moc"
