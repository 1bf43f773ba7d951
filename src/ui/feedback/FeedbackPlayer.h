#pragma once
// Plays the feedback the user chose (FeedbackChoice): a short sound when a
// command is sent, when Tellwick was not sure of a phrase and when the
// push-to-talk key goes down and up, and the spoken reply that says the phrase
// of a command sent. While any of it plays, and for a tail after, deafChanged
// says Tellwick must not listen (OwnSounds).

#include "ui/feedback/FeedbackChoice.h"
#include "ui/feedback/OwnSounds.h"
#include "ui/feedback/SpokenReply.h"

#include <QObject>
#include <QString>

#include <array>
#include <memory>

class QSoundEffect;

class FeedbackPlayer : public QObject {
    Q_OBJECT
public:
    enum class Sound { CommandSent, NotSure, KeyDown, KeyUp };

    explicit FeedbackPlayer(std::unique_ptr<SpokenReply> reply, QObject *parent = nullptr);
    ~FeedbackPlayer() override;

    void setChoice(const FeedbackChoice &choice);
    const FeedbackChoice &choice() const { return m_choice; }
    // Empty when the spoken reply can speak here; else why not.
    QString spokenReplyUnavailable();

    // The events of Hands Free.
    void commandSent(const QString &phrase);
    void notSure();
    void pushToTalkKey(bool down);

    bool deaf() const { return m_own.deaf(); }
    // The resource path of a sound.
    static QString soundFile(Sound sound);

signals:
    void deafChanged(bool deaf);

private:
    void play(Sound sound);
    QSoundEffect *effect(Sound sound);

    FeedbackChoice m_choice;
    std::unique_ptr<SpokenReply> m_reply;
    OwnSounds m_own;
    std::array<QSoundEffect *, 4> m_effects{};
    std::array<int, 4> m_playing{}; // the OwnSounds id of each sound while it plays; 0 when not
    int m_replying = 0;
};
