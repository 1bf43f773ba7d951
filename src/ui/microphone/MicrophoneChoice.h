#pragma once
// Which microphone Hands Free listens to: the system's default, or a device the
// user chose, kept in a file of its own. The file holds two lines, ended by
// CR LF: the device's id and its name as it was shown. No file, or an empty
// id, means the system's default.

#include <QByteArray>
#include <QList>
#include <QString>

struct InputDevice {
    QByteArray id;
    QString description;
};

// One entry of the Microphone menu.
struct MicrophoneEntry {
    QString caption;
    QByteArray id; // empty: the system's default
    bool checked = false;
    bool enabled = true;
};

class MicrophoneChoice {
public:
    // Reads the file; a missing or unreadable file leaves the default.
    // The one message for a file over its limits (then left as it is); else empty.
    QString load(const QString &path);
    // Empty on success, else why the file could not be written.
    QString save(const QString &path) const;

    void choose(const InputDevice &device) { m_device = device; }
    void chooseDefault() { m_device = {}; }
    bool isDefault() const { return m_device.id.isEmpty(); }
    // The id to listen to: empty for the system's default.
    QByteArray deviceId() const { return m_device.id; }
    QString description() const { return m_device.description; }

    // When the chosen device is not among inputs: the choice falls back to the
    // default and the message that tells so is returned; else empty.
    QString fallBackIfGone(const QList<InputDevice> &inputs);

    // The menu: the system's default first, marked, then the other inputs; a
    // chosen device that is not connected last, greyed; or one greyed entry
    // when there is no input at all. systemDefault has an empty id when there is none.
    QList<MicrophoneEntry> menuEntries(const QList<InputDevice> &inputs, const InputDevice &systemDefault) const;

private:
    InputDevice m_device;
};
