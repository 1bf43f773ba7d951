// The seven operations the main window relies on, and the failure path: one
// clear message, listening off, and the box still works afterwards.

#include "SpeechFixture.h"
#include "recognition/SpeechListBox.h"

#include <QSignalSpy>
#include <QTest>

// Drives SpeechListBox through its public calls and signals, with a fresh box in every test so
// that no state carries over. The first tests select by index through selectRecognised and need no
// audio. The later ones set a recording, add phrases, switch listening on and then run the event
// loop until a signal arrives. Signal spies are attached before listening starts, so nothing
// emitted early escapes the counts.
class TestSpeechListBox : public QObject {
    Q_OBJECT
private slots:
    void holdsPhrasesAndReturnsTheExactText()
    {
        SpeechListBox box;
        QVERIFY(!box.isVisible());
        QVERIFY(box.editorMode());
        // Capitals and punctuation are deliberate: a box that handed back a normalised form such
        // as "computer reload" would fail the comparison below.
        box.addPhrase("Computer, Reload!");
        box.addPhrase("jump");
        QCOMPARE(box.count(), 2);
        QCOMPARE(box.selectedPhrase(), QString());
        box.selectRecognised(0);
        QCOMPARE(box.selectedPhrase(), QString("Computer, Reload!"));
        QVERIFY(box.item(0)->isSelected()); // shown selected
        box.selectRecognised(1);
        QCOMPARE(box.selectedPhrase(), QString("jump"));
    }

    void clearSelectionStaysClearUntilTheNextRecognition()
    {
        SpeechListBox box;
        box.addPhrase("fire");
        box.selectRecognised(0);
        // Clearing has to reset both the phrase text and the list's own highlight, which the next
        // two checks test separately.
        box.clearSelection();
        QCOMPARE(box.selectedPhrase(), QString());
        QCOMPARE(box.selectedItems().size(), 0);
        box.selectRecognised(0); // the same phrase again selects again
        QCOMPARE(box.selectedPhrase(), QString("fire"));
    }

    void clearPhrasesRemovesPhrasesAndSelection()
    {
        SpeechListBox box;
        box.addPhrase("fire");
        box.addPhrase("reload");
        box.selectRecognised(1);
        box.clearPhrases();
        QCOMPARE(box.count(), 0);
        QVERIFY(box.phrases().isEmpty());
        QCOMPARE(box.selectedPhrase(), QString());
        // Index 1 was "reload" a moment ago; with zero rows left it is out of range and must be
        // ignored.
        box.selectRecognised(1); // an index of the old list selects nothing
        QCOMPARE(box.selectedPhrase(), QString());
        box.addPhrase("jump");
        QCOMPARE(box.phrases(), QStringList{"jump"});
    }

    void showsAndTakesTheModeFlag()
    {
        SpeechListBox box;
        box.setShown(true);
        QVERIFY(box.isVisible());
        // The mode is switched off while the box is shown and on again while it is hidden, so
        // neither flag may depend on the other.
        box.setEditorMode(false);
        QVERIFY(!box.editorMode());
        box.setShown(false);
        QVERIFY(!box.isVisible());
        box.setEditorMode(true);
        QVERIFY(box.editorMode());
    }

