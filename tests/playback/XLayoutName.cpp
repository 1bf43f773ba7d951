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

} // namespace xtest
