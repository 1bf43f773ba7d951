// The main window, its name dialog and its credits driven from the keyboard
// alone: key events sent to the shown, active windows.
#include "MainWindowFixture.h"
#include "profiles/Form2.h"
#include "support/WidgetHelpers.h"
#include "ui/help/Form3.h"
#include "ui/help/HelpCommands.h"
#include "ui/history/HistoryWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// The name dialog when it is up.
Form2 *shownDialog()
{
    // The list of top-level widgets also holds hidden ones, so the visibility check is what
    // separates a dialog in use from one already closed. Null means none is up, which lets callers
    // poll with QTRY_VERIFY(shownDialog()) or its opposite.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<Form2 *>(w); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// Where the keyboard goes: an open pop-up menu, or whatever has the focus.
QWidget *keyboardTarget()
{
    // The pop-up has to be asked for first: while a menu is open the keys belong to it, yet the
    // focus widget may still be the list underneath.
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup;
    if (QWidget *focus = QApplication::focusWidget())
        return focus;
    // This may be null too, when no window of the program is active; type() turns that into a
    // failure.
    return QApplication::activeWindow();
}

// Presses and releases one key as a keyboard does: the release goes to
// whatever has the focus by then (Tab has moved it).
void type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The target is looked up afresh at each call, so a run of type() calls follows the focus from
    // list to menu to dialog without the test naming any of them.
    QWidget *target = keyboardTarget();
    // Inside a helper this macro records the failure and leaves type() only; the calling test goes
    // on to its next line.
    QVERIFY2(target, "nothing has the keyboard focus");
    QTest::keyPress(target, key, modifiers);
    // Events are handled between press and release so that a menu or dialog opened by the press is
    // already in place when the release looks for its target. Without a target by then, the
    // release is dropped.
    QCoreApplication::processEvents();
    if (QWidget *after = keyboardTarget())
        QTest::keyRelease(after, key, modifiers);
    QCoreApplication::processEvents();
}

// The result keeps the order of the items, so it can be compared with an expected list position by
// position.
QList<bool> enabled(const QList<QAction *> &items)
{
    QList<bool> out;
    for (const QAction *a : items)
        out << a->isEnabled();
    return out;
}

} // namespace

// Each test builds its own MainWindowFixture and a window on the sample file through startShown(),
// sets the focus, then sends keys with type(). No window or file is carried from one test to the
// next.
class TestKeyboard : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test and each data row, also when a check has made the test return early. A
    // menu left open would be the first choice of keyboardTarget() and swallow the next test's
    // keys.
    void cleanup() { closePopups(); }

    void listMenusOpenFromTheKeyboard_data();
    void listMenusOpenFromTheKeyboard();
    void shortcutsAreShownInTheMenus();
    void shortcutsRunTheirCommands_data();
    void shortcutsRunTheirCommands();
    void modeKeysWaitForAVoiceFile();
    void exitKey();
    void escapeCancelsTheNameDialog();
    void escapeEndsTheCredits();
    void focusIsVisible_data();
    void focusIsVisible();
    void pcsPromptFitsTheDialog();
    void helpWithoutAViewerSaysWhereTheGuideIs();

private:
    // Starts the window on the sample file, shown and active.
    Form1 &startShown(MainWindowFixture &f)
    {
        // The recent list must be written before start(), because start-up opens the first file in
        // it that can still be opened.
        f.writeRecent({f.voiceFile("Sample.voi", SampleVoiceFile)});
        Form1 &form = f.start();
        form.showCentred();
        form.activateWindow();
        // QVERIFY cannot stand here, since it returns without a value and this function returns a
        // reference. An inactive window therefore only warns, and the test's own checks decide.
        if (!QTest::qWaitForWindowActive(&form))
            qWarning("the main window did not become active");
        return form;
    }
};

