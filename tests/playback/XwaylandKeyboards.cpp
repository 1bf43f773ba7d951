/*
 * Answers questions about an X server's keyboards over one connection kept in a function-local
 * static. holdDisplay() comes first: it opens the connection and announces XInput 2.0, which the
 * XIQueryDevice() calls build on. The queries return -1 or an empty string while no connection is
 * held.
 */
#include "XwaylandKeyboards.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <cstring>

namespace xwayland {
namespace {

Display *&held()
{
    static Display *display = nullptr;
    return display;
}

} // namespace

void releaseDisplay()
{
    if (held())
        XCloseDisplay(held());
    held() = nullptr;
}

bool holdDisplay(const std::string &display)
{
    releaseDisplay();
    held() = XOpenDisplay(display.c_str());
    // major and minor go in as the version asked for, 2.0, and come back as the one the server
    // supports.
    int opcode = 0, event = 0, error = 0, major = 2, minor = 0;
    return held() && XQueryExtension(held(), "XInputExtension", &opcode, &event, &error) &&
           XIQueryVersion(held(), &major, &minor) == Success;
}

int keyboardId(const std::string &part)
{
    if (!held())
        return -1;
    int count = 0, id = -1;
    XIDeviceInfo *devices = XIQueryDevice(held(), XIAllDevices, &count);
    // The id < 0 test stops at the first match, so the server's device order decides between
    // several.
    for (int i = 0; i < count && id < 0; ++i)
        if (devices[i].use == XISlaveKeyboard && devices[i].name && std::strstr(devices[i].name, part.c_str()))
            id = devices[i].deviceid;
    if (devices)
        XIFreeDeviceInfo(devices);
    return id;
}

int coreKeyboardSource()
{
    if (!held())
        return -1;
    int count = 0, source = -1;
    XIDeviceInfo *devices = XIQueryDevice(held(), XIAllMasterDevices, &count);
    for (int i = 0; i < count; ++i)
        if (devices[i].use == XIMasterKeyboard)
            for (int c = 0; c < devices[i].num_classes; ++c)
                if (devices[i].classes[c]->type == XIKeyClass)
                    source = devices[i].classes[c]->sourceid;
    if (devices)
        XIFreeDeviceInfo(devices);
    return source;
}

std::string keysymOf(unsigned device, int keycode)
{
    if (!held())
        return {};
    XkbDescPtr xkb = XkbGetMap(held(), XkbKeyTypesMask | XkbKeySymsMask, device);
    if (!xkb)
        return {};
    std::string name;
    // The range test comes first because the macros index the map's arrays by keycode.
    if (keycode >= xkb->min_key_code && keycode <= xkb->max_key_code && XkbKeyNumGroups(xkb, keycode) > 0)
        if (const char *text = XKeysymToString(XkbKeySymEntry(xkb, keycode, 0, 0)))
            name = text;
    XkbFreeKeyboard(xkb, 0, True);
    return name;
}

} // namespace xwayland
