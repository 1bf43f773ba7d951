#pragma once
// Editor mode and Hands Free mode, and the poll that plays what was recognised.

#include <QString>

#include <functional>

class ModesWindow;

enum class ProgramMode { Editor, HandsFree };

class Modes {
public:
    explicit Modes(ModesWindow &window);

    void ClearModeChecks();
    // The Editor and Hands Free items of the Actions menu and of the tray menu.
    void MnuDisable_Click();
    void MnuHandsFree_Click();
    void EnterEditorMode();
    void EnterHandsFreeMode();
    // One tick of TmrWordFind.
    void TmrWordFind_Timer();

    // What plays a recognised word's command (the keyboard playback).
    void setPlayer(std::function<void(const QString &)> play) { m_play = std::move(play); }
    // Told when a mode entry has run to its end (a refused Hands Free ends in
    // editor mode), and when the poll has played the command of a phrase.
    void setModeObserver(std::function<void(ProgramMode)> entered) { m_entered = std::move(entered); }
    void setSentObserver(std::function<void(const QString &phrase)> sent) { m_sent = std::move(sent); }
    // Asked before Hands Free listens, once its phrases are known; false: back to editor mode.
    void setStartCheck(std::function<bool()> mayStart) { m_mayStart = std::move(mayStart); }

    // The phrase said for a word: the PCS, a space and the word; the word alone without a PCS.
    static QString phraseOf(const QString &pcs, const QString &word);

private:
    ModesWindow &m_window;
    std::function<void(const QString &)> m_play;
    std::function<void(ProgramMode)> m_entered;
    std::function<void(const QString &)> m_sent;
    std::function<bool()> m_mayStart;
};
