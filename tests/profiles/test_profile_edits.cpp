// Creating voice files and editing profiles, words, PCS and commands, driven
// through the main window's menus, the name dialog and the command box.
#include "EditsFixture.h"
#include "profiles/ProfileEntry.h"
#include "recognition/SpeechListBox.h"
#include "support/FileSizeLimit.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QDir>
#include <QLabel>

namespace {

// Caption of the boxes that turn down an entry itself: a reserved character, a taken file name, an
// unstorable character, a command in Hands Free. Failures of the disk come under the caption
// "Tellwick" or "File changed on disk" with a warning icon, so the caption also tells the two
// kinds apart.
const QString Refusal = QStringLiteral("No, no, no!");
// Compared in full with the text of the box, so the two spaces before the full stop belong to the
// expected message.
const QString ReservedMessage =
    QStringLiteral("The Ascii characters  . [ ] \\ / are not allowed. They are reserved for the system and program.");

// Which opener a row uses, and where it is chosen from.
enum class Opener { NewFile, NewApp, NewWord, RenameApp, RenameWord, Pcs };

// Carries out the choice with real clicks and returns what clickItem found: false when the menu
// does not come up within two seconds or the item is disabled. The pop-up cases right-click the
// row that is selected at that moment, or the empty space below the items when the index is -1, so
// callers select their row first.
bool chooseOpener(Form1 &form, Opener opener)
{
    switch (opener) {
    case Opener::NewFile:
        return chooseFromMenuBar(form, form.MnuFile, form.MnuNew);
    case Opener::NewApp:
        return chooseFromPopup(form.ObApp, form.ObApp->selectedIndex(), form.MnuObApp, form.MnuAppNewApp);
    case Opener::NewWord:
        return chooseFromPopup(form.ObWord, form.ObWord->selectedIndex(), form.MnuObWord, form.MnuNewWord);
    case Opener::RenameApp:
        return chooseFromPopup(form.ObApp, form.ObApp->selectedIndex(), form.MnuObApp, form.MnuAppEdit);
    case Opener::RenameWord:
        return chooseFromPopup(form.ObWord, form.ObWord->selectedIndex(), form.MnuObWord, form.MnuEditWord);
    case Opener::Pcs:
        return chooseFromMenuBar(form, form.MnuActions, form.MnuEditPCS);
    }
    // Each enumerator returns from the switch, so this is reached only by a value outside the
    // enumeration. An opener added to the enum needs its own case above, or every test that uses
    // it fails here as if its menu had not opened.
    return false;
}

// Selects a profile and a word with left clicks, as a user would before an edit (-1: leave it).
void selectWithClicks(Form1 &form, int app, int word)
{
    // The profile comes first because the word list shows the words of the selected profile:
    // clicked the other way round, the word row would be taken from the list of whichever profile
    // was selected before.
    if (app >= 0)
        leftClick(form.ObApp, app);
    if (word >= 0)
        leftClick(form.ObWord, word);
}

// Opens the dialog through opener with the given selections, types text and presses Enter.
bool enterThrough(Form1 &form, Opener opener, int app, int word, const QString &text)
{
    // A true result means that the dialog opened and Enter was pressed in it, not that the entry
    // was accepted or saved: answerNameDialog does not look at what follows. Tests of refused or
    // dropped entries therefore check the file, the boxes and the dialog themselves.
    selectWithClicks(form, app, word);
    return chooseOpener(form, opener) && answerNameDialog(text);
}

// The layout of a voice file: a [name] line, a line with the PCS, then two lines for each word,
// the word and its command, all ended by CR LF. Car has the PCS "car" and the words brake and
// boost; Notes has an empty PCS and the word hello. The literal is broken after \xAC because the
// F1 that follows consists of hex digits and would be read as part of the escape.
const QByteArray TwoProfiles = "[Car]\r\ncar\r\nbrake\r\ns\r\nboost\r\n\xAC"
                               "F1\r\n[Notes]\r\n\r\nhello\r\nHi\r\n";

} // namespace

// QTest keeps the cells of a data table by their meta type, so each enum used in addColumn or
// QFETCH is declared to Qt. The macro specialises a template of Qt and has to stand outside the
// unnamed namespace.
Q_DECLARE_METATYPE(Opener)
Q_DECLARE_METATYPE(DialogKind)
Q_DECLARE_METATYPE(MessageAnswer)

class TestProfileEdits : public QObject {
    Q_OBJECT
private slots:
    // Runs before each row of each test. shownDialog looks through all top-level windows of the
    // process, so a dialog still up from an earlier row would be taken for the one the next test
    // opens.
    void init() { QVERIFY(!EditsFixture::shownDialog()); }
    // Runs after each row, also when a check failed half way and the test function returned early.
    // The fixture and its main window are local to that function and already destroyed here, so a
    // dialog is hidden, which sends no close event, rather than closed.
    void cleanup()
    {
        // Nothing may stay up for the next case.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<Form2 *>(w))
                w->hide();
        // A pop-up that stays open would take the mouse clicks of the next test.
        closePopups();
    }

    // A voice file built from nothing through the menus and the keyboard alone.
    void buildVoiceFileFromNothing()
    {
        // Started without any voice file, so that each list entry and each byte checked below
        // comes from the menus and the keys of this test.
        EditsFixture f;
        Form1 &form = f.start();
        QVERIFY(chooseFromMenuBar(form, form.MnuFile, form.MnuNew));
        Form2 *dialog = EditsFixture::shownDialog();
        QVERIFY(dialog);
        // The main window is disabled for as long as the name dialog is up. Many tests below read
        // isEnabled() to tell whether an entry was completed or is still pending.
        QVERIFY(!form.isEnabled());
        typeText(dialog->Text1, "Racer");
        pressEnter(dialog->Text1);

        const QString path = f.folder.file("Racer.voi");
        QVERIFY(f.folder.exists("Racer.voi"));
        // A new voice file has no bytes at all: no header or empty profile is written until the
        // first profile is added.
        QCOMPARE(f.voiceFile("Racer.voi"), QByteArray());
        QCOMPARE(f.dialogs.messages.size(), 1);
        QCOMPARE(f.dialogs.messages[0].text, QString("New Tellwick file created"));
        QCOMPARE(f.dialogs.messages[0].caption, QString("New file"));
        QCOMPARE(f.dialogs.messages[0].icon, MessageIcon::Information);
        QCOMPARE(f.dialogs.messages[0].buttons, MessageButtons::Ok);
        QCOMPARE(form.state().CurrentVoiFile, path);
        QCOMPARE(form.LblFileName->text(), path);
        QCOMPARE(form.state().RecentFiles.slot(1), path);
        // Five CR LF line ends: the new path on the first line and four empty lines after it.
        QCOMPARE(f.folder.read("Recent.dat"), path.toLatin1() + "\r\n\r\n\r\n\r\n\r\n");
        QVERIFY(form.MnuActions->menuAction()->isVisible());
        QVERIFY(form.MnuDisable->isChecked());
        QVERIFY(form.MnuRHandsfree->isEnabled());
        QCOMPARE(form.ObApp->count(), 0);
        QCOMPARE(form.ObWord->count(), 0);
        QVERIFY(form.isEnabled());
        QVERIFY(!EditsFixture::shownDialog());
        // The pointer taken before the entry is still good, because a completed entry hides the
        // dialog and keeps the object. Its box has been emptied for the next opener.
        QVERIFY(dialog->Text1->text().isEmpty());

        // With -1 for both rows nothing is clicked first. The list is still empty, so the
        // right-click lands below the items, and the pop-up has to offer the new profile there
        // too.
        QVERIFY(enterThrough(form, Opener::NewApp, -1, -1, "Car"));
        // A profile without a PCS keeps an empty line in its place. Without that line the first
        // word would be read as the PCS.
        QCOMPARE(f.voiceFile("Racer.voi"), QByteArray("[Car]\r\n\r\n"));
        QVERIFY(enterThrough(form, Opener::NewWord, 0, -1, "brake"));
        // In the same way a word without a command is followed by an empty line, so that words and
        // commands stay in pairs.
        QCOMPARE(f.voiceFile("Racer.voi"), QByteArray("[Car]\r\n\r\nbrake\r\n\r\n"));
        QVERIFY(enterThrough(form, Opener::NewWord, 0, -1, "boost"));

        // The command of the selected word, typed into the command box.
        leftClick(form.ObWord, 1);
        QVERIFY(form.Com->isEnabled());
        // The sign ¬ is the two bytes C2 AC in this UTF-8 literal and the single byte AC in the
        // file compared further down.
        typeText(form.Com, QString::fromUtf8("\xC2\xAC"
                                             "F1 go"));
        pressEnter(form.Com);
        // Pressing Enter saves and reloads the lists, so this text has come back through the
        // selection of the word and is not just what was typed.
        QVERIFY(form.Com->text() == QString::fromUtf8("\xC2\xAC"
                                                      "F1 go")); // shown again after the reload
        // Back to the first word, after the second one got its command: if commands were stored by
        // order of entry instead of by word, the two would be swapped in the file below.
        leftClick(form.ObWord, 0);
        form.Com->selectAll();
        typeText(form.Com, "s");
        pressEnter(form.Com);

        // From here the rows matter: 0 is Car, for the PCS, and 1 is Notes once it has been added,
        // for the word hello. The PCS is set after the words, so its line has to be filled in
        // above records that already exist.
        QVERIFY(enterThrough(form, Opener::Pcs, 0, -1, "car"));
        QVERIFY(enterThrough(form, Opener::NewApp, -1, -1, "Notes"));
        QVERIFY(enterThrough(form, Opener::NewWord, 1, -1, "hello"));
        // The commands were entered for boost first and brake second, yet each stands under its
        // own word, and the words keep the order in which they were created.
        QCOMPARE(f.voiceFile("Racer.voi"), QByteArray("[Car]\r\ncar\r\nbrake\r\ns\r\nboost\r\n\xAC"
                                                      "F1 go\r\n[Notes]\r\n\r\nhello\r\n\r\n"));
        QCOMPARE(items(form.ObApp), (QStringList{"Car", "Notes"}));
        QCOMPARE(form.ObApp->selectedText(), QString("Notes"));
        QCOMPARE(items(form.ObWord), QStringList{"hello"});
        QCOMPARE(f.dialogs.messages.size(), 1); // nothing but the creation was reported
        // RecordingDialogs notes for each box whether its owner window was enabled. An entry of
        // false would mean a box whose owner is disabled, which the user could not answer.
        QVERIFY(!f.dialogs.answerable.contains(false));
    }