void TestKeyboard::listMenusOpenFromTheKeyboard_data()
{
    QTest::addColumn<bool>("wordList");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("selectedRow"); // of the list the key goes to; -1 none
    QTest::addColumn<QList<bool>>("items");

    // Key and modifiers travel through the table as plain integers and are cast back where type()
    // is called.
    const int none = int(Qt::NoModifier);
    const int shift = int(Qt::ShiftModifier);
    QTest::newRow("app list, Menu key") << false << int(Qt::Key_Menu) << none << 1 << QList<bool>{true, true, true};
    QTest::newRow("app list, Shift+F10") << false << int(Qt::Key_F10) << shift << 0 << QList<bool>{true, true, true};
    QTest::newRow("word list, Menu key") << true << int(Qt::Key_Menu) << none << 2 << QList<bool>{true, true, true};
    QTest::newRow("word list, Shift+F10") << true << int(Qt::Key_F10) << shift << 4 << QList<bool>{true, true, true};
    // Row -1 clears the selection: New Word still has a profile to add to, while Edit and Delete
    // have no word to act on, hence true, false, false.
    QTest::newRow("word list, no word selected")
        << true << int(Qt::Key_Menu) << none << -1 << QList<bool>{true, false, false};
}

void TestKeyboard::listMenusOpenFromTheKeyboard()
{
    QFETCH(bool, wordList);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, selectedRow);
    QFETCH(QList<bool>, items);
    MainWindowFixture f;
    Form1 &form = startShown(f);
    ListBox *list = wordList ? form.ObWord : form.ObApp;
    QMenu *menu = wordList ? form.MnuObWord : form.MnuObApp;

    list->setFocus();
    // Focus and selection both come before the key: the focus decides which list receives it, and
    // the selection decides which items are enabled and where the menu appears.
    QVERIFY(list->selectIndex(selectedRow));
    type(Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(QApplication::activePopupWidget(), menu);
    // New, Edit, Delete, in the same order as the "items" column of the data.
    const QList<QAction *> menuItems = wordList
                                           ? QList<QAction *>{form.MnuNewWord, form.MnuEditWord, form.MnuDeleteWord}
                                           : QList<QAction *>{form.MnuAppNewApp, form.MnuAppEdit, form.MnuAppDelete};
    QCOMPARE(enabled(menuItems), items);
    // At the selected item, or at the top of the list without one.
    const QRect at = selectedRow >= 0 ? list->visualItemRect(list->item(selectedRow)) : QRect(0, 0, 1, 1);
    // The item's rectangle is in viewport coordinates and the menu's position in screen
    // coordinates, so the rectangle is mapped first. Without a selection it is one pixel wide and
    // high, which allows exactly one place: the viewport's top left corner.
    const QRect globalAt(list->viewport()->mapToGlobal(at.topLeft()), at.size());
    QVERIFY2(globalAt.contains(menu->pos()), qPrintable(QStringLiteral("menu at %1,%2").arg(menu->x()).arg(menu->y())));

    // The menu works from the keyboard too: Down to the first enabled item, Enter.
    type(Qt::Key_Down);
    // New is the first item and enabled in each row of the data, so Down and Enter always land on
    // it, whatever the state of the two below.
    type(Qt::Key_Return);
    QTRY_VERIFY(shownDialog());
    QCOMPARE(form.state().Kind, wordList ? DialogKind::NewWord : DialogKind::NewApp);
    type(Qt::Key_Escape);
}

