// The focused program on X11: the window manager's _NET_ACTIVE_WINDOW on the
// root window, followed through property-change events on a connection of its
// own; the program is named by the window's WM_CLASS and its process's executable.
#include "ui/desktop/FocusWatcher.h"

#include <QFileInfo>
#include <QSocketNotifier>

// Xlib last: its macros (Status, None, ...) clash with Qt's headers.
#include "common/X11ErrorTrap.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

class X11FocusWatcher : public FocusWatcher {
public:
    ~X11FocusWatcher() override
    {
        if (m_display)
            XCloseDisplay(m_display);
    }

    bool start() override
    {
        if (!m_display) {
            m_display = XOpenDisplay(nullptr);
            if (!m_display)
                return false;
            m_activeWindow = XInternAtom(m_display, "_NET_ACTIVE_WINDOW", False);
            m_wmPid = XInternAtom(m_display, "_NET_WM_PID", False);
            XSelectInput(m_display, DefaultRootWindow(m_display), PropertyChangeMask);
            m_notifier = new QSocketNotifier(ConnectionNumber(m_display), QSocketNotifier::Read, this);
            connect(m_notifier, &QSocketNotifier::activated, this, [this] { readEvents(); });
            XFlush(m_display);
        }
        report();
        readEvents();
        return true;
    }

    QStringList focusedProgram() override
    {
        if (!m_display)
            return {};
        X11ErrorTrap trap(m_display);
        const Window window = activeWindow();
        return window == None ? QStringList() : namesOf(window);
    }

private:
    // Reading a window's properties brings in the events sent meanwhile, which
    // would then wait in Xlib's queue with nothing to wake the notifier: so
    // the queue is read until it stays empty.
    void readEvents()
    {
        while (XPending(m_display) > 0) {
            bool changed = false;
            while (XPending(m_display) > 0) {
                XEvent event;
                XNextEvent(m_display, &event);
                if (event.type == PropertyNotify && event.xproperty.atom == m_activeWindow)
                    changed = true;
            }
            if (changed)
                report();
        }
    }

    void report()
    {
        X11ErrorTrap trap(m_display);
        const Window window = activeWindow();
        if (window == m_lastWindow)
            return;
        m_lastWindow = window;
        if (window == None)
            return;
        const QStringList names = namesOf(window);
        if (!names.isEmpty())
            emit focusChanged(names);
    }

    Window activeWindow() const
    {
        Window window = None;
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        if (XGetWindowProperty(m_display, DefaultRootWindow(m_display), m_activeWindow, 0, 1, False, XA_WINDOW, &type,
                               &format, &count, &after, &data) == Success &&
            data && type == XA_WINDOW && format == 32 && count == 1)
            window = *reinterpret_cast<Window *>(data);
        if (data)
            XFree(data);
        return window;
    }

    QStringList namesOf(Window window) const
    {
        QStringList names;
        XClassHint hint{};
        if (XGetClassHint(m_display, window, &hint)) {
            if (hint.res_name)
                names << QString::fromLocal8Bit(hint.res_name);
            if (hint.res_class)
                names << QString::fromLocal8Bit(hint.res_class);
            XFree(hint.res_name);
            XFree(hint.res_class);
        }
        if (const QString exe = executableOf(window); !exe.isEmpty())
            names << exe;
        names.removeDuplicates();
        return names;
    }

    // The executable's file name, from the process id the window states.
    QString executableOf(Window window) const
    {
        long pid = 0;
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        if (XGetWindowProperty(m_display, window, m_wmPid, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                               &data) == Success &&
            data && format == 32 && count == 1)
            pid = *reinterpret_cast<long *>(data);
        if (data)
            XFree(data);
        if (pid <= 0)
            return {};
        return QFileInfo(QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget()).fileName();
    }

    Display *m_display = nullptr;
    QSocketNotifier *m_notifier = nullptr;
    Atom m_activeWindow = None;
    Atom m_wmPid = None;
    Window m_lastWindow = None;
};

} // namespace

std::unique_ptr<FocusWatcher> createFocusWatcher()
{
    return std::make_unique<X11FocusWatcher>();
}
