#include "profiles/ProfileEdits.h"

#include "profiles/CommandTable.h"
#include "profiles/EditsWindow.h"
#include "profiles/Form2.h"
#include "profiles/ProfileEntry.h"
#include "ui/MessageBox.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>

namespace {

const QChar Quote = u'"';

QString quoted(const QString &text)
{
    return Quote + text + Quote;
}

} // namespace

ProfileEdits::ProfileEdits(EditsWindow &window) : m_window(window) {}

// The dialog has no parent to delete it, and its connections capture this, so it must not outlive
// this object.
ProfileEdits::~ProfileEdits()
{
    delete m_form2.data();
}

Form2 *ProfileEdits::dialog() const
{
    return m_form2;
}

void ProfileEdits::openDialog(DialogKind kind, const QString &label, const QString &initialText, bool selectAll)
{
    QWidget &window = m_window.window();
    window.setEnabled(false);
    if (!m_form2) {
        m_form2 = new Form2(window.windowIcon());
        QObject::connect(m_form2, &Form2::enterPressed, m_form2, [this] { Text1_Enter(); });
        QObject::connect(m_form2, &Form2::closedByUser, m_form2, [this] { Form2_Unload(); });
    }
    m_form2->setLabelText(label);
    m_window.nameDialog().Kind = kind;
    if (selectAll) {
        m_form2->Text1->setText(initialText);
        m_form2->Text1->selectAll();
    }
    m_form2->showFor(&window);
}

void ProfileEdits::MnuNew_Click()
{
    openDialog(DialogKind::NewVoiceFile, QStringLiteral("Please choose a name for the new voice file"), QString(),
               false);
}

void ProfileEdits::MnuAppNewApp_Click()
{
    openDialog(DialogKind::NewApp, QStringLiteral("Please choose a name for the new App/Game"), QString(), true);
}

void ProfileEdits::MnuNewWord_Click()
{
    const QString app = m_window.selectedApp();
    m_window.nameDialog().SelectedApp = app;
    openDialog(DialogKind::NewWord,
               QStringLiteral("Decide the new word for the App/Game ") + quoted(app) + QStringLiteral(" please"),
               QString(), true);
}

void ProfileEdits::MnuAppEdit_Click()
{
    const QString app = m_window.selectedApp();
    m_window.nameDialog().SelectedApp = app;
    openDialog(DialogKind::RenameApp, QStringLiteral("Please rename the app ") + quoted(app), app, true);
}

void ProfileEdits::MnuEditWord_Click()
{
    const QString app = m_window.selectedApp();
    const QString word = m_window.selectedWord();
    m_window.nameDialog().SelectedApp = app;
    m_window.nameDialog().SelectedWord = word;
    openDialog(DialogKind::RenameWord, QStringLiteral("Please rename the word ") + quoted(word), word, true);
}

void ProfileEdits::MnuEditPCS_Click()
{
    const QString app = m_window.selectedApp();
    const QString pcs = m_window.selectedPcs();
    openDialog(DialogKind::EditPcs,
               QStringLiteral("Please decide on a Pre-Command String for the App/Game ") + quoted(app) +
                   QStringLiteral(". If you do not want a PCS you can leave the box blank"),
               pcs, true);
}

void ProfileEdits::Text1_Enter()
{
    Form2 *dialog = m_form2;
    if (!dialog)
        return;
    const QString text = dialog->Text1->text();
    if (profileentry::hasReservedCharacter(text)) {
        showMessage(dialog, profileentry::reservedCharacterMessage(), profileentry::refusalCaption());
        dialog->Text1->clear();
        return;
    }
    // Refused before anything is stored; the entry stays for the user to mend.
    const QString unstorable = profileentry::firstUnstorableCharacter(text);
    if (!unstorable.isEmpty()) {
        showMessage(dialog, profileentry::unstorableCharacterMessage(unstorable), profileentry::refusalCaption());
        return;
    }

    NameDialogState &state = m_window.nameDialog();
    if (state.Kind == DialogKind::NewVoiceFile) {
        createNewVoiceFile(text);
        return;
    }
    profileentry::applyEntry(m_window.table(), state.Kind, text, state.SelectedApp, state.SelectedWord,
                             m_window.findSelectedApp());
    // The main window takes input again first, so that a message about the save can be answered.
    QWidget &window = m_window.window();
    window.setEnabled(true);
    if (!saveAndReload()) {
        // Nothing was stored; the entry stays, so the user can try again or close the dialog.
        window.setEnabled(false);
        if (m_form2)
            m_form2->showFor(&window);
        return;
    }
    finishEntry();
}