void TestKeyboard::shortcutsAreShownInTheMenus()
{
    MainWindowFixture f;
    Form1 &form = startShown(f);
    // This list does double duty: each pair is checked on its own, and its length of ten is the
    // number of shortcuts the whole window may have.
    const QList<std::pair<QAction *, QKeySequence>> expected{
        {form.MnuNew, QKeySequence(Qt::CTRL | Qt::Key_N)},      {form.MnuOpen, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {form.MnuExit, QKeySequence(Qt::CTRL | Qt::Key_Q)},     {form.MnuHelp, QKeySequence(Qt::Key_F1)},
        {form.MnuHandsFree, QKeySequence(Qt::Key_F5)},          {form.MnuDisable, QKeySequence(Qt::Key_F6)},
        {form.MnuTestWord, QKeySequence(Qt::CTRL | Qt::Key_T)}, {form.MnuUndo, QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {form.MnuRedo, QKeySequence(Qt::CTRL | Qt::Key_Y)},     {form.MnuHistory, QKeySequence(Qt::CTRL | Qt::Key_H)},
    };
    for (const auto &[item, keys] : expected) {
        QCOMPARE(item->shortcut(), keys);
        // The menu shows the shortcut beside the caption, which stays as it was.
        QVERIFY2(!item->text().contains(QLatin1Char('\t')), qPrintable(item->text()));
    }
    QCOMPARE(form.MnuOpen->text(), QStringLiteral("&Open Existing"));
    // No two commands share a key, and the tray menu adds none of its own.
    QList<QKeySequence> all;
    // The search goes through all descendants of the window, so a shortcut given to any other
    // action, such as a tray item, makes the count exceed ten.
    for (QAction *a : form.findChildren<QAction *>())
        if (!a->shortcut().isEmpty())
            all << a->shortcut();
    QCOMPARE(all.size(), expected.size());
    for (const QKeySequence &keys : all)
        QCOMPARE(all.count(keys), 1);
}

void TestKeyboard::shortcutsRunTheirCommands_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("command");
    QTest::newRow("Ctrl+N") << int(Qt::Key_N) << int(Qt::ControlModifier) << "new";
    QTest::newRow("Ctrl+O") << int(Qt::Key_O) << int(Qt::ControlModifier) << "open";
    QTest::newRow("F1") << int(Qt::Key_F1) << int(Qt::NoModifier) << "help";
    QTest::newRow("Ctrl+H") << int(Qt::Key_H) << int(Qt::ControlModifier) << "history";
}

void TestKeyboard::shortcutsRunTheirCommands()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, command);
    MainWindowFixture f;
    RecordingDocumentOpener opener;
    Form1 &form = startShown(f);
    // Replaced before any key is sent, so that F1 is recorded here instead of starting a viewer on
    // the machine running the test.
    form.setDocumentOpener(&opener);
    form.ObApp->setFocus();

    type(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    if (command == "new") {
        QTRY_VERIFY(shownDialog());
        QCOMPARE(form.state().Kind, DialogKind::NewVoiceFile);
        // The main window is disabled for as long as the name dialog is up; Escape then ends the
        // dialog.
        QVERIFY(!form.isEnabled());
        type(Qt::Key_Escape);
    } else if (command == "open") {
        // One recorded filter means the file dialog was asked for exactly once. No file name was
        // supplied, so it counts as cancelled and the sample file stays open.
        QCOMPARE(f.dialogs.fileFilters.size(), 1);
    } else if (command == "history") {
        QVERIFY(form.historyWindow() && form.historyWindow()->isVisible());
    } else {
        // The opener refuses nothing here, so the first request succeeds and the text readme is
        // not tried.
        QCOMPARE(opener.requests.size(), 1);
        QCOMPARE(opener.requests.at(0).target, f.folder.file("Readme (Html)/index.htm"));
    }
}

void TestKeyboard::modeKeysWaitForAVoiceFile()
{
    MainWindowFixture f;
    Form1 &form = startShown(f);
    f.listenToSilence();
    form.ObApp->setFocus();
    QVERIFY(form.ObApp->selectIndex(0));

    // The two modes exclude each other: F5 checks Hands Free and starts the timer, F6 checks
    // Disable and stops it. Both check marks are tested after each key, since a wrong pair would
    // show two modes or none.
    type(Qt::Key_F5);
    QVERIFY(form.MnuHandsFree->isChecked());
    QVERIFY(form.TmrWordFind->isActive());
    QVERIFY(!form.MnuDisable->isChecked());
    type(Qt::Key_F6);
    QVERIFY(form.MnuDisable->isChecked());
    QVERIFY(!form.MnuHandsFree->isChecked());
    QVERIFY(!form.TmrWordFind->isActive());

    // With no voice file open the Actions menu is hidden, and so are its keys.
    form.MnuDelCurrent_Click();
    // No answers were queued for the two confirmations, so this also makes sure that the delete
    // went through before the hidden menu is tested.
    QVERIFY(form.state().CurrentVoiFile.isEmpty());
    QVERIFY(!form.MnuActions->menuAction()->isVisible());
    // A shortcut needs an active window. Without activation and focus, F5 would do nothing for the
    // wrong reason and the checks below would pass without proving anything.
    form.activateWindow();
    form.ObApp->setFocus();
    type(Qt::Key_F5);
    QVERIFY(!form.MnuHandsFree->isChecked());
    QVERIFY(form.MnuDisable->isChecked());
}

