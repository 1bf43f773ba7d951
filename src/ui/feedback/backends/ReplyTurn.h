#pragma once
// One spoken reply's turn, as the speaking backends keep it: pending from
// begin() until end(), which reports it once; a reply that has not begun to
// sound within kStartLimitMs (the engine stuck or still starting), or still
// sounds kSpeakLimitMs after it began (a phrase ends long before), is ended
// by the limit, so that the deafness around a reply always ends.

#include <QTimer>

#include <functional>
#include <utility>

class ReplyTurn {
public:
    static constexpr int kStartLimitMs = 8000;
    static constexpr int kSpeakLimitMs = 15000;

    // onLimit silences the engine when the limit ends a turn; onEnd reports
    // the end of a turn (the reply's finished()).
    ReplyTurn(std::function<void()> onLimit, std::function<void()> onEnd)
        : m_onLimit(std::move(onLimit)), m_onEnd(std::move(onEnd))
    {
        m_limit.setSingleShot(true);
        QObject::connect(&m_limit, &QTimer::timeout, [this] {
            m_onLimit();
            end();
        });
    }
    ReplyTurn(const ReplyTurn &) = delete;
    ReplyTurn &operator=(const ReplyTurn &) = delete;

    void begin()
    {
        m_pending = true;
        m_sounded = false;
        m_limit.start(kStartLimitMs);
    }
    // The reply began to sound: from now on the speaking limit holds.
    void sounding()
    {
        if (!m_pending || m_sounded)
            return;
        m_sounded = true;
        m_limit.start(kSpeakLimitMs);
    }
    void end()
    {
        m_limit.stop();
        if (!m_pending)
            return;
        m_pending = false;
        m_onEnd();
    }
    bool pending() const { return m_pending; }
    bool sounded() const { return m_sounded; }

private:
    std::function<void()> m_onLimit, m_onEnd;
    QTimer m_limit;
    bool m_pending = false;
    bool m_sounded = false;
};
