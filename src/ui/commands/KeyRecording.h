#pragma once
// Record Keys: key presses and releases turned into the text of a command that
// plays them back. A key typed on its own is its character or its "¬" code; a
// key pressed with Ctrl, Alt or the Windows key is a chord ("¬c+s"); a key still
// down when another key goes down or comes up is held ("¬hdw" ... "¬hu"), and a
// held key let go of before a key pressed after it is let go of alone ("¬hrw").
// A character typed with AltGr (Ctrl+Alt on Windows) is that character. Shift,
// Ctrl or Alt tapped alone is its own key ("`016", "`017", "¬sm"); a modifier in
// a chord, AltGr and the lock keys alone, and a held key's repeats add nothing.

#include <QString>

#include <optional>
#include <vector>

struct CommandCode {
    QString code;    // as typed in a command: "¬cr", "¬c+", "`112"
    QString meaning; // in words
};

// Every code of the command language with its meaning, in the guide's order.
const std::vector<CommandCode> &commandCodes();

class KeyRecording {
public:
    // physical: the key on the keyboard (its scan code), which its release
    // names too, whatever Shift did to its character in between; qtKey:
    // Qt::Key; text: the character it typed (empty for none); modifiers:
    // Qt::KeyboardModifiers as an int.
    void press(int physical, int qtKey, int modifiers, const QString &text, bool autoRepeat);
    void release(int physical, bool autoRepeat);
    // The command so far, the keys still down taken as let go of now.
    QString text() const;
    // Takes back the press of the key if it is the last thing recorded: the
    // key that ends the recording is no part of it. False when it is not.
    bool withdrawPress(int physical);
    void clear();

    // The "¬" code of a key that types no character, empty when it has none.
    static QString specialCode(int qtKey);

private:
    struct Down {
        int key = 0;  // physical
        QString item; // what the key adds: a character, a code, a chord
        bool held = false;
    };
    struct State {
        std::vector<Down> down, letGo;
        QString text;
    };
    static bool isModifier(int qtKey);
    static int modifierOf(int qtKey); // the Qt::KeyboardModifier the key sets, 0 for none
    static QString loneModifierItem(int qtKey);
    void pressItem(int physical, const QString &item);
    static QString itemOf(int qtKey, int modifiers, const QString &text);
    void holdKeysDown();

    std::vector<Down> m_down;  // in the order they went down
    std::vector<Down> m_letGo; // held keys up already, in that order, that the next ¬hu lets go of
    QString m_text;
    int m_lastPressed = -1;
    std::optional<State> m_beforeLastPress;
    Down m_loneModifier{}; // a modifier down with no other key yet (key 0: none)
};
