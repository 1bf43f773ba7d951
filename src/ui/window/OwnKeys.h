#pragma once
// Tellwick's own playback typing into Tellwick's own window (a command played
// while its window has the focus) must not act as the window's shortcuts: a
// command's F6 does not switch to Editor, its Ctrl+Q does not end the program.
// Each key playback presses while a window of Tellwick is active is counted
// until that window has seen it go up again; while it is counted, its press is
// the focused widget's plain key (its ShortcutOverride is accepted) and no
// shortcut or menu access key fires. The user's own keys are not counted.

#include <QObject>

#include <cstdint>
#include <map>

namespace ownkeys {

// The Qt key that a virtual key arrives as (0 for one no shortcut uses).
int qtKeyOf(std::uint8_t virtualKey);

// The presses of playback that a window of Tellwick has yet to see go up.
class Presses {
public:
    // A key playback pressed (down) or let go of; counted when active is true:
    // a window of Tellwick has the focus, so the key goes to it.
    void sent(std::uint8_t virtualKey, bool down, bool active);
    // Whether the window's press of qtKey is playback's.
    bool own(int qtKey) const;
    // The window saw qtKey go up.
    void seenUp(int qtKey);
    // The focus left Tellwick: keys sent from now on go elsewhere.
    void clear() { m_pending.clear(); }

private:
    std::map<int, int> m_pending;
};

} // namespace ownkeys

// Installed on the application: hears playback's keys and keeps them from
// Tellwick's shortcuts.
class OwnKeysFilter : public QObject {
    Q_OBJECT
public:
    explicit OwnKeysFilter(QObject *parent = nullptr);
    ~OwnKeysFilter() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ownkeys::Presses m_presses;
    int m_hook = 0;
};
