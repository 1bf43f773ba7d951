/*
 * Lists the key chords in a command that the desktop would act on, without pressing a real key.
 * The command is played into a recorder with pacing that does nothing, and the recorded events are
 * then replayed against a small model of which keys are down. Each fresh press of an ordinary key
 * is tested together with the modifiers down at that moment, and a match is added by name. A
 * Windows key let go without an ordinary key in between counts as a chord of its own. Names come
 * back without duplicates, in the order they first occur.
 */
#include "playback/SystemChords.h"

#include "playback/Pacing.h"
#include "playback/PlayCommand.h"
#include "playback/backends/RecorderKeyboard.h"

#include <algorithm>
#include <array>

namespace playback {
namespace {

// The playback runs at once: nothing waits and no window event runs.
class NoPacing : public Pacing {
public:
    void yield() override {}
    void wait(int) override {}
};

// The values index the down counters and the name table in chordName(), so their order is also the
// order in which modifiers are written. ModifierCount doubles as array size and as the answer for
// an ordinary key.
enum Modifier { Windows, Control, Alt, Shift, ModifierCount };

// Which modifier a virtual key is, or ModifierCount for any other key.
int modifierOf(int vk)
{
    // Each group holds the general code and the left and right ones. Characters bring their
    // modifiers as general codes, chord codes as left-hand ones, so both kinds turn up in a
    // recording.
    switch (vk) {
    case 0x5B:
    case 0x5C:
        return Windows;
    case 0x11:
    case 0xA2:
    case 0xA3:
        return Control;
    case 0x12:
    case 0xA4:
    case 0xA5:
        return Alt;
    case 0x10:
    case 0xA0:
    case 0xA1:
        return Shift;
    default:
        return ModifierCount;
    }
}

constexpr int kBackspace = 0x08;
constexpr int kDelete = 0x2E;
constexpr int kF1 = 0x70;
constexpr int kF4 = 0x73;
constexpr int kF24 = 0x87;

bool isLetter(int vk)
{
    return vk >= 'A' && vk <= 'Z';
}

bool isFunctionKey(int vk)
{
    return vk >= kF1 && vk <= kF24;
}

std::u16string keyName(int vk)
{
    // Virtual-key codes of letters and digits equal their ASCII capitals and digits, so the code
    // is its own name.
    if (isLetter(vk) || (vk >= '0' && vk <= '9'))
        return std::u16string(1, static_cast<char16_t>(vk));
    if (isFunctionKey(vk)) {
        std::u16string name = u"F";
        // Key 0x7B gives n = 12, written as 1 and then 2; 0x74 gives n = 5 and skips the tens
        // digit.
        const int n = vk - kF1 + 1;
        if (n >= 10)
            name += static_cast<char16_t>(u'0' + n / 10);
        name += static_cast<char16_t>(u'0' + n % 10);
        return name;
    }
    struct Named {
        int vk;
        const char16_t *name;
    };
    static constexpr std::array<Named, 15> names{{{kBackspace, u"Backspace"},
                                                  {0x09, u"Tab"},
                                                  {0x0D, u"Enter"},
                                                  {0x1B, u"Esc"},
                                                  {0x20, u"Space"},
                                                  {0x21, u"Page Up"},
                                                  {0x22, u"Page Down"},
                                                  {0x23, u"End"},
                                                  {0x24, u"Home"},
                                                  {0x25, u"Left"},
                                                  {0x26, u"Up"},
                                                  {0x27, u"Right"},
                                                  {0x28, u"Down"},
                                                  {0x2D, u"Insert"},
                                                  {kDelete, u"Delete"}}};
    for (const Named &n : names)
        if (n.vk == vk)
            return n.name;
    // Any other key by the number a command gives it.
    std::u16string number;
    // Digits come out lowest first and go in at the front: 186 yields 6, 86, 186. The empty test
    // lets 0 still produce one digit.
    for (int v = vk; number.empty() || v > 0; v /= 10)
        number.insert(number.begin(), static_cast<char16_t>(u'0' + v % 10));
    return u"key " + number;
}

// Whether a key pressed with the modifiers down is a chord the desktop acts on.
bool isSystemChord(const std::array<int, ModifierCount> &down, int vk)
{
    // Windows makes a chord with whatever key follows. Ctrl+Alt needs a letter, a function key,
    // Delete or Backspace, so Ctrl+Alt+5 is not listed, and Alt without Ctrl counts for F4 alone.
    // Shift decides nothing here but does appear in the name.
    if (down[Windows] > 0)
        return true;
    if (down[Control] > 0 && down[Alt] > 0)
        return isLetter(vk) || isFunctionKey(vk) || vk == kDelete || vk == kBackspace;
    return down[Alt] > 0 && vk == kF4;
}

// The name follows the enum, not the order of pressing: Alt, then Ctrl, then Delete still gives
// "Ctrl+Alt+Delete", so the duplicate check sees one chord.
std::u16string chordName(const std::array<int, ModifierCount> &down, int vk)
{
    static constexpr std::array<const char16_t *, ModifierCount> names{u"Windows+", u"Ctrl+", u"Alt+", u"Shift+"};
    std::u16string name;
    for (int m = 0; m < ModifierCount; ++m)
        if (down[m] > 0)
            name += names[m];
    return name + keyName(vk);
}

} // namespace

std::vector<std::u16string> systemChords(std::u16string_view command)
{
    RecorderKeyboard keyboard;
    NoPacing pacing;
    // Returns once the whole command has been played, so the recording is complete before it is
    // read.
    PlayCommand(std::u16string(command), keyboard, pacing);

    std::vector<std::u16string> chords;
    const auto add = [&chords](std::u16string chord) {
        if (std::find(chords.begin(), chords.end(), chord) == chords.end())
            chords.push_back(std::move(chord));
    };
    // Counted rather than flagged because two keys of one modifier can be down together: with 0xA0
    // and 0x10 both pressed, letting go of one leaves Shift at 1.
    std::array<int, ModifierCount> down{}; // how many keys of each modifier are down
    std::array<bool, 256> keyDown{};
    bool windowsAlone = false; // the Windows key is down and nothing went down with it
    for (const KeyEvent &e : keyboard.events()) {
        const bool up = (e.flags & kKeyUp) != 0;
        const int vk = e.virtualKey;
        const int modifier = modifierOf(vk);
        if (up) {
            // A release with no recorded press is skipped; counting it would take the modifier
            // below zero and hide later chords.
            if (!keyDown[vk])
                continue;
            keyDown[vk] = false;
            if (modifier == ModifierCount)
                continue;
            --down[modifier];
            // Waits for the last Windows key to come up, so with both held the first release
            // reports nothing.
            if (modifier == Windows && down[Windows] == 0 && windowsAlone) {
                windowsAlone = false;
                add(u"Windows");
            }
            continue;
        }
        if (keyDown[vk])
            continue; // already down: no new press
        keyDown[vk] = true;
        if (modifier != ModifierCount) {
            if (modifier == Windows && down[Windows] == 0)
                windowsAlone = true;
            ++down[modifier];
            continue;
        }
        // Cleared by an ordinary key, so "¬w+r" lists "Windows+R" and the release of the Windows
        // key afterwards does not add "Windows" as well.
        if (down[Windows] > 0)
            windowsAlone = false;
        if (isSystemChord(down, vk))
            add(chordName(down, vk));
    }
    if (windowsAlone) // held to the end of the command: let go there
        add(u"Windows");
    return chords;
}

} // namespace playback
