// Hands Free started again and again, as a focus storm between two programs
// does (each switch restarts it for the followed profile): the memory in use
// stays where it was. The main window with the real recogniser, listening to
// the default microphone of a sound server of the test's own.
#include "MainWindowFixture.h"
#include "recognition/SpeechListBox.h"

#include <QSignalSpy>
#include <QTest>

#include <malloc.h>

namespace {

// Bytes the program holds on the heap now, in all of malloc's arenas.
qint64 heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks) + qint64(info.hblkhd);
}

} // namespace

class TestHandsFreeRestarts : public QObject {
    Q_OBJECT
private:
    // Chooses Hands Free count times in a row, then waits until the recogniser
    // has taken every start and the last one listens.
    static bool restart(Form1 &form, int count)
    {
        QSignalSpy heard(form.ObWord2, &SpeechListBox::inputLevel);
        QSignalSpy failed(form.ObWord2, &SpeechListBox::listeningFailed);
        for (int i = 0; i < count; ++i) {
            form.MnuHandsFree->trigger();
            QCoreApplication::processEvents();
        }
        heard.clear();
        const bool listened = heard.wait(60000) && failed.isEmpty();
        // Measured in editor mode, once what was under way has settled: the
        // samples and signals in flight are not what a start leaves behind.
        form.MnuDisable->trigger();
        QTest::qWait(500);
        return listened;
    }

private slots:
    void restartsKeepTheMemoryInUse()
    {
        MainWindowFixture f;
        f.writeRecent({f.voiceFile("S.voi", SampleVoiceFile)});
        Form1 &form = f.start();
        QVERIFY(restart(form, 20)); // caches and the model are loaded
        const qint64 before = heapInUse();
        const int restarts = 200;
        QVERIFY(restart(form, restarts));
        const qint64 grown = heapInUse() - before;
        qInfo("heap in use grew by %lld bytes over %d restarts", grown, restarts);
        // A start that left its grammars behind kept 35 KB.
        QVERIFY2(grown < restarts * 8192, qPrintable(QString("%1 bytes per restart").arg(grown / restarts)));
    }
};

QTEST_MAIN(TestHandsFreeRestarts)
#include "test_hands_free_restarts.moc"
