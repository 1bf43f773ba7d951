// The File menu: opening, the recent files and deleting the current voice file.
#include "ui/window/Form1.h"

#include "recognition/SpeechListBox.h"
#include "ui/General.h"
#include "ui/MessageBox.h"

#include <QDir>
#include <QFile>

void Form1::MnuFile_Click()
{
    MnuDelCurrent->setEnabled(!m_state.CurrentVoiFile.isEmpty());
    MnuRecentFiles->setEnabled(m_state.RecentMenuEnabled);
    m_general->SaveRecentFiles();
}

void Form1::MnuOpen_Click()
{
    // The dialog starts where the user's voice files are, never in a read-only
    // installed program folder.
    const QString fileName =
        dialogs().getOpenFileName(this, QStringLiteral("Voice Files (*.voi)|*.voi|All Files (*.*)|*"), dataFolder());
    if (fileName.isEmpty())
        return;
    m_general->OpenVoiFile(fileName);
}

void Form1::MnuRecent_Click(int n)
{
    const QString path = MnuRecent.at(n - 1)->text();
    if (path.isEmpty())
        return;
    m_general->OpenVoiFile(path);
}

void Form1::MnuDelCurrent_Click()
{
    const QString quoted = QLatin1Char('"') + m_state.CurrentVoiFile + QLatin1Char('"');
    if (askYesNo(this, QStringLiteral("Are you sure you wish to delete the file ") + quoted + QLatin1Char('?'),
                 QStringLiteral("Confirm delete"), MessageAnswer::Yes) != MessageAnswer::Yes)
        return;
    if (askYesNo(this,
                 QStringLiteral("Last Chance. Are you ABSOLUTELY sure that you wish to delete the file ") + quoted +
                     QLatin1Char('?'),
                 QStringLiteral("Confirm delete"), MessageAnswer::Yes) != MessageAnswer::Yes)
        return;
    QFile file(m_state.CurrentVoiFile);
    if (file.exists() && !file.remove()) {
        // Nothing was deleted, so the file stays open and listed.
        showWarning(this, QStringLiteral("Tellwick could not delete the file \"%1\": %2")
                              .arg(QDir::toNativeSeparators(m_state.CurrentVoiFile), file.errorString()));
        return;
    }
    m_general->DropFirstRecentFile();
    m_state.CurrentVoiFile.clear();
    LblFileName->setText(QStringLiteral("(No file loaded)"));
    ObApp->clear();
    ObWord->clear();
    Com->clear();
    ObWord2->clearPhrases();
    m_general->SetActionsAvailable(false);
}
