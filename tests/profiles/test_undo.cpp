// Undo and Redo of the open voice file's edits, driven through the window's
// menus, dialogs and shortcuts: Undo writes the file back byte for byte as it
// was before the edit (also a file another editor wrote), Redo writes the edit
// again, and each step is on disk at once.
#include "EditsFixture.h"

#include <QMenuBar>

namespace {

// Written by another editor: UTF-8 with a byte-order mark, which a save of
// Tellwick's own turns into Windows-1252.
const QByteArray Original = "\xEF\xBB\xBF[Caf\xC3\xA9]\r\ncar\r\nbrake\r\ns\r\nboost\r\n\xC2\xAC"
                            "F1\r\n[Notes]\r\n\r\nhello\r\nHi\r\n";

// One edit, as a user makes it, on the first profile and its first word.
bool makeEdit(Form1 &form, const QString &edit)
{
    leftClick(form.ObApp, 0);
    leftClick(form.ObWord, 0);
    if (edit == "delete word")
        return chooseFromPopup(form.ObWord, 0, form.MnuObWord, form.MnuDeleteWord);
    if (edit == "delete profile")
        return chooseFromPopup(form.ObApp, 0, form.MnuObApp, form.MnuAppDelete);
    if (edit == "rename word")
        return chooseFromPopup(form.ObWord, 0, form.MnuObWord, form.MnuEditWord) && answerNameDialog("stop");
    if (edit == "rename profile")
        return chooseFromPopup(form.ObApp, 0, form.MnuObApp, form.MnuAppEdit) && answerNameDialog("Racer");
    if (edit == "new word")
        return chooseFromPopup(form.ObWord, 0, form.MnuObWord, form.MnuNewWord) && answerNameDialog("jump");
    if (edit == "new profile")
        return chooseFromPopup(form.ObApp, 0, form.MnuObApp, form.MnuAppNewApp) && answerNameDialog("Boat");
    if (edit == "PCS")
        return chooseFromMenuBar(form, form.MnuActions, form.MnuEditPCS) && answerNameDialog("auto");
    if (edit == "command") {
        form.Com->setFocus();
        form.Com->selectAll();
        typeText(form.Com, "x");
        pressEnter(form.Com);
        return true;
    }
    return false;
}

void press(Form1 &form, const QKeySequence &keys)
{
    // The shortcuts act in the active window.
    QTRY_VERIFY(!EditsFixture::shownDialog());
    form.ObApp->setFocus();
    QTest::keySequence(form.ObApp, keys);
    QCoreApplication::processEvents();
}

} // namespace

class TestUndo : public QObject {
    Q_OBJECT
private slots:
    void undoRestoresTheExactBytes_data()
    {
        QTest::addColumn<QString>("edit");
        // Undo and Redo by their shortcuts, else from the Edit menu (after the
        // name dialog, which leaves no window active on the offscreen platform).
        QTest::addColumn<QKeySequence>("redo");
        const QKeySequence menu;
        QTest::newRow("delete word") << "delete word" << QKeySequence(Qt::CTRL | Qt::Key_Y);
        QTest::newRow("delete word, Redo by Ctrl+Shift+Z")
            << "delete word" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
        QTest::newRow("delete profile") << "delete profile" << QKeySequence(Qt::CTRL | Qt::Key_Y);
        QTest::newRow("command") << "command" << QKeySequence(Qt::CTRL | Qt::Key_Y);
        for (const char *edit : {"rename word", "rename profile", "new word", "new profile", "PCS"})
            QTest::newRow(edit) << QString(edit) << menu;
    }
    void undoRestoresTheExactBytes()
    {
        QFETCH(QString, edit);
        QFETCH(QKeySequence, redo);
        EditsFixture f;
        f.dialogs.answers = {MessageAnswer::Yes};
        Form1 &form = f.startWith(Original);
        QVERIFY(makeEdit(form, edit));
        const QByteArray edited = f.voiceFile();
        QVERIFY(edited != Original);

        if (redo.isEmpty())
            QVERIFY(chooseFromMenuBar(form, form.MnuEdit, form.MnuUndo));
        else
            press(form, QKeySequence(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(f.voiceFile(), Original);
        QCOMPARE(form.ObApp->item(0)->text(), QString::fromUtf8("Caf\xC3\xA9"));
        if (redo.isEmpty())
            QVERIFY(chooseFromMenuBar(form, form.MnuEdit, form.MnuRedo));
        else
            press(form, redo);
        QCOMPARE(f.voiceFile(), edited);
        QVERIFY(chooseFromMenuBar(form, form.MnuEdit, form.MnuUndo));
        QCOMPARE(f.voiceFile(), Original);
        // Nothing further back than the file as it was opened: the item is disabled.
        QVERIFY(!chooseFromMenuBar(form, form.MnuEdit, form.MnuUndo));
        QCOMPARE(f.voiceFile(), Original);
    }

    void stepsGoBackInTurnAndANewEditEndsRedo()
    {
        EditsFixture f;
        f.dialogs.answers = {MessageAnswer::Yes, MessageAnswer::Yes};
        Form1 &form = f.startWith(Original);
        QVERIFY(makeEdit(form, "command"));
        const QByteArray first = f.voiceFile();
        QVERIFY(makeEdit(form, "delete word"));
        press(form, QKeySequence(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(f.voiceFile(), first);
        press(form, QKeySequence(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(f.voiceFile(), Original);
        press(form, QKeySequence(Qt::CTRL | Qt::Key_Y));
        QCOMPARE(f.voiceFile(), first);
        QVERIFY(makeEdit(form, "rename word"));
        const QByteArray renamed = f.voiceFile();
        press(form, QKeySequence(Qt::CTRL | Qt::Key_Y)); // nothing to redo after a new edit
        QCOMPARE(f.voiceFile(), renamed);
    }

    void anotherProgramsChangeIsNotUndoneWithoutAsking()
    {
        EditsFixture f;
        Form1 &form = f.startWith(Original);
        QVERIFY(makeEdit(form, "command"));
        const QByteArray other = "[Other]\r\n\r\nx\r\ny\r\n";
        f.folder.write("Test.voi", other);
        // Asked whether to keep the other change: yes, and it stays.
        f.dialogs.answers = {MessageAnswer::Yes};
        press(form, QKeySequence(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(f.voiceFile(), other);
        QVERIFY(!f.dialogs.messages.isEmpty());
        QCOMPARE(f.dialogs.messages.at(0).caption, QStringLiteral("File changed on disk"));
        // The steps from before that change are gone: nothing more is undone.
        f.dialogs.messages.clear();
        press(form, QKeySequence(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(f.voiceFile(), other);
        QVERIFY(f.dialogs.messages.isEmpty());
    }

    void noUndoInHandsFree()
    {
        EditsFixture f;
        Form1 &form = f.startWith(Original);
        QVERIFY(makeEdit(form, "command"));
        const QByteArray edited = f.voiceFile();
        form.MnuHandsFree->trigger();
        press(form, QKeySequence(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(f.voiceFile(), edited);
        form.MnuDisable->trigger();
        press(form, QKeySequence(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(f.voiceFile(), Original);
    }
};

QTEST_MAIN(TestUndo)
#include "test_undo.moc"
