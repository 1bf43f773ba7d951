/*
 * Each sound or reply takes an id from OwnSounds before it starts and gives it back when it ends,
 * fails or is started again, which keeps deafChanged in step. The four effects are made on first
 * need and reused, with their open ids in a second array at the same index; the reply has one id
 * of its own. An id of 0 means nothing is open.
 */
#include "ui/feedback/FeedbackPlayer.h"

#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

namespace {

// The longest a feedback sound is taken to play when it never says it ended
// (its files are a fraction of that), and the longest a spoken reply.
constexpr int kSoundLimitMs = 1500;
constexpr int kReplyLimitMs = 20000;

// The values run from 0 to 3 and index both arrays of four, so a fifth sound needs both arrays
// longer.
std::size_t indexOf(FeedbackPlayer::Sound sound)
{
    return static_cast<std::size_t>(sound);
}

} // namespace

// Q_INIT_RESOURCE declares a function of the global namespace, so it cannot be used inside the
// anonymous one above.
static void initSoundsResource()
{
    Q_INIT_RESOURCE(sounds);
}

FeedbackPlayer::FeedbackPlayer(std::unique_ptr<SpokenReply> reply, QObject *parent)
    : QObject(parent), m_reply(std::move(reply))
{
    initSoundsResource();
    connect(&m_own, &OwnSounds::deafChanged, this, &FeedbackPlayer::deafChanged);
    connect(m_reply.get(), &SpokenReply::finished, this, [this] {
        m_own.end(m_replying);
        m_replying = 0;
    });
}

FeedbackPlayer::~FeedbackPlayer() = default;

QString FeedbackPlayer::soundFile(Sound sound)
{
    switch (sound) {
    case Sound::CommandSent:
        return QStringLiteral(":/sounds/command-sent.wav");
    case Sound::NotSure:
        return QStringLiteral(":/sounds/not-sure.wav");
    case Sound::KeyDown:
        return QStringLiteral(":/sounds/key-down.wav");
    case Sound::KeyUp:
        return QStringLiteral(":/sounds/key-up.wav");
    }
    return {};
}

void FeedbackPlayer::setChoice(const FeedbackChoice &choice)
{
    m_choice = choice;
    if (m_choice.sounds) // loaded ahead, so that the first one plays at once
        for (Sound s : {Sound::CommandSent, Sound::NotSure, Sound::KeyDown, Sound::KeyUp})
            effect(s);
    if (m_choice.spokenReply) // the engine starts ahead of the first reply, once the window is up
        QTimer::singleShot(0, m_reply.get(), [reply = m_reply.get()] { reply->prepare(); });
}

QString FeedbackPlayer::spokenReplyUnavailable()
{
    return m_reply->unavailable();
}

QSoundEffect *FeedbackPlayer::effect(Sound sound)
{
    QSoundEffect *&e = m_effects[indexOf(sound)];
    if (!e) {
        e = new QSoundEffect(this);
        e->setSource(QUrl(QStringLiteral("qrc") + soundFile(sound)));
        connect(e, &QSoundEffect::playingChanged, this, [this, e, sound] {
            int &id = m_playing[indexOf(sound)];
            if (!e->isPlaying() && id) {
                m_own.end(id);
                id = 0;
            }
        });
        // An effect that cannot load never reports a stop; without this the id would stay open for
        // the full 1500 ms.
        connect(e, &QSoundEffect::statusChanged, this, [this, e, sound] {
            int &id = m_playing[indexOf(sound)];
            if (e->status() == QSoundEffect::Error && id) {
                m_own.end(id);
                id = 0;
            }
        });
    }
    return e;
}

void FeedbackPlayer::play(Sound sound)
{
    if (!m_choice.sounds)
        return;
    QSoundEffect *e = effect(sound);
    int &id = m_playing[indexOf(sound)];
    // Without this the overwritten id would stay open until its limit. The tail that end may start
    // is stopped again by begin, so deafness does not break.
    if (id)
        m_own.end(id);
    // Deaf from before the first sample leaves.
    id = m_own.begin(kSoundLimitMs);
    e->play();
}

void FeedbackPlayer::commandSent(const QString &phrase)
{
    // With sounds off this plays nothing, and the reply below is still spoken if chosen.
    play(Sound::CommandSent);
    if (!m_choice.spokenReply || phrase.isEmpty())
        return;
    if (m_replying)
        m_own.end(m_replying);
    m_replying = m_own.begin(kReplyLimitMs);
    m_reply->say(phrase);
}

void FeedbackPlayer::notSure()
{
    play(Sound::NotSure);
}

void FeedbackPlayer::pushToTalkKey(bool down)
{
    play(down ? Sound::KeyDown : Sound::KeyUp);
}
