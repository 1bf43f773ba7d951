// Test Word: the selected word's command, played as Hands Free would play it.
#include "ui/window/Form1.h"

#include "ui/General.h"
#include "ui/commands/WordTest.h"

void Form1::MnuTestWord_Click()
{
    const QString word = ObWord->selectedText();
    if (m_state.CurrentVoiFile.isEmpty() || ObWord->selectedIndex() == -1) {
        m_status.setNotice(QStringLiteral("Test Word: select a word in the word list first"));
        refreshStatus();
        return;
    }
    // The command the poll would play for this word: the first word of that name.
    const int a = m_state.AppWord.FindApp(ObApp->selectedText());
    const int w = a == 0 ? 0 : m_state.AppWord.FindWord(a, word);
    if (w == 0)
        return;
    m_wordTest->start(word, m_state.AppWord.at(a, w).Command);
}