void ProfileEdits::createNewVoiceFile(const QString &name)
{
    Form2 *dialog = m_form2;
    const QString path = profileentry::newVoiceFilePath(m_window.dataFolder(), name);
    const profileentry::CreateResult created = profileentry::createEmptyFile(path);
    if (created.outcome == profileentry::CreateOutcome::Exists) {
        showMessage(dialog, QStringLiteral("File already exists. Please choose another name"),
                    profileentry::refusalCaption());
        dialog->Text1->clear();
        return;
    }
    if (created.outcome == profileentry::CreateOutcome::Failed) {
        showWarning(dialog,
                    QStringLiteral("Tellwick could not create the voice file \"%1\": %2\nPlease choose another "
                                   "name.")
                        .arg(QDir::toNativeSeparators(path).replace(QChar(u'\0'), QChar(u'\u2400')), created.error));
        return;
    }
    showMessage(dialog, QStringLiteral("New Tellwick file created"), QStringLiteral("New file"));
    if (m_form2) {
        m_form2->hide();
        m_form2->Text1->clear();
    }
    QWidget &window = m_window.window();
    window.setEnabled(true);
    m_window.openCreatedVoiceFile(profileentry::keptVoiceFilePath(path));
    window.activateWindow();
    finishEntry();
}

void ProfileEdits::finishEntry()
{
    if (m_form2) {
        m_form2->Text1->clear();
        m_form2->hide();
    }
    m_window.window().setEnabled(true);
    m_window.window().activateWindow();
}

void ProfileEdits::Form2_Unload()
{
    m_form2 = nullptr; // the window deletes itself; the next opener builds a new one
    m_window.window().setEnabled(true);
}

bool ProfileEdits::saveAndReload()
{
    const bool saved = m_window.saveVoiFile();
    m_window.loadVoiFile();
    return saved;
}

void ProfileEdits::Com_Enter()
{
    QWidget *window = &m_window.window();
    if (m_window.handsFreeChecked()) {
        showMessage(window, QStringLiteral("You cannot edit a command whilst Tellwick is activated"),
                    profileentry::refusalCaption());
        return;
    }
    const QString command = m_window.commandText();
    const QString unstorable = profileentry::firstUnstorableCharacter(command);
    if (!unstorable.isEmpty()) {
        showMessage(window, profileentry::unstorableCharacterMessage(unstorable), profileentry::refusalCaption());
        return;
    }
    profileentry::storeCommand(m_window.table(), m_window.selectedApp(), m_window.selectedWord(), command);
    m_window.setCommandText(QString());
    if (!saveAndReload()) {
        // The reload shows what the file holds; the typed command stays in the box for another try.
        m_window.setCommandText(command);
    }
}

void ProfileEdits::MnuDeleteWord_Click()
{
    const QString word = m_window.selectedWord();
    if (askYesNo(&m_window.window(), QStringLiteral("Are you sure you wish to delete the Word ") + quoted(word) + u'?',
                 QStringLiteral("Confirm Delete")) != MessageAnswer::Yes)
        return;
    NameDialogState &state = m_window.nameDialog();
    state.SelectedApp = m_window.selectedApp();
    state.SelectedWord = word;
    profileentry::deleteWord(m_window.table(), state.SelectedApp, state.SelectedWord);
    saveAndReload();
}

void ProfileEdits::MnuAppDelete_Click()
{
    const QString app = m_window.selectedApp();
    if (askYesNo(&m_window.window(),
                 QStringLiteral("Are you sure you wish to delete the App/Game ") + quoted(app) + u'?',
                 QStringLiteral("Confirm Delete")) != MessageAnswer::Yes)
        return;
    NameDialogState &state = m_window.nameDialog();
    state.SelectedApp = app;
    profileentry::deleteApp(m_window.table(), state.SelectedApp);
    saveAndReload();
}
