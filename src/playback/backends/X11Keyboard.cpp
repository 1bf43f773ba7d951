#include "playback/backends/X11Keyboard.h"

#include "common/AnsiCodec.h"
#include "playback/PlatformKeyboard.h"
#include "playback/backends/X11KeyMap.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdio>
#include <fstream>

namespace playback {
namespace {

// The file that names the locks turned off while keys are down; empty: none.
std::string locksOffPath;

void keepLocksOff(unsigned locks)
{
    if (locksOffPath.empty())
        return;
    if (locks == 0) {
        std::remove(locksOffPath.c_str());
        return;
    }
    std::ofstream file(locksOffPath, std::ios::binary | std::ios::trunc);
    file << locks << "\r\n";
}

} // namespace

void keepLocksOffIn(const std::string &path)
{
    locksOffPath = path;
}

std::unique_ptr<X11Keyboard> X11Keyboard::open(const char *displayName, std::string &problem)
{
    Display *display = XOpenDisplay(displayName);
    if (!display) {
        problem = "There is no X display to type into. Tellwick types into the windows of an X11 session, "
                  "and into X programs under XWayland.";
        return nullptr;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        XCloseDisplay(display);
        problem = "The X display does not offer the XTEST extension, which key synthesis needs.";
        return nullptr;
    }
    int opcode = 0, xkbEvent = 0;
    major = XkbMajorVersion;
    minor = XkbMinorVersion;
    if (!XkbQueryExtension(display, &opcode, &xkbEvent, &error, &major, &minor)) {
        XCloseDisplay(display);
        problem = "The X display does not offer the X keyboard extension (XKB).";
        return nullptr;
    }
    constexpr unsigned long kChanges = XkbNewKeyboardNotifyMask | XkbMapNotifyMask;
    XkbSelectEvents(display, XkbUseCoreKbd, kChanges, kChanges);
    // The object owns the connection from here on: the failed return below closes it through the
    // destructor, so XCloseDisplay must not be called there as well.
    std::unique_ptr<X11Keyboard> keyboard(new X11Keyboard(display, xkbEvent));
    keyboard->refresh();
    if (!keyboard->m_map) {
        problem = "The X display did not give its keyboard layout.";
        return nullptr;
    }
    return keyboard;
}

X11Keyboard::X11Keyboard(_XDisplay *display, int xkbEventBase)
    : m_display(display), m_xkbEventBase(xkbEventBase), m_testKeyboard(display)
{
}

X11Keyboard::~X11Keyboard()
{
    XCloseDisplay(m_display);
}

void X11Keyboard::refresh()
{
    // The round trip of the state query also brings in every change notice sent before it.
    XkbStateRec state{};
    XkbGetState(m_display, XkbUseCoreKbd, &state);
    bool changed = !m_map || m_map->group() != state.group;
    while (XPending(m_display)) {
        XEvent event;
        XNextEvent(m_display, &event);
        if (event.type == m_xkbEventBase || event.type == MappingNotify)
            changed = true;
    }
    if (changed) {
        // The map XTest's keys go through, made the user's first where it is not.
        auto map = x11::X11KeyMap::read(m_display, state.group, m_testKeyboard.follow());
        if (map)
            m_map = std::make_unique<x11::X11KeyMap>(std::move(*map));
    }
    if (m_map)
        m_map->setLockedModifiers(state.locked_mods | state.latched_mods);
    m_lockedModifiers = state.locked_mods;
}

std::int16_t X11Keyboard::vkKeyScan(unsigned char ansiByte)
{
    refresh();
    if (!m_map)
        return -1;
    const std::int16_t k = m_map->keyScan(ansi::toWide(ansiByte));
    noteLocksToRelease(k);
    return k;
}

std::int16_t X11Keyboard::vkKeyScanUnlocked(unsigned char ansiByte)
{
    refresh();
    if (!m_map)
        return -1;
    const std::int16_t k = m_map->keyScanUnlocked(ansi::toWide(ansiByte));
    noteLocksToRelease(k);
    return k;
}

// Each key keeps what its own last look-up said: the Space looked up after a
// dead key must not drop the locks that the dead key's press lets go of.
void X11Keyboard::noteLocksToRelease(std::int16_t keyScan)
{
    if (keyScan == -1)
        return;
    const auto virtualKey = static_cast<std::uint8_t>(keyScan & 0xFF);
    if (const unsigned locks = m_map->locksToRelease())
        m_locksToReleaseFor[virtualKey] = locks;
    else
        m_locksToReleaseFor.erase(virtualKey);
}

bool X11Keyboard::isDeadKey(std::int16_t keyScan)
{
    return m_map && m_map->isDeadKey(keyScan);
}

unsigned X11Keyboard::mapVirtualKey(unsigned virtualKey, unsigned mapType)
{
    if (virtualKey > 255)
        return 0;
    const auto vk = static_cast<std::uint8_t>(virtualKey);
    if (mapType == kVirtualKeyToChar) {
        refresh();
        return m_map ? m_map->characterOf(vk) : 0;
    }
    if (mapType == kVirtualKeyToScanCode)
        return m_map ? m_map->scanCodeOf(vk) : 0;
    return 0;
}

void X11Keyboard::sendKey(unsigned char keycode, bool press)
{
    if (!keycode)
        return;
    // The last argument is a delay in milliseconds; CurrentTime is 0, so the event is not delayed.
    XTestFakeKeyEvent(m_display, keycode, press ? True : False, CurrentTime);
    XFlush(m_display);
}

void X11Keyboard::sendVirtualKey(std::uint8_t virtualKey, bool press)
{
    if (!m_map)
        return;
    if (const auto pending = m_locksToReleaseFor.find(virtualKey); press && pending != m_locksToReleaseFor.end()) {
        XkbLockModifiers(m_display, XkbUseCoreKbd, pending->second, 0);
        m_keysUnlocked[virtualKey] = pending->second;
        m_locksReleased |= pending->second;
        keepLocksOff(m_locksReleased);
        m_locksToReleaseFor.erase(pending);
    }
    // A keypad digit types its digit only with Num Lock on (X's default is off):
    // the lock is set around its key, and let go of again after it.
    constexpr std::uint8_t kNumpad0 = 0x60, kNumpad9 = 0x69;
    if (press && virtualKey >= kNumpad0 && virtualKey <= kNumpad9 && !m_numLockSetFor) {
        refresh();
        const unsigned numLock = XkbKeysymToModifiers(m_display, XK_Num_Lock);
        if (numLock && !(m_lockedModifiers & numLock)) {
            XkbLockModifiers(m_display, XkbUseCoreKbd, numLock, numLock);
            m_numLockSetFor = virtualKey;
        }
    }
    sendKey(m_map->keycodeOf(virtualKey), press);
    if (!press && virtualKey == m_numLockSetFor) {
        const unsigned numLock = XkbKeysymToModifiers(m_display, XK_Num_Lock);
        XkbLockModifiers(m_display, XkbUseCoreKbd, numLock, 0);
        XFlush(m_display);
        m_numLockSetFor = 0;
    }
    // The locks come back once the last key pressed without them is up.
    if (!press && m_keysUnlocked.erase(virtualKey) && m_keysUnlocked.empty()) {
        XkbLockModifiers(m_display, XkbUseCoreKbd, m_locksReleased, m_locksReleased);
        XFlush(m_display);
        m_locksReleased = 0;
        keepLocksOff(0);
    }
}

void X11Keyboard::keybdEvent(std::uint8_t virtualKey, std::uint8_t scanCode, std::uint32_t flags, std::uintptr_t)
{
    // The scan code and the extended flag select no key on X: the virtual key
    // names the key. Alt is the left Alt, since the right one is AltGr on many
    // layouts. Only a character's own Ctrl and Alt carry scan code 0: a chord's,
    // and Ctrl and Alt by number, carry their keys' and stay Ctrl and Alt.
    if (!m_map)
        return;
    const bool press = !(flags & kKeyUp);
    const KeyCode altGr = m_map->levelThreeKey();

    if (m_altGr == AltGr::CtrlHeldBack) {
        m_altGr = AltGr::Off;
        if (virtualKey == kVkMenu && press && scanCode == 0) {
            sendKey(altGr, true);
            m_altGr = AltGr::Held;
            return;
        }
        sendVirtualKey(kVkControl, true);
    }
    if (virtualKey == kVkControl && press && scanCode == 0 && altGr && m_altGr == AltGr::Off) {
        m_altGr = AltGr::CtrlHeldBack;
        return;
    }
    if (!press && scanCode == 0 && (virtualKey == kVkControl || virtualKey == kVkMenu) && m_altGr != AltGr::Off) {
        if (m_altGr == AltGr::Held) {
            sendKey(altGr, false);
            m_altGr = virtualKey == kVkControl ? AltGr::WaitingForAltUp : AltGr::WaitingForCtrlUp;
            return;
        }
        if ((m_altGr == AltGr::WaitingForAltUp && virtualKey == kVkMenu) ||
            (m_altGr == AltGr::WaitingForCtrlUp && virtualKey == kVkControl)) {
            m_altGr = AltGr::Off;
            return;
        }
    }
    sendVirtualKey(virtualKey, press);
}

std::unique_ptr<Keyboard> openPlatformKeyboard(std::string &problem)
{
    return X11Keyboard::open(nullptr, problem);
}

} // namespace playback