    void failures_data()
    {
        QTest::addColumn<QString>("modelDir");
        QTest::addColumn<QString>("audioFile");
        QTest::addColumn<QString>("expected");
        QTest::newRow("model folder missing") << "/nonexistent/model"
                                              << "/usr/share/pocketsphinx/test/data/goforward.raw"
                                              << "speech model";
        // This test runs without a sound server: the default microphone is missing.
        QTest::newRow("no microphone") << QString() << QString() << "No microphone";
        // An empty model folder leaves the box's default in place, so this row fails on the
        // recording alone.
        QTest::newRow("recording unreadable") << QString() << "/nonexistent/speech.wav"
                                              << "could not be read";
    }
    void failures()
    {
        QFETCH(QString, modelDir);
        QFETCH(QString, audioFile);
        QFETCH(QString, expected);
        SpeechListBox box;
        // Read before the row replaces it, because the second half of the test puts it back.
        const QString goodModel = box.modelDirectory();
        if (!modelDir.isEmpty())
            box.setModelDirectory(modelDir);
        box.setAudioFile(audioFile);
        box.addPhrase("go forward ten meters");
        QSignalSpy failed(&box, &SpeechListBox::listeningFailed);
        box.setListening(true);
        // The failure has to arrive through the event loop: the box still reports listening here,
        // and wait() below sees only signals emitted after it begins.
        QVERIFY(box.listening());
        QVERIFY(failed.wait(20000));
        QVERIFY2(failed.at(0).at(0).toString().contains(expected), qPrintable(failed.at(0).at(0).toString()));
        QVERIFY(!box.listening());
        QTest::qWait(300); // no second message follows
        QCOMPARE(failed.size(), 1);
        QCOMPARE(box.phrases(), QStringList{"go forward ten meters"});

        // Listening resumes on the next switch-on once the cause is gone.
        box.setModelDirectory(goodModel);
        box.setAudioFile("/usr/share/pocketsphinx/test/data/goforward.raw");
        QSignalSpy finished(&box, &SpeechListBox::audioFinished);
        box.setListening(true);
        QVERIFY(finished.wait(30000));
        // Still one, counted from the start of the test: the second run added no failure. The
        // phrase was not added again either, so the list that survived the failure is the one
        // decoded with.
        QCOMPARE(failed.size(), 1);
        QCOMPARE(box.selectedPhrase(), QString("go forward ten meters"));
    }

    // What an utterance was heard as reaches the window: a command's words
    // said without the PCS name the PCS to say; the sensitivity the box is
    // given is the one it listens with.
    void whatWasHeard_data()
    {
        QTest::addColumn<QStringList>("phrases");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("sensitivity");
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("missingPcs");
        const QStringList soldier{"okay soldier fire", "okay soldier reload", "okay soldier take cover"};
        const QStringList flight{"autopilot on", "landing gear down", "flaps down", "eject"};
        // All three soldier phrases open with "okay soldier", so hearing just "reload" reports
        // those two words as missing. The flight phrases share no opening words, so the next row
        // expects none.
        QTest::newRow("a word without its PCS") << soldier << "reload" << 0 << "reload"
                                                << "okay soldier";
        QTest::newRow("a one-word change at the step of fewest false commands")
            << flight << "autopilot off" << 5 << "autopilot on"
            << "";
    }
    void whatWasHeard()
    {
        QFETCH(QStringList, phrases);
        QFETCH(QString, text);
        QFETCH(int, sensitivity);
        QFETCH(QString, words);
        QFETCH(QString, missingPcs);
        SpeechFixture fixture;
        QVERIFY(fixture.isValid());
        SpeechListBox box;
        box.setAudioFile(fixture.speak("heard", text));
        for (const QString &phrase : phrases)
            box.addPhrase(phrase);
        box.setSensitivity(sensitivity);
        QSignalSpy heard(&box, &SpeechListBox::utteranceHeard);
        QSignalSpy finished(&box, &SpeechListBox::audioFinished);
        box.setListening(true);
        QVERIFY(finished.wait(30000));
        // The result may be delivered after audioFinished, so this keeps the event loop running
        // until one is there; last() on an empty spy would be invalid.
        QTRY_VERIFY(!heard.isEmpty());
        const QList<QVariant> last = heard.last();
        QCOMPARE(last.at(0).toString(), words);
        QCOMPARE(last.at(1).toBool(), false);
        QCOMPARE(last.at(2).toString(), missingPcs);
        // Words close to a phrase are reported through the signal but must not select it:
        // "autopilot off" is heard as "autopilot on" and still selects nothing.
        QCOMPARE(box.selectedPhrase(), QString());
    }

    void switchingOffDropsWhatWasStillBeingDecoded()
    {
        SpeechListBox box;
        box.setAudioFile("/usr/share/pocketsphinx/test/data/goforward.raw");
        box.addPhrase("go forward ten meters");
        QSignalSpy heard(&box, &SpeechListBox::utteranceHeard);
        box.setListening(true);
        // No event loop runs between the two switches, so a result already under way could only be
        // delivered during the wait below. The same recording and phrase do give a selection in
        // failures(), so silence here comes from switching off.
        box.setListening(false);
        QTest::qWait(2000);
        QCOMPARE(heard.size(), 0);
        QCOMPARE(box.selectedPhrase(), QString());
        QVERIFY(!box.listening());
    }
};

// The box is a widget and needs a full application object, so the guiless main will not do here.
QTEST_MAIN(TestSpeechListBox)
#include "test_speech_list_box.moc"
