#pragma once
// Hands Free from anywhere on the desktop: the listening key (toggle or push
// to talk) and profiles that follow the focused program. Acts on the main
// window through its menu handlers, as a user choosing them would.

#include "ui/desktop/FocusWatcher.h"
#include "ui/desktop/GlobalHotkey.h"
#include "ui/desktop/ListeningKey.h"
#include "ui/desktop/ProgramProfiles.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class Form1;

class DesktopControl : public QObject {
    Q_OBJECT
public:
    explicit DesktopControl(Form1 &form);
    ~DesktopControl() override;

    // Reads the two files of the data folder and starts the platform's backends.
    void start();
    // Tests hand in their own backends before start().
    void useBackends(std::unique_ptr<GlobalHotkey> hotkey, std::unique_ptr<FocusWatcher> watcher);

    const ListeningKeySetting &listeningKey() const { return m_setting; }
    // Takes the key and keeps the choice; the reason for a person when it failed.
    QString setListeningKey(const ListeningKeySetting &setting);

    ProgramProfiles &programs() { return m_programs; }
    // Names the program of a profile (empty: none) and keeps it.
    QString setProgramOf(const QString &profile, const QString &program);
    // The names of the last program other than Tellwick that had the focus.
    const QStringList &lastForeignProgram() const { return m_lastForeign; }

    // What the user is told about what happened here (the status line).
    void setTeller(std::function<void(const QString &)> tell) { m_tell = std::move(tell); }
    // Told the push-to-talk key (empty: none) and whether it is held, at once
    // and at every change.
    void setPushToTalkObserver(std::function<void(const QString &key, bool held)> observer);

    // The events, public for tests.
    void onKeyPressed();
    void onKeyReleased();
    void onFocusChanged(const QStringList &programNames);

    // The Actions menu's items for the two choices.
    void MnuListeningKey_Click();
    void MnuProgram_Click();
    void updateMenu();

private:
    bool handsFree() const;
    bool fileOpen() const;
    QString applyKey();
    void tell(const QString &text);
    // Selects the first profile that names one of programNames, as a user's
    // selection does; the profile's name, or empty when none or it was selected.
    QString selectProfileOf(const QStringList &programNames);

    Form1 &m_form;
    std::unique_ptr<GlobalHotkey> m_hotkey;
    std::unique_ptr<FocusWatcher> m_watcher;
    ListeningKeySetting m_setting;
    ProgramProfiles m_programs;
    QStringList m_focused;
    QStringList m_lastForeign;
    std::function<void(const QString &)> m_tell;
    std::function<void(const QString &, bool)> m_pushObserver;
    QString m_pushKey; // the key push to talk waits for; empty when none
    bool m_pushHeld = false;
    int m_ownKeyDown = 0; // presses of the key by playback not yet let go of
    int m_ownKeyHook = 0;
    void pushToTalkChanged(const QString &key, bool held);
};
