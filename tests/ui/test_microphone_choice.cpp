// The microphone choice: its file, the Microphone menu's entries, and the
// fall-back when the chosen device is not connected.
#include "support/ProgramFolder.h"
#include "ui/microphone/MicrophoneChoice.h"

#include <QTest>

namespace {

// The ids are what a choice is matched on and the descriptions what the menu shows, and both are
// repeated as literals in the tables and messages below, so a change here must be made there too.
// Builtin also plays the system's default in menuEntries.
const InputDevice Builtin{"alsa_input.pci.analog-stereo", "Built-in Audio Analog Stereo"};
const InputDevice Headset{"bluez_input.headset", "Headset Microphone"};
const InputDevice Webcam{"alsa_input.usb-webcam", "Webcam C270"};

// One entry as text: its caption, then [x] when checked and (grey) when disabled.
QStringList describe(const QList<MicrophoneEntry> &entries)
{
    // Comparing text instead of structs checks caption, tick and enabled state at once. The suffix
    // order is fixed: an entry both checked and disabled reads "Webcam C270 (not connected) [x]
    // (grey)".
    QStringList out;
    for (const MicrophoneEntry &e : entries)
        out << e.caption + (e.checked ? " [x]" : "") + (e.enabled ? "" : " (grey)");
    return out;
}

} // namespace

// The QList<InputDevice> column below goes through Qt's meta type system. The macro specialises a
// Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(InputDevice)

class TestMicrophoneChoice : public QObject {
    Q_OBJECT
private slots:
    void menuEntries_data()
    {
        QTest::addColumn<QByteArray>("chosen"); // empty: the default
        QTest::addColumn<QList<InputDevice>>("inputs");
        QTest::addColumn<QStringList>("entries");
        // Headset comes before Builtin on purpose: the expected lists start with Builtin, so they
        // show that the default is moved to the front while the others keep their order.
        const QList<InputDevice> three{Headset, Builtin, Webcam};
        QTest::newRow("the default first, marked, and checked")
            << QByteArray() << three
            << QStringList{"Built-in Audio Analog Stereo (system default) [x]", "Headset Microphone", "Webcam C270"};
        QTest::newRow("a chosen device is checked")
            << Headset.id << three
            << QStringList{"Built-in Audio Analog Stereo (system default)", "Headset Microphone [x]", "Webcam C270"};
        QTest::newRow("the default device itself chosen checks the default")
            << Builtin.id << three
            << QStringList{"Built-in Audio Analog Stereo (system default) [x]", "Headset Microphone", "Webcam C270"};
        // The chosen Webcam is missing from the inputs, so its caption can only come from the
        // description remembered by the choice.
        QTest::newRow("a chosen device that went away is shown greyed")
            << Webcam.id << QList<InputDevice>{Builtin, Headset}
            << QStringList{"Built-in Audio Analog Stereo (system default)", "Headset Microphone",
                           "Webcam C270 (not connected) [x] (grey)"};
        QTest::newRow("no input at all") << QByteArray() << QList<InputDevice>{}
                                         << QStringList{"No microphone found (grey)"};
    }
    void menuEntries()
    {
        QFETCH(QByteArray, chosen);
        QFETCH(QList<InputDevice>, inputs);
        QFETCH(QStringList, entries);
        MicrophoneChoice choice;
        // An empty id matches none of the three, so choose() is not called and the choice stays as
        // constructed.
        for (const InputDevice &d : {Builtin, Headset, Webcam})
            if (d.id == chosen)
                choice.choose(d);
        const InputDevice systemDefault = inputs.isEmpty() ? InputDevice{} : Builtin;
        const QList<MicrophoneEntry> got = choice.menuEntries(inputs, systemDefault);
        QCOMPARE(describe(got), entries);
        // Indexing is in bounds because a failed QCOMPARE returns first and each row expects at
        // least one entry.
        QVERIFY(got[0].id.isEmpty()); // the first entry follows the system's default
    }

    void aDeviceThatIsGoneFallsBackWithAMessage()
    {
        MicrophoneChoice choice;
        choice.choose(Headset);
        // While the device is still listed, nothing is reported and the choice stays.
        QCOMPARE(choice.fallBackIfGone({Builtin, Headset}), QString());
        QCOMPARE(choice.deviceId(), Headset.id);
        // This call both returns the message and resets the choice, which the two checks after it
        // depend on.
        QCOMPARE(choice.fallBackIfGone({Builtin}),
                 QString("The microphone \"Headset Microphone\" chosen for Hands Free is not connected, so Tellwick "
                         "listens to the system's default microphone. To choose another one, use the Microphone "
                         "menu."));
        QVERIFY(choice.isDefault());
        QCOMPARE(choice.fallBackIfGone({}), QString()); // told once: the default is never gone
    }

    void theFileKeepsTheChoice_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("id");
        QTest::addColumn<QString>("description");
        QTest::newRow("a device") << QByteArray("bluez_input.headset\r\nHeadset Microphone\r\n")
                                  << QByteArray("bluez_input.headset") << "Headset Microphone";
        QTest::newRow("the default") << QByteArray("\r\n\r\n") << QByteArray() << "";
        QTest::newRow("an empty file") << QByteArray() << QByteArray() << "";
        // 0xfc is ü in Latin-1, one byte; the escape ends there because r is no hex digit.
        QTest::newRow("the name in the code page") << QByteArray("usb-1\r\nMikrofon f\xfcr USB\r\n")
                                                   << QByteArray("usb-1") << QString::fromUtf8("Mikrofon für USB");
        QTest::newRow("lines ended by LF alone") << QByteArray("usb-1\nUSB\n") << QByteArray("usb-1") << "USB";
    }
    void theFileKeepsTheChoice()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, id);
        QFETCH(QString, description);
        ProgramFolder folder;
        QVERIFY(folder.write("Microphone.dat", bytes));
        MicrophoneChoice choice;
        choice.load(folder.file("Microphone.dat"));
        QCOMPARE(choice.deviceId(), id);
        QCOMPARE(choice.description(), description);
        // Written back, it reads the same, in the program's own line ends.
        QCOMPARE(choice.save(folder.file("Again.dat")), QString());
        // The LF row thus comes back as "usb-1\r\nUSB\r\n", and the empty file as two empty lines,
        // "\r\n\r\n".
        QCOMPARE(folder.read("Again.dat"), id + "\r\n" + textfileName(description) + "\r\n");
    }

    void noFileMeansTheDefault()
    {
        ProgramFolder folder;
        MicrophoneChoice choice;
        // Choosing first makes the test meaningful: load() has to clear an earlier choice, not
        // just leave a fresh one alone.
        choice.choose(Headset);
        choice.load(folder.file("Microphone.dat"));
        QVERIFY(choice.isDefault());
        QVERIFY(!folder.exists("Microphone.dat"));
    }

    void aFileThatCannotBeWrittenSaysWhy()
    {
        ProgramFolder folder;
        MicrophoneChoice choice;
        choice.choose(Headset);
        // save() reports failure through a non-empty text, and an empty one means success; here
        // the parent folder does not exist.
        QVERIFY(!choice.save(folder.file("no such folder/Microphone.dat")).isEmpty());
    }

private:
    // Characters outside Latin-1 would be lost here, so descriptions in the table must stay within
    // it.
    static QByteArray textfileName(const QString &description) { return description.toLatin1(); }
};

QTEST_APPLESS_MAIN(TestMicrophoneChoice)
#include "test_microphone_choice.moc"
