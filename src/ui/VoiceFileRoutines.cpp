// Loading and saving the open voice file.
#include "ui/General.h"

#include "history/TextFile.h"
#include "profiles/VoiceFile.h"
#include "recognition/SpeechListBox.h"
#include "ui/Form1.h"
#include "ui/MessageBox.h"

#include <QDir>

namespace {

QString overflowMessage(const QString &path, const VoiceFileOverflow &overflow)
{
    QStringList parts;
    if (overflow.profilesLeftOut > 0)
        parts
            << QStringLiteral("%1 App/Game profile(s) past the 1024th, with their words").arg(overflow.profilesLeftOut);
    if (overflow.wordsLeftOut > 0)
        parts << QStringLiteral("%1 word(s) past the 1024th of an App/Game").arg(overflow.wordsLeftOut);
    return QStringLiteral("The voice file \"%1\" holds more than Tellwick can hold at once, so %2 were not loaded. "
                          "The next change you make to this file will save it without them.")
        .arg(QDir::toNativeSeparators(path), parts.join(QStringLiteral(" and ")));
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
    if (!read.ok) {
        WriteLog(QString());
        FillAppList();
        ShowWarning(&m_form, QStringLiteral("Tellwick could not read the voice file \"%1\": %2")
                                 .arg(QDir::toNativeSeparators(path), read.error));
        return;
    }
    const VoiceFileOverflow overflow =
        parseVoiceFile(textfile::decode(read.bytes), m_state.AppWord, [this](const QString &line) { WriteLog(line); });
    FillAppList();
    if (overflow.any() && !m_overflowTold.contains(path)) {
        m_overflowTold.insert(path);
        ShowWarning(&m_form, overflowMessage(path, overflow));
    }
}

bool General::SaveVoiFile()
{
    const QString text = writeVoiceFile(m_state.AppWord, [this](const QString &line) { WriteLog(line); });
    const textfile::WriteResult written = textfile::replaceFile(m_state.CurrentVoiFile, textfile::encode(text));
    if (written.ok)
        return true;
    ShowWarning(&m_form,
                QStringLiteral("Tellwick could not save the voice file \"%1\": %2\nThe file on disk has not been "
                               "changed.")
                    .arg(QDir::toNativeSeparators(m_state.CurrentVoiFile), written.error));
    return false;
}
