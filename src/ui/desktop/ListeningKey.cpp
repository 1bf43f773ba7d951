/*
 * Turns the choice of listening key into a two-line text file and back, and holds the table of
 * keys that may be chosen. Both lookups walk that one table, by stored name or by Qt key code, so
 * a row added there is at once known to the loader too. Reading accepts a key's name only if the
 * table has it; writing does no such check and stores the setting as it is given.
 */
#include "ui/desktop/ListeningKey.h"

#include "history/StateFile.h"
#include "history/TextFile.h"

#include <QDir>

#include <Qt>

namespace {

constexpr const char *ToggleText = "Toggle";
// Written to the file and compared on reading, so a changed text here would make files already
// saved read as Toggle.
constexpr const char *PushToTalkText = "Push to talk";

} // namespace

// Built once at the first call and not changed afterwards, so the pointers that the two lookups
// return into it stay valid while the program runs.
const std::vector<NamedKey> &listeningKeys()
{
    // X11 keysyms from keysymdef.h, Windows virtual keys from winuser.h.
    static const std::vector<NamedKey> keys = {
        {"F1", 0xffbe, 0x70, Qt::Key_F1},
        {"F2", 0xffbf, 0x71, Qt::Key_F2},
        {"F3", 0xffc0, 0x72, Qt::Key_F3},
        {"F4", 0xffc1, 0x73, Qt::Key_F4},
        {"F5", 0xffc2, 0x74, Qt::Key_F5},
        {"F6", 0xffc3, 0x75, Qt::Key_F6},
        {"F7", 0xffc4, 0x76, Qt::Key_F7},
        {"F8", 0xffc5, 0x77, Qt::Key_F8},
        {"F9", 0xffc6, 0x78, Qt::Key_F9},
        {"F10", 0xffc7, 0x79, Qt::Key_F10},
        {"F11", 0xffc8, 0x7a, Qt::Key_F11},
        {"F12", 0xffc9, 0x7b, Qt::Key_F12},
        {"Scroll Lock", 0xff14, 0x91, Qt::Key_ScrollLock},
        {"Pause", 0xff13, 0x13, Qt::Key_Pause},
        {"Insert", 0xff63, 0x2d, Qt::Key_Insert},
        {"Home", 0xff50, 0x24, Qt::Key_Home},
        {"End", 0xff57, 0x23, Qt::Key_End},
        {"Page Up", 0xff55, 0x21, Qt::Key_PageUp},
        {"Page Down", 0xff56, 0x22, Qt::Key_PageDown},
    };
    return keys;
}

// Case counts: "Scroll Lock" is found, "scroll lock" gives null.
const NamedKey *findListeningKey(const QString &name)
{
    for (const NamedKey &key : listeningKeys())
        if (name == QLatin1String(key.name))
            return &key;
    return nullptr;
}

const NamedKey *listeningKeyForQtKey(int qtKey)
{
    for (const NamedKey &key : listeningKeys())
        if (key.qtKey == qtKey)
            return &key;
    return nullptr;
}

ListeningKeySetting loadListeningKey(const QString &path, QString *refused)
{
    ListeningKeySetting setting;
    const statefile::Lines read = statefile::readLines(path, {16, 256, 64 * 1024});
    if (read.status == statefile::Lines::Status::OverLimits && refused)
        *refused = statefile::overLimitsMessage(path, read.error);
    // A missing file ends here too, with no key and refused left alone; only a file over its
    // limits has set it above.
    if (!read.ok())
        return setting;
    QStringList lines;
    for (const QString &line : read.lines)
        if (!line.trimmed().isEmpty())
            lines.append(line.trimmed());
    if (lines.isEmpty())
        return setting;
    // Nothing of the setting is filled in yet, so an unknown key also discards a push-to-talk line
    // after it.
    if (!findListeningKey(lines.at(0))) {
        if (refused)
            *refused = QStringLiteral("Tellwick did not take the listening key in its file \"%1\": \"%2\" is not a "
                                      "key it can listen for. Choose one with Actions, Listening Key.")
                           .arg(QDir::toNativeSeparators(path), lines.at(0));
        return setting;
    }
    setting.key = lines.at(0);
    if (lines.size() > 1 && lines.at(1) == QLatin1String(PushToTalkText))
        setting.use = ListeningKeyUse::PushToTalk;
    return setting;
}

std::optional<QString> saveListeningKey(const QString &path, const ListeningKeySetting &setting)
{
    const QString use = QLatin1String(setting.use == ListeningKeyUse::PushToTalk ? PushToTalkText : ToggleText);
    const QByteArray bytes = textfile::encode(setting.key + QStringLiteral("\r\n") + use + QStringLiteral("\r\n"));
    const textfile::WriteResult written = textfile::replaceFile(path, bytes);
    if (written.ok)
        return std::nullopt;
    return written.error;
}
