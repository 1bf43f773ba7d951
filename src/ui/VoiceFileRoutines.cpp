// Loading and saving the open voice file.
#include "ui/General.h"

#include "history/FileStamp.h"
#include "history/TextDecoding.h"
#include "history/TextFile.h"
#include "profiles/VoiceFile.h"
#include "recognition/SpeechListBox.h"
#include "ui/MessageBox.h"
#include "ui/window/Form1.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace {

// What the user loses at the next save: what the table cannot take or show,
// and the characters that the code page cannot store. Empty when nothing.
QString leftOutMessage(const QString &path, const VoiceFileLeftOut &leftOut, int unencodable)
{
    // Each count above zero adds one line. With wordsLeftOut at 3 and the other counts at 0, the
    // list is just "- 3 word(s) past the 1024th of an App/Game".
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
    // One arg call fills in both values, so a sequence such as "%2" inside the path stays plain
    // text instead of being replaced by the list.
    return QStringLiteral("The voice file \"%1\" holds more than Tellwick can show or keep. The next change you "
                          "make to this file will save it without:\n- %2\nTo keep them, mend the file in another "
                          "editor first.")
        .arg(QDir::toNativeSeparators(path), parts.join(QStringLiteral("\n- ")));
}

} // namespace

// Empties the lists and the table first, then reads, checks and parses the file. A file that
// cannot be read or is refused therefore leaves no profiles on show, rather than those of the file
// before. It also runs after an undo or redo step, to show what is now on disk.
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
    // The stamp is made from the bytes just read, not from a second look at the disk, so a write
    // by another program after this read still counts as a change in changedOnDisk.
    m_loadedStamp = read.ok ? textfile::FileStamp::of(read.bytes) : textfile::stampOnDisk(path);
    if (!read.ok) {
        WriteLog(QString());
        FillAppList();
        showWarning(&m_form, QStringLiteral("Tellwick could not read the voice file \"%1\": %2")
                                 .arg(QDir::toNativeSeparators(path), read.error));
        return;
    }
    // The history gets the raw bytes, before decoding, because undo and redo write stored bytes
    // back as they are.
    m_history.loaded(path, read.bytes);
    const textfile::DecodedText decoded = textfile::decodeText(read.bytes);
    if (textfile::longestLine(decoded.text) > MaxVoiceFileLine) {
        // AppWord is still empty here. Remembering the path makes replaceVoiFile turn down a save,
        // which would otherwise write that empty table over the user's file.
        m_refusedPath = path;
        WriteLog(QString());
        FillAppList();
        showWarning(&m_form,
                    QStringLiteral("Tellwick did not read the voice file \"%1\": it has a line of more than %2 "
                                   "characters, far more than any name, word or command. Tellwick leaves the file as "
                                   "it is; mend it in another editor first.")
                        .arg(QDir::toNativeSeparators(path))
                        .arg(MaxVoiceFileLine));
        return;
    }
    // The file is within the line limit, so saves to it are allowed again after an earlier
    // refusal.
    m_refusedPath.clear();
    const VoiceFileLeftOut leftOut =
        parseVoiceFile(decoded.text, m_state.AppWord, [this](const QString &line) { WriteLog(line); });
    FillAppList();
    const QString message = leftOutMessage(path, leftOut, textfile::countUnencodable(decoded.text));
    // The user is told once per path while the program runs; without the set, the reload after an
    // undo could bring the same box up again.
    if (!message.isEmpty() && !m_overflowTold.contains(path)) {
        m_overflowTold.insert(path);
        showWarning(&m_form, message);
    }
}

bool General::changedOnDisk(const QString &path) const
{
    // The stamp belongs to the path last loaded or saved. For another path there is nothing to
    // compare with, so the save goes on without a question.
    if (path != m_loadedPath)
        return false;
    const textfile::FileStamp now = textfile::stampOnDisk(path);
    // A file that cannot be read now is left to the save, which tells why it fails.
    return now.state != textfile::FileStamp::State::Unknown && !now.sameAs(m_loadedStamp);
}

