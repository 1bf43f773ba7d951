#pragma once
// Before Hands Free plays a voice file whose commands press chords the desktop
// acts on (see playback/SystemChords.h), the user sees those commands and
// decides. A yes is kept for that file with those contents, in a file of the
// user's data folder (never in the voice file, which may be someone else's);
// a changed file asks again, and a no is asked again the next time.

#include <QString>

class CommandTable;
class QWidget;

class SystemChordCheck {
public:
    // acceptedFile: where the accepted files are kept.
    explicit SystemChordCheck(QString acceptedFile) : m_acceptedFile(std::move(acceptedFile)) {}

    // True when Hands Free may play the commands of the voice file at path as
    // table holds them: none presses a system chord, the user accepted this
    // file with these contents before, or accepts it now (asked with parent).
    bool mayPlay(QWidget *parent, const QString &path, const CommandTable &table);

private:
    bool isAccepted(const QByteArray &key) const;
    void keepAccepted(const QByteArray &key);

    QString m_acceptedFile;
};
