#pragma once
// A key taken from the whole desktop: its presses and releases reach only
// Tellwick, whichever window has the focus. One backend a platform.

#include "ui/desktop/ListeningKey.h"

#include <QObject>
#include <QString>

#include <memory>

class GlobalHotkey : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~GlobalHotkey() override = default;

    // Takes the key (releasing the one held before). Hold: presses and releases
    // are both wanted; otherwise only presses. An empty error means taken.
    virtual QString grab(const NamedKey &key, bool hold) = 0;
    virtual void release() = 0;
    // Lets the key pass for a while, as when Tellwick's own playback presses it,
    // and takes it again; the key's setting stays as it was.
    virtual void suspend() {}
    virtual void resume() {}
    // Where the backend keeps the key's auto-repeat while it has turned it off
    // (X11 does; Windows leaves it alone), so that the next start turns on what
    // a killed run left off; it does that now.
    virtual void setRepeatFile(const QString &path) { (void)path; }
    // The same for what the backend changes of the key itself while it has it
    // (X11 replaces the key's actions, and only once it has this file: without
    // it the release of the key reaches the focused program; Windows changes
    // nothing).
    virtual void setTakenKeyFile(const QString &path) { (void)path; }

signals:
    // Auto-repeat of a held key gives no further presses.
    void pressed();
    void released();
};

// The platform's backend.
std::unique_ptr<GlobalHotkey> createGlobalHotkey();
