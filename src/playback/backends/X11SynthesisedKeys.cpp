// The keys XTest pressed stay down in the X server after the client that pressed
// them is gone: they are held by the server's XTEST keyboard, a device of its
// own, which XInput lets a client read and XTest lets it release. A lock that
// was turned off for one of them stays off, unless the file says to set it.
#include "playback/PlatformKeyboard.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>

#include <X11/XKBlib.h>

#include <cstdio>
#include <cstring>
#include <fstream>

namespace playback {
namespace {

void releaseKeysOf(Display *display, int deviceId)
{
    XDevice *device = XOpenDevice(display, static_cast<XID>(deviceId));
    if (!device)
        return;
    if (XDeviceState *state = XQueryDeviceState(display, device)) {
        auto *input = state->data;
        for (int i = 0; i < state->num_classes; ++i) {
            if (input->c_class == KeyClass) {
                const auto *keys = reinterpret_cast<const XKeyState *>(input);
                for (int code = 8; code < 256; ++code)
                    if (keys->keys[code / 8] & (1 << (code % 8)))
                        XTestFakeKeyEvent(display, static_cast<unsigned>(code), False, CurrentTime);
            }
            input = reinterpret_cast<XInputClass *>(reinterpret_cast<char *>(input) + input->length);
        }
        XFreeDeviceState(state);
    }
    XCloseDevice(display, device);
}

} // namespace

void releaseSynthesisedKeys()
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return;
    int opcode = 0, event = 0, error = 0, major = 2, minor = 0;
    if (XQueryExtension(display, "XInputExtension", &opcode, &event, &error) &&
        XIQueryVersion(display, &major, &minor) == Success) {
        int count = 0;
        XIDeviceInfo *devices = XIQueryDevice(display, XIAllDevices, &count);
        for (int i = 0; i < count; ++i)
            if (devices[i].use == XISlaveKeyboard && devices[i].name && std::strstr(devices[i].name, "XTEST"))
                releaseKeysOf(display, devices[i].deviceid);
        XIFreeDeviceInfo(devices);
    }
    XSync(display, False);
    XCloseDisplay(display);
}

// Only Shift Lock and Caps Lock are ever turned off for a key.
void restoreLocksLeftOff(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return;
    unsigned locks = 0;
    file >> locks;
    file.close();
    locks &= ShiftMask | LockMask;
    if (locks) {
        Display *display = XOpenDisplay(nullptr);
        if (!display)
            return; // kept for a start that has the display
        XkbLockModifiers(display, XkbUseCoreKbd, locks, locks);
        XSync(display, False);
        XCloseDisplay(display);
    }
    std::remove(path.c_str());
}

} // namespace playback
