// What a screen reader finds in the main window and hears from it, through
// Qt's accessibility layer on a real X server.
#include "MainWindowFixture.h"
#include "recognition/Modes.h"
#include "recognition/SpeechListBox.h"
#include "ui/status/StatusLine.h"

#include <QAccessible>
#include <QTest>

namespace {

// The accessibility events of one widget and its children that tell a new
// name, description or text, as a screen reader receives them.
QWidget *g_watched = nullptr;
int g_textEvents = 0;
void countTextEvents(QAccessibleEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(event->object());
    const QAccessible::Event type = event->type();
    if (widget && g_watched && (widget == g_watched || g_watched->isAncestorOf(widget)) &&
        (type == QAccessible::NameChanged || type == QAccessible::DescriptionChanged ||
         type == QAccessible::TextUpdated || type == QAccessible::TextInserted || type == QAccessible::TextRemoved))
        ++g_textEvents;
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    // What a screen reader finds: the lists and the command box by name, the
    // status line as a status bar.
    void accessibleNamesAndRoles_data()
    {
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("role");
        QTest::newRow("app list") << "ObApp"
                                  << "App/Game" << int(QAccessible::List);
        QTest::newRow("word list") << "ObWord"
                                   << "Words" << int(QAccessible::List);
        QTest::newRow("command box") << "Com"
                                     << "Command" << int(QAccessible::EditableText);
        QTest::newRow("status line") << "statusLine"
                                     << "Status line" << int(QAccessible::StatusBar);
    }
    void accessibleNamesAndRoles()
    {
        QFETCH(QString, widget);
        QFETCH(QString, name);
        QFETCH(int, role);
        MainWindowFixture f;
        f.writeRecent({f.voiceFile("S.voi", SampleVoiceFile)});
        Form1 &form = f.start();
        form.showCentred();
        auto *w = form.findChild<QWidget *>(widget);
        QVERIFY(w);
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
        QVERIFY(a);
        QCOMPARE(a->text(QAccessible::Name), name);
        QCOMPARE(int(a->role()), role);
    }

    // The level moves ten times a second while Hands Free listens; the status
    // line tells screen readers of a change only when its text changes.
    void theStatusLineTellsOnlyNewText()
    {
        MainWindowFixture f;
        f.writeRecent({f.voiceFile("S.voi", SampleVoiceFile)});
        Form1 &form = f.start();
        form.showCentred();
        f.listenToSilence();
        form.MnuHandsFree->trigger();
        QAccessible::setActive(true);
        g_watched = form.statusLine;
        g_textEvents = 0;
        QAccessible::installUpdateHandler(countTextEvents);
        for (int i = 0; i < 120; ++i) { // twelve seconds of levels
            emit form.ObWord2->inputLevel(0.05 * (i % 9));
            QCoreApplication::processEvents();
        }
        const int whileTheLevelMoved = g_textEvents;
        emit form.ObWord2->utteranceHeard("hello there", false);
        QCoreApplication::processEvents();
        const int afterNewText = g_textEvents;
        emit form.ObWord2->utteranceHeard("hello there", false);
        emit form.ObWord2->inputLevel(0.2);
        QCoreApplication::processEvents();
        const int afterTheSameText = g_textEvents;
        QAccessible::installUpdateHandler(nullptr);
        g_watched = nullptr;
        form.MnuDisable->trigger();
        QCOMPARE(whileTheLevelMoved, 0);
        QVERIFY(afterNewText > 0);
        QCOMPARE(afterTheSameText, afterNewText);
    }
};

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
