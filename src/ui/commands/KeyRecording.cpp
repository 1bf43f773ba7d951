#include "ui/commands/KeyRecording.h"

#include <Qt>

#include <algorithm>
#include <utility>

namespace {

const QString N = QStringLiteral("\u00AC");

} // namespace

const std::vector<CommandCode> &commandCodes()
{
    static const std::vector<CommandCode> codes{
        {N + "cr", QStringLiteral("Enter (also ¬13)")},
        {N + "sm", QStringLiteral("Alt, pressed and released")},
        {N + "up", QStringLiteral("Up arrow")},
        {N + "dn", QStringLiteral("Down arrow")},
        {N + "lt", QStringLiteral("Left arrow")},
        {N + "rt", QStringLiteral("Right arrow")},
        {N + "f1", QStringLiteral("F1 (¬f2 ... ¬f9: F2 ... F9)")},
        {N + "fx", QStringLiteral("F10")},
        {N + "fy", QStringLiteral("F11")},
        {N + "fz", QStringLiteral("F12")},
        {N + "es", QStringLiteral("Esc")},
        {N + "tb", QStringLiteral("Tab")},
        {N + "bs", QStringLiteral("Backspace")},
        {N + "de", QStringLiteral("Delete")},
        {N + "in", QStringLiteral("Insert")},
        {N + "hm", QStringLiteral("Home")},
        {N + "en", QStringLiteral("End")},
        {N + "pu", QStringLiteral("Page Up")},
        {N + "pd", QStringLiteral("Page Down")},
        {N + "wn", QStringLiteral("the Windows key alone")},
        {N + "s+", QStringLiteral("Shift held around the next key")},
        {N + "c+", QStringLiteral("Ctrl held around the next key")},
        {N + "a+", QStringLiteral("Alt held around the next key")},
        {N + "w+", QStringLiteral("the Windows key held around the next key")},
        {N + "hd", QStringLiteral("holds the next key down until ¬hu")},
        {N + "hu", QStringLiteral("lets go of every held key")},
        {N + "hr", QStringLiteral("lets go of the next key alone, if it is held (¬hdw¬hda¬hrw keeps A down)")},
        {N + "p1", QStringLiteral("waits 100 ms (¬p2 ... ¬p9: 200 ... 900 ms)")},
        {N + "ml", QStringLiteral("left mouse click")},
        {N + "mr", QStringLiteral("right mouse click")},
        {N + "mm", QStringLiteral("middle mouse click")},
        {N + "wu", QStringLiteral("mouse wheel one notch up")},
        {N + "wd", QStringLiteral("mouse wheel one notch down")},
        {QStringLiteral("`112"), QStringLiteral("a key by its number: ` and three digits (`112 is F1)")},
    };
    return codes;
}

QString KeyRecording::specialCode(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return N + "cr";
    case Qt::Key_Up:
        return N + "up";
    case Qt::Key_Down:
        return N + "dn";
    case Qt::Key_Left:
        return N + "lt";
    case Qt::Key_Right:
        return N + "rt";
    case Qt::Key_F10:
        return N + "fx";
    case Qt::Key_F11:
        return N + "fy";
    case Qt::Key_F12:
        return N + "fz";
    case Qt::Key_Escape:
        return N + "es";
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return N + "tb";
    case Qt::Key_Backspace:
        return N + "bs";
    case Qt::Key_Delete:
        return N + "de";
    case Qt::Key_Insert:
        return N + "in";
    case Qt::Key_Home:
        return N + "hm";
    case Qt::Key_End:
        return N + "en";
    case Qt::Key_PageUp:
        return N + "pu";
    case Qt::Key_PageDown:
        return N + "pd";
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Meta:
        return N + "wn";
    default:
        break;
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F9)
        return N + "f" + QString::number(qtKey - Qt::Key_F1 + 1);
    return {};
}

int KeyRecording::modifierOf(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Shift:
        return Qt::ShiftModifier;
    case Qt::Key_Control:
        return Qt::ControlModifier;
    case Qt::Key_Alt:
        return Qt::AltModifier;
    default:
        return 0;
    }
}

bool KeyRecording::isModifier(int qtKey)
{
    return qtKey == Qt::Key_Shift || qtKey == Qt::Key_Control || qtKey == Qt::Key_Alt || qtKey == Qt::Key_AltGr ||
           qtKey == Qt::Key_CapsLock || qtKey == Qt::Key_NumLock;
}