void TestKeyboard::exitKey()
{
    MainWindowFixture f;
    Form1 &form = startShown(f);
    bool ended = false;
    // The process end is swapped for a flag before Ctrl+Q is sent; otherwise the key would end the
    // test program itself.
    form.tray().setProcessEnd([&ended] { ended = true; });
    form.ObWord->setFocus();
    type(Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(ended);
    QVERIFY(f.folder.logs().contains("Tellwick closed on "));
}

void TestKeyboard::escapeCancelsTheNameDialog()
{
    MainWindowFixture f;
    Form1 &form = startShown(f);
    // The bytes on disk are kept to show later that cancelling a rename writes nothing.
    const QByteArray before = f.folder.read("Sample.voi");
    form.ObApp->setFocus();
    QVERIFY(form.ObApp->selectIndex(0));
    type(Qt::Key_Menu);
    QTRY_VERIFY(form.MnuObApp->isVisible());
    form.MnuAppEdit->trigger(); // Rename "Game"
    // Triggering the action from code leaves the pop-up open, and an open pop-up would keep taking
    // the keys.
    closePopups();
    // The guarded pointer turns null when the dialog is destroyed, so the check after Escape can
    // tell a deleted dialog from one that is merely hidden.
    QPointer<Form2> dialog = shownDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->Text1->text(), QStringLiteral("Game"));
    QTest::keyClicks(dialog->Text1, QStringLiteral("Renamed"));

    QTest::keyClick(dialog->Text1, Qt::Key_Escape);
    QTRY_VERIFY(dialog.isNull()); // closed as by its close box
    QVERIFY(form.isEnabled());
    QCOMPARE(f.folder.read("Sample.voi"), before);
    QCOMPARE(items(form.ObApp), (QStringList{"Game", "Notes"}));

    // The next opener shows a fresh dialog.
    type(Qt::Key_N, Qt::ControlModifier);
    QTRY_VERIFY(shownDialog());
    type(Qt::Key_Escape);
    QTRY_VERIFY(!shownDialog());
    QVERIFY(form.isEnabled());
}

void TestKeyboard::escapeEndsTheCredits()
{
    MainWindowFixture f;
    Form1 &form = startShown(f);
    form.MnuAbout->trigger();
    Form3 *credits = form.credits();
    QVERIFY(credits);
    QVERIFY(QTest::qWaitForWindowExposed(credits));
    QVERIFY(!form.isEnabled());
    QVERIFY(credits->tmrMove()->isActive());

    QTest::keyClick(credits, Qt::Key_Escape);
    // No waiting here: by the time keyClick returns, Escape must have hidden the credits, stopped
    // their timer and enabled the main window again.
    QVERIFY(!credits->isVisible());
    QVERIFY(!credits->tmrMove()->isActive());
    QVERIFY(form.isEnabled());
}

void TestKeyboard::focusIsVisible_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("app list") << "ObApp";
    QTest::newRow("word list") << "ObWord";
    QTest::newRow("command box") << "Com";
}

