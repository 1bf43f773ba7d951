#include "playback/PlayCommand.h"

#include "playback/MouseCodes.h"
#include "playback/SendKeys.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace playback {
namespace {

constexpr char16_t kSpecialEscape = u'\u00AC';
constexpr char16_t kKeyNumberEscape = u'`';

char16_t foldAscii(char16_t c)
{
    // Only A to Z change: 'A' is 65 and becomes 97, which is 'a'. Digits and '+' pass through, so
    // one comparison serves every code.
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
}

// The array length of 3 is two characters and the terminating null. The second argument must
// already be lower case, because only the code is folded.
bool codeIs(std::u16string_view code, const char16_t (&lowered)[3])
{
    return code.size() == 2 && foldAscii(code[0]) == lowered[0] && foldAscii(code[1]) == lowered[1];
}

struct SpecialKey {
    char16_t code[3];
    int virtualKey;
};

// These keys are tapped on their own. The Windows key is here as "wn" and again below as "w+",
// which holds it around another key.
constexpr std::array<SpecialKey, 27> kSpecialKeys{{
    {u"sm", 0x12}, {u"up", 0x26}, {u"dn", 0x28}, {u"lt", 0x25}, {u"rt", 0x27}, {u"f1", 0x70},           {u"f2", 0x71},
    {u"f3", 0x72}, {u"f4", 0x73}, {u"f5", 0x74}, {u"f6", 0x75}, {u"f7", 0x76}, {u"f8", 0x77},           {u"f9", 0x78},
    {u"fx", 0x79}, {u"fy", 0x7A}, {u"fz", 0x7B}, {u"es", 0x1B}, {u"tb", 0x09}, {u"bs", 0x08},           {u"de", 0x2E},
    {u"in", 0x2D}, {u"hm", 0x24}, {u"en", 0x23}, {u"pu", 0x21}, {u"pd", 0x22}, {u"wn", kVkLeftWindows},
}};

constexpr std::array<SpecialKey, 4> kModifierCodes{{
    {u"s+", kVkLeftShift},
    {u"c+", kVkLeftControl},
    {u"a+", kVkLeftMenu},
    {u"w+", kVkLeftWindows},
}};

// What the command has asked for that goes with its next key item.
struct Pending {
    std::vector<std::uint8_t> modifiers; // in the order written, each once
    bool hold = false;
    bool release = false; // ¬hr: the next key item lets go of its held key
};

// A modifier as the keys it presses: a chord's Shift, Ctrl, Alt or Windows key,
// or a character's own Shift, Ctrl or Alt, its Ctrl+Alt (AltGr) as one.
enum class ModifierKind { Shift, Control, Alt, Windows, AltGr };

struct Modifier {
    ModifierKind kind;
    std::vector<KeyEvent> press; // in pressing order
    bool chord = false;          // a chord's: let go of after the character's own, the latest first
};

ModifierKind kindOf(std::uint8_t virtualKey)
{
    switch (virtualKey) {
    case kVkShift:
    case kVkLeftShift:
        return ModifierKind::Shift;
    case kVkControl:
    case kVkLeftControl:
        return ModifierKind::Control;
    case kVkMenu:
    case kVkLeftMenu:
        return ModifierKind::Alt;
    default:
        return ModifierKind::Windows;
    }
}

bool hasKind(const std::vector<Modifier> &modifiers, ModifierKind kind)
{
    return std::any_of(modifiers.begin(), modifiers.end(), [kind](const Modifier &m) { return m.kind == kind; });
}

// The releases of modifiers that went down in the order given: a character's own
// in that order, as the key synthesis always has, then a chord's in reverse.
std::vector<KeyEvent> releasesOf(const std::vector<Modifier> &modifiers)
{
    std::vector<KeyEvent> events;
    for (const Modifier &m : modifiers)
        if (!m.chord)
            for (const KeyEvent &e : m.press)
                events.push_back({e.virtualKey, e.scanCode, e.flags | kKeyUp, e.extraInfo});
    for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m)
        if (m->chord)
            for (const KeyEvent &e : m->press)
                events.push_back({e.virtualKey, e.scanCode, e.flags | kKeyUp, e.extraInfo});
    return events;
}

