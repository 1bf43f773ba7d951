#pragma once
// The changes a user makes to voice files, profiles, words, PCS and commands:
// the name dialog's openers, its Enter, the command box's Enter and the deletions.

#include "profiles/DialogKind.h"

#include <QPointer>
#include <QString>

class EditsWindow;
class Form2;

class ProfileEdits {
public:
    explicit ProfileEdits(EditsWindow &window);
    ~ProfileEdits();

    void MnuNew_Click();
    void MnuAppNewApp_Click();
    void MnuAppEdit_Click();
    void MnuAppDelete_Click();
    void MnuNewWord_Click();
    void MnuEditWord_Click();
    void MnuDeleteWord_Click();
    void MnuEditPCS_Click();
    // Enter in the command box.
    void Com_Enter();

    // The name dialog while it exists (shown or hidden); null before its first
    // use and after its close box discarded it.
    Form2 *dialog() const;

private:
    // The steps every opener shares; selectAll is false only for a new voice file.
    void openDialog(DialogKind kind, const QString &label, const QString &initialText, bool selectAll);
    void Text1_Enter();
    void Form2_Unload();
    void createNewVoiceFile(const QString &name);
    // Empties the entry, hides the dialog and gives the main window back.
    void finishEntry();
    // Writes the table and reads the file back; false when the save failed (the
    // user has been told), and the table then holds what the file holds.
    bool saveAndReload();

    EditsWindow &m_window;
    QPointer<Form2> m_form2;
};
