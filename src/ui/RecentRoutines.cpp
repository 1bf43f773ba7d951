// The recent-files list, its menu items and the opening of voice files.
#include "ui/General.h"

#include "history/DataFolder.h"
#include "history/StateFile.h"
#include "history/TextFile.h"
#include "profiles/ProfileEntry.h"
#include "ui/MessageBox.h"
#include "ui/window/Form1.h"

#include <QDir>

bool General::LoadRecentFiles()
{
    const QString path = dataFile(datafolder::RecentListFile);
    QString refused;
    if (m_state.RecentFiles.load(path, &refused))
        return true;
    if (!refused.isEmpty()) {
        // The file stays as it is for the user to mend: this run keeps its list to itself.
        m_recentFileKept = true;
        showWarning(&m_form, statefile::overLimitsMessage(path, refused));
    }
    return false;
}

void General::PruneRecentFiles()
{
    m_state.RecentFiles.prune(textfile::canOpenForReading);
}

// Rebuilds the menu from the list, after dropping entries that can no longer be opened for
// reading. The first item is only blanked, never hidden here; the others show only while their
// slot is filled.
void General::RefreshRecentMenu()
{
    PruneRecentFiles();
    for (std::size_t i = 0; i < m_form.MnuRecent.size(); ++i) {
        m_form.MnuRecent[i]->setText(QString());
        if (i > 0)
            m_form.MnuRecent[i]->setVisible(false);
    }
    const RecentList &list = m_state.RecentFiles;
    if (!list.slot(1).isEmpty())
        m_form.MnuRecent[0]->setText(list.slot(1));
    // Slots count from 1 and menu items from 0, so slot 2 goes to MnuRecent[1].
    for (int n = 2; n <= RecentList::SlotCount; ++n) {
        if (list.slot(n).isEmpty())
            continue;
        m_form.MnuRecent[n - 1]->setText(list.slot(n));
        m_form.MnuRecent[n - 1]->setVisible(true);
    }
    if (!list.slot(1).isEmpty() && m_state.AutoOpenPending) {
        // Cleared before opening, because OpenVoiFile comes back here through AddRecentFile and
        // SaveRecentFiles; with the flag still set it would open the same file without end.
        m_state.AutoOpenPending = false;
        OpenVoiFile(list.slot(1));
    }
}

void General::SaveRecentFiles()
{
    RefreshRecentMenu();
    const QString path = dataFile(datafolder::RecentListFile);
    if (!m_recentFileKept && !m_state.RecentFiles.save(path) && !m_recentSaveFailureTold) {
        m_recentSaveFailureTold = true;
        showWarning(&m_form,
                    QStringLiteral("Tellwick could not write its list of recent files \"%1\". The list will not be "
                                   "remembered the next time Tellwick starts.")
                        .arg(QDir::toNativeSeparators(path)));
    }
    if (!m_state.RecentFiles.slot(1).isEmpty())
        m_state.RecentMenuEnabled = true;
}

void General::AddRecentFile()
{
    // Recent.dat is 8-bit text in the code page: a path it cannot hold would be
    // kept as question marks and open nothing at the next start. Such a file
    // stays open for this run, and the user is told why it is not remembered.
    const QString &path = m_state.CurrentVoiFile;
    if (const QChar c = textfile::firstUnencodable(path); !c.isNull()) {
        showWarning(&m_form, unrememberedPathMessage(path, c));
        return;
    }
    m_state.RecentFiles.add(path);
    SaveRecentFiles();
}

QString General::unrememberedPathMessage(const QString &path, QChar c)
{
    return QStringLiteral("Tellwick cannot keep \"%1\" in its list of recent files: the character \"%2\" of its path "
                          "is not in this computer's code page, in which the list is written. The file is open now, "
                          "but Tellwick will not open it by itself next time. Keep voice files in a folder whose path "
                          "has only letters of the code page to have them remembered.")
        .arg(path, QString(c));
}

void General::DropFirstRecentFile()
{
    m_state.RecentFiles.dropFirst();
    SaveRecentFiles();
}

void General::OpenVoiFile(const QString &path)
{
    m_state.RestoreAppIndex = -1;
    m_state.RestoreWordIndex = -1;
    m_state.CurrentVoiFile = profileentry::keptVoiceFilePath(path);
    m_history.clear(); // Undo goes back to the file as it is opened
    WriteLog(QStringLiteral("Voi file opened at ") + currentTimeText() + QStringLiteral(", Filename = ") +
             m_state.CurrentVoiFile);
    WriteLog(QString());
    m_form.LblFileName->setText(m_state.CurrentVoiFile);
    SetActionsAvailable(true);
    AddRecentFile();
    LoadVoiFile();
}
