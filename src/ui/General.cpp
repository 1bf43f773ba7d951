/*
 * Connects the main form's lists and command box with the command table in the shared state, and
 * words the date and time for log lines. Filling runs downwards: profiles, then the selected
 * profile's words, then the selected word's command. Selections are looked up in the table by
 * their text, and the restore indexes in the shared state carry the list positions from one
 * filling to the next.
 */
#include "ui/General.h"

#include "history/DataFolder.h"
#include "recognition/SpeechListBox.h"
#include "ui/window/Form1.h"

General::General(Form1 &form) : m_form(form), m_state(form.state()) {}

QString General::version()
{
    return QStringLiteral(TELLWICK_VERSION);
}

QString General::dataFile(const char *name) const
{
    return datafolder::filePath(m_form.dataFolder(), name);
}

QString General::stampedLine(const QString &lead) const
{
    const LogClock &clock = m_form.log().clock();
    // Read once, so that the date and the time belong to the same moment even around midnight.
    const QDateTime now = clock.now();
    return lead + clock.dateText(now.date()) + QStringLiteral(" at ") + clock.timeText(now.time()) +
           QStringLiteral(", Version: ") + version();
}

QString General::currentTimeText() const
{
    const LogClock &clock = m_form.log().clock();
    return clock.timeText(clock.now().time());
}

void General::EnsureLogsFolder()
{
    m_form.log().EnsureLogsFolder();
}

void General::WriteLog(const QString &text)
{
    m_form.log().WriteLog(text);
}

int General::FindSelectedApp() const
{
    return m_state.AppWord.FindApp(m_form.ObApp->selectedText());
}

// Slot 0 of a profile is its header, so this is the header's Command and not that of a word.
QString General::selectedPcs() const
{
    return m_state.AppWord.at(FindSelectedApp(), 0).Command;
}

void General::showSelectedCommand()
{
    // Also saves the position for the next FillAppList(); at -1 the command box is left as it is.
    m_state.RestoreWordIndex = m_form.ObWord->selectedIndex();
    if (m_state.RestoreWordIndex != -1)
        ShowCommand(m_form.ObApp->selectedText(), m_form.ObWord->selectedText());
}

void General::FillAppList()
{
    ListBox *obApp = m_form.ObApp;
    ListBox *obWord = m_form.ObWord;
    const CommandTable &table = m_state.AppWord;
    // Free slots are skipped, so a list position is not a slot number: profiles in slots 1 and 3
    // take positions 0 and 1.
    for (int p = 1; p <= CommandTable::MaxSlot; ++p) {
        const QString &name = table.at(p, 0).ObName;
        if (!name.isEmpty())
            obApp->addItem(name);
    }
    m_form.Com->clear();
    obWord->clear();

    if (m_state.RestoreAppIndex == -1) {
        if (obApp->count() > 0)
            obApp->selectIndex(0);
        FillWordList(obApp->selectedText());
    } else {
        // A position the list refuses is stepped back until it is accepted.
        while (m_state.RestoreAppIndex >= 0 && !obApp->selectIndex(m_state.RestoreAppIndex))
            --m_state.RestoreAppIndex;
        m_form.Com->clear();
        FillWordList(obApp->selectedText());
    }

    if (m_state.RestoreWordIndex == -1)
        return;
    // A saved 7 in a list that accepts at most 4 is tried as 7, 6 and 5, then settles on 4; if
    // nothing is accepted it ends at -1.
    while (m_state.RestoreWordIndex >= 0 && !obWord->selectIndex(m_state.RestoreWordIndex))
        --m_state.RestoreWordIndex;
    showSelectedCommand();
}

void General::FillWordList(const QString &profileName)
{
    ListBox *obWord = m_form.ObWord;
    obWord->clear();
    const CommandTable &table = m_state.AppWord;
    // No profile selected: the empty name would find a free slot, whose
    // leftovers (a "[]" header's words) are no profile's words.
    const int p = profileName.isEmpty() ? 0 : table.FindApp(profileName);
    if (p == 0)
        return;
    for (int w = 1; w <= CommandTable::MaxSlot; ++w) {
        const QString &word = table.at(p, w).ObName;
        // The first empty slot ends the words, unlike the profiles, where gaps are passed over.
        if (word.isEmpty())
            break;
        obWord->addItem(word);
    }
}

void General::ShowCommand(const QString &profileName, const QString &word)
{
    CommandBox *com = m_form.Com;
    com->clear();
    // Done before the lookup, so the box is enabled and empty even when no command is found.
    com->setEnabled(true);
    const CommandTable &table = m_state.AppWord;
    const int p = table.FindApp(profileName);
    const int w = p == 0 ? 0 : table.FindWord(p, word);
    if (w == 0) // nothing to show; never read a header as a word
        return;
    com->setText(table.at(p, w).Command);
    com->selectAll();
}

void General::SetActionsAvailable(bool available)
{
    // The Actions menu disappears altogether, while the two entries below are only disabled.
    m_form.MnuActions->menuAction()->setVisible(available);
    m_form.MnuRHandsfree->setEnabled(available);
    m_form.MnuRDisable->setEnabled(available);
}
