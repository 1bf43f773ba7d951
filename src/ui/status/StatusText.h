#pragma once
// What the main window's status line says: the mode, how loud the input is
// while listening, and what became of the last utterance. It follows the
// events of the modes and of the speech list box; the widget only shows it.

#include "recognition/Modes.h"

#include <QString>

class StatusText {
public:
    // Whether the Hands Free being entered listens with a voice trained to the user.
    void setTrainedVoice(bool trained) { m_trainedVoice = trained; }
    bool trainedVoice() const { return m_trainedVoice; }
    // A mode was entered: the level and the last utterance start afresh.
    void enterMode(ProgramMode mode);
    // The input level, 0 (silence) to 1 (full scale); kept only while listening.
    void setLevel(double level);
    // An utterance was decided: the phrase it sounded closest to (empty: a
    // sound without words), and whether that was selected (a selected phrase
    // is told by phraseRecognised instead); missingPcs: the PCS, when only the
    // words after it were heard (words then holds those).
    void heard(const QString &words, bool accepted, const QString &missingPcs = QString());
    void phraseRecognised(const QString &phrase);
    // The poll played the command of the phrase's word.
    void commandSent(const QString &phrase);
    // Something Hands Free did by itself (it followed the focus to a profile).
    void told(const QString &text);
    // A notice of the program's own, in any mode (the countdown of Test Word);
    // it stands in place of the utterance until it is cleared or the next
    // utterance or mode comes. Empty clears it.
    void setNotice(const QString &text) { m_notice = text; }
    // Push to talk: Hands Free hears only while the key (its name, "F12") is
    // held; empty when there is no push to talk. A press starts afresh.
    void setPushToTalk(const QString &key, bool held);

    ProgramMode mode() const { return m_mode; }
    QString modeText() const;
    // The meter shows while listening; its value in percent.
    bool levelShown() const { return m_mode == ProgramMode::HandsFree; }
    int levelPercent() const;
    QString utteranceText() const;
    // The whole line in one string: the mode, then the utterance.
    QString text() const;

    // The tray icon's tooltip, in every mode (the icon's red dot shows Hands Free).
    static QString trayTip() { return QStringLiteral("Tellwick"); }
    // The tooltip now: with push to talk in Hands Free it says, too, whether
    // Tellwick waits for the key or hears while it is held.
    QString trayToolTip() const;

private:
    ProgramMode m_mode = ProgramMode::Editor;
    double m_level = 0.0;
    bool m_trainedVoice = false;
    QString m_utterance;
    QString m_notice;
    QString m_pushKey;
    bool m_keyHeld = false;
};