QString KeyRecording::itemOf(int qtKey, int modifiers, const QString &text)
{
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool alt = modifiers & Qt::AltModifier;
    const bool win = modifiers & Qt::MetaModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    const QString special = specialCode(qtKey);
    // AltGr: Windows reports it as Ctrl+Alt. A Ctrl+Alt key that types a
    // character other than its own letter or digit typed it with AltGr, and the
    // command types that character (on any layout that has it).
    if (ctrl && alt && !win && special.isEmpty() && text.size() == 1 && text[0].isPrint() &&
        !(text[0].unicode() < 0x80 && text[0].isLetterOrNumber() && text[0].toUpper().unicode() == qtKey))
        return text;
    QString chord;
    if (ctrl)
        chord += N + "c+";
    if (alt)
        chord += N + "a+";
    if (win && special != N + "wn")
        chord += N + "w+";
    if (!special.isEmpty()) {
        // Shift+Tab and the like: Shift is part of the chord.
        if (shift)
            chord = N + "s+" + chord;
        return chord + special;
    }
    if (chord.isEmpty())
        return text.size() == 1 && text[0].isPrint() ? text : QString();
    // In a chord, a letter is its key: small unless Shift is meant.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) {
        const QChar letter(u'a' + (qtKey - Qt::Key_A));
        return chord + (shift ? letter.toUpper() : letter);
    }
    if (qtKey >= 0x20 && qtKey < 0x7f)
        return (shift ? N + "s+" : QString()) + chord + QChar(qtKey);
    return {};
}

// Shift, Ctrl and Alt pressed and let go of with no other key: their own key.
QString KeyRecording::loneModifierItem(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Shift:
        return QStringLiteral("`016");
    case Qt::Key_Control:
        return QStringLiteral("`017");
    case Qt::Key_Alt:
        return N + "sm";
    default:
        return {};
    }
}

void KeyRecording::press(int physical, int qtKey, int modifiers, const QString &text, bool autoRepeat)
{
    if (autoRepeat)
        return;
    if (isModifier(qtKey)) {
        // Alone so far, it may be tapped alone; with another modifier it is not.
        const int others = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier) &
                           ~modifierOf(qtKey);
        m_loneModifier = m_loneModifier.key == 0 && others == 0 ? Down{physical, loneModifierItem(qtKey)} : Down{};
        return;
    }
    m_loneModifier = {};
    if (std::any_of(m_down.begin(), m_down.end(), [physical](const Down &d) { return d.key == physical; }))
        return;
    const QString item = itemOf(qtKey, modifiers, text);
    if (item.isEmpty())
        return;
    pressItem(physical, item);
}

void KeyRecording::pressItem(int physical, const QString &item)
{
    m_beforeLastPress = State{m_down, m_letGo, m_text};
    m_lastPressed = physical;
    // Keys let go of since come before this one goes down.
    for (const Down &d : m_letGo)
        m_text += N + "hr" + d.item;
    m_letGo.clear();
    holdKeysDown();
    m_down.push_back({physical, item});
}

void KeyRecording::holdKeysDown()
{
    // The keys still down are held while the next one goes down or comes up.
    for (Down &d : m_down) {
        if (!d.held) {
            m_text += N + "hd" + d.item;
            d.held = true;
        }
    }
}

void KeyRecording::release(int physical, bool autoRepeat)
{
    if (autoRepeat)
        return;
    if (m_loneModifier.key == physical) {
        const Down tapped = std::exchange(m_loneModifier, {});
        if (!tapped.item.isEmpty()) {
            pressItem(tapped.key, tapped.item);
            release(tapped.key, false);
        }
        return;
    }
    const auto it = std::find_if(m_down.begin(), m_down.end(), [physical](const Down &d) { return d.key == physical; });
    if (it == m_down.end())
        return;
    m_lastPressed = -1;
    const Down key = *it;
    const bool latest = std::next(it) == m_down.end();
    m_down.erase(it);
    if (!key.held) {
        // The latest key pressed, typed on top of any held ones.
        m_text += key.item;
        return;
    }
    // ¬hu lets go of the held keys the latest first. A key let go of in that
    // order waits for it; one let go of while a key pressed after it is still
    // down is named by ¬hr at once, after that key has gone down.
    if (latest) {
        m_letGo.push_back(key);
    } else {
        holdKeysDown();
        for (const Down &d : m_letGo)
            m_text += N + "hr" + d.item;
        m_letGo.clear();
        m_text += N + "hr" + key.item;
    }
    if (m_down.empty()) {
        m_letGo.clear();
        m_text += N + "hu";
    }
}

QString KeyRecording::text() const
{
    // The keys still down count as let go of now, the latest first.
    KeyRecording ended = *this;
    while (!ended.m_down.empty())
        ended.release(ended.m_down.back().key, false);
    return ended.m_text;
}

bool KeyRecording::withdrawPress(int physical)
{
    if (m_lastPressed != physical || !m_beforeLastPress)
        return false;
    m_down = m_beforeLastPress->down;
    m_letGo = m_beforeLastPress->letGo;
    m_text = m_beforeLastPress->text;
    m_beforeLastPress.reset();
    m_lastPressed = -1;
    return true;
}

void KeyRecording::clear()
{
    *this = KeyRecording();
}