std::vector<KeyEvent> pressesOf(const std::vector<Modifier> &modifiers)
{
    std::vector<KeyEvent> events;
    for (const Modifier &m : modifiers)
        events.insert(events.end(), m.press.begin(), m.press.end());
    return events;
}

// One key item taken apart: its modifiers in the order they go down (the chord's,
// then the character's own, each kind once), its key, the taps after it.
struct KeyItem {
    std::vector<Modifier> modifiers;
    KeyEvent key;
    std::optional<KeyEvent> keyUp; // none for a notch of the wheel
    std::vector<SendKeys::Stroke> then;
};

KeyItem itemOf(Keyboard &keyboard, const std::vector<std::uint8_t> &chord, const SendKeys::Stroke &stroke)
{
    KeyItem item;
    const auto add = [&item](Modifier m) {
        if (!hasKind(item.modifiers, m.kind))
            item.modifiers.push_back(std::move(m));
    };
    for (const std::uint8_t vk : chord)
        add({kindOf(vk), SendKeys::modifierStroke(keyboard, vk).press, true});
    const std::vector<KeyEvent> own(stroke.press.begin(), stroke.press.end() - 1);
    const auto pressed = [&own](std::uint8_t vk) {
        return std::any_of(own.begin(), own.end(), [vk](const KeyEvent &e) { return e.virtualKey == vk; });
    };
    const bool altGr = pressed(kVkControl) && pressed(kVkMenu);
    for (const KeyEvent &e : own) {
        if (altGr && e.virtualKey == kVkMenu)
            continue; // with its Ctrl
        if (altGr && e.virtualKey == kVkControl) {
            const auto alt =
                std::find_if(own.begin(), own.end(), [](const KeyEvent &m) { return m.virtualKey == kVkMenu; });
            add({ModifierKind::AltGr, {e, *alt}});
            continue;
        }
        add({kindOf(e.virtualKey), {e}});
    }
    item.key = stroke.press.back();
    if (!stroke.release.empty())
        item.keyUp = stroke.release.front();
    item.then = stroke.then;
    return item;
}

// Keys held down by ¬hd, each with the modifiers that went down with it; ¬hu
// lets go of them all in groups, the latest first, ¬hr of one group.
class HeldKeys {
public:
    explicit HeldKeys(Keyboard &keyboard) : m_keyboard(keyboard) {}
    HeldKeys(const HeldKeys &) = delete;
    HeldKeys &operator=(const HeldKeys &) = delete;
    // However the playback ends, nothing stays pressed.
    ~HeldKeys() { releaseAll(); }

    // The key went down held, with the modifiers given, which were not held yet.
    void add(const KeyItem &item, std::vector<Modifier> modifiers)
    {
        Group group{item.key.virtualKey, {}, std::move(modifiers)};
        if (item.keyUp)
            group.release.push_back(*item.keyUp);
        const std::vector<KeyEvent> up = releasesOf(group.modifiers);
        group.release.insert(group.release.end(), up.begin(), up.end());
        for (const SendKeys::Stroke &next : item.then) {
            group.release.insert(group.release.end(), next.press.begin(), next.press.end());
            group.release.insert(group.release.end(), next.release.begin(), next.release.end());
        }
        m_groups.push_back(std::move(group));
        refreshModifiers();
    }
    bool empty() const { return m_groups.empty(); }
    bool holds(std::uint8_t virtualKey) const
    {
        return std::any_of(m_groups.begin(), m_groups.end(),
                           [virtualKey](const Group &g) { return g.key == virtualKey; });
    }
    const std::vector<Modifier> &modifiers() const { return m_modifiers; }
    void releaseAll()
    {
        while (!m_groups.empty()) {
            const Group group = std::move(m_groups.back());
            m_groups.pop_back();
            refreshModifiers();
            SendKeys::send(m_keyboard, group.release);
        }
    }
    // Lets go of the held key and of the modifiers that went down with it;
    // false when the key is not held.
    bool release(std::uint8_t virtualKey)
    {
        const auto it = std::find_if(m_groups.rbegin(), m_groups.rend(),
                                     [virtualKey](const Group &g) { return g.key == virtualKey; });
        if (it == m_groups.rend())
            return false;
        const Group group = std::move(*it);
        m_groups.erase(std::next(it).base());
        refreshModifiers();
        SendKeys::send(m_keyboard, group.release);
        return true;
    }

private:
    struct Group {
        std::uint8_t key;
        std::vector<KeyEvent> release;
        std::vector<Modifier> modifiers;
    };
    void refreshModifiers()
    {
        m_modifiers.clear();
        for (const Group &g : m_groups)
            m_modifiers.insert(m_modifiers.end(), g.modifiers.begin(), g.modifiers.end());
    }

