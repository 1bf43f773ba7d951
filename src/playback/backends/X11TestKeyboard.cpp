#include "playback/backends/X11TestKeyboard.h"

#include "common/X11ErrorTrap.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace playback::x11 {
namespace {

struct KeyboardDeleter {
    void operator()(XkbDescPtr xkb) const { XkbFreeKeyboard(xkb, 0, True); }
};
using Keymap = std::unique_ptr<XkbDescRec, KeyboardDeleter>;

struct DeviceInfoDeleter {
    void operator()(XIDeviceInfo *info) const { XIFreeDeviceInfo(info); }
};

constexpr unsigned kMapParts = XkbAllClientInfoMask | XkbAllServerInfoMask;
// Every name but the geometry's, which a device's map does not carry.
constexpr unsigned kNameParts = XkbAllNamesMask & ~XkbGeometryNameMask;

// The keyboards of the client pointer's master: the master itself, its XTEST
// keyboard and its other keyboards in the server's order, and the keyboard whose
// keys the master's map comes from now (the master itself before any key).
struct Keyboards {
    int master = -1;
    int test = -1;
    int source = -1;
    std::vector<int> others;
};

bool hasXInput2(Display *display)
{
    int opcode = 0, event = 0, error = 0, major = 2, minor = 0;
    return XQueryExtension(display, "XInputExtension", &opcode, &event, &error) &&
           XIQueryVersion(display, &major, &minor) == Success;
}

Keyboards keyboardsOf(Display *display)
{
    Keyboards keyboards;
    int pointer = 0;
    if (!hasXInput2(display) || !XIGetClientPointer(display, None, &pointer))
        return keyboards;
    int count = 0;
    std::unique_ptr<XIDeviceInfo, DeviceInfoDeleter> devices(XIQueryDevice(display, XIAllDevices, &count));
    if (!devices)
        return keyboards;
    for (int i = 0; i < count; ++i)
        if (devices.get()[i].deviceid == pointer)
            keyboards.master = devices.get()[i].attachment;
    for (int i = 0; i < count; ++i) {
        const XIDeviceInfo &device = devices.get()[i];
        if (device.deviceid == keyboards.master) {
            for (int c = 0; c < device.num_classes; ++c)
                if (device.classes[c]->type == XIKeyClass)
                    keyboards.source = device.classes[c]->sourceid;
        } else if (device.use == XISlaveKeyboard && device.attachment == keyboards.master) {
            if (keyboards.test < 0 && device.name && std::strstr(device.name, "XTEST"))
                keyboards.test = device.deviceid;
            else
                keyboards.others.push_back(device.deviceid);
        }
    }
    return keyboards;
}

Keymap keymapOf(Display *display, int device)
{
    return Keymap(XkbGetMap(display, kMapParts, static_cast<unsigned>(device)));
}

template <typename T> void append(std::string &out, const T *values, std::size_t count)
{
    if (values && count)
        out.append(reinterpret_cast<const char *>(values), sizeof(T) * count);
}

void appendMods(std::string &out, const XkbModsRec &mods)
{
    out.push_back(static_cast<char>(mods.mask));
    out.push_back(static_cast<char>(mods.real_mods));
    append(out, &mods.vmods, 1);
}

// Everything of a keymap that decides what a key event types: the key types,
// each key's groups, levels, keysyms and actions, and the modifier maps.
std::string contentsOf(XkbDescPtr xkb)
{
    std::string out;
    out.push_back(static_cast<char>(xkb->min_key_code));
    out.push_back(static_cast<char>(xkb->max_key_code));
    if (!xkb->map || !xkb->server)
        return out;
    for (int t = 0; t < xkb->map->num_types; ++t) {
        const XkbKeyTypeRec &type = xkb->map->types[t];
        appendMods(out, type.mods);
        out.push_back(static_cast<char>(type.num_levels));
        for (int e = 0; e < type.map_count; ++e) {
            out.push_back(static_cast<char>(type.map[e].active));
            out.push_back(static_cast<char>(type.map[e].level));
            appendMods(out, type.map[e].mods);
            if (type.preserve)
                appendMods(out, type.preserve[e]);
        }
    }
    append(out, xkb->server->vmods, XkbNumVirtualMods);
    for (int code = xkb->min_key_code; code <= xkb->max_key_code; ++code) {
        const XkbSymMapRec &keySyms = xkb->map->key_sym_map[code];
        out.push_back(static_cast<char>(keySyms.group_info));
        out.push_back(static_cast<char>(keySyms.width));
        append(out, keySyms.kt_index, XkbKeyNumGroups(xkb, code));
        append(out, XkbKeySymsPtr(xkb, code), XkbKeyNumSyms(xkb, code));
        if (XkbKeyHasActions(xkb, code))
            append(out, XkbKeyActionsPtr(xkb, code), XkbKeyNumActions(xkb, code));
        out.push_back(static_cast<char>(xkb->map->modmap[code]));
        out.push_back(static_cast<char>(xkb->server->c_explicit[code]));
        append(out, &xkb->server->behaviors[code], 1);
        append(out, &xkb->server->vmodmap[code], 1);
    }
    return out;
}

// Gives the device the whole keymap of another: key types, keysyms, actions,
// the compatibility map and the names.
bool copyKeymap(Display *display, int from, int to)
{
    Keymap xkb = keymapOf(display, from);
    if (!xkb || XkbGetCompatMap(display, XkbAllCompatMask, xkb.get()) != Success ||
        XkbGetNames(display, kNameParts, xkb.get()) != Success)
        return false;
    X11ErrorTrap trap(display);
    xkb->device_spec = static_cast<unsigned short>(to);
    const bool sent = XkbSetMap(display, kMapParts, xkb.get()) &&
                      XkbSetCompatMap(display, XkbAllCompatMask, xkb.get(), True) &&
                      XkbSetNames(display, kNameParts, 0, xkb->map->num_types, xkb.get());
    return trap.lastError() == 0 && sent;
}

} // namespace

unsigned TestKeyboard::follow()
{
    const Keyboards keyboards = keyboardsOf(m_display);
    if (keyboards.test < 0)
        return XkbUseCoreKbd;
    const auto attached = [&](int device) {
        for (const int other : keyboards.others)
            if (other == device)
                return true;
        return false;
    };
    // The user's keyboard is the one the core keyboard's last key came from. After
    // an XTest key that is the XTEST keyboard: then the one seen before, else the
    // core keyboard's own map while no key has come, else its first keyboard.
    int user = -1;
    if (attached(keyboards.source))
        user = keyboards.source;
    else if (attached(m_userKeyboard))
        user = m_userKeyboard;
    else if (keyboards.source == keyboards.master)
        user = keyboards.master;
    else if (!keyboards.others.empty())
        user = keyboards.others.front();
    if (user < 0)
        return static_cast<unsigned>(keyboards.test);
    if (user != keyboards.master)
        m_userKeyboard = user;

    const Keymap userMap = keymapOf(m_display, user);
    const Keymap testMap = keymapOf(m_display, keyboards.test);
    if (userMap && testMap && contentsOf(userMap.get()) != contentsOf(testMap.get()))
        copyKeymap(m_display, user, keyboards.test);
    return static_cast<unsigned>(keyboards.test);
}

} // namespace playback::x11
