// The spoken reply through the Windows voices, built for Windows and run under
// wine: the voice backend tells whether a voice is installed and whether it
// works, a reply always ends (so Tellwick is never left deaf), and the Feedback
// menu says why its item is off while the choice stays in Feedback.dat as the
// user made it. Wine 8 lists one voice, "Wine Default Voice", whose voice object
// cannot be set up (its notification calls are not implemented); a row without
// it is this prefix with its list of voices emptied.
#include "profiles/EditsFixture.h"
#include "ui/feedback/SpokenReply.h"

#include <QSignalSpy>

#include <windows.h>

namespace {

const wchar_t VoicesKey[] = L"SOFTWARE\\Microsoft\\Speech\\Voices\\Tokens";
const wchar_t SavedKey[] = L"SOFTWARE\\TellwickTest\\Voices";

// Windows' list of voices, kept aside at the start and put back after each case.
bool copyTree(HKEY from, const wchar_t *fromPath, HKEY to, const wchar_t *toPath)
{
    HKEY source = nullptr;
    HKEY target = nullptr;
    bool ok = RegOpenKeyExW(from, fromPath, 0, KEY_READ, &source) == ERROR_SUCCESS &&
              RegCreateKeyExW(to, toPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &target, nullptr) == ERROR_SUCCESS &&
              RegCopyTreeW(source, nullptr, target) == ERROR_SUCCESS;
    if (source)
        RegCloseKey(source);
    if (target)
        RegCloseKey(target);
    return ok;
}

bool emptyVoices()
{
    const LSTATUS status = RegDeleteTreeW(HKEY_LOCAL_MACHINE, VoicesKey);
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

bool restoreVoices()
{
    return emptyVoices() && copyTree(HKEY_CURRENT_USER, SavedKey, HKEY_LOCAL_MACHINE, VoicesKey);
}

} // namespace

class TestSpokenReply : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(copyTree(HKEY_LOCAL_MACHINE, VoicesKey, HKEY_CURRENT_USER, SavedKey),
                 "Windows' list of voices could not be read");
    }
    void cleanup() { QVERIFY2(restoreVoices(), "Windows' list of voices could not be put back"); }

    void replyEnds_data()
    {
        QTest::addColumn<bool>("voices");
        QTest::addColumn<QString>("unavailable");
        QTest::newRow("wine's voice, which cannot speak") << true << "no working Windows voice, error 0x80004001";
        QTest::newRow("no voice installed") << false << "no Windows voice installed";
    }

    void replyEnds()
    {
        QFETCH(bool, voices);
        QFETCH(QString, unavailable);
        if (!voices)
            QVERIFY2(emptyVoices(), "Windows' list of voices could not be emptied");
        std::unique_ptr<SpokenReply> reply = createSpokenReply();
        QCOMPARE(reply->unavailable(), unavailable);
        QSignalSpy finished(reply.get(), &SpokenReply::finished);
        reply->say(QStringLiteral("computer reload"));
        QVERIFY(finished.wait(60000));
        QCoreApplication::processEvents();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(reply->unavailable(), unavailable);
    }

    // The item says why it is off and cannot be chosen; the reply's line stays
    // in the file when the sounds are turned off beside it.
    void menu_data()
    {
        QTest::addColumn<bool>("voices");
        QTest::addColumn<QString>("caption");
        QTest::newRow("wine's voice, which cannot speak")
            << true << "Spoken &Reply (no working Windows voice, error 0x80004001)";
        QTest::newRow("no voice installed") << false << "Spoken &Reply (no Windows voice installed)";
    }

    void menu()
    {
        QFETCH(bool, voices);
        QFETCH(QString, caption);
        if (!voices)
            QVERIFY2(emptyVoices(), "Windows' list of voices could not be emptied");
        EditsFixture f;
        f.folder.write(QStringLiteral("Feedback.dat"), "Sounds: On\r\nSpoken reply: On\r\n");
        Form1 &form = f.start();
        emit form.MnuFeedback->aboutToShow();
        QCOMPARE(form.MnuSpokenReply->text(), caption);
        QVERIFY(!form.MnuSpokenReply->isEnabled());
        QVERIFY(!form.MnuSpokenReply->isChecked());
        QVERIFY(form.MnuFeedbackSounds->isChecked());
        form.MnuFeedbackSounds->trigger();
        QCOMPARE(f.folder.read(QStringLiteral("Feedback.dat")), QByteArray("Sounds: Off\r\nSpoken reply: On\r\n"));
        QVERIFY(f.dialogs.messages.isEmpty());
    }
};

QTEST_MAIN(TestSpokenReply)
#include "test_spoken_reply.moc"
