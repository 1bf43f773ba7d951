// Loading and saving the open voice file.
#include "ui/General.h"

#include "history/FileStamp.h"
#include "history/SaveLeftovers.h"
#include "history/TextDecoding.h"
#include "history/TextFile.h"
#include "profiles/VoiceFile.h"
#include "recognition/SpeechListBox.h"
#include "ui/MessageBox.h"
#include "ui/window/Form1.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// What the user loses at the next save: what the table cannot take or show,
// and the characters that the code page cannot store. Empty when nothing.
QString leftOutMessage(const QString &path, const VoiceFileLeftOut &leftOut, int unencodable)
{
    QStringList parts;
    if (leftOut.profilesLeftOut > 0)
        parts
            << QStringLiteral("%1 App/Game profile(s) past the 1024th, with their words").arg(leftOut.profilesLeftOut);
    if (leftOut.wordsLeftOut > 0)
        parts << QStringLiteral("%1 word(s) past the 1024th of an App/Game").arg(leftOut.wordsLeftOut);
    if (leftOut.wordsBeforeHeader > 0)
        parts << QStringLiteral("%1 word(s) ahead of the first App/Game").arg(leftOut.wordsBeforeHeader);
    if (leftOut.unnamedProfiles > 0)
        parts << QStringLiteral("%1 App/Game profile(s) without a name (\"[]\"), with their words")
                     .arg(leftOut.unnamedProfiles);
    if (unencodable > 0)
        parts << QStringLiteral("%1 character(s) that Tellwick's code page lacks, which are saved as \"?\"")
                     .arg(unencodable);
    if (parts.isEmpty())
        return QString();
    return QStringLiteral("The voice file \"%1\" holds more than Tellwick can show or keep. The next change you "
                          "make to this file will save it without:\n- %2\nTo keep them, mend the file in another "
                          "editor first.")
        .arg(QDir::toNativeSeparators(path), parts.join(QStringLiteral("\n- ")));
}

// The leftovers of earlier saves of path that were cut off between the link of
// their contents and the rename: by name (see saveLeftoverCandidates), newer
// than the file and different from it, and a whole file as the writer writes
// it. A copy the user keeps under such a name is older, or the same as the
// file, or not in the writer's form, and stays.
QStringList leftoversOfEarlierSaves(const QString &path)
{
    QStringList leftovers;
    const QStringList candidates = textfile::saveLeftoverCandidates(path);
    if (candidates.isEmpty())
        return leftovers;
    const QFileInfo file(path);
    const textfile::ReadResult current = textfile::readAll(path);
    for (const QString &candidate : candidates) {
        if (file.exists() && QFileInfo(candidate).lastModified() <= file.lastModified())
            continue;
        const textfile::ReadResult read = textfile::readAll(candidate);
        if (!read.ok || (current.ok && read.bytes == current.bytes) || !isAsWritten(read.bytes))
            continue;
        leftovers.append(candidate);
    }
    return leftovers;
}

} // namespace

void General::LoadVoiFile()
{
    m_form.ObApp->clear();
    m_form.ObWord->clear();
    m_form.ObWord2->clearPhrases();
    m_form.MnuDisable->setChecked(true);
    m_form.MnuHandsFree->setChecked(false);
    m_state.AppWord.clear();

    const QString path = m_state.CurrentVoiFile;
    const textfile::ReadResult read = textfile::readAll(path);
    m_loadedPath = path;
    m_loadedStamp = read.ok ? textfile::FileStamp::of(read.bytes) : textfile::stampOnDisk(path);
    if (!read.ok) {
        WriteLog(QString());
        FillAppList();
        showWarning(&m_form, QStringLiteral("Tellwick could not read the voice file \"%1\": %2")
                                 .arg(QDir::toNativeSeparators(path), read.error));
        return;
    }
    const textfile::DecodedText decoded = textfile::decodeText(read.bytes);
    const VoiceFileLeftOut leftOut =
        parseVoiceFile(decoded.text, m_state.AppWord, [this](const QString &line) { WriteLog(line); });
    FillAppList();
    const QString message = leftOutMessage(path, leftOut, textfile::countUnencodable(decoded.text));
    if (!message.isEmpty() && !m_overflowTold.contains(path)) {
        m_overflowTold.insert(path);
        showWarning(&m_form, message);
    }
}

bool General::mayReplaceFileOnDisk(const QString &path)
{
    if (path != m_loadedPath)
        return true;
    const textfile::FileStamp now = textfile::stampOnDisk(path);
    // A file that cannot be read now is left to the save, which tells why it fails.
    if (now.state == textfile::FileStamp::State::Unknown || now.sameAs(m_loadedStamp))
        return true;
    const QString shown = QDir::toNativeSeparators(path);
    const bool deleted = now.state == textfile::FileStamp::State::Missing;
    const QString question =
        deleted ? QStringLiteral("The voice file \"%1\" has been deleted since Tellwick loaded it, by another "
                                 "program or another Tellwick.\n\nDo you want to keep it deleted?\nYes: your last "
                                 "change is not saved.\nNo: the file is saved again, with your change.")
                : QStringLiteral("The voice file \"%1\" has been changed since Tellwick loaded it, by another "
                                 "program or another Tellwick.\n\nDo you want to keep that change?\nYes: Tellwick "
                                 "loads the file as it is now, and your last change is not saved.\nNo: your change "
                                 "is saved over it, and the other change is lost.");
    const MessageAnswer answer =
        dialogs().showMessage(&m_form, {question.arg(shown), QStringLiteral("File changed on disk"),
                                        MessageIcon::Warning, MessageButtons::YesNo, MessageAnswer::Yes});
    if (answer != MessageAnswer::Yes)
        return true;
    // The reload that follows every save shows the file as it is (or that it is gone).
    if (!deleted)
        showMessage(&m_form,
                    QStringLiteral("Your last change was not saved. Tellwick now shows the voice file \"%1\" as it "
                                   "is on disk.")
                        .arg(shown),
                    QStringLiteral("Tellwick"));
    return false;
}

bool General::SaveVoiFile()
{
    if (!mayReplaceFileOnDisk(m_state.CurrentVoiFile))
        return false;
    const QString text = writeVoiceFile(m_state.AppWord, [this](const QString &line) { WriteLog(line); });
    const QByteArray bytes = textfile::encode(text);
    const QStringList leftovers = leftoversOfEarlierSaves(m_state.CurrentVoiFile);
    const textfile::WriteResult written = textfile::replaceFile(m_state.CurrentVoiFile, bytes);
    if (written.ok) {
        for (const QString &leftover : leftovers)
            QFile::remove(leftover);
        m_loadedPath = m_state.CurrentVoiFile;
        m_loadedStamp = textfile::FileStamp::of(bytes);
        return true;
    }
    showWarning(&m_form,
                QStringLiteral("Tellwick could not save the voice file \"%1\": %2\nThe file on disk has not been "
                               "changed.")
                    .arg(QDir::toNativeSeparators(m_state.CurrentVoiFile), written.error));
    return false;
}
