// The mouse codes under a real X server: the button and wheel events a real X
// client under the pointer receives, with the keys of chords and holds around them.
#include "XDisplayHelpers.h"
#include "playback/QtPlayback.h"

#include <QtTest>

class TestX11Mouse : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(xtest::holdServer());
        QVERIFY(xtest::setLayout("us"));
    }
    void clientSeesButtons_data();
    void clientSeesButtons();
};

void TestX11Mouse::clientSeesButtons_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("events");
    // Button states: Button1Mask 0x100, Button2Mask 0x200, Button3Mask 0x400; Control 0x4.
    QTest::newRow("\u00ACml left click") << "\u00ACml" << QStringList{"button press 1 0x0", "button release 1 0x100"};
    QTest::newRow("\u00ACmr right click") << "\u00ACmr" << QStringList{"button press 3 0x0", "button release 3 0x400"};
    QTest::newRow("\u00ACMM middle click") << "\u00ACMM" << QStringList{"button press 2 0x0", "button release 2 0x200"};
    QTest::newRow("\u00ACwu\u00ACwd the wheel up, then down")
        << "\u00ACwu\u00ACwd"
        << QStringList{"button press 4 0x0", "button release 4 0x800", "button press 5 0x0", "button release 5 0x1000"};
    QTest::newRow("\u00ACc+\u00ACml is a click with Ctrl held")
        << "\u00ACc+\u00ACml"
        << QStringList{"key press Control_L 0x0", "button press 1 0x4", "button release 1 0x104",
                       "key release Control_L 0x4"};
    QTest::newRow("\u00AChd\u00ACml holds the button while a key is typed")
        << "\u00AChd\u00ACmla\u00AChu"
        << QStringList{"button press 1 0x0", "key press a 0x100", "key release a 0x100", "button release 1 0x100"};
    QTest::newRow("a held button is let go at the end of the command")
        << "\u00AChd\u00ACmr" << QStringList{"button press 3 0x0", "button release 3 0x400"};
}

void TestX11Mouse::clientSeesButtons()
{
    QFETCH(QString, command);
    QFETCH(QStringList, events);
    const QStringList seen = xtest::probeLinesAfter(
        QStringLiteral(MOUSE_PROBE_PATH), [&] { PlayCommand(command); }, events.size());
    QCOMPARE(seen, events);
}

QTEST_MAIN(TestX11Mouse)
#include "test_x11_mouse.moc"
