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

struct KeyboardDeleter {
    void operator()(XkbDescPtr xkb) const { XkbFreeKeyboard(xkb, 0, True); }
};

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

// The plain shift state that selects a level of a key type: Shift, AltGr, both.
int shiftStateOf(XkbKeyTypePtr type, int level, unsigned levelThreeMask)
{
    if (level == 0)
        return 0;
    int best = -1;
    for (int i = 0; i < type->map_count; ++i) {
        const XkbKTMapEntryRec &entry = type->map[i];
        if (!entry.active || entry.level != level)
            continue;
        int state = -1;
        if (entry.mods.mask == ShiftMask)
            state = kShiftBit;
        else if (levelThreeMask && entry.mods.mask == levelThreeMask)
            state = kCtrlBit | kAltBit;
        else if (levelThreeMask && entry.mods.mask == (ShiftMask | levelThreeMask))
            state = kShiftBit | kCtrlBit | kAltBit;
        if (state >= 0 && (best < 0 || state < best))
            best = state;
    }
    return best;
}

// Cost order of shift states: none, Shift, AltGr, Shift+AltGr.
int costOf(int shiftState)
{
    return ((shiftState & kShiftBit) ? 1 : 0) + ((shiftState & kCtrlBit) ? 2 : 0);
}

} // namespace

std::optional<X11KeyMap> X11KeyMap::read(Display *display, int group)
{
    std::unique_ptr<XkbDescRec, KeyboardDeleter> xkb(
        XkbGetMap(display, XkbKeyTypesMask | XkbKeySymsMask | XkbModifierMapMask, XkbUseCoreKbd));
    if (!xkb || XkbGetNames(display, XkbKeyNamesMask, xkb.get()) != Success || !xkb->names || !xkb->names->keys)
        return std::nullopt;

    X11KeyMap map;
    map.m_display = display;
    map.m_group = group;

    // The AltGr modifier is the one its key sets; Mod5 where the map does not say.
    unsigned levelThreeMask = 0;
    for (int code = xkb->min_key_code; code <= xkb->max_key_code; ++code) {
        const int g = effectiveGroup(xkb.get(), code, group);
        if (g < 0 || XkbKeySymEntry(xkb.get(), code, 0, g) != XK_ISO_Level3_Shift)
            continue;
        if (!map.m_levelThreeKey || keyNameOf(xkb.get(), code) == "RALT") {
            map.m_levelThreeKey = static_cast<KeyCode>(code);
            levelThreeMask = xkb->map->modmap[code] ? xkb->map->modmap[code] : Mod5Mask;
        }
    }

    for (int code = xkb->min_key_code; code <= xkb->max_key_code; ++code) {
        Key key;
        key.code = static_cast<KeyCode>(code);
        key.name = keyNameOf(xkb.get(), code);
        const int g = effectiveGroup(xkb.get(), code, group);
        if (g >= 0) {
            XkbKeyTypePtr type = XkbKeyKeyType(xkb.get(), code, g);
            const int width = XkbKeyGroupWidth(xkb.get(), code, g);
            for (int level = 0; level < width; ++level)
                key.levels.push_back(
                    {XkbKeySymEntry(xkb.get(), code, level, g), shiftStateOf(type, level, levelThreeMask)});
        }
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
    for (const auto &key : m_keys)
        for (std::size_t level = 0; level < key.levels.size(); ++level)
            if (key.levels[level].keysym == keysym && (!best || level < bestLevel)) {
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

KeyCode X11KeyMap::keycodeOfLetter(char letter) const
{
    for (const auto &key : m_keys) {
        if (key.levels.empty())
            continue;
        KeySym lower = NoSymbol, upper = NoSymbol;
        XConvertCase(key.levels[0].keysym, &lower, &upper);
        if (lower == static_cast<KeySym>(letter))
            return key.code;
    }
    return 0;
}

KeyCode X11KeyMap::keycodeOf(std::uint8_t virtualKey) const
{
    if (const auto spare = m_spareCodes.find(virtualKey); spare != m_spareCodes.end())
        return spare->second;
    if (virtualKey >= 'A' && virtualKey <= 'Z') {
        if (const KeyCode code = keycodeOfLetter(static_cast<char>(virtualKey + 32)))
            return code;
    } else if (const KeySym keysym = namedKeysym(virtualKey); keysym != NoSymbol) {
        return keycodeOfKeysym(keysym);
    }
    const auto position = keyPositionByUsVirtualKey(virtualKey);
    return position ? keycodeOfName(position->name) : 0;
}

std::uint8_t X11KeyMap::virtualKeyOf(const Key &key)
{
    std::array<std::uint8_t, 3> candidates{};
    if (!key.levels.empty()) {
        KeySym lower = NoSymbol, upper = NoSymbol;
        XConvertCase(key.levels[0].keysym, &lower, &upper);
        if (isLatinLetterKeysym(lower))
            candidates[0] = static_cast<std::uint8_t>(lower - 32);
        candidates[2] = virtualKeyOfNamedKeysym(key.levels[0].keysym);
    }
    if (const auto position = keyPositionByName(key.name))
        candidates[1] = position->usVirtualKey;
    for (const std::uint8_t vk : candidates)
        if (vk && keycodeOf(vk) == key.code)
            return vk;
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

std::int16_t X11KeyMap::keyScan(char32_t character)
{
    const Key *best = nullptr;
    int bestState = -1;
    for (const auto &key : m_keys)
        for (const auto &level : key.levels)
            if (level.shiftState >= 0 && keysymCharacter(level.keysym, false) == character &&
                (!best || costOf(level.shiftState) < costOf(bestState))) {
                best = &key;
                bestState = level.shiftState;
            }
    if (!best)
        return -1;
    const std::uint8_t vk = virtualKeyOf(*best);
    if (!vk)
        return -1;
    return static_cast<std::int16_t>(bestState | vk);
}

unsigned X11KeyMap::characterOf(std::uint8_t virtualKey) const
{
    if (const KeySym named = namedKeysym(virtualKey); named != NoSymbol && !m_spareCodes.count(virtualKey))
        return keysymCharacter(named, true);
    const Key *key = keyOf(keycodeOf(virtualKey));
    if (!key || key->levels.empty())
        return 0;
    const KeySym keysym = key->levels[0].keysym;
    if (keysym >= XK_dead_grave && keysym <= XK_dead_greek)
        return 0x80000000u | static_cast<unsigned>(keysym); // a dead key yields a character later
    KeySym lower = NoSymbol, upper = NoSymbol;
    XConvertCase(keysym, &lower, &upper);
    if (isLatinLetterKeysym(upper))
        return static_cast<unsigned>(upper);
    return keysymCharacter(keysym, true);
}

unsigned X11KeyMap::scanCodeOf(std::uint8_t virtualKey) const
{
    const Key *key = keyOf(keycodeOf(virtualKey));
    if (!key)
        return 0;
    const auto position = keyPositionByName(key->name);
    return position ? position->scanCode : 0;
}

} // namespace playback::x11
