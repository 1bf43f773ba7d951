// The seven operations the main window relies on, and the failure path: one
// clear message, listening off, and the box still works afterwards.

#include "SpeechFixture.h"
#include "recognition/SpeechListBox.h"

#include <QSignalSpy>
#include <QTest>

// Drives a SpeechListBox first by hand and then by its own listening. The early tests call
// selectRecognised with a row number in place of a decoder, so they need no audio and no waiting.
// The last two switch listening on and run the event loop, since results and failures are reported
// through signals. Each test, and each row of failures, builds its own box, so nothing carries
// over.
class TestSpeechListBox : public QObject {
    Q_OBJECT
private slots:
    void holdsPhrasesAndReturnsTheExactText()
    {
        SpeechListBox box;
        QVERIFY(!box.isVisible());
        QVERIFY(box.editorMode());
        box.addPhrase("Computer, Reload!");
        box.addPhrase("jump");
        QCOMPARE(box.count(), 2);
        QCOMPARE(box.selectedPhrase(), QString());
        // Rows follow the order of addPhrase, so 0 is the first phrase added; the text comes back
        // with its capitals and punctuation, not as grammar words.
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
        // Row 1 was valid until the list was emptied; a late result for it must be ignored, not
        // read out of range.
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
        // The recording here is a good one, so that only the model folder can cause the failure.
        QTest::newRow("model folder missing") << "/nonexistent/model"
                                              << "/usr/share/pocketsphinx/test/data/goforward.raw"
                                              << "speech model";
        // This test runs without a sound server: the default microphone is missing.
        QTest::newRow("no microphone") << QString() << QString() << "No microphone";
        // An empty model folder keeps the box's default model, leaving the recording as the only
        // fault.
        QTest::newRow("recording unreadable") << QString() << "/nonexistent/speech.wav"
                                              << "could not be read";
    }
    void failures()
    {
        QFETCH(QString, modelDir);
        QFETCH(QString, audioFile);
        QFETCH(QString, expected);
        SpeechListBox box;
        // Read before the bad folder replaces it, because the second half of the test puts it
        // back.
        const QString goodModel = box.modelDirectory();
        if (!modelDir.isEmpty())
            box.setModelDirectory(modelDir);
        box.setAudioFile(audioFile);
        box.addPhrase("go forward ten meters");
        QSignalSpy failed(&box, &SpeechListBox::listeningFailed);
        box.setListening(true);
        // Still true here: the failure is reported later, from the event loop, not from inside
        // setListening.
        QVERIFY(box.listening());
        // QSignalSpy::wait counts only a signal that arrives while it waits, so a failure emitted
        // during setListening would time out here.
        QVERIFY(failed.wait(20000));
        QVERIFY2(failed.at(0).at(0).toString().contains(expected), qPrintable(failed.at(0).at(0).toString()));
        QVERIFY(!box.listening());
        QTest::qWait(300); // no second message follows
        QCOMPARE(failed.size(), 1);
        QCOMPARE(box.phrases(), QStringList{"go forward ten meters"});

        // Listening resumes on the next switch-on once the cause is gone.
        box.setModelDirectory(goodModel);
        // In the microphone row this also replaces the empty file name, so all three rows resume
        // from the same recording.
        box.setAudioFile("/usr/share/pocketsphinx/test/data/goforward.raw");
        QSignalSpy finished(&box, &SpeechListBox::audioFinished);
        box.setListening(true);
        QVERIFY(finished.wait(30000));
        // The spy has stayed connected since before the first switch-on, so a count of 1 also
        // shows that the resumed run reported no failure.
        QCOMPARE(failed.size(), 1);
        QCOMPARE(box.selectedPhrase(), QString("go forward ten meters"));
    }

    void switchingOffDropsWhatWasStillBeingDecoded()
    {
        SpeechListBox box;
        box.setAudioFile("/usr/share/pocketsphinx/test/data/goforward.raw");
        box.addPhrase("go forward ten meters");
        QSignalSpy heard(&box, &SpeechListBox::utteranceHeard);
        box.setListening(true);
        box.setListening(false);
        // No events run between switching on and off, so anything already on its way would be
        // delivered during this wait, and must be discarded.
        QTest::qWait(2000);
        QCOMPARE(heard.size(), 0);
        QCOMPARE(box.selectedPhrase(), QString());
        QVERIFY(!box.listening());
    }
};

QTEST_MAIN(TestSpeechListBox)
#include "test_speech_list_box.moc"
