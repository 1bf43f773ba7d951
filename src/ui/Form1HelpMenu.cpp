// The Help menu: the readme, the donation page and the credits.
#include "ui/Form1.h"

#include "ui/Form3.h"
#include "ui/HelpCommands.h"

void Form1::MnuHelp_Click()
{
    OpenHelp(m_programFolder, *m_opener);
}

void Form1::MnuDonate_Click()
{
    OpenDonationPage(*m_opener);
}

void Form1::MnuAbout_Click()
{
    if (!m_form3)
        m_form3 = std::make_unique<Form3>(this);
    setEnabled(false);
    m_form3->showCredits();
}