bool General::mayReplaceFileOnDisk(const QString &path)
{
    // The disk is stamped again to tell a deletion from a change, since each has its own question.
    // In both, Yes leaves the disk as it is and makes this return false.
    const textfile::FileStamp now = textfile::stampOnDisk(path);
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
    // Asked through dialogs() directly because askYesNo shows no icon. Yes is the default, so
    // pressing Enter does not overwrite the other program's work.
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

// Turns the table into text, encodes it and lets replaceVoiFile do the checks and the writing. The
// log lines and the undo step wait for its success, so neither records a save that did not happen.
bool General::SaveVoiFile()
{
    const QString path = m_state.CurrentVoiFile;
    QStringList logLines;
    const QString text = writeVoiceFile(m_state.AppWord, [&logLines](const QString &line) { logLines.append(line); });
    const QByteArray bytes = textfile::encode(text);
    QByteArray before;
    if (!replaceVoiFile(bytes, &before))
        return false;
    // The log tells what was saved, once it is.
    for (const QString &line : std::as_const(logLines))
        WriteLog(line);
    // Null means the old contents could not be read, as when the file did not exist yet; an empty
    // file arrives as empty but not null and does get a step.
    if (!before.isNull())
        m_history.recordSave(path, before, bytes);
    return true;
}

bool General::canUndoEdit() const
{
    return m_history.canUndo(m_state.CurrentVoiFile);
}

bool General::canRedoEdit() const
{
    return m_history.canRedo(m_state.CurrentVoiFile);
}

bool General::undoEdit()
{
    return writeHistoryStep(true);
}

bool General::redoEdit()
{
    return writeHistoryStep(false);
}

// Undo and redo differ only in which stored bytes they take and which way the history moves. The
// bytes go through the same checks as a save, but no new step is recorded, hence the nullptr for
// before.
bool General::writeHistoryStep(bool undo)
{
    const QString path = m_state.CurrentVoiFile;
    const std::optional<QByteArray> bytes = undo ? m_history.undoBytes(path) : m_history.redoBytes(path);
    if (!bytes)
        return false;
    if (!replaceVoiFile(*bytes, nullptr)) {
        // Not written: where the user keeps another program's change, the steps
        // before it no longer apply, and the file is shown as it is.
        m_history.loaded(path, textfile::readAll(path).bytes);
        LoadVoiFile();
        return false;
    }
    // The history moves only after the write has succeeded, and before the reload, because
    // LoadVoiFile hands it the bytes that are now on disk.
    if (undo)
        m_history.undone();
    else
        m_history.redone();
    WriteLog((undo ? QStringLiteral("Undo: ") : QStringLiteral("Redo: ")) + path);
    LoadVoiFile();
    return true;
}

bool General::replaceVoiFile(const QByteArray &bytes, QByteArray *before)
{
    const QString path = m_state.CurrentVoiFile;
    // The refusal holds only while the file exists; once it has been deleted there is nothing left
    // to protect.
    if (path == m_refusedPath && QFileInfo::exists(path)) {
        showWarning(&m_form, QStringLiteral("Tellwick did not read the voice file \"%1\", so it does not save over "
                                            "it. Mend the file in another editor, then open it again.")
                                 .arg(QDir::toNativeSeparators(path)));
        return false;
    }
    // Held from the check to the rename: another Tellwick's save of this file
    // either ends before the check sees it or begins after this one.
    auto lock = std::make_unique<textfile::SaveLock>(path);
    if (changedOnDisk(path)) {
        lock.reset(); // the other saves go on while the user decides
        if (!mayReplaceFileOnDisk(path))
            return false;
        lock = std::make_unique<textfile::SaveLock>(path);
    }
    // What the file held, for Undo; a file that cannot be read has no step to go back to.
    if (before) {
        // Read under the lock and just before the write. If the user chose to save over another
        // program's change, this picks up that changed version, so Undo can bring it back.
        const textfile::ReadResult read = textfile::readAll(path);
        *before = read.ok ? read.bytes : QByteArray();
        if (read.ok && before->isNull())
            *before = QByteArray(""); // an empty file is a step too
    }
    const textfile::WriteResult written = textfile::replaceFile(path, bytes, lock.get());
    // Released before the warning below, so that an open message box does not hold up other saves.
    lock.reset();
    if (written.ok) {
        // The bytes just written become the new reference; with the old stamp, the next save would
        // take this one for another program's change.
        m_loadedPath = path;
        m_loadedStamp = textfile::FileStamp::of(bytes);
        return true;
    }
    showWarning(&m_form,
                QStringLiteral("Tellwick could not save the voice file \"%1\": %2\nThe file on disk has not been "
                               "changed.")
                    .arg(QDir::toNativeSeparators(path), written.error));
    return false;
}
