// Closing only hides the window (minimises it where the desktop has no
// notification area); Exit returns to editor mode, logs the close and ends.
#include "MainWindowFixture.h"
#include "playback/QtPlayback.h"
#include "playback/backends/RecorderKeyboard.h"
#include "recognition/SpeechListBox.h"

#include <QTest>
#include <QTimer>

class TestWindowAndExit : public QObject {
    Q_OBJECT
private slots:
    void theCloseBoxOnlyHides()
    {
        MainWindowFixture f;
        Form1 &form = f.start();
        bool ended = false;
        form.tray().setProcessEnd([&] { ended = true; });
        form.tray().setTrayAvailable([] { return true; });
        form.showCentred();
        const QByteArray logBefore = f.folder.logs();
        // QWidget::close() returns false when the window refuses the close event; the window must
        // refuse it and still be hidden.
        QVERIFY(!form.close());
        QVERIFY(form.isHidden());
        QVERIFY(!ended);
        // Hiding is not an exit, so no close lines may reach the log.
        QCOMPARE(f.folder.logs(), logBefore);
    }

    // Without a notification area nothing could bring a hidden window back.
    void withoutATrayHidingMinimises_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("View, Hide Tellwick") << false;
        QTest::newRow("the close box") << true;
    }
    void withoutATrayHidingMinimises()
    {
        QFETCH(bool, closeBox);
        MainWindowFixture f;
        f.writeRecent({f.voiceFile("G.voi", "[Game]\r\n\r\nfire\r\nF\r\n")});
        Form1 &form = f.start();
        bool ended = false;
        form.tray().setProcessEnd([&] { ended = true; });
        form.tray().setTrayAvailable([] { return false; });
        form.showCentred();
        f.listenToSilence();
        form.MnuHandsFree->trigger();
        const QByteArray logBefore = f.folder.logs();
        // Both ways of hiding must lead to the same state, which the checks below share.
        if (closeBox)
            QVERIFY(!form.close());
        else
            form.MnuHideTellwick->trigger();
        // Qt does not count a minimised window as hidden, so both checks can hold together.
        QVERIFY(!form.isHidden());
        QVERIFY(form.isMinimized());
        QVERIFY(!ended);
        QCOMPARE(f.folder.logs(), logBefore);
        QVERIFY(form.MnuHandsFree->isChecked() && form.ObWord2->listening()); // listening goes on
        form.showNormal();
        QVERIFY(form.isVisible() && !form.isMinimized());
    }

    void exitEndsInEditorModeWithTheCloseLines_data()
    {
        QTest::addColumn<bool>("fromTray");
        QTest::newRow("File, Exit") << false;
        QTest::newRow("Exit Tellwick in the tray menu") << true;
    }
    void exitEndsInEditorModeWithTheCloseLines()
    {
        QFETCH(bool, fromTray);
        MainWindowFixture f;
        f.writeRecent({f.voiceFile("G.voi", "[Game]\r\n\r\nfire\r\nF\r\n")});
        Form1 &form = f.start();
        f.listenToSilence();
        form.showCentred();
        form.MnuHandsFree->trigger();
        QVERIFY(form.ObWord2->listening());
        bool editorWhenLogged = false;
        bool ended = false;
        // The state is read inside the callback because the order matters: listening and the timer
        // must already have stopped when the process would end. Checked after the trigger, a late
        // switch to editor mode would go unnoticed.
        form.tray().setProcessEnd([&] {
            ended = true;
            editorWhenLogged = form.MnuDisable->isChecked() && form.MnuRDisable->isChecked() &&
                               !form.ObWord2->listening() && !form.TmrWordFind->isActive();
        });
        (fromTray ? form.MnuExitApp : form.MnuExit)->trigger();
        QVERIFY(ended);
        QVERIFY(editorWhenLogged);
        QVERIFY(!form.tray().iconVisible());
        const QByteArray log = f.folder.logs();
        const qsizetype close = log.lastIndexOf("Tellwick closed on ");
        // Fails when the entry is missing (-1) and also when it stands at the very start (0), as
        // earlier log entries must come before it.
        QVERIFY2(close > 0, log);
        const QByteArray tail = log.mid(close);
        QVERIFY2(tail.contains(" at ") && tail.contains(", Version: 1.0.0\r\n\r\n\r\n\r\n\r\n"), tail);
        // Nothing may follow the close entry: its version line is ended and four empty lines come
        // after it.
        QVERIFY(tail.endsWith("1.0.0\r\n\r\n\r\n\r\n\r\n"));
    }

    // Exit can run inside a playback's yields, and the process ends there at
    // once: every key the command holds is let go of first.
    void exitInTheMiddleOfAHeldCommandLetsGoOfItsKeys_data()
    {
        QTest::addColumn<bool>("fromTray");
        QTest::newRow("File, Exit") << false;
        QTest::newRow("Exit Tellwick in the tray menu") << true;
    }
    void exitInTheMiddleOfAHeldCommandLetsGoOfItsKeys()
    {
        QFETCH(bool, fromTray);
        using playback::KeyEvent;
        MainWindowFixture f;
        Form1 &form = f.start();
        auto keyboard = std::make_shared<playback::RecorderKeyboard>();
        playback::setKeyboardBackend(keyboard);
        std::vector<KeyEvent> atTheEnd;
        bool ended = false;
        form.tray().setProcessEnd([&] {
            ended = true;
            atTheEnd = keyboard->events();
        });
        // Exit is chosen once Shift and W are down, while the command waits.
        keyboard->setEventObserver([&](const KeyEvent &e) {
            if (e.virtualKey == 'W' && !(e.flags & playback::kKeyUp))
                QTimer::singleShot(0, &form, [&] { (fromTray ? form.MnuExitApp : form.MnuExit)->trigger(); });
        });
        PlayCommand(QStringLiteral("\u00AChd\u00ACs+w\u00ACp1\u00ACp1x"));
        playback::setKeyboardBackend(nullptr);
        QVERIFY(ended);
        QStringList down;
        for (const KeyEvent &e : atTheEnd) {
            const QString key = QString::number(e.virtualKey, 16);
            if (e.flags & playback::kKeyUp)
                down.removeOne(key);
            else
                down << key;
        }
        QVERIFY2(down.isEmpty(), qPrintable("still down when the process ended: " + down.join(' ')));
        QCOMPARE(atTheEnd.size(), std::size_t(4)); // Shift and W, down and up
    }

    void hideAndRestore()
    {
        MainWindowFixture f;
        Form1 &form = f.start();
        form.tray().setTrayAvailable([] { return true; });
        form.showCentred();
        form.MnuHideTellwick->trigger();
        QVERIFY(form.isHidden());
        form.tray().trayMessage(SysTrayModule::LeftButtonUp);
        QVERIFY(form.isVisible());
        form.tray().trayMessage(SysTrayModule::RightButtonUp);
        QCOMPARE(form.MnuRShowTellwick->text(), QString("Hide Tellwick"));
        form.MnuIconRightClick->close();
        form.MnuRShowTellwick->trigger();
        QVERIFY(form.isHidden());
        form.tray().trayMessage(SysTrayModule::RightButtonUp);
        QCOMPARE(form.MnuRShowTellwick->text(), QString("Restore Tellwick"));
        form.MnuIconRightClick->close();
        form.MnuRShowTellwick->trigger();
        QVERIFY(form.isVisible());
        form.tray().trayMessage(0x200); // a plain mouse movement over the icon
        QVERIFY(form.isVisible());
    }

    void trayModeItemsFollowTheOpenFile()
    {
        MainWindowFixture f;
        Form1 &form = f.start();
        // No recent file was written, so nothing is open and the two mode entries are disabled;
        // showing and exiting do not depend on a file.
        QVERIFY(!form.MnuRHandsfree->isEnabled() && !form.MnuRDisable->isEnabled());
        QVERIFY(form.MnuRShowTellwick->isEnabled() && form.MnuExitApp->isEnabled());
        // A voice file with empty contents is enough to enable them.
        form.general().OpenVoiFile(f.voiceFile("x.voi", ""));
        QVERIFY(form.MnuRHandsfree->isEnabled() && form.MnuRDisable->isEnabled());
    }

    void activationReasonsAreTheIconsMessages()
    {
        // Plain numbers are compared instead of named constants, so a change to the mapping shows
        // up here. A reason the icon does not act on, such as the middle click, gives 0.
        QCOMPARE(SysTrayModule::messageOf(QSystemTrayIcon::Trigger), 514);
        QCOMPARE(SysTrayModule::messageOf(QSystemTrayIcon::DoubleClick), 515);
        QCOMPARE(SysTrayModule::messageOf(QSystemTrayIcon::Context), 517);
        QCOMPARE(SysTrayModule::messageOf(QSystemTrayIcon::MiddleClick), 0);
    }
};

// The windows under test are widgets, which need the full application object that QTEST_MAIN
// creates.
QTEST_MAIN(TestWindowAndExit)
#include "test_window_and_exit.moc"
