/*
 * Copies one group of an XKB keymap into a table of keys and answers Windows-style look-ups from
 * it. A character look-up tries the keys under four shift states, takes the cheapest match and
 * gives its X key a virtual key that leads back to it, if need be a spare code. Spare codes are
 * kept in the map, so one is good only for the map that gave it. The locks to release are those of
 * the last character look-up, and the dead key test relies on them, so it belongs right after that
 * look-up.
 */
#include "playback/backends/X11KeyMap.h"

#include "playback/KeyPositions.h"
#include "playback/Keyboard.h"
#include "playback/backends/X11Keysyms.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cstring>
#include <memory>

namespace playback::x11 {
namespace {

// Codes no Windows key uses, handed to keys that have no virtual key of their own.
constexpr std::array<std::uint8_t, 33> kSpareCodes{0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F, 0x97, 0x98, 0x99,
                                                   0x9A, 0x9B, 0x9C, 0x9D, 0x9E, 0x9F, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC,
                                                   0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xE0, 0xB8};

// With True as the last argument the whole description is freed, whatever the component mask says,
// so each early return of read is covered.
struct KeyboardDeleter {
    void operator()(XkbDescPtr xkb) const { XkbFreeKeyboard(xkb, 0, True); }
};

// The group a key uses while the given one is active, -1 for a key without groups. A key may have
// fewer groups than the keymap, and its own rule then decides: for group 2 on a key with 2 groups,
// clamping gives 1, wrapping gives 2 % 2 = 0, and redirecting gives the group the key names, or 0
// if that is out of range too.
int effectiveGroup(XkbDescPtr xkb, KeyCode code, int group)
{
    const int groups = XkbKeyNumGroups(xkb, code);
    if (groups == 0)
        return -1;
    if (group < groups)
        return group;
    const unsigned char info = XkbKeyGroupInfo(xkb, code);
    switch (XkbOutOfRangeGroupAction(info)) {
    case XkbClampIntoRange:
        return groups - 1;
    case XkbRedirectIntoRange: {
        const int redirected = XkbOutOfRangeGroupNumber(info);
        return redirected < groups ? redirected : 0;
    }
    default:
        return group % groups;
    }
}

// The XKB name of a key ("AC01", "RALT", ...); the name field is not always terminated.
std::string keyNameOf(XkbDescPtr xkb, int code)
{
    const char *name = xkb->names->keys[code].name;
    return std::string(name, strnlen(name, XkbKeyNameLength));
}

// The modifiers that the LevelThree virtual modifier stands for, 0 when the
// keymap names no such modifier.
unsigned levelThreeOfVirtualMods(Display *display, XkbDescPtr xkb)
{
    if (!xkb->names || !xkb->server)
        return 0;
    // Names and real modifiers of the virtual modifiers share an index, so the place of the name
    // tells which mask to read.
    for (int i = 0; i < XkbNumVirtualMods; ++i) {
        if (xkb->names->vmods[i] == None)
            continue;
        char *name = XGetAtomName(display, xkb->names->vmods[i]);
        const bool isLevelThree = name && std::strcmp(name, "LevelThree") == 0;
        if (name)
            XFree(name);
        if (isLevelThree)
            return xkb->server->vmods[i];
    }
    return 0;
}

// Cost order of the keys pressed with a character's key: none, Shift, AltGr,
// Shift+AltGr; a dead key, which needs Space after it, after all of those.
int costOf(int shiftState, bool dead)
{
    // The weights 1, 2 and 4 keep the order strict: Shift+AltGr costs 3, a dead key without
    // modifiers 4.
    return ((shiftState & kShiftBit) ? 1 : 0) + ((shiftState & kCtrlBit) ? 2 : 0) + (dead ? 4 : 0);
}

// Ctrl comes only together with Alt here, which is why costOf can take the Ctrl bit alone for
// AltGr.
constexpr std::array<int, 4> kShiftStates{0, kShiftBit, kCtrlBit | kAltBit, kShiftBit | kCtrlBit | kAltBit};

} // namespace

// The first pass over the keycodes finds the AltGr key and its modifier, the second copies the
// keys. Nothing copied points into the XKB description, which is freed on return. The display is
// kept but not owned, and must stay open as long as the map is used.
std::optional<X11KeyMap> X11KeyMap::read(Display *display, int group, unsigned device)
{
    std::unique_ptr<XkbDescRec, KeyboardDeleter> xkb(
        XkbGetMap(display, XkbKeyTypesMask | XkbKeySymsMask | XkbModifierMapMask | XkbVirtualModsMask, device));
    // XkbGetMap brings no names, so they are fetched separately: the choice of the AltGr key and
    // the look-up by position need them.
    if (!xkb || XkbGetNames(display, XkbKeyNamesMask | XkbVirtualModNamesMask, xkb.get()) != Success || !xkb->names ||
        !xkb->names->keys)
        return std::nullopt;

    X11KeyMap map;
    map.m_display = display;
    map.m_group = group;

    // The AltGr key is the one whose keysym in the active group is ISO_Level3_Shift.
    // It sets LevelThree, so the key types' AltGr levels need the modifier that
    // LevelThree stands for. The key's own modifier map is no guide to it: with
    // two layouts it is that of the key's first group (Alt_R, Mod1, for us,de).
    unsigned keyModifiers = 0;
    for (int code = xkb->min_key_code; code <= xkb->max_key_code; ++code) {
        const int g = effectiveGroup(xkb.get(), code, group);
        if (g < 0 || XkbKeySymEntry(xkb.get(), code, 0, g) != XK_ISO_Level3_Shift)
            continue;
        // The first key found is taken, but one named RALT replaces it wherever it comes in the
        // order.
        if (!map.m_levelThreeKey || keyNameOf(xkb.get(), code) == "RALT") {
            map.m_levelThreeKey = static_cast<KeyCode>(code);
            keyModifiers = xkb->map->modmap[code];
        }
    }
    if (map.m_levelThreeKey) {
        // The mask must not stay 0 once there is an AltGr key, or the AltGr states would select
        // the same levels as the plain ones.
        map.m_levelThreeMask = levelThreeOfVirtualMods(display, xkb.get());
        if (!map.m_levelThreeMask)
            map.m_levelThreeMask = keyModifiers ? keyModifiers : Mod5Mask;
    }

    for (int code = xkb->min_key_code; code <= xkb->max_key_code; ++code) {
        Key key;
        key.code = static_cast<KeyCode>(code);
        key.name = keyNameOf(xkb.get(), code);
        const int g = effectiveGroup(xkb.get(), code, group);
        if (g >= 0) {
            XkbKeyTypePtr type = XkbKeyKeyType(xkb.get(), code, g);
            key.typeMask = type->mods.mask;
            for (int i = 0; i < type->map_count; ++i) {
                const XkbKTMapEntryRec &entry = type->map[i];
                // An inactive entry depends on virtual modifiers bound to no real one, so its mask
                // could match the wrong state. The preserve array runs parallel to the map and may
                // be absent.
                if (entry.active)
                    key.entries.push_back({entry.mods.mask, entry.level, type->preserve ? type->preserve[i].mask : 0u});
            }
            const int width = XkbKeyGroupWidth(xkb.get(), code, g);
            for (int level = 0; level < width; ++level)
                key.levels.push_back(XkbKeySymEntry(xkb.get(), code, level, g));
        }
        // Keys without symbols are kept as well, with no levels, so that a look-up by name can
        // still reach them.
        map.m_keys.push_back(std::move(key));
    }
    return map;
}

const X11KeyMap::Key *X11KeyMap::keyOf(KeyCode code) const
{
    for (const auto &key : m_keys)
        if (key.code == code)
            return &key;
    return nullptr;
}

KeyCode X11KeyMap::keycodeOfKeysym(KeySym keysym) const
{
    // The lowest level of the active group first, then the core keyboard map.
    KeyCode best = 0;
    std::size_t bestLevel = 0;
    // Only a strictly lower level replaces the best so far, so of two keys with the keysym at the
    // same level the one with the lower keycode wins.
    for (const auto &key : m_keys)
        for (std::size_t level = 0; level < key.levels.size(); ++level)
            if (key.levels[level] == keysym && (!best || level < bestLevel)) {
                best = key.code;
                bestLevel = level;
            }
    return best ? best : XKeysymToKeycode(m_display, keysym);
}

KeyCode X11KeyMap::keycodeOfName(std::string_view name) const
{
    for (const auto &key : m_keys)
        if (key.name == name)
            return key.code;
    return 0;
}

// Expects a small letter, whose keysym equals its ASCII code. Only the first level counts, and a
// key with a capital there matches too, since its lower case is compared.
KeyCode X11KeyMap::keycodeOfLetter(char letter) const
{
    for (const auto &key : m_keys) {
        if (key.levels.empty())
            continue;
        KeySym lower = NoSymbol, upper = NoSymbol;
        XConvertCase(key.levels[0], &lower, &upper);
        if (lower == static_cast<KeySym>(letter))
            return key.code;
    }
    return 0;
}

// The rules go from spare codes to the letter or named keysym, and last to the US position. On a
// French layout 0x41 is the key that types a, though it sits where a US keyboard has Q. On a
// layout without Latin letters the same code falls through to the place of the US A key. 0 means
// no key.
KeyCode X11KeyMap::keycodeOf(std::uint8_t virtualKey) const
{
    if (const auto spare = m_spareCodes.find(virtualKey); spare != m_spareCodes.end())
        return spare->second;
    if (virtualKey >= 'A' && virtualKey <= 'Z') {
        if (const KeyCode code = keycodeOfLetter(static_cast<char>(virtualKey + 32)))
            return code;
    } else if (const KeySym keysym = namedKeysym(virtualKey); keysym != NoSymbol) {
        // A key the keymap names otherwise, or not at all (F13 to F24 on the
        // default evdev keymap), is the key at its place.
        if (const KeyCode code = keycodeOfKeysym(keysym))
            return code;
    }
    const auto position = keyPositionByUsVirtualKey(virtualKey);
    return position ? keycodeOfName(position->name) : 0;
}

// Finds a code that keycodeOf turns back into this very key. The candidates are tried as letter,
// US position, named key, whatever order they are filled in. For the French key that types a, the
// letter gives 0x61 - 32 = 0x41, which leads back to it; its US position would give Q, which leads
// to another key.
std::uint8_t X11KeyMap::virtualKeyOf(const Key &key)
{
    std::array<std::uint8_t, 3> candidates{};
    if (!key.levels.empty()) {
        KeySym lower = NoSymbol, upper = NoSymbol;
        XConvertCase(key.levels[0], &lower, &upper);
        if (isLatinLetterKeysym(lower))
            candidates[0] = static_cast<std::uint8_t>(lower - 32);
        candidates[2] = virtualKeyOfNamedKeysym(key.levels[0]);
    }
    if (const auto position = keyPositionByName(key.name))
        candidates[1] = position->usVirtualKey;
    for (const std::uint8_t vk : candidates)
        if (vk && keycodeOf(vk) == key.code)
            return vk;
    // A key that already has a spare code gets the same one again, otherwise repeated look-ups
    // would use up the list. When no code is left the result is 0, which keyScan reports as -1.
    for (const auto &[vk, code] : m_spareCodes)
        if (code == key.code)
            return vk;
    for (const std::uint8_t vk : kSpareCodes) {
        if (!m_spareCodes.count(vk)) {
            m_spareCodes[vk] = key.code;
            return vk;
        }
    }
    return 0;
}

// Ctrl or Alt alone adds no modifier; only the two together stand for AltGr.
unsigned X11KeyMap::modifiersOf(int shiftState) const
{
    unsigned mods = 0;
    if (shiftState & kShiftBit)
        mods |= ShiftMask;
    if ((shiftState & (kCtrlBit | kAltBit)) == (kCtrlBit | kAltBit))
        mods |= m_levelThreeMask;
    return mods;
}

KeySym X11KeyMap::keysymTyped(const Key &key, int shiftState, unsigned locked) const
{
    if (key.levels.empty())
        return NoSymbol;
    // The server picks the level from every modifier in effect, the locked ones too.
    const unsigned mods = modifiersOf(shiftState) | locked;
    int level = 0;
    unsigned preserved = 0;
    // Only the modifiers the key type looks at are compared, so a locked Num Lock does not stop a
    // letter key's Shift entry from matching. With no match the key is at its first level.
    for (const auto &entry : key.entries)
        if (entry.mods == (mods & key.typeMask)) {
            level = entry.level;
            preserved = entry.preserve;
            break;
        }
    if (level >= static_cast<int>(key.levels.size()))
        return NoSymbol;
    KeySym keysym = key.levels[level];
    // A Lock that the key type does not consume makes the client capitalise the keysym.
    if ((mods & LockMask) && !(key.typeMask & ~preserved & LockMask)) {
        // On a key whose type looks at Shift only, Caps Lock turns é into É this way, while a
        // digit has no other case and stays.
        KeySym lower = NoSymbol, upper = NoSymbol;
        XConvertCase(keysym, &lower, &upper);
        keysym = upper;
    }
    return keysym;
}

std::int16_t X11KeyMap::keyScan(char32_t character)
{
    // Cleared first, so that an earlier character's locks are not released for this one.
    m_locksToRelease = 0;
    std::int16_t k = keyScan(character, m_lockedModifiers);
    constexpr unsigned kLocks = ShiftMask | LockMask;
    if (k == -1 && (m_lockedModifiers & kLocks)) {
        k = keyScan(character, m_lockedModifiers & ~kLocks);
        // Set only when the second try found a key: a character that no key types leaves the locks
        // alone.
        if (k != -1)
            m_locksToRelease = m_lockedModifiers & kLocks;
    }
    return k;
}

std::int16_t X11KeyMap::keyScanUnlocked(char32_t character)
{
    constexpr unsigned kLocks = ShiftMask | LockMask;
    // Set even when the look-up then gives -1, so a caller has to test the result before using the
    // locks.
    m_locksToRelease = m_lockedModifiers & kLocks;
    return keyScan(character, m_lockedModifiers & ~kLocks);
}

std::int16_t X11KeyMap::keyScan(char32_t character, unsigned locked)
{
    const Key *best = nullptr;
    int bestState = 0;
    int bestCost = 0;
    for (const auto &key : m_keys) {
        for (const int state : kShiftStates) {
            if ((state & kCtrlBit) && !m_levelThreeKey)
                continue;
            const KeySym keysym = keysymTyped(key, state, locked);
            const bool dead = isDeadKeysym(keysym);
            const char32_t typed = dead ? deadKeyCharacter(keysym) : keysymCharacter(keysym, false);
            const int cost = costOf(state, dead);
            // A character that a layout has both on a dead key and on AltGr is typed with AltGr,
            // at cost 2 against 4. At equal cost the lower keycode stays.
            if (typed == character && (!best || cost < bestCost)) {
                best = &key;
                bestState = state;
                bestCost = cost;
            }
        }
    }
    if (!best)
        return -1;
    // Asked for the winner only, because it may use up a spare code.
    const std::uint8_t vk = virtualKeyOf(*best);
    if (!vk)
        return -1;
    return static_cast<std::int16_t>(bestState | vk);
}

bool X11KeyMap::isDeadKey(std::int16_t keyScan) const
{
    const Key *key = keyOf(keycodeOf(static_cast<std::uint8_t>(keyScan & 0xFF)));
    // The key is judged with the locks that will be in effect when it is pressed, without those
    // the last look-up wants released.
    const unsigned locked = m_lockedModifiers & ~m_locksToRelease;
    return key && isDeadKeysym(keysymTyped(*key, keyScan & (kShiftBit | kCtrlBit | kAltBit), locked));
}

unsigned X11KeyMap::characterOf(std::uint8_t virtualKey) const
{
    // A named key is answered from its keysym without consulting the layout. A spare code in use
    // skips this, since it stands for whichever key it was given to.
    if (const KeySym named = namedKeysym(virtualKey); named != NoSymbol && !m_spareCodes.count(virtualKey))
        return keysymCharacter(named, true);
    const Key *key = keyOf(keycodeOf(virtualKey));
    if (!key || key->levels.empty())
        return 0;
    const KeySym keysym = key->levels[0];
    if (isDeadKeysym(keysym))
        return 0x80000000u | static_cast<unsigned>(keysym); // a dead key yields a character later
    KeySym lower = NoSymbol, upper = NoSymbol;
    XConvertCase(keysym, &lower, &upper);
    // Letters are answered with their capital, as MapVirtualKeyA does: the key that types a gives
    // 0x41.
    if (isLatinLetterKeysym(upper))
        return static_cast<unsigned>(upper);
    return keysymCharacter(keysym, true);
}

// The scan code belongs to the key's place, not to the virtual key: on a French layout the code of
// A gives the scan code of the US Q key.
unsigned X11KeyMap::scanCodeOf(std::uint8_t virtualKey) const
{
    const Key *key = keyOf(keycodeOf(virtualKey));
    if (!key)
        return 0;
    const auto position = keyPositionByName(key->name);
    return position ? position->scanCode : 0;
}

} // namespace playback::x11
