/*
 * Carries the held keys over to the next start in a text file, one line a key. The listener
 * rewrites the whole file at each change and deletes it when nothing is down;
 * releaseKeysLeftDown() turns what remains into releases.
 */
#include "playback/held/KeysLeftDown.h"

#include "playback/PlatformKeyboard.h"
#include "playback/QtPlayback.h"
#include "playback/held/KeysDown.h"

#include <QFile>

namespace playback {
namespace {

QByteArray linesOf(const std::vector<KeyEvent> &down)
{
    QByteArray bytes;
    for (const KeyEvent &e : down)
        bytes += QByteArray::number(e.virtualKey) + ' ' + QByteArray::number(e.scanCode) + ' ' +
                 QByteArray::number(e.flags) + "\r\n";
    return bytes;
}

// Lines without three numbers are skipped, among them the empty piece after the last newline. "65
// 30 0" becomes {65, 30, 0, 0}.
std::vector<KeyEvent> eventsOf(const QByteArray &bytes)
{
    std::vector<KeyEvent> events;
    for (const QByteArray &line : bytes.split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split(' ');
        if (fields.size() != 3)
            continue;
        bool ok[3] = {};
        const unsigned vk = fields[0].toUInt(&ok[0]), scan = fields[1].toUInt(&ok[1]), flags = fields[2].toUInt(&ok[2]);
        // The range is checked before the casts, which would wrap 300 to key 44.
        if (ok[0] && ok[1] && ok[2] && vk > 0 && vk < 256 && scan < 256)
            events.push_back({static_cast<std::uint8_t>(vk), static_cast<std::uint8_t>(scan),
                              flags & (kExtendedKey | kMouseEvent), 0});
    }
    return events;
}

} // namespace

void keepKeysDownIn(const QString &path)
{
    keysDown().setListener([path](const std::vector<KeyEvent> &down) {
        if (down.empty()) {
            QFile::remove(path);
            return;
        }
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(linesOf(down));
    });
}

void releaseKeysLeftDown(const QString &path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const std::vector<KeyEvent> left = eventsOf(file.readAll());
        file.close();
        // The latest press is released first, as in releaseAll(); with no keyboard the list is
        // passed over.
        if (const auto keyboard = keyboardBackend())
            for (auto it = left.rbegin(); it != left.rend(); ++it) {
                const KeyEvent up = releaseOf(*it);
                sendRelease(*keyboard, up);
            }
    }
    // Runs even without a file or a keyboard, for keys the list does not name.
    releaseSynthesisedKeys();
    QFile::remove(path);
}

void keepLocksOffIn(const QString &path)
{
    // The std::string argument picks the other overload, so this does not call itself.
    playback::keepLocksOffIn(path.toLocal8Bit().toStdString());
}

void restoreLocksLeftOff(const QString &path)
{
    playback::restoreLocksLeftOff(path.toLocal8Bit().toStdString());
}

} // namespace playback
