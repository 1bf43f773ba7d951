// What the status line and the tray tooltip say after each sequence of events.
#include "ui/status/StatusText.h"

#include <QTest>

namespace {

// One event a string: "editor", "handsfree", "level 0.5", "heard words|yes",
// "heard words|no", "heard words|no|pcs" (heard without the PCS),
// "recognised phrase", "sent phrase"; push to talk: "key F12 up",
// "key F12 held", "key none".
void apply(StatusText &status, const QString &event)
{
    const QString name = event.section(QLatin1Char(' '), 0, 0);
    const QString rest = event.section(QLatin1Char(' '), 1);
    if (name == "editor")
        status.enterMode(ProgramMode::Editor);
    else if (name == "handsfree")
        status.enterMode(ProgramMode::HandsFree);
    else if (name == "level")
        status.setLevel(rest.toDouble());
    else if (name == "heard")
        status.heard(rest.section('|', 0, 0), rest.section('|', 1, 1) == "yes", rest.section('|', 2, 2));
    else if (name == "recognised")
        status.phraseRecognised(rest);
    else if (name == "sent")
        status.commandSent(rest);
    else if (name == "key")
        status.setPushToTalk(rest.section(' ', 0, 0) == "none" ? QString() : rest.section(' ', 0, 0),
                             rest.section(' ', 1) == "held");
    else
        QFAIL(qPrintable("unknown event " + event));
}

} // namespace

class TestStatusText : public QObject {
    Q_OBJECT
private slots:
    void followsTheEvents_data()
    {
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("levelShown");
        QTest::addColumn<int>("level");
        QTest::newRow("at start") << QStringList{} << "Editor: Not listening" << false << 0;
        QTest::newRow("hands free listens") << QStringList{"handsfree"} << "Hands Free: Listening" << true << 0;
        QTest::newRow("the level follows the input")
            << QStringList{"handsfree", "level 0.8", "level 0.254"} << "Hands Free: Listening" << true << 25;
        QTest::newRow("a level out of range is held at the ends")
            << QStringList{"handsfree", "level 1.7"} << "Hands Free: Listening" << true << 100;
        QTest::newRow("a recognised phrase waits for the poll")
            << QStringList{"handsfree", "heard computer reload|yes", "recognised computer reload"}
            << "Hands Free: \"computer reload\" recognised" << true << 0;
        QTest::newRow("the poll sent its command") << QStringList{"handsfree", "heard computer reload|yes",
                                                                  "recognised computer reload", "sent computer reload"}
                                                   << "Hands Free: \"computer reload\": command sent" << true << 0;
        QTest::newRow("a phrase Tellwick was not sure of is named as the closest, not as no command")
            << QStringList{"handsfree", "heard landing gear down|no"}
            << "Hands Free: Not sure: it sounded closest to \"landing gear down\"" << true << 0;
        QTest::newRow("a word heard without its PCS asks for the PCS")
            << QStringList{"handsfree", "heard reload|no|computer"}
            << "Hands Free: Heard \"reload\" without the PCS: say \"computer reload\"" << true << 0;
        QTest::newRow("a two-word PCS") << QStringList{"handsfree", "heard fire|no|okay soldier"}
                                        << "Hands Free: Heard \"fire\" without the PCS: say \"okay soldier fire\""
                                        << true << 0;
        QTest::newRow("sound without words") << QStringList{"handsfree", "heard |no"}
                                             << "Hands Free: Heard something that is not a command" << true << 0;
        QTest::newRow("the last utterance counts")
            << QStringList{"handsfree", "recognised fire", "sent fire", "heard fire|no"}
            << "Hands Free: Not sure: it sounded closest to \"fire\"" << true << 0;
        QTest::newRow("editor forgets the level and the utterance")
            << QStringList{"handsfree", "level 0.5", "recognised fire", "sent fire", "editor"}
            << "Editor: Not listening" << false << 0;
        QTest::newRow("what editor mode hears afterwards is not told")
            << QStringList{"handsfree", "editor", "level 0.5", "heard fire|no", "recognised fire", "sent fire"}
            << "Editor: Not listening" << false << 0;
        QTest::newRow("hands free again starts afresh")
            << QStringList{"handsfree", "level 0.5", "recognised fire", "sent fire", "handsfree"}
            << "Hands Free: Listening" << true << 0;
    }
    void followsTheEvents()
    {
        QFETCH(QStringList, events);
        QFETCH(QString, text);
        QFETCH(bool, levelShown);
        QFETCH(int, level);
        StatusText status;
        for (const QString &event : events)
            apply(status, event);
        QCOMPARE(status.text(), text);
        QCOMPARE(status.levelShown(), levelShown);
        QCOMPARE(status.levelPercent(), level);
    }

    // With push to talk, Hands Free says whether it waits for the key or hears
    // while the key is held, on the status line and in the tray's tooltip.
    void pushToTalkIsTold_data()
    {
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tip");
        QTest::newRow("no push to talk: as ever") << QStringList{"key none", "handsfree"} << "Hands Free: Listening"
                                                  << "Tellwick";
        QTest::newRow("waiting for the key")
            << QStringList{"key F12 up", "handsfree"} << "Hands Free: Waiting for F12: hold it to talk"
            << "Tellwick: waiting for F12";
        QTest::newRow("the key held") << QStringList{"key F12 up", "handsfree", "key F12 held"}
                                      << "Hands Free: Listening while F12 is held"
                                      << "Tellwick: listening while F12 is held";
        QTest::newRow("what was heard with the key held stays after it")
            << QStringList{"key F12 up", "handsfree", "key F12 held", "recognised fire", "key F12 up", "sent fire"}
            << "Hands Free: \"fire\": command sent"
            << "Tellwick: waiting for F12";
        QTest::newRow("holding the key again starts afresh")
            << QStringList{"key F12 up", "handsfree", "key F12 held", "recognised fire", "key F12 up", "key F12 held"}
            << "Hands Free: Listening while F12 is held"
            << "Tellwick: listening while F12 is held";
        QTest::newRow("editor mode: as ever")
            << QStringList{"key F12 up", "handsfree", "editor"} << "Editor: Not listening"
            << "Tellwick";
    }
    void pushToTalkIsTold()
    {
        QFETCH(QStringList, events);
        QFETCH(QString, text);
        QFETCH(QString, tip);
        StatusText status;
        for (const QString &event : events)
            apply(status, event);
        QCOMPARE(status.text(), text);
        QCOMPARE(status.trayToolTip(), tip);
    }
};

// No application object is created, so StatusText has to work without one and without an event
// loop.
QTEST_APPLESS_MAIN(TestStatusText)
#include "test_status_text.moc"
