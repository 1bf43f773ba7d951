#pragma once
// Tells which program has the keyboard focus, as it changes, by the names a
// profile can give for it: window class and instance names, and the
// executable's name. One backend a platform; no polling.

#include <QObject>
#include <QStringList>

#include <memory>

class FocusWatcher : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~FocusWatcher() override = default;

    // False when the desktop cannot tell (no window manager that says which
    // window is active); nothing is then reported.
    virtual bool start() = 0;
    // The names of the program that has the focus now, asked at once (empty
    // when the desktop cannot tell).
    virtual QStringList focusedProgram() = 0;

signals:
    void focusChanged(const QStringList &programNames);
};

std::unique_ptr<FocusWatcher> createFocusWatcher();
