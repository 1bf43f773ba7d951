#pragma once
// The listening key: one key, pressed in any window, that switches between
// Editor and Hands Free, or that Hands Free listens only while it is held
// (push to talk). The choice lives in "Listening Key.dat" in the data folder.

#include <QString>

#include <optional>
#include <vector>

struct NamedKey {
    const char *name; // as stored and shown: "F12", "Scroll Lock", ...
    unsigned long x11Keysym;
    int windowsVirtualKey;
    int qtKey; // Qt::Key, for choosing the key by pressing it
};

// The keys that can be chosen: keys that type nothing and that games rarely need.
const std::vector<NamedKey> &listeningKeys();
const NamedKey *findListeningKey(const QString &name);
const NamedKey *listeningKeyForQtKey(int qtKey);

enum class ListeningKeyUse { Toggle, PushToTalk };

struct ListeningKeySetting {
    QString key; // empty: no listening key
    ListeningKeyUse use = ListeningKeyUse::Toggle;

    bool operator==(const ListeningKeySetting &) const = default;
};

// The file's two lines: the key's name, then "Toggle" or "Push to talk".
// A missing file or an unknown key reads as no key; unknown uses as Toggle.
// Blank lines and spaces around a line are skipped. refused gets the one
// message for a file over its limits or with an unknown key.
ListeningKeySetting loadListeningKey(const QString &path, QString *refused = nullptr);
// False with a reason for a person when the file could not be written.
std::optional<QString> saveListeningKey(const QString &path, const ListeningKeySetting &setting);
