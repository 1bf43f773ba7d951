#include "ProfileEdits.h"

#include "Form1.h"

ProfileEdits::ProfileEdits(Form1 &form) : m_form(form) {}

ProfileEdits::~ProfileEdits() = default;

void ProfileEdits::MnuNew_Click() {}
void ProfileEdits::MnuAppNewApp_Click() {}
void ProfileEdits::MnuAppEdit_Click() {}
void ProfileEdits::MnuAppDelete_Click() {}
void ProfileEdits::MnuNewWord_Click() {}
void ProfileEdits::MnuEditWord_Click() {}
void ProfileEdits::MnuDeleteWord_Click() {}
void ProfileEdits::MnuEditPCS_Click() {}
void ProfileEdits::Com_Enter() {}