    Keyboard &m_keyboard;
    std::vector<Group> m_groups;       // in the order they went down
    std::vector<Modifier> m_modifiers; // down with the held keys, in the order they went down
};

// What a playback keeps between its items.
struct Player {
    Keyboard &keyboard;
    Pacing &pacing;
    Pending pending;
    HeldKeys held;
    std::uint8_t lastKey = 0; // of the last tap let go, 0 when a held key came since
    int sinceLastTap = 0;     // ms waited since that key went up
    int sinceHeldPress = -1;  // ms waited since the last key went down held; -1: none

    void wait(int milliseconds)
    {
        pacing.wait(milliseconds);
        sinceLastTap += milliseconds;
        if (sinceHeldPress >= 0)
            sinceHeldPress += milliseconds;
    }
};

// Sends one key item: its modifiers down, then its key, held a tap's length and
// let go, or held down until ¬hu when hold is set; then the taps after it.
// While keys are held, they stay down whatever is typed: the item's key gets
// the modifiers it needs on top of the held ones, and a held modifier it needs
// is neither pressed again nor let go of after it. A key that is held already
// goes down again (a repeat, where the system makes one) and stays held.
void play(Player &player, const KeyItem &item, bool hold)
{
    std::vector<Modifier> fresh;
    for (const Modifier &m : item.modifiers)
        if (!hasKind(player.held.modifiers(), m.kind))
            fresh.push_back(m);

    if (item.key.virtualKey == player.lastKey && player.sinceLastTap < kTapHold)
        player.wait(kTapHold - player.sinceLastTap);
    std::vector<KeyEvent> press = pressesOf(fresh);
    press.push_back(item.key);
    SendKeys::send(player.keyboard, press);

    const bool again = player.held.holds(item.key.virtualKey);
    if (hold && !again) {
        player.held.add(item, fresh);
        player.lastKey = 0;
        player.sinceHeldPress = 0;
        return;
    }
    player.wait(kTapHold);
    std::vector<KeyEvent> release;
    if (!again && item.keyUp)
        release.push_back(*item.keyUp);
    const std::vector<KeyEvent> up = releasesOf(fresh);
    release.insert(release.end(), up.begin(), up.end());
    SendKeys::send(player.keyboard, release);
    player.lastKey = again ? 0 : item.key.virtualKey;
    player.sinceLastTap = 0;
    for (const SendKeys::Stroke &next : item.then)
        play(player, itemOf(player.keyboard, {}, next), false);
}

// Sends one key item with what is pending: the chord's modifiers around it, and
// held down when ¬hd came before it. An item that sends nothing takes its
// pending modifiers and hold with it, and presses none of them.
void sendKeyItem(Player &player, const std::optional<SendKeys::Stroke> &key)
{
    const Pending taken = std::exchange(player.pending, {});
    if (!key)
        return;
    if (taken.release) {
        // A key that is not held is up already: nothing to send.
        const std::uint8_t virtualKey = key->press.back().virtualKey;
        if (player.held.release(virtualKey)) {
            player.lastKey = virtualKey;
            player.sinceLastTap = 0;
        }
        return;
    }
    play(player, itemOf(player.keyboard, taken.modifiers, *key), taken.hold);
}

} // namespace

bool isEnterCode(std::u16string_view code)
{
    return codeIs(code, u"13") || codeIs(code, u"cr");
}