    // Every prompt is shown whole, two-line ones included, at 96 dpi and with the
    // larger font of 144 dpi (a font half as large again): the label holds all
    // its lines, stays above the entry, and the entry stays inside the dialog.
    void promptsAreShownWhole_data()
    {
        // Six prompts at two scales give twelve rows. The PCS prompt is by far the longest and
        // needs the most lines in the label.
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<double>("scale");
        const QStringList prompts{
            "Please choose a name for the new voice file",
            "Please choose a name for the new App/Game",
            "Decide the new word for the App/Game \"Flight Simulator\" please",
            "Please rename the app \"Notes\"",
            "Please rename the word \"boost\"",
            "Please decide on a Pre-Command String for the App/Game \"Car\". If you do not want a PCS you can leave "
            "the box blank",
        };
        // The row name is made from the scale, 96 * 1.5 = 144, and the first 40 characters of the
        // prompt, which are enough to keep the names apart.
        for (const double scale : {1.0, 1.5})
            for (const QString &prompt : prompts)
                QTest::addRow("%d dpi: %s", int(96 * scale), qPrintable(prompt.left(40))) << prompt << scale;
    }

    void promptsAreShownWhole()
    {
        QFETCH(QString, prompt);
        QFETCH(double, scale);
        // Built directly, without a main window, and not shown: the checks need only the sizes
        // that the dialog works out for itself.
        Form2 dialog{QIcon()};
        QFont font = dialog.font();
        // Scales the font from whatever size the platform gives, so 9 points become 13.5. The font
        // is set before the prompt because the checks read the sizes that hold right after
        // setLabelText.
        font.setPointSizeF(font.pointSizeF() * scale);
        dialog.setFont(font);
        dialog.setLabelText(prompt);
        const QLabel *label = dialog.Label1;
        // Used only in the failure text. A needed height of 26 pixels with a line spacing of 13
        // gives 2 lines.
        const int lines = label->heightForWidth(label->width()) / label->fontMetrics().lineSpacing();
        // heightForWidth gives the height that the wrapped text needs at the label's present
        // width. A label lower than that would cut off its last line.
        QVERIFY2(label->height() >= label->heightForWidth(label->width()),
                 qPrintable(QString("%1 lines need %2 pixels, the label has %3")
                                .arg(lines)
                                .arg(label->heightForWidth(label->width()))
                                .arg(label->height())));
        // QRect::bottom() is the last row inside the rectangle, y + height - 1, so edges that
        // touch still pass. With the entry at y 48 and the label at y 8, a label 40 pixels high
        // ends at 47 and just fits.
        QVERIFY(label->geometry().bottom() < dialog.Text1->y());
        QVERIFY(dialog.Text1->geometry().bottom() < dialog.height());
        // Equal minimum and maximum sizes mean that the user cannot resize the dialog. This has to
        // hold for the size worked out with the larger font as well.
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    }

