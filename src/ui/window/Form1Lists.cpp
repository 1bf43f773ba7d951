// The two lists and the command box: mouse, keys, focus and their pop-up menus.
#include "ui/training/VoiceTrainingMenu.h"
#include "ui/window/Form1.h"

#include "ui/General.h"

#include <QApplication>
#include <QCursor>

void Form1::ObApp_MouseDown(Qt::MouseButton button)
{
    Com->clear();
    m_state.RestoreAppIndex = ObApp->selectedIndex();
    if (button == Qt::RightButton) {
        // The list selects the item under the pointer through a left click of its own.
        ObApp->clickLeftAtPointer();
        QApplication::processEvents();
        UpdateAppMenu();
        MnuObApp->popup(QCursor::pos());
    } else if (button == Qt::LeftButton) {
        Com->setEnabled(false);
        m_general->FillWordList(ObApp->selectedText());
    }
}

void Form1::ObApp_KeyUp()
{
    Com->clear();
    m_state.RestoreAppIndex = ObApp->selectedIndex();
    Com->setEnabled(false);
    m_general->FillWordList(ObApp->selectedText());
}

// The Menu key or Shift+F10 on the app list: its pop-up at the selected profile.
void Form1::ObApp_MenuKey()
{
    if (MnuObApp->isVisible())
        return;
    UpdateAppMenu();
    MnuObApp->popup(ObApp->menuPosition());
}

void Form1::ObWord_MouseDown(Qt::MouseButton button)
{
    if (button == Qt::RightButton) {
        ObWord->clickLeftAtPointer();
        QApplication::processEvents();
        UpdateWordMenu();
        MnuObWord->popup(QCursor::pos());
    } else if (button == Qt::LeftButton) {
        m_general->showSelectedCommand();
    }
}

void Form1::ObWord_KeyUp()
{
    m_general->showSelectedCommand();
}

void Form1::ObWord_MenuKey()
{
    if (MnuObWord->isVisible())
        return;
    UpdateWordMenu();
    MnuObWord->popup(ObWord->menuPosition());
}

void Form1::ObApp_GotFocus()
{
    ObApp->setToolTip(QStringLiteral("This is where you create Application and Games profiles, and you can add "
                                     "certain voice commands to them with the Word window on the right"));
    if (ObApp->selectedIndex() == -1)
        return;
    ObApp->setToolTip(QStringLiteral("App/Game: ") + ObApp->selectedText() + QStringLiteral(",") +
                      QStringLiteral(" PCS: ") + m_general->selectedPcs());
}

void Form1::ObWord_GotFocus()
{
    ObWord->setToolTip(QStringLiteral("This is where you add voice commands for the selected Application/Game on "
                                      "the left. These are the commands you will be saying, you type the keys sent "
                                      "to the focussed program in the text box below"));
    const int index = ObWord->selectedIndex();
    if (index == -1)
        return;
    // The command comes from the list position: item i is word slot i + 1.
    const int p = m_general->FindSelectedApp();
    const int w = std::min(index + 1, CommandTable::MaxSlot);
    ObWord->setToolTip(QStringLiteral("App/Game: ") + ObApp->selectedText() + QStringLiteral(",") +
                       QStringLiteral(" Word: ") + ObWord->selectedText() + QStringLiteral(",") +
                       QStringLiteral("Command: ") + m_state.AppWord.at(p, w).Command);
}

void Form1::Com_GotFocus()
{
    Com->setToolTip(QStringLiteral("This is where you input the keystrokes to be sent to the selected program. See "
                                   "'Help' for the list of special commands"));
    Com->selectAll();
}

void Form1::UpdateAppMenu()
{
    const bool fileOpen = !m_state.CurrentVoiFile.isEmpty();
    const bool selected = ObApp->selectedIndex() != -1;
    MnuAppNewApp->setEnabled(fileOpen);
    MnuAppEdit->setEnabled(fileOpen && selected);
    MnuAppDelete->setEnabled(fileOpen && selected);
}

void Form1::UpdateWordMenu()
{
    const bool fileOpen = !m_state.CurrentVoiFile.isEmpty();
    const bool wordSelected = ObWord->selectedIndex() != -1;
    MnuNewWord->setEnabled(fileOpen && ObApp->selectedIndex() != -1);
    MnuEditWord->setEnabled(fileOpen && wordSelected);
    MnuDeleteWord->setEnabled(fileOpen && wordSelected);
    MnuTestWordPopup->setEnabled(fileOpen && wordSelected);
}

void Form1::MnuActions_Click()
{
    MnuEditPCS->setEnabled(MnuDisable->isChecked());
    m_voice->updateItems();
}
