/*
 * Asks the X server for its keymap's symbols and its lock state, and sets that state, all over one
 * connection that the first call opens and nothing here closes. A failed open is remembered as
 * well: later calls then return at once with false, an empty name or ~0u instead of trying again.
 */
#include "XLayoutName.h"

#include <X11/XKBlib.h>

namespace xtest {
namespace {

Display *heldDisplay()
{
    static Display *display = XOpenDisplay(nullptr);
    return display;
}

} // namespace

bool holdServer()
{
    return heldDisplay() != nullptr;
}

std::string activeSymbolsName()
{
    Display *display = heldDisplay();
    if (!display)
        return {};
    std::string name;
    if (XkbDescPtr xkb = XkbAllocKeyboard()) {
        if (XkbGetNames(display, XkbSymbolsNameMask, xkb) == Success && xkb->names && xkb->names->symbols) {
            if (char *atom = XGetAtomName(display, xkb->names->symbols)) {
                name = atom;
                XFree(atom);
            }
        }
        XkbFreeKeyboard(xkb, 0, True);
    }
    return name;
}

bool lockKeyboard(int group, unsigned lockedModifiers)
{
    Display *display = heldDisplay();
    if (!display)
        return false;
    // Only these two bits are changed and compared, so another locked modifier, such as Num Lock,
    // keeps its state.
    constexpr unsigned kLocks = ShiftMask | LockMask;
    if (!XkbLockGroup(display, XkbUseCoreKbd, static_cast<unsigned>(group)) ||
        !XkbLockModifiers(display, XkbUseCoreKbd, kLocks, lockedModifiers & kLocks))
        return false;
    // The lock requests may still be queued; asking for the state is a round trip, so the server
    // handles them before it answers.
    XkbStateRec state{};
    return XkbGetState(display, XkbUseCoreKbd, &state) == Success && state.locked_group == group &&
           (state.locked_mods & kLocks) == (lockedModifiers & kLocks);
}

unsigned lockedModifiers()
{
    Display *display = heldDisplay();
    XkbStateRec state{};
    if (!display || XkbGetState(display, XkbUseCoreKbd, &state) != Success)
        return ~0u;
    return state.locked_mods;
}

} // namespace xtest