    void dialogWindow()
    {
        EditsFixture f;
        Form1 &form = f.startWith(TwoProfiles);
        QVERIFY(chooseOpener(form, Opener::NewApp));
        Form2 *dialog = EditsFixture::shownDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QString("Tellwick"));
        // The size with this short prompt. The entry checked below covers the rows 48 to 66, which
        // leaves ten rows under it inside the height of 77.
        QCOMPARE(dialog->size(), QSize(283, 77));
        QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
        QVERIFY(!(dialog->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(dialog->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(dialog->windowFlags() & Qt::WindowCloseButtonHint);
        // Equal cache keys mean that the dialog shares the main window's icon, not just one that
        // looks like it.
        QCOMPARE(dialog->windowIcon().cacheKey(), form.windowIcon().cacheKey());
        QCOMPARE(dialog->Label1->pos(), QPoint(40, 8));
        QCOMPARE(dialog->Label1->width(), 193);
        // Only a lower bound, as the label grows with the font and the number of lines, while its
        // position and width are fixed.
        QVERIFY(dialog->Label1->height() >= 25);
        QCOMPARE(dialog->Text1->geometry(), QRect(40, 48, 193, 19));
        // The mask leaves out the vertical flags, so the check says nothing about how the text is
        // placed from top to bottom.
        QCOMPARE(dialog->Label1->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(dialog->Text1->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        // focusWidget() names the child that has or will get the focus of this window, so the
        // check does not depend on the desktop having made the dialog active.
        QCOMPARE(dialog->focusWidget(), dialog->Text1);
        // The dialog has no buttons of its own.
        QCOMPARE(dialog->findChildren<QAbstractButton *>().size(), 0);
        // No length limit: a long entry is kept whole.
        const QString longName(40000, u'x');
        // A QLineEdit cuts its text at 32767 characters unless its maximum length is raised, so
        // 40000 characters come back whole only if the dialog has raised it.
        dialog->Text1->setText(longName);
        QCOMPARE(dialog->Text1->text().size(), longName.size());
    }

    void openers_data()
    {
        // One row for each opener: the rows to select first, then what the dialog must show and
        // what the shared state must hold once it is up.
        QTest::addColumn<Opener>("opener");
        QTest::addColumn<int>("app");
        QTest::addColumn<int>("word");
        QTest::addColumn<DialogKind>("kind");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QString>("selectedApp");
        QTest::addColumn<QString>("selectedWord");
        // The captured names start as "-": a row that captures nothing leaves them so.
        QTest::newRow("new voice file") << Opener::NewFile << 1 << 0 << DialogKind::NewVoiceFile
                                        << "Please choose a name for the new voice file"
                                        << ""
                                        << "-"
                                        << "-";
        QTest::newRow("new profile") << Opener::NewApp << 1 << 0 << DialogKind::NewApp
                                     << "Please choose a name for the new App/Game"
                                     << ""
                                     << "-"
                                     << "-";
        QTest::newRow("new word") << Opener::NewWord << 1 << 0 << DialogKind::NewWord
                                  << "Decide the new word for the App/Game \"Notes\" please"
                                  << ""
                                  << "Notes"
                                  << "-";
        QTest::newRow("rename profile") << Opener::RenameApp << 1 << 0 << DialogKind::RenameApp
                                        << "Please rename the app \"Notes\""
                                        << "Notes"
                                        << "Notes"
                                        << "-";
        QTest::newRow("rename word") << Opener::RenameWord << 0 << 1 << DialogKind::RenameWord
                                     << "Please rename the word \"boost\""
                                     << "boost"
                                     << "Car"
                                     << "boost";
        // The PCS dialog names the selected profile in its prompt but captures no name, so both
        // captured columns stay "-", unlike in the rename rows.
        QTest::newRow("PCS") << Opener::Pcs << 0 << -1 << DialogKind::EditPcs
                             << "Please decide on a Pre-Command String for the App/Game \"Car\". If you do not "
                                "want a PCS you can leave the box blank"
                             << "car"
                             << "-"
                             << "-";
    }

    void openers()
    {
        QFETCH(Opener, opener);
        QFETCH(int, app);
        QFETCH(int, word);
        EditsFixture f;
        Form1 &form = f.startWith(TwoProfiles);
        // Set after the file is open and before any click. The rows that expect "-" therefore also
        // prove that neither the selecting clicks nor the menu choice writes these two fields.
        form.state().SelectedApp = form.state().SelectedWord = "-";
        selectWithClicks(form, app, word);
        QVERIFY(chooseOpener(form, opener));
        Form2 *dialog = EditsFixture::shownDialog();
        QVERIFY(dialog);
        QVERIFY(!form.isEnabled());
        // QTEST compares with the column of that name in the current row, which is why these
        // columns are not fetched above.
        QTEST(form.state().Kind, "kind");
        QTEST(dialog->Label1->text(), "label");
        QTEST(dialog->Text1->text(), "initial");
        // Holds for an empty initial text too, as both sides are then empty.
        QCOMPARE(dialog->Text1->selectedText(), dialog->Text1->text()); // typing replaces it
        QTEST(form.state().SelectedApp, "selectedApp");
        QTEST(form.state().SelectedWord, "selectedWord");
        // Opening a dialog must not write to the file. That is left to Enter.
        QCOMPARE(f.voiceFile(), TwoProfiles);
    }

    void reservedCharacterRefused_data()
    {
        // One row for each of the six openers. Together they cover the five reserved characters,
        // with the full stop used twice.
        QTest::addColumn<Opener>("opener");
        QTest::addColumn<QString>("text");
        QTest::addColumn<DialogKind>("kind");
        QTest::newRow("file name with its extension") << Opener::NewFile << "Racer.voi" << DialogKind::NewVoiceFile;
        QTest::newRow("[ in a profile") << Opener::NewApp << "[Car" << DialogKind::NewApp;
        QTest::newRow("] in a word") << Opener::NewWord << "go]" << DialogKind::NewWord;
        QTest::newRow("\\ in a renamed profile") << Opener::RenameApp << "a\\b" << DialogKind::RenameApp;
        QTest::newRow("/ in a renamed word") << Opener::RenameWord << "up/down" << DialogKind::RenameWord;
        QTest::newRow(". in a PCS") << Opener::Pcs << "car." << DialogKind::EditPcs;
    }

    void reservedCharacterRefused()
    {
        QFETCH(Opener, opener);
        QFETCH(QString, text);
        EditsFixture f;
        Form1 &form = f.startWith(TwoProfiles);
        // Selects Car and brake for all rows, so that the rename and PCS openers have something to
        // work on. The other openers simply ignore what they do not need.
        selectWithClicks(form, 0, 0);
        QVERIFY(chooseOpener(form, opener));
        Form2 *dialog = EditsFixture::shownDialog();
        dialog->Text1->selectAll();
        typeText(dialog->Text1, text);
        pressEnter(dialog->Text1);

        QCOMPARE(f.dialogs.messages.size(), 1);
        QCOMPARE(f.dialogs.messages[0].text, ReservedMessage);
        QCOMPARE(f.dialogs.messages[0].caption, Refusal);
        QCOMPARE(f.dialogs.messages[0].icon, MessageIcon::Information);
        QCOMPARE(f.dialogs.messages[0].buttons, MessageButtons::Ok);
        // The main window is disabled while the dialog is up, so a box owned by it would be
        // recorded as false here. The box has to belong to the dialog or to no window.
        QVERIFY(f.dialogs.answerable[0]);
        QCOMPARE(EditsFixture::shownDialog(), dialog);
        // A reserved character empties the box, whereas a character that cannot be stored leaves
        // the text in place, as unstorableCharacterRefused checks.
        QVERIFY(dialog->Text1->text().isEmpty());
        QVERIFY(!form.isEnabled());
        // The kind of entry is kept, so the next Enter in the same dialog still carries out the
        // operation that was chosen from the menu.
        QTEST(form.state().Kind, "kind");
        QCOMPARE(f.voiceFile(), TwoProfiles);
        // Looks at the folder rather than at one name, so a file created under any other voice
        // file name would show as well.
        QCOMPARE(QDir(f.folder.path()).entryList({"*.voi"}, QDir::Files), QStringList{"Test.voi"});

        // The close box gives the main window back and changes nothing.
        dialog->close();
        // Checked straight after close(), without running the event loop: the main window has to
        // be enabled again while the close is handled, not some time later.
        QVERIFY(form.isEnabled());
        QCOMPARE(f.voiceFile(), TwoProfiles);
    }

    void existingFileNameRefused()
    {
        EditsFixture f;
        // Written before the start and with contents of its own, so that a creation that empties
        // or replaces the file shows in the comparison below.
        f.folder.write("Racer.voi", "[Old]\r\n\r\n");
        Form1 &form = f.startWith(TwoProfiles);
        const QString current = form.state().CurrentVoiFile;
        // Opening Test.voi has already put it into Recent.dat. The copy is taken after that, so a
        // difference later on can only come from the refused name.
        const QByteArray recent = f.folder.read("Recent.dat");
        QVERIFY(chooseOpener(form, Opener::NewFile));
        Form2 *dialog = EditsFixture::shownDialog();
        typeText(dialog->Text1, "Racer");
        pressEnter(dialog->Text1);

        QCOMPARE(f.dialogs.texts(), QStringList{"File already exists. Please choose another name"});
        QCOMPARE(f.dialogs.messages[0].caption, Refusal);
        QCOMPARE(f.dialogs.messages[0].icon, MessageIcon::Information);
        QCOMPARE(f.voiceFile("Racer.voi"), QByteArray("[Old]\r\n\r\n"));
        QCOMPARE(EditsFixture::shownDialog(), dialog);
        // The box is emptied with the refusal. That is why "Racer 2" can be typed below without
        // selecting anything; it would otherwise be added to "Racer".
        QVERIFY(dialog->Text1->text().isEmpty());
        QVERIFY(!form.isEnabled());
        QCOMPARE(form.state().CurrentVoiFile, current);
        QCOMPARE(f.folder.read("Recent.dat"), recent);
        QCOMPARE(items(form.ObApp), (QStringList{"Car", "Notes"}));

        // Another name then goes through.
        typeText(dialog->Text1, "Racer 2");
        pressEnter(dialog->Text1);
        QCOMPARE(form.state().CurrentVoiFile, f.folder.file("Racer 2.voi"));
        QVERIFY(form.isEnabled());
    }

    // An empty entry is not refused.
    void emptyEntries_data()
    {
        QTest::addColumn<Opener>("opener");
        QTest::addColumn<int>("app");
        QTest::addColumn<int>("word");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("new profile adds nothing") << Opener::NewApp << 0 << -1 << TwoProfiles;
        QTest::newRow("new word adds nothing") << Opener::NewWord << 0 << -1 << TwoProfiles;
        // An empty name works as a deletion of the whole record, and without the Confirm Delete
        // question: emptyEntries checks for all rows that no box was shown.
        QTest::newRow("renamed profile is dropped with its PCS and words")
            << Opener::RenameApp << 0 << -1 << QByteArray("[Notes]\r\n\r\nhello\r\nHi\r\n");
        QTest::newRow("renamed word is dropped with its command") << Opener::RenameWord << 0 << 0
                                                                  << QByteArray("[Car]\r\ncar\r\nboost\r\n\xAC"
                                                                                "F1\r\n[Notes]\r\n\r\nhello\r\nHi\r\n");
        // Only the text of the PCS goes; its line stays, empty, so that brake is not taken for the
        // PCS.
        QTest::newRow("PCS cleared") << Opener::Pcs << 0 << -1
                                     << QByteArray("[Car]\r\n\r\nbrake\r\ns\r\nboost\r\n\xAC"
                                                   "F1\r\n[Notes]\r\n\r\nhello\r\nHi\r\n");
    }

    void emptyEntries()
    {
        QFETCH(Opener, opener);
        QFETCH(int, app);
        QFETCH(int, word);
        EditsFixture f;
        Form1 &form = f.startWith(TwoProfiles);
        // typeText has nothing to type here. What empties the box in the rename and PCS rows is
        // the Backspace in answerNameDialog; without it Enter would confirm the initial text and
        // the row would test nothing.
        QVERIFY(enterThrough(form, opener, app, word, QString()));
        QTEST(f.voiceFile(), "expected");
        QVERIFY(form.isEnabled());
        QVERIFY(!EditsFixture::shownDialog());
        QVERIFY(f.dialogs.messages.isEmpty());
    }

    void emptyNewFileNameCreatesDotVoi()
    {
        EditsFixture f;
        Form1 &form = f.startWith(TwoProfiles);
        // The extension is simply added to what was entered, so an empty entry gives a file named
        // ".voi". It is opened like any other new file and replaces the two profiles in the lists.
        QVERIFY(enterThrough(form, Opener::NewFile, -1, -1, QString()));
        QVERIFY(f.folder.exists(".voi"));
        QCOMPARE(form.state().CurrentVoiFile, f.folder.file(".voi"));
        QCOMPARE(form.ObApp->count(), 0);
        QCOMPARE(f.dialogs.texts(), QStringList{"New Tellwick file created"});
    }

    // Each entry changes exactly one record; the rest of the file stays as it was.
    void entriesChangeTheirRecord_data()
    {
        QTest::addColumn<Opener>("opener");
        QTest::addColumn<int>("app");
        QTest::addColumn<int>("word");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("new profile goes last, without PCS or words")
            << Opener::NewApp << 0 << -1 << "Mail" << TwoProfiles + "[Mail]\r\n\r\n";
        // Car is not the last profile, so the two new lines must go between the last command of
        // Car and the [Notes] header. A word simply added at the end of the file would belong to
        // Notes.
        QTest::newRow("new word goes last with an empty command")
            << Opener::NewWord << 0 << 1 << "jump"
            << QByteArray("[Car]\r\ncar\r\nbrake\r\ns\r\nboost\r\n\xAC"
                          "F1\r\njump\r\n\r\n[Notes]\r\n\r\nhello\r\nHi\r\n");
        QTest::newRow("renamed profile keeps PCS and words")
            << Opener::RenameApp << 0 << -1 << "Truck"
            << QByteArray("[Truck]\r\ncar\r\nbrake\r\ns\r\nboost\r\n\xAC"
                          "F1\r\n[Notes]\r\n\r\nhello\r\nHi\r\n");
        QTest::newRow("renamed word keeps its command")
            << Opener::RenameWord << 0 << 1 << "turbo boost"
            << QByteArray("[Car]\r\ncar\r\nbrake\r\ns\r\nturbo boost\r\n\xAC"
                          "F1\r\n[Notes]\r\n\r\nhello\r\nHi\r\n");
        QTest::newRow("PCS of the second profile") << Opener::Pcs << 1 << -1 << "computer"
                                                   << QByteArray("[Car]\r\ncar\r\nbrake\r\ns\r\nboost\r\n\xAC"
                                                                 "F1\r\n[Notes]\r\ncomputer\r\nhello\r\nHi\r\n");
        // Typed as Unicode and stored as Windows-1252: é becomes the byte E9 and the euro sign the
        // byte 80. Latin-1 has no euro sign, so this row tells the two encodings apart. Notes is
        // the last profile, so here the new lines do end the file.
        QTest::newRow("new word with a code page letter")
            << Opener::NewWord << 1 << -1 << QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC")
            << TwoProfiles + "caf\xE9 \x80\r\n\r\n";
    }

    void entriesChangeTheirRecord()
    {
        QFETCH(Opener, opener);
        QFETCH(int, app);
        QFETCH(int, word);
        QFETCH(QString, text);
        EditsFixture f;
        Form1 &form = f.startWith(TwoProfiles);
        QVERIFY(enterThrough(form, opener, app, word, text));
        QTEST(f.voiceFile(), "expected");
        // None of these entries is reported. Among the completed entries only the creation of a
        // voice file shows a box.
        QVERIFY(f.dialogs.messages.isEmpty());
        // The reload keeps the profile that was selected.
        QCOMPARE(form.ObApp->selectedIndex(), app);
    }

    // Duplicates are accepted; renames and deletions act on the first of them.
    void duplicatesFirstMatch_data()
    {
        // The operation is given as text because two of them, the deletions, go through a question
        // and not through the name dialog, so they have no Opener value.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("app");
        QTest::addColumn<int>("word");
        QTest::addColumn<QByteArray>("expected");
        // Row 1 is selected but record 0 changes: an edit looks its record up by name and takes
        // the first match. The same lookup explains the other rename and delete rows.
        QTest::newRow("rename the second Car renames the first")
            << "rename app" << 1 << -1 << QByteArray("[Van]\r\n\r\nup\r\nu1\r\nup\r\nu2\r\n[Car]\r\np2\r\nup\r\nv\r\n");
        QTest::newRow("delete the second Car deletes the first")
            << "delete app" << 1 << -1 << QByteArray("[Car]\r\np2\r\nup\r\nv\r\n");
        QTest::newRow("delete the second up deletes the first")
            << "delete word" << 0 << 1 << QByteArray("[Car]\r\n\r\nup\r\nu2\r\n[Car]\r\np2\r\nup\r\nv\r\n");
        QTest::newRow("rename the second up renames the first")
            << "rename word" << 0 << 1 << QByteArray("[Car]\r\n\r\nUp\r\nu1\r\nup\r\nu2\r\n[Car]\r\np2\r\nup\r\nv\r\n");
        QTest::newRow("a new profile of a taken name is added")
            << "new app" << 0 << -1
            << QByteArray("[Car]\r\n\r\nup\r\nu1\r\nup\r\nu2\r\n[Car]\r\np2\r\nup\r\nv\r\n[Car]\r\n\r\n");
        QTest::newRow("a new word of a taken name is added")
            << "new word" << 0 << -1
            << QByteArray("[Car]\r\n\r\nup\r\nu1\r\nup\r\nu2\r\nup\r\n\r\n[Car]\r\np2\r\nup\r\nv\r\n");
    }

    void duplicatesFirstMatch()
    {
        QFETCH(QString, operation);
        QFETCH(int, app);
        QFETCH(int, word);
        EditsFixture f;
        // Each command and PCS is different, so the result shows which of the equal names was
        // touched. When the second "up" is deleted and u2 is what remains, the record that went
        // was the first one, with u1.
        Form1 &form = f.startWith("[Car]\r\n\r\nup\r\nu1\r\nup\r\nu2\r\n[Car]\r\np2\r\nup\r\nv\r\n");
        if (operation == "rename app") {
            QVERIFY(enterThrough(form, Opener::RenameApp, app, word, "Van"));
        } else if (operation == "rename word") {
            QVERIFY(enterThrough(form, Opener::RenameWord, app, word, "Up"));
        } else if (operation == "new app") {
            QVERIFY(enterThrough(form, Opener::NewApp, app, word, "Car"));
        } else if (operation == "new word") {
            QVERIFY(enterThrough(form, Opener::NewWord, app, word, "up"));
        } else if (operation == "delete app") {
            // The right-click goes to the row itself, without a left-click first. No answer is
            // queued, so the question gets the one that ScriptedDialogs gives by default, and the
            // expected bytes need that to be a yes.
            QVERIFY(chooseFromPopup(form.ObApp, app, form.MnuObApp, form.MnuAppDelete));
        } else {
            // The profile has to be selected first, because the row that is right-clicked next is
            // counted in the word list of that profile.
            leftClick(form.ObApp, app);
            QVERIFY(chooseFromPopup(form.ObWord, word, form.MnuObWord, form.MnuDeleteWord));
        }
        QTEST(f.voiceFile(), "expected");
    }

    void deletions_data()
    {
        QTest::addColumn<bool>("deleteProfile");
        QTest::addColumn<MessageAnswer>("answer");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QStringList>("profiles");
        QTest::addColumn<QStringList>("words");
        // When the selected profile is deleted, the selection passes to the one that remains, so
        // the word list shows hello and not an empty list.
        QTest::newRow("profile, yes") << true << MessageAnswer::Yes
                                      << "Are you sure you wish to delete the App/Game \"Car\"?"
                                      << QByteArray("[Notes]\r\n\r\nhello\r\nHi\r\n") << QStringList{"Notes"}
                                      << QStringList{"hello"};
        QTest::newRow("profile, no") << true << MessageAnswer::No
                                     << "Are you sure you wish to delete the App/Game \"Car\"?" << TwoProfiles
                                     << QStringList{"Car", "Notes"} << QStringList{"brake", "boost"};
        QTest::newRow("word, yes") << false << MessageAnswer::Yes
                                   << "Are you sure you wish to delete the Word \"brake\"?"
                                   << QByteArray("[Car]\r\ncar\r\nboost\r\n\xAC"
                                                 "F1\r\n[Notes]\r\n\r\nhello\r\nHi\r\n")
                                   << QStringList{"Car", "Notes"} << QStringList{"boost"};
        QTest::newRow("word, no") << false << MessageAnswer::No << "Are you sure you wish to delete the Word \"brake\"?"
                                  << TwoProfiles << QStringList{"Car", "Notes"} << QStringList{"brake", "boost"};
    }

    void deletions()
    {
        QFETCH(bool, deleteProfile);
        QFETCH(MessageAnswer, answer);
        EditsFixture f;
        Form1 &form = f.startWith(TwoProfiles);
        // Queued before the click, because the question is asked and answered while the click on
        // the menu item is still being handled.
        f.dialogs.answers << answer;
        if (deleteProfile)
            QVERIFY(chooseFromPopup(form.ObApp, 0, form.MnuObApp, form.MnuAppDelete));
        else
            QVERIFY(chooseFromPopup(form.ObWord, 0, form.MnuObWord, form.MnuDeleteWord));
        QCOMPARE(f.dialogs.messages.size(), 1);
        QTEST(f.dialogs.messages[0].text, "question");
        QCOMPARE(f.dialogs.messages[0].caption, QString("Confirm Delete"));
        QCOMPARE(f.dialogs.messages[0].icon, MessageIcon::None);
        QCOMPARE(f.dialogs.messages[0].buttons, MessageButtons::YesNo);
        QTEST(f.voiceFile(), "expected");
        QTEST(items(form.ObApp), "profiles");
        QTEST(items(form.ObWord), "words");
    }

    void deletedProfileLeavesNothingOnReopen()
    {
        EditsFixture f;
        Form1 &form = f.startWith(TwoProfiles);
        QVERIFY(chooseFromPopup(form.ObApp, 0, form.MnuObApp, form.MnuAppDelete));
        // The same step as in startWith: with -1 there is no earlier row to restore, and the
        // opened file comes up with its first profile selected.
        form.state().RestoreAppIndex = -1;
        form.general().OpenVoiFile(f.folder.file("Test.voi"));
        QCOMPARE(items(form.ObApp), QStringList{"Notes"});
        QCOMPARE(items(form.ObWord), QStringList{"hello"});
        // Slots count from 1, so FindApp can use 0 for a name it does not find. This looks at the
        // table itself, behind the lists.
        QCOMPARE(form.state().AppWord.FindApp("Car"), 0);
    }

    void commandReachesEveryProfileOfTheName()
    {
        EditsFixture f;
        // Three profiles, two of them named Car. The word "up" occurs twice in the first Car, once
        // in Other and once in the second Car, after another word, so the result shows how names
        // and positions are matched.
        Form1 &form = f.startWith("[Car]\r\n\r\nup\r\nu1\r\nup\r\nu2\r\n[Other]\r\n\r\nup\r\no\r\n"
                                  "[Car]\r\n\r\ndown\r\nd\r\nup\r\nv\r\n");
        leftClick(form.ObApp, 2); // the second Car lists the words of the first
        QCOMPARE(items(form.ObWord), (QStringList{"up", "up"}));
        leftClick(form.ObWord, 1);
        form.Com->selectAll();
        typeText(form.Com, "w");
        pressEnter(form.Com);
        // A command is stored by name: in each profile named Car the first "up" gets it. So u1 and
        // v become w, while u2 keeps its value although its row was the selected one, and Other is
        // left alone because its name differs.
        QCOMPARE(f.voiceFile(), QByteArray("[Car]\r\n\r\nup\r\nw\r\nup\r\nu2\r\n[Other]\r\n\r\nup\r\no\r\n"
                                           "[Car]\r\n\r\ndown\r\nd\r\nup\r\nw\r\n"));
        QVERIFY(f.dialogs.messages.isEmpty());
    }

    void commandWithNoWordSelectedStoresNothing()
    {
        EditsFixture f;
        Form1 &form = f.startWith(TwoProfiles);
        // Loads the command of brake into the box first, so that the box is enabled and filled
        // when the selection is taken away.
        leftClick(form.ObWord, 0);
        // Ctrl+Space takes the selection away; the box still holds the command.
        QTest::keyClick(form.ObWord, Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(form.ObWord->selectedIndex(), -1);
        // The remembered row is cleared along with the selection. If it still held 0, the reload
        // after Enter could select brake again.
        QCOMPARE(form.state().RestoreWordIndex, -1);
        form.Com->selectAll();
        typeText(form.Com, "zzz");
        pressEnter(form.Com);
        QCOMPARE(f.voiceFile(), TwoProfiles);
        // The typed text is gone as well: with no word selected after Enter, the box has no
        // command to show.
        QVERIFY2(form.Com->text().isEmpty(), qPrintable(form.Com->text()));
    }

    void commandRefusedInHandsFree()
    {
        EditsFixture f;
        Form1 &form = f.startWith(TwoProfiles);
        leftClick(form.ObWord, 0);
        form.Com->selectAll();
        // Typed before the mode is switched on, so the check is made when Enter is pressed and not
        // when the text is typed.
        typeText(form.Com, "x");
        // The mode as the Hands Free item leaves it; the box itself is left enabled to receive the key.
        form.MnuHandsFree->setChecked(true);
        pressEnter(form.Com);
        QCOMPARE(f.dialogs.texts(), QStringList{"You cannot edit a command whilst Tellwick is activated"});
        QCOMPARE(f.dialogs.messages[0].caption, Refusal);
        QCOMPARE(f.dialogs.messages[0].icon, MessageIcon::Information);
        // The refusal leaves the text in the box, so it can be stored once the mode is off.
        QCOMPARE(form.Com->text(), QString("x"));
        QCOMPARE(f.voiceFile(), TwoProfiles);
    }

    // With no profile selected the PCS lands in a free slot, which the save drops.
    void pcsWithNoProfileSelected()
    {
        EditsFixture f;
        Form1 &form = f.startWith(TwoProfiles);
        QTest::keyClick(form.ObApp, Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(form.ObApp->selectedIndex(), -1);
        // Taking the selection away from the profiles empties the word list too.
        QCOMPARE(form.ObWord->count(), 0);
        QVERIFY(chooseOpener(form, Opener::Pcs));
        Form2 *dialog = EditsFixture::shownDialog();
        // The menu item stays available without a selected profile, and the prompt then has
        // nothing between the quotation marks.
        QCOMPARE(dialog->Label1->text(), QString("Please decide on a Pre-Command String for the App/Game \"\". If you "
                                                 "do not want a PCS you can leave the box blank"));
        QVERIFY(dialog->Text1->text().isEmpty());
        typeText(dialog->Text1, "computer");
        pressEnter(dialog->Text1);
        QCOMPARE(f.voiceFile(), TwoProfiles);
        QVERIFY(form.isEnabled());
    }

    void closeBoxCancels()
    {
        EditsFixture f;
        Form1 &form = f.startWith(TwoProfiles);
        QVERIFY(chooseOpener(form, Opener::RenameApp));
        // QPointer turns null when the dialog is deleted, which a plain pointer could not show.
        // The test needs that to tell a discarded dialog from a hidden one.
        QPointer<Form2> first = EditsFixture::shownDialog();
        QVERIFY(first);
        // Typed but not confirmed, so that the close has an entry to throw away.
        typeText(first->Text1, "Other");
        first->close();
        QVERIFY(form.isEnabled());
        QCOMPARE(f.voiceFile(), TwoProfiles);
        QCOMPARE(items(form.ObApp), (QStringList{"Car", "Notes"}));
        // The check is repeated while events are processed, because a deletion put off until the
        // event loop runs has not happened yet when close() returns.
        QTRY_VERIFY(first.isNull()); // discarded

        // The next opener builds the dialog anew.
        QVERIFY(chooseOpener(form, Opener::NewFile));
        Form2 *second = EditsFixture::shownDialog();
        QVERIFY(second);
        QCOMPARE(second->Label1->text(), QString("Please choose a name for the new voice file"));
        // The closed dialog still held "Other". An empty box here shows that no part of the
        // cancelled entry was carried over.
        QVERIFY(second->Text1->text().isEmpty());
        QVERIFY(!form.isEnabled());
    }

    void completedEntryKeepsTheDialogHidden()
    {
        EditsFixture f;
        Form1 &form = f.startWith(TwoProfiles);
        QVERIFY(enterThrough(form, Opener::NewApp, 0, -1, "Mail"));
        // shownDialog finds only visible dialogs, so the loop below looks for a hidden one itself.
        // This is the counterpart of closeBoxCancels: an entry completed with Enter keeps the
        // dialog, the close box discards it.
        QPointer<Form2> dialog;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<Form2 *>(w))
                dialog = d;
        QVERIFY(dialog);
        QVERIFY(dialog->isHidden());
        QCOMPARE(dialog->Label1->text(), QString("Please choose a name for the new App/Game"));
        // A new voice file keeps what the last opener left in the box: nothing.
        QVERIFY(chooseOpener(form, Opener::NewFile));
        // The very same object is shown again, so whatever an opener does not set afresh would
        // still be there from the entry before.
        QCOMPARE(EditsFixture::shownDialog(), dialog.data());
        QVERIFY(dialog->Text1->text().isEmpty());
    }

    // A character the code page lacks, or a line break, would come back changed: it is refused.
    void unstorableCharacterRefused_data()
    {
        // The rows with commandBox set type into the command box and do not use their opener,
        // which is there only to fill the column.
        QTest::addColumn<Opener>("opener");
        QTest::addColumn<bool>("commandBox");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("named");
        QTest::newRow("profile with a Polish l") << Opener::NewApp << false << QString::fromUtf8("Gda\xC5\x84sk")
                                                 << QString::fromUtf8("\"\xC5\x84\" (U+0144)");
        QTest::newRow("file name") << Opener::NewFile << false
                                   << QString::fromUtf8("\xC5\x81"
                                                        "odz")
                                   << QString::fromUtf8("\"\xC5\x81\" (U+0141)");
        // The emoji is two UTF-16 units. The message must show it whole, with its one code point
        // U+1F680, and not the first half of the pair.
        QTest::newRow("word with an emoji") << Opener::RenameWord << false << QString::fromUtf8("go \xF0\x9F\x9A\x80")
                                            << QString::fromUtf8("\"\xF0\x9F\x9A\x80\" (U+1F680)");
        // Two letters, of which only the first cannot be stored: ó is in Windows-1252. The message
        // has to name the ł.
        QTest::newRow("PCS") << Opener::Pcs << false << QString::fromUtf8("\xC5\x82\xC3\xB3")
                             << QString::fromUtf8("\"\xC5\x82\" (U+0142)");
        QTest::newRow("command with an emoji") << Opener::NewApp << true << QString::fromUtf8("a\xF0\x9F\x98\x80")
                                               << QString::fromUtf8("\"\xF0\x9F\x98\x80\" (U+1F600)");
        QTest::newRow("command with a Greek letter")
            << Opener::NewApp << true << QString::fromUtf8("\xCE\xA9") << QString::fromUtf8("\"\xCE\xA9\" (U+03A9)");
    }

    void unstorableCharacterRefused()
    {
        QFETCH(Opener, opener);
        QFETCH(bool, commandBox);
        QFETCH(QString, text);
        QFETCH(QString, named);
        EditsFixture f;
        Form1 &form = f.startWith(TwoProfiles);
        selectWithClicks(form, 0, 0);
        // edit is where the text is typed; box is what must still be visible afterwards. For the
        // command box the two are the same widget, otherwise box is the name dialog.
        QWidget *box = form.Com;
        QLineEdit *edit = form.Com;
        if (!commandBox) {
            QVERIFY(chooseOpener(form, opener));
            Form2 *dialog = EditsFixture::shownDialog();
            box = dialog;
            edit = dialog->Text1;
        }
        edit->selectAll();
        typeText(edit, text);
        pressEnter(edit);
        QCOMPARE(f.dialogs.messages.size(), 1);
        const MessageRequest &m = f.dialogs.messages[0];
        QVERIFY2(m.text.startsWith(QStringLiteral("The character ") + named + " cannot be stored in a voice file"),
                 qPrintable(m.text));
        QCOMPARE(m.caption, Refusal);
        QCOMPARE(m.icon, MessageIcon::Information);
        QVERIFY(f.dialogs.answerable[0]);
        QCOMPARE(edit->text(), text); // kept for the user to mend
        QVERIFY(box->isVisible());
        // With the command box no dialog is involved and the main window stays enabled. In the
        // other rows it must still be disabled, as the entry is pending.
        QCOMPARE(form.isEnabled(), commandBox);
        QCOMPARE(f.voiceFile(), TwoProfiles);
        // For the file name row this shows that the character is checked before any file is
        // created.
        QCOMPARE(QDir(f.folder.path()).entryList({"*.voi"}, QDir::Files), QStringList{"Test.voi"});
    }

    void lineBreakRefused()
    {
        EditsFixture f;
        Form1 &form = f.startWith(TwoProfiles);
        leftClick(form.ObWord, 0);
        form.Com->selectAll();
        QApplication::clipboard()->setText("a\r\nb");
        form.Com->paste();
        // Makes sure that the line break really reached the box. If pasting had changed it, the
        // refusal below would be about some other text.
        QCOMPARE(form.Com->text(), QString("a\r\nb"));
        pressEnter(form.Com);
        QCOMPARE(f.dialogs.messages.size(), 1);
        // Of the two characters of the line break the first, CR, is the one reported.
        QVERIFY(f.dialogs.messages[0].text.startsWith("The character \"\r\" (U+000D) cannot be stored"));
        QCOMPARE(f.voiceFile(), TwoProfiles);
    }

    void newFileCannotBeCreated_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("removeFolder");
        QTest::addColumn<QString>("reason");
        // The NUL is added as a QChar because a string literal would end at it. The reason looked
        // for is the code point from the refusal text, as a NUL cannot be shown.
        QTest::newRow("name with a NUL") << QString("ab") + QChar(u'\0') + "c" << false << "U+0000";
        // 300 letters are more than the 255 that common file systems allow for one name. This
        // reason and the next are the system's own error texts, so the rows expect them in
        // English.
        QTest::newRow("name too long") << QString(300, u'n') << false << "File name too long";
        QTest::newRow("program folder gone") << "Fresh" << true << "No such file or directory";
    }

    void newFileCannotBeCreated()
    {
        QFETCH(QString, name);
        QFETCH(bool, removeFolder);
        QFETCH(QString, reason);
        EditsFixture f;
        Form1 &form = f.startWith(TwoProfiles);
        const QString current = form.state().CurrentVoiFile;
        const QByteArray recent = f.folder.read("Recent.dat");
        QVERIFY(chooseOpener(form, Opener::NewFile));
        Form2 *dialog = EditsFixture::shownDialog();
        QApplication::clipboard()->setText(name);
        // Pasted rather than typed, so that the NUL and the long name arrive in one piece. The
        // comparison that follows makes sure nothing was dropped on the way.
        dialog->Text1->paste();
        QCOMPARE(dialog->Text1->text(), name);
        // The folder goes only now, after the program has started, loaded Test.voi and opened the
        // dialog, so the creation of the new file is the first thing that fails.
        if (removeFolder)
            QVERIFY(QDir(f.folder.path()).removeRecursively());
        pressEnter(dialog->Text1);

        QCOMPARE(f.dialogs.messages.size(), 1);
        const MessageRequest &m = f.dialogs.messages[0];
        QVERIFY2(m.text.startsWith("Tellwick could not create the voice file \""), qPrintable(m.text));
        QVERIFY2(m.text.contains(reason), qPrintable(m.text));
        QCOMPARE(m.caption, QString("Tellwick"));
        QCOMPARE(m.icon, MessageIcon::Warning);
        QVERIFY(f.dialogs.answerable[0]);
        QCOMPARE(EditsFixture::shownDialog(), dialog);
        // As the disk is at fault and not the name, the text stays for another try, unlike after a
        // name that is already taken.
        QCOMPARE(dialog->Text1->text(), name);
        QVERIFY(!form.isEnabled());
        QCOMPARE(form.state().CurrentVoiFile, current);
        QCOMPARE(items(form.ObApp), (QStringList{"Car", "Notes"}));
        // Without the folder there is nothing left to compare. Otherwise the full list of files
        // shows that the failed creation left no file behind.
        if (!removeFolder) {
            QCOMPARE(f.folder.read("Recent.dat"), recent);
            QCOMPARE(QDir(f.folder.path()).entryList(QDir::Files), (QStringList{"Recent.dat", "Test.voi"}));
        }
    }

    // A save that fails leaves the file whole, says so, and shows what the file holds.
    void failedSaveLeavesTheFileWhole_data()
    {
        // The dialog stays for the entries made through it, so they can be confirmed again. A
        // command is typed in the main window and the deletions have only a question, so no dialog
        // is open for them.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("dialogStays");
        QTest::newRow("new profile") << "new app" << true;
        QTest::newRow("new word") << "new word" << true;
        QTest::newRow("rename profile") << "rename app" << true;
        QTest::newRow("rename word") << "rename word" << true;
        QTest::newRow("PCS") << "pcs" << true;
        QTest::newRow("command") << "command" << false;
        QTest::newRow("delete word") << "delete word" << false;
        QTest::newRow("delete profile") << "delete app" << false;
    }

    void failedSaveLeavesTheFileWhole()
    {
#ifndef Q_OS_UNIX
        QSKIP("Needs a file size limit to make the save fail");
#else
        QFETCH(QString, operation);
        QFETCH(bool, dialogStays);
        EditsFixture f;
        Form1 &form = f.startWith(TwoProfiles);
        selectWithClicks(form, 0, 0);
        const QString typed = "Zed";
        // Stops short of pressing Enter: all openings and typing are done before the limit is set,
        // so that the save is what runs into it.
        const auto openAndType = [&](Opener opener) {
            QVERIFY(chooseOpener(form, opener));
            Form2 *dialog = EditsFixture::shownDialog();
            QVERIFY(dialog);
            dialog->Text1->selectAll();
            typeText(dialog->Text1, typed);
        };
        if (operation == "new app")
            openAndType(Opener::NewApp);
        else if (operation == "new word")
            openAndType(Opener::NewWord);
        else if (operation == "rename app")
            openAndType(Opener::RenameApp);
        else if (operation == "rename word")
            openAndType(Opener::RenameWord);
        else if (operation == "pcs")
            openAndType(Opener::Pcs);
        else if (operation == "command") {
            form.Com->selectAll();
            typeText(form.Com, typed);
        }

        {
            // The limit lasts for this block only. It has to be lifted before the checks, because
            // the second Enter further down must be able to save.
            const FileSizeLimit full(1); // no file of more than one byte can be written
            if (operation == "command")
                pressEnter(form.Com);
            else if (operation == "delete word")
                QVERIFY(chooseFromPopup(form.ObWord, 0, form.MnuObWord, form.MnuDeleteWord));
            else if (operation == "delete app")
                QVERIFY(chooseFromPopup(form.ObApp, 0, form.MnuObApp, form.MnuAppDelete));
            else
                pressEnter(EditsFixture::shownDialog()->Text1);
        }

        QCOMPARE(f.voiceFile(), TwoProfiles);
        // The star after the name also finds a temporary file named after the voice file, should a
        // failed save leave one behind.
        QCOMPARE(QDir(f.folder.path()).entryList({"Test.voi*"}, QDir::Files), QStringList{"Test.voi"});
        const QStringList texts = f.dialogs.texts();
        // The last box is the one that counts, because the deletions have shown their Confirm
        // Delete question before it.
        QVERIFY2(texts.last().startsWith("Tellwick could not save the voice file"), qPrintable(texts.join('|')));
        QVERIFY(!f.dialogs.answerable.contains(false));
        // The lists show what the file holds.
        QCOMPARE(items(form.ObApp), (QStringList{"Car", "Notes"}));
        QCOMPARE(items(form.ObWord), (QStringList{"brake", "boost"}));
        // Slot 1 is Car, and position 0 holds its PCS. In the PCS row the table had to take "Zed"
        // back and return to "car", so that a later save does not write a change that was reported
        // as failed.
        QCOMPARE(form.state().AppWord.at(1, 0).Command, QString("car"));
        if (dialogStays) {
            Form2 *dialog = EditsFixture::shownDialog();
            QVERIFY(dialog);
            QCOMPARE(dialog->Text1->text(), typed);
            QVERIFY(!form.isEnabled());
            // Once the file can be written again, the same Enter stores the entry.
            pressEnter(dialog->Text1);
            // Any difference will do here, as the exact bytes for each kind of entry are checked
            // in entriesChangeTheirRecord.
            QVERIFY(f.voiceFile() != TwoProfiles);
            QVERIFY(form.isEnabled());
        } else {
            QVERIFY(!EditsFixture::shownDialog());
            QVERIFY(form.isEnabled());
            if (operation == "command")
                QCOMPARE(form.Com->text(), typed);
        }
#endif
    }

    void aFileChangedOnDiskIsAskedAbout_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("change"); // what another program did to the file after the load
        // Yes keeps the file as the other program left it and gives up our change; No saves our
        // table over it. The rows that expect no question hold Ok only to fill the column.
        QTest::addColumn<MessageAnswer>("answer");
        QTest::addColumn<bool>("asked");
        QTest::newRow("edited, kept: command") << "command"
                                               << "edited" << MessageAnswer::Yes << true;
        QTest::newRow("edited, kept: new word") << "new word"
                                                << "edited" << MessageAnswer::Yes << true;
        QTest::newRow("edited, overwritten: command") << "command"
                                                      << "edited" << MessageAnswer::No << true;
        QTest::newRow("edited, overwritten: new word") << "new word"
                                                       << "edited" << MessageAnswer::No << true;
        // The same number of bytes, other bytes: the contents tell, not the size.
        QTest::newRow("edited to the same size, kept") << "command"
                                                       << "same size" << MessageAnswer::Yes << true;
        QTest::newRow("edited to the same size, overwritten") << "command"
                                                              << "same size" << MessageAnswer::No << true;
        QTest::newRow("deleted, kept deleted") << "command"
                                               << "deleted" << MessageAnswer::Yes << true;
        QTest::newRow("deleted, saved again") << "command"
                                              << "deleted" << MessageAnswer::No << true;
        QTest::newRow("only its time changed: no question") << "command"
                                                            << "touched" << MessageAnswer::Ok << false;
        QTest::newRow("saved by us before: no question") << "command"
                                                         << "none" << MessageAnswer::Ok << false;
    }
    void aFileChangedOnDiskIsAskedAbout()
    {
        QFETCH(QString, operation);
        QFETCH(QString, change);
        QFETCH(MessageAnswer, answer);
        QFETCH(bool, asked);
        EditsFixture f;
        Form1 &form = f.startWith(TwoProfiles);
        const QString path = f.folder.file("Test.voi");
        if (change == "none") { // an edit of our own comes first: its save is the file we know
            QVERIFY(enterThrough(form, Opener::NewApp, 0, -1, "Mine"));
            QVERIFY(f.voiceFile().contains("[Mine]"));
        }
        // Taken after our own edit, if there was one, so it is the file as the program knows it at
        // this point.
        const QByteArray before = f.voiceFile();
        QByteArray theirs = "[Car]\r\ncar\r\nbrake\r\ns\r\n[Theirs]\r\n\r\n";
        QString theirProfile = "Theirs";
        QStringList theirProfiles{"Car", "Theirs"};
        if (change == "same size") {
            // Both names have seven characters with their brackets, so the size stays the same and
            // only a comparison of the contents can find the change.
            theirs = QByteArray(before).replace("[Notes]", "[Other]");
            QCOMPARE(theirs.size(), before.size());
            theirProfile = "Other";
            theirProfiles = QStringList{"Car", "Other"};
        }
        if (change == "edited" || change == "same size")
            QVERIFY(f.folder.write("Test.voi", theirs));
        else if (change == "deleted")
            QVERIFY(QFile::remove(path));
        else if (change == "touched") {
            // The file has to be open for its time to be set, and ReadWrite opens it without
            // emptying it. A full minute makes the new time differ even where times are kept
            // coarsely.
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
        }
        // Drops the boxes shown so far, so that messages[0] below is the question itself.
        f.dialogs.messages.clear();
        if (asked)
            f.dialogs.answers = {answer};

        // The lists still show what was loaded before the change on disk, so row 0 is Car and its
        // first word is brake, even in the rows where the file has been deleted.
        selectWithClicks(form, 0, 0);
        if (operation == "command") {
            form.Com->selectAll();
            typeText(form.Com, "Zed");
            pressEnter(form.Com);
        } else {
            // True even when the user then keeps the other version, since it says only that Enter
            // was pressed in the dialog.
            QVERIFY(enterThrough(form, Opener::NewWord, 0, -1, "Zed"));
        }

        const QList<MessageRequest> &messages = f.dialogs.messages;
        if (!asked) {
            QVERIFY2(messages.isEmpty(), qPrintable(f.dialogs.texts().join('|')));
            QVERIFY(f.voiceFile().contains("Zed"));
            // The first seven bytes are the line "[Car]" with its CR LF, so the file still begins
            // with the same profile.
            QVERIFY(f.voiceFile().startsWith(before.left(7)));
            return;
        }
        QVERIFY(!messages.isEmpty());
        const MessageRequest &question = messages[0];
        QCOMPARE(question.caption, QString("File changed on disk"));
        QCOMPARE(question.buttons, MessageButtons::YesNo);
        QCOMPARE(question.defaultAnswer, MessageAnswer::Yes); // keeping the other change loses least
        QCOMPARE(question.icon, MessageIcon::Warning);
        const QString verb = change == "deleted" ? "deleted" : "changed";
        QVERIFY(question.text.startsWith("The voice file \"" + path + "\" has been " + verb));
        QVERIFY(!f.dialogs.answerable.contains(false));

        if (answer == MessageAnswer::No) { // overwritten: our change is saved, theirs is gone
            QCOMPARE(messages.size(), 1);
            // The whole table is written, not just the changed record, so the profile that the
            // other program added disappears with the save.
            QVERIFY(f.voiceFile().contains("Zed"));
            QVERIFY(!f.voiceFile().contains("[" + theirProfile.toLatin1() + "]"));
            QVERIFY(!EditsFixture::shownDialog());
            return;
        }
        // Keeping a deletion means that the file is not created again. The reload then finds
        // nothing to read, which explains the second box and the empty list.
        if (change == "deleted") {
            QVERIFY(!QFile::exists(path));
            QCOMPARE(messages.size(), 2);
            QVERIFY(messages[1].text.startsWith("Tellwick could not read the voice file"));
            QCOMPARE(form.ObApp->count(), 0);
        } else {
            // The other program's bytes are untouched, and the lists have been loaded from them,
            // so the next edit starts from what is on disk.
            QCOMPARE(f.voiceFile(), theirs);
            QCOMPARE(messages.size(), 2);
            QCOMPARE(messages[1].text, "Your last change was not saved. Tellwick now shows the voice file \"" + path +
                                           "\" as it is on disk.");
            QCOMPARE(items(form.ObApp), theirProfiles);
        }
        // What the user typed is still there, to enter again.
        if (operation == "command") {
            QCOMPARE(form.Com->text(), QString("Zed"));
        } else {
            QVERIFY(EditsFixture::shownDialog());
            QCOMPARE(EditsFixture::shownDialog()->Text1->text(), QString("Zed"));
            // Closes through the dialog's own cancel path while its main window still exists.
            EditsFixture::shownDialog()->close();
        }
    }

    void newProfileWhenEverySlotIsTaken()
    {
        QByteArray full;
        // One empty profile for each slot, P1 up to the last. Slots count from 1, so the loop
        // includes MaxSlot.
        for (int i = 1; i <= CommandTable::MaxSlot; ++i)
            full += "[P" + QByteArray::number(i) + "]\r\n\r\n";
        EditsFixture f;
        Form1 &form = f.startWith(full);
        QCOMPARE(form.ObApp->count(), CommandTable::MaxSlot);
        // The entry is taken as any other: the dialog opens and Enter goes through, but with no
        // free slot nothing is added, the file keeps its bytes and no box appears.
        QVERIFY(enterThrough(form, Opener::NewApp, 0, -1, "One more"));
        QCOMPARE(f.voiceFile(), full);
        QVERIFY(f.dialogs.messages.isEmpty());
    }

    // The characters that a voice file gives back exactly, checked without widgets.
    void firstUnstorable_data()
    {
        // An empty result means that the whole text can be stored.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("first");
        // The reserved characters count as storable here. They are refused in names by a separate
        // check, while commands may contain them.
        QTest::newRow("plain") << "fire 1 [x] \\/."
                               << "";
        // é, €, ¬ and Š. The second and the last are in Windows-1252 but not in Latin-1, so a
        // check against Latin-1 would fail this row.
        QTest::newRow("code page letters and signs") << QString::fromUtf8("\xC3\xA9\xE2\x82\xAC\xC2\xAC\xC5\xA0") << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("first of two") << QString::fromUtf8("a\xC5\x82\xC5\x84") << QString::fromUtf8("\xC5\x82");
        QTest::newRow("emoji whole") << QString::fromUtf8("\xF0\x9F\x98\x80x") << QString::fromUtf8("\xF0\x9F\x98\x80");
        // Half of a surrogate pair with nothing after it. It is returned alone, without reading
        // past the end of the text.
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << QString(QChar(0xD800));
        QTest::newRow("CR") << "a\rb"
                            << "\r";
        QTest::newRow("LF") << "a\nb"
                            << "\n";
    }

    void firstUnstorable()
    {
        QFETCH(QString, text);
        // A plain function of the text, so the rows need no window and can cover what is hard to
        // type, such as half a pair.
        QTEST(profileentry::firstUnstorableCharacter(text), "first");
    }

    void createNeverTouchesAnExistingFile()
    {
        ProgramFolder folder;
        // The file has contents because an empty one would look the same after being emptied by
        // mistake.
        folder.write("a.voi", "keep");
        const auto result = profileentry::createEmptyFile(folder.file("a.voi"));
        QCOMPARE(result.outcome, profileentry::CreateOutcome::Exists);
        QCOMPARE(folder.read("a.voi"), QByteArray("keep"));
        // The counterpart in the same folder: a name that is free is created, so the outcome above
        // was due to the existing file and not to the folder.
        QCOMPARE(profileentry::createEmptyFile(folder.file("b.voi")).outcome, profileentry::CreateOutcome::Created);
        QVERIFY(folder.exists("b.voi"));
    }
};

// Provides main() with the application object that the widgets need and runs the private slots as
// tests. The moc file is included after it because the class with Q_OBJECT is defined in this
// source file and not in a header.
QTEST_MAIN(TestProfileEdits)
#include "test_profile_edits.moc"
