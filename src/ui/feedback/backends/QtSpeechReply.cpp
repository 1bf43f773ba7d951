// The spoken reply through Qt's text-to-speech module, on the engine CMake
// names (speechd: speech-dispatcher on Linux). The engine lives on a thread of
// its own, "spoken reply": starting it can take seconds (speech-dispatcher is
// started on the first connection), and the window must not stop meanwhile.
#include "ui/feedback/SpokenReply.h"
#include "ui/feedback/backends/ReplyTurn.h"

#include <QPointer>
#include <QTextToSpeech>
#include <QThread>
#include <QTimer>

#include <utility>

namespace {

QString engineName()
{
    return QStringLiteral(TELLWICK_SPEECH_ENGINE);
}

class QtSpeechReply : public SpokenReply {
public:
    QtSpeechReply()
        : m_turn(
              [this] {
                  if (QTextToSpeech *speech = m_speech)
                      QMetaObject::invokeMethod(
                          speech, [speech] { speech->stop(); }, Qt::QueuedConnection);
              },
              [this] { emit finished(); })
    {
        m_thread.setObjectName(QStringLiteral("spoken reply"));
        m_anchor.moveToThread(&m_thread);
    }

    ~QtSpeechReply() override
    {
        if (!m_thread.isRunning())
            return;
        if (QTextToSpeech *speech = m_speech)
            QMetaObject::invokeMethod(
                speech, [speech] { delete speech; }, Qt::QueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    QString unavailable() override
    {
        if (!QTextToSpeech::availableEngines().contains(engineName()))
            return QStringLiteral("no text-to-speech engine \"%1\" installed").arg(engineName());
        return m_error;
    }

    void prepare() override
    {
        if (m_thread.isRunning() || !unavailable().isEmpty())
            return;
        m_thread.start();
        // Made in its thread; what it says of its state comes back queued.
        QPointer<QtSpeechReply> self(this);
        QMetaObject::invokeMethod(
            &m_anchor,
            [this, self] {
                auto *speech = new QTextToSpeech(engineName());
                const QString error = speech->state() == QTextToSpeech::Error ? speech->errorString() : QString();
                connect(speech, &QTextToSpeech::stateChanged, this, &QtSpeechReply::onState, Qt::QueuedConnection);
                QMetaObject::invokeMethod(
                    this,
                    [this, self, speech, error] {
                        if (!self)
                            return;
                        m_speech = speech;
                        if (!error.isEmpty())
                            fail(error.isEmpty() ? QStringLiteral("the speech engine did not start") : error);
                        else if (!m_waiting.isEmpty())
                            speak(std::exchange(m_waiting, QString()));
                    },
                    Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
    }

    void say(const QString &text) override
    {
        if (!unavailable().isEmpty()) {
            QTimer::singleShot(0, this, [this] { emit finished(); });
            return;
        }
        m_turn.begin();
        prepare();
        if (m_speech)
            speak(text);
        else
            m_waiting = text; // said once the engine is up
    }

private:
    void speak(const QString &text)
    {
        QTextToSpeech *speech = m_speech;
        QMetaObject::invokeMethod(
            speech, [speech, text] { speech->say(text); }, Qt::QueuedConnection);
    }

    void onState(QTextToSpeech::State state)
    {
        if (state == QTextToSpeech::Error) {
            fail(QStringLiteral("the speech engine failed"));
            return;
        }
        if (state == QTextToSpeech::Speaking)
            m_turn.sounding();
        else if (state == QTextToSpeech::Ready && m_turn.sounded())
            m_turn.end();
    }

    void fail(const QString &error)
    {
        m_error = error;
        m_waiting.clear();
        m_turn.end();
    }

    // The thread's own object, through which work is handed to the thread.
    struct Anchor : QObject {
    } m_anchor;
    QThread m_thread;
    QPointer<QTextToSpeech> m_speech; // lives in m_thread
    ReplyTurn m_turn;
    QString m_waiting;
    QString m_error;
};

} // namespace

std::unique_ptr<SpokenReply> createSpokenReply()
{
    return std::make_unique<QtSpeechReply>();
}