void TestKeyboard::focusIsVisible()
{
    QFETCH(QString, control);
    MainWindowFixture f;
    Form1 &form = startShown(f);
    QVERIFY(form.ObWord->selectIndex(0));
    form.ObWord_KeyUp(); // shows the command, which enables the box
    // The row's text is the widget's object name, so renaming a control's object breaks this
    // lookup, which the next check reports.
    QWidget *widget = form.findChild<QWidget *>(control);
    QVERIFY(widget && widget->isEnabled());
    // The focus is parked on the other list, so that the picture without focus is taken of a
    // widget that really lacks it.
    QWidget *elsewhere = widget == form.ObApp ? static_cast<QWidget *>(form.ObWord) : form.ObApp;

    elsewhere->setFocus();
    QTRY_VERIFY(!widget->hasFocus());
    const QImage without = widget->grab().toImage();
    // Tab (or Shift+Tab back to the app list) brings the focus there, as a user would.
    const bool back = widget == form.ObApp;
    // At most six steps, so a broken tab order ends in the failed check below and not in an
    // endless loop.
    for (int i = 0; i < 6 && !widget->hasFocus(); ++i)
        type(back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
    QVERIFY(widget->hasFocus());
    const QImage with = widget->grab().toImage();

    // The left edge, half way down, is drawn in the highlight colour only with the focus.
    const QPoint edge(0, with.height() / 2);
    const QColor highlight = widget->palette().color(QPalette::Highlight);
    // The same pixel is read from both pictures. The second comparison rules out a border that has
    // the highlight colour all the time.
    QCOMPARE(with.pixelColor(edge), highlight);
    QVERIFY(without.pixelColor(edge) != highlight);
}

void TestKeyboard::pcsPromptFitsTheDialog()
{
    MainWindowFixture f;
    Form1 &form = startShown(f);
    QVERIFY(form.ObApp->selectIndex(0));
    form.MnuActions_Click();
    form.MnuEditPCS->trigger();
    Form2 *dialog = shownDialog();
    QVERIFY(dialog);
    QLabel *label = dialog->Label1;
    // The last words of the prompt show that the text is complete; the next check, that the
    // wrapped text needs no more height than the label has, shows that none of it is cut off.
    QVERIFY2(label->text().endsWith(QStringLiteral("you can leave the box blank")), qPrintable(label->text()));
    QVERIFY(label->heightForWidth(label->width()) <= label->height());
    // The width is fixed, so a longer prompt has to gain its room in height.
    QCOMPARE(label->width(), 193);
    // Label and entry stay inside the dialog and apart.
    QVERIFY(dialog->rect().contains(label->geometry()));
    QVERIFY(dialog->rect().contains(dialog->Text1->geometry()));
    QVERIFY(label->geometry().bottom() < dialog->Text1->geometry().top());
    QCOMPARE(dialog->Text1->text(), QStringLiteral("computer"));
    // Waited for, because the focus arrives with the dialog's activation, which the window system
    // may deliver later.
    QTRY_COMPARE(QApplication::focusWidget(), dialog->Text1);
    type(Qt::Key_Escape);
    // The first dialog has to be gone before Ctrl+N, or shownDialog() could return it in place of
    // the new one.
    QTRY_VERIFY(!shownDialog());

    // A two-line prompt keeps the dialog's own size and shows both lines.
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.ObApp->setFocus();
    type(Qt::Key_N, Qt::ControlModifier);
    QTRY_VERIFY(shownDialog());
    QCOMPARE(shownDialog()->size(), QSize(283, 77));
    const QLabel *shortLabel = shownDialog()->Label1;
    QCOMPARE(shortLabel->pos(), QPoint(40, 8));
    QVERIFY(shortLabel->height() >= shortLabel->heightForWidth(shortLabel->width()));
    QVERIFY(shortLabel->geometry().bottom() < shownDialog()->Text1->geometry().top());
    type(Qt::Key_Escape);
}

void TestKeyboard::helpWithoutAViewerSaysWhereTheGuideIs()
{
    MainWindowFixture f;
    RecordingDocumentOpener opener;
    Form1 &form = startShown(f);
    form.setDocumentOpener(&opener);
    const QString html = f.folder.file("Readme (Html)/index.htm");
    const QString text = f.folder.file("Readme.txt");
    // With both guides refused, one F1 makes two requests, the Html page and then the text, and
    // ends in a single message that names both paths.
    opener.refused = {html, text};

    form.ObApp->setFocus();
    type(Qt::Key_F1);
    QCOMPARE(opener.requests.size(), 2);
    QCOMPARE(f.dialogs.messages.size(), 1);
    const MessageRequest &told = f.dialogs.messages.at(0);
    QVERIFY2(told.text.startsWith(QStringLiteral("No program could open the user guide.")), qPrintable(told.text));
    QVERIFY(told.text.contains(QDir::toNativeSeparators(html)));
    QVERIFY(told.text.contains(QDir::toNativeSeparators(text)));

    // With a viewer for the text readme only, nothing is said.
    opener.refused = {html};
    // The message count includes the one from the first F1, so a count still at 1 means this key
    // press added none.
    type(Qt::Key_F1);
    QCOMPARE(f.dialogs.messages.size(), 1);
}

// Supplies main() with a QApplication. The class with Q_OBJECT lives in this .cpp, so its
// generated moc code is included right after.
QTEST_MAIN(TestKeyboard)
#include "test_keyboard.moc"
