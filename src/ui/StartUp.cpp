// What runs when the main window loads: the start of the program.
#include "ui/window/Form1.h"

#include "ui/General.h"
#include "ui/desktop/DesktopControl.h"
#include "ui/feedback/FeedbackMenu.h"
#include "ui/microphone/MicrophoneMenu.h"
#include "ui/training/VoiceTrainingMenu.h"

void Form1::Form_Load()
{
    m_state.AutoOpenPending = true;
    m_general->SetActionsAvailable(false);
    m_general->EnsureLogsFolder();
    m_general->WriteLog(m_general->stampedLine(QStringLiteral("Tellwick Opened on ")));
    m_general->WriteLog(QString());
    if (m_general->LoadRecentFiles()) {
        m_state.RecentMenuEnabled = true;
        m_general->RefreshRecentMenu();
    }
    m_microphone->load();
    // The listening key and the profiles that follow the focus.
    m_desktop->start();
    m_voice->load();
    m_feedback->load();
}
