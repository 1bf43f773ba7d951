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
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
}

bool codeIs(std::u16string_view code, const char16_t (&lowered)[3])
{
    return code.size() == 2 && foldAscii(code[0]) == lowered[0] && foldAscii(code[1]) == lowered[1];
}

struct SpecialKey {
    char16_t code[3];
    int virtualKey;
};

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
};

// Keys held down by ¬hd: the release events of each, in the order they went down.
class HeldKeys {
public:
    explicit HeldKeys(Keyboard &keyboard) : m_keyboard(keyboard) {}
    HeldKeys(const HeldKeys &) = delete;
    HeldKeys &operator=(const HeldKeys &) = delete;
    // However the playback ends, nothing stays pressed.
    ~HeldKeys() { releaseAll(); }

    void add(std::vector<KeyEvent> release) { m_releases.push_back(std::move(release)); }
    bool empty() const { return m_releases.empty(); }
    void releaseAll()
    {
        while (!m_releases.empty()) {
            const std::vector<KeyEvent> release = std::move(m_releases.back());
            m_releases.pop_back();
            SendKeys::send(m_keyboard, release);
        }
    }

private:
    Keyboard &m_keyboard;
    std::vector<std::vector<KeyEvent>> m_releases;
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

// Presses a stroke, holds it for a tap's length and lets it go, then its
// following taps the same way. The key of the tap before it, pressed again,
// stays up a tap's length before it goes down again.
void tap(Player &player, const SendKeys::Stroke &stroke)
{
    const std::uint8_t key = stroke.press.empty() ? 0 : stroke.press.back().virtualKey;
    if (key && key == player.lastKey && player.sinceLastTap < kTapHold)
        player.wait(kTapHold - player.sinceLastTap);
    SendKeys::send(player.keyboard, stroke.press);
    player.wait(kTapHold);
    SendKeys::send(player.keyboard, stroke.release);
    player.lastKey = key;
    player.sinceLastTap = 0;
    for (const SendKeys::Stroke &next : stroke.then)
        tap(player, next);
}

// Sends one key item with what is pending: the held modifiers around it, and held
// down when ¬hd came before it. An item that sends nothing takes its pending
// modifiers and hold with it, and presses none of them.
void sendKeyItem(Player &player, const std::optional<SendKeys::Stroke> &key)
{
    const Pending taken = std::exchange(player.pending, {});
    if (!key)
        return;
    SendKeys::Stroke stroke;
    std::vector<KeyEvent> modifierReleases;
    for (const std::uint8_t modifier : taken.modifiers) {
        const SendKeys::Stroke m = SendKeys::modifierStroke(player.keyboard, modifier);
        stroke.press.insert(stroke.press.end(), m.press.begin(), m.press.end());
        modifierReleases.insert(modifierReleases.begin(), m.release.begin(), m.release.end());
    }
    stroke.press.insert(stroke.press.end(), key->press.begin(), key->press.end());
    stroke.release = key->release;
    stroke.release.insert(stroke.release.end(), modifierReleases.begin(), modifierReleases.end());
    stroke.then = key->then;
    if (!taken.hold) {
        tap(player, stroke);
        return;
    }
    SendKeys::send(player.keyboard, stroke.press);
    player.lastKey = 0;
    player.sinceHeldPress = 0;
    std::vector<KeyEvent> release = stroke.release;
    for (const SendKeys::Stroke &next : stroke.then) {
        release.insert(release.end(), next.press.begin(), next.press.end());
        release.insert(release.end(), next.release.begin(), next.release.end());
    }
    player.held.add(std::move(release));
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

std::optional<int> pauseCode(std::u16string_view code)
{
    if (code.size() != 2 || foldAscii(code[0]) != u'p' || code[1] < u'1' || code[1] > u'9')
        return std::nullopt;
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
        value = value * 10 + (c - u'0');
    }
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
