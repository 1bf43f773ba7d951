#include "profiles/ProfileEdits.h"

#include "profiles/Form2.h"
#include "profiles/ProfileEntry.h"
#include "ui/General.h"
#include "ui/MessageBox.h"
#include "ui/window/Form1.h"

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

ProfileEdits::ProfileEdits(Form1 &form) : m_form(form) {}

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
    m_form.setEnabled(false);
    if (!m_form2) {
        m_form2 = new Form2(m_form.windowIcon());
        QObject::connect(m_form2, &Form2::enterPressed, m_form2, [this] { Text1_Enter(); });
        QObject::connect(m_form2, &Form2::closedByUser, m_form2, [this] { Form2_Unload(); });
    }
    m_form2->setLabelText(label);
    m_form.state().Kind = kind;
    if (selectAll) {
        m_form2->Text1->setText(initialText);
        m_form2->Text1->selectAll();
    }
    m_form2->showFor(&m_form);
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
    const QString app = m_form.ObApp->selectedText();
    m_form.state().SelectedApp = app;
    openDialog(DialogKind::NewWord,
               QStringLiteral("Decide the new word for the App/Game ") + quoted(app) + QStringLiteral(" please"),
               QString(), true);
}

void ProfileEdits::MnuAppEdit_Click()
{
    const QString app = m_form.ObApp->selectedText();
    m_form.state().SelectedApp = app;
    openDialog(DialogKind::RenameApp, QStringLiteral("Please rename the app ") + quoted(app), app, true);
}

void ProfileEdits::MnuEditWord_Click()
{
    const QString app = m_form.ObApp->selectedText();
    const QString word = m_form.ObWord->selectedText();
    m_form.state().SelectedApp = app;
    m_form.state().SelectedWord = word;
    openDialog(DialogKind::RenameWord, QStringLiteral("Please rename the word ") + quoted(word), word, true);
}

void ProfileEdits::MnuEditPCS_Click()
{
    const QString app = m_form.ObApp->selectedText();
    const QString pcs = m_form.general().selectedPcs();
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

    AppState &state = m_form.state();
    if (state.Kind == DialogKind::NewVoiceFile) {
        createNewVoiceFile(text);
        return;
    }
    profileentry::applyEntry(state.AppWord, state.Kind, text, state.SelectedApp, state.SelectedWord,
                             m_form.general().FindSelectedApp());
    // The main window takes input again first, so that a message about the save can be answered.
    m_form.setEnabled(true);
    if (!saveAndReload()) {
        // Nothing was stored; the entry stays, so the user can try again or close the dialog.
        m_form.setEnabled(false);
        if (m_form2)
            m_form2->showFor(&m_form);
        return;
    }
    finishEntry();
}

void ProfileEdits::createNewVoiceFile(const QString &name)
{
    Form2 *dialog = m_form2;
    AppState &state = m_form.state();
    const QString path = profileentry::newVoiceFilePath(m_form.dataFolder(), name);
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
    if (m_form2)
        m_form2->hide();
    m_form.setEnabled(true);
    state.CurrentVoiFile = profileentry::withCapitalFirst(QDir::toNativeSeparators(path)); // as OpenVoiFile keeps it
    General &general = m_form.general();
    general.SetActionsAvailable(true);
    if (m_form2)
        m_form2->Text1->clear();
    m_form.LblFileName->setText(state.CurrentVoiFile);
    general.AddRecentFile();
    general.LoadVoiFile();
    m_form.activateWindow();
    finishEntry();
}

void ProfileEdits::finishEntry()
{
    if (m_form2) {
        m_form2->Text1->clear();
        m_form2->hide();
    }
    m_form.setEnabled(true);
    m_form.activateWindow();
}

void ProfileEdits::Form2_Unload()
{
    m_form2 = nullptr; // the window deletes itself; the next opener builds a new one
    m_form.setEnabled(true);
}

bool ProfileEdits::saveAndReload()
{
    General &general = m_form.general();
    const bool saved = general.SaveVoiFile();
    general.LoadVoiFile();
    return saved;
}

void ProfileEdits::Com_Enter()
{
    if (m_form.MnuHandsFree->isChecked()) {
        showMessage(&m_form, QStringLiteral("You cannot edit a command whilst Tellwick is activated"),
                    profileentry::refusalCaption());
        return;
    }
    const QString command = m_form.Com->text();
    const QString unstorable = profileentry::firstUnstorableCharacter(command);
    if (!unstorable.isEmpty()) {
        showMessage(&m_form, profileentry::unstorableCharacterMessage(unstorable), profileentry::refusalCaption());
        return;
    }
    profileentry::storeCommand(m_form.state().AppWord, m_form.ObApp->selectedText(), m_form.ObWord->selectedText(),
                               command);
    m_form.Com->clear();
    if (!saveAndReload()) {
        // The reload shows what the file holds; the typed command stays in the box for another try.
        m_form.Com->setText(command);
    }
}

void ProfileEdits::MnuDeleteWord_Click()
{
    const QString word = m_form.ObWord->selectedText();
    if (askYesNo(&m_form, QStringLiteral("Are you sure you wish to delete the Word ") + quoted(word) + u'?',
                 QStringLiteral("Confirm Delete")) != MessageAnswer::Yes)
        return;
    AppState &state = m_form.state();
    state.SelectedApp = m_form.ObApp->selectedText();
    state.SelectedWord = word;
    profileentry::deleteWord(state.AppWord, state.SelectedApp, state.SelectedWord);
    saveAndReload();
}

void ProfileEdits::MnuAppDelete_Click()
{
    const QString app = m_form.ObApp->selectedText();
    if (askYesNo(&m_form, QStringLiteral("Are you sure you wish to delete the App/Game ") + quoted(app) + u'?',
                 QStringLiteral("Confirm Delete")) != MessageAnswer::Yes)
        return;
    AppState &state = m_form.state();
    state.SelectedApp = app;
    profileentry::deleteApp(state.AppWord, state.SelectedApp);
    saveAndReload();
}
