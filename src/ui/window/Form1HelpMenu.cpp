// The Help menu: the readme, the donation page and the credits.
#include "ui/window/Form1.h"

#include "ui/MessageBox.h"
#include "ui/help/Form3.h"
#include "ui/help/HelpCommands.h"

void Form1::MnuHelp_Click()
{
    if (!openHelp(m_programFolder, *m_opener))
        showWarning(this, noHelpViewerMessage(m_programFolder));
}

void Form1::MnuDonate_Click()
{
    openDonationPage(*m_opener);
}

void Form1::MnuAbout_Click()
{
    if (!m_form3)
        m_form3 = std::make_unique<Form3>(this);
    setEnabled(false);
    m_form3->showCredits();
}
