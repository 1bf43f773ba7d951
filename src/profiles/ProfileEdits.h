#pragma once
// The changes a user makes to voice files, profiles, words, PCS and commands:
// the name dialog's openers, its Enter, the command box's Enter and the deletions.

class Form1;

class ProfileEdits {
public:
    explicit ProfileEdits(Form1 &form);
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

private:
    Form1 &m_form;
};