std::optional<int> specialKeyCode(std::u16string_view code)
{
    for (const auto &key : kSpecialKeys)
        if (codeIs(code, key.code))
            return key.virtualKey;
    return std::nullopt;
}

std::optional<int> modifierCode(std::u16string_view code)
{
    for (const auto &key : kModifierCodes)
        if (codeIs(code, key.code))
            return key.virtualKey;
    return std::nullopt;
}

bool isHoldCode(std::u16string_view code)
{
    return codeIs(code, u"hd");
}

bool isReleaseCode(std::u16string_view code)
{
    return codeIs(code, u"hu");
}

bool isReleaseOneCode(std::u16string_view code)
{
    return codeIs(code, u"hr");
}

std::optional<int> pauseCode(std::u16string_view code)
{
    if (code.size() != 2 || foldAscii(code[0]) != u'p' || code[1] < u'1' || code[1] > u'9')
        return std::nullopt;
    // "p3" gives 3 * 100 = 300 ms. Zero was refused above, so the result lies between 100 and 900.
    return (code[1] - u'0') * kPauseStep;
}

std::optional<int> keyNumberCode(std::u16string_view group)
{
    if (group.size() != 3)
        return std::nullopt;
    int value = 0;
    for (char16_t c : group) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // "065" runs through 0, 6 and 65. Leading zeros are required for small codes, as the group
        // must be three digits wide.
        value = value * 10 + (c - u'0');
    }
    // Three digits can reach 999, but a virtual-key code is one byte: "255" passes and "256" does
    // not.
    if (value > 255)
        return std::nullopt;
    return value;
}

} // namespace playback

void PlayCommand(std::u16string text, playback::Keyboard &keyboard, playback::Pacing &pacing)
{
    using namespace playback;
    // The length is fixed at the start; text is this call's own copy.
    const std::u16string command = std::move(text);
    const std::size_t n = command.size();
    const std::u16string_view view(command);
    Player player{keyboard, pacing, {}, HeldKeys(keyboard)};
    const auto character = [&](char16_t c) {
        return SendKeys::charStroke(keyboard, c, !player.pending.modifiers.empty());
    };
    std::size_t p = 0;
    while (p < n) {
        pacing.yield();
        const char16_t c = command[p];
        if (c != kSpecialEscape && c != kKeyNumberEscape) {
            player.wait(kCharacterWait);
            sendKeyItem(player, character(c));
            p += 1;
            continue;
        }
        player.wait(kEscapeWait);
        if (c == kSpecialEscape) {
            const auto code = view.substr(p + 1, 2);
            if (isEnterCode(code)) {
                sendKeyItem(player, character(u'\r'));
            } else if (const auto vk = specialKeyCode(code)) {
                sendKeyItem(player, SendKeys::virtualKeyStroke(keyboard, *vk));
            } else if (const auto modifier = modifierCode(code)) {
                auto &modifiers = player.pending.modifiers;
                if (std::find(modifiers.begin(), modifiers.end(), *modifier) == modifiers.end())
                    modifiers.push_back(static_cast<std::uint8_t>(*modifier));
            } else if (isHoldCode(code)) {
                player.pending.hold = true;
            } else if (isReleaseCode(code)) {
                player.held.releaseAll();
            } else if (isReleaseOneCode(code)) {
                player.pending.release = true;
            } else if (const auto pause = pauseCode(code)) {
                player.wait(*pause);
            } else if (const auto mouse = mouseCode(code)) {
                sendKeyItem(player, mouseStroke(*mouse));
            } else {
                // Not a code: a key item that sends nothing.
                sendKeyItem(player, std::nullopt);
            }
            p += 3;
        } else {
            const auto vk = keyNumberCode(view.substr(p + 1, 3));
            sendKeyItem(player, vk ? SendKeys::virtualKeyStroke(keyboard, *vk) : std::nullopt);
            p += 4;
        }
    }
    // A key held at the very end is down a tap's length, too.
    if (player.sinceHeldPress >= 0 && player.sinceHeldPress < kTapHold && !player.held.empty())
        player.wait(kTapHold - player.sinceHeldPress);
    player.held.releaseAll();
}
