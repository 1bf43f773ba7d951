#pragma once
// Tellwick does not hear itself: while one of its own sounds plays (a feedback
// sound, the spoken reply), and for a short tail after the last one ends, it
// is deaf, and the recogniser hears silence in place of the microphone. The
// tail covers the sound still on its way from the speakers' buffers into the
// microphone's. A sound that never says it ended counts as ended after its
// longest time.

#include <QObject>
#include <QSet>

class OwnSounds : public QObject {
    Q_OBJECT
public:
    // After the last sound ends, how long Tellwick stays deaf.
    static constexpr int TailMs = 600;

    explicit OwnSounds(QObject *parent = nullptr);

    // A sound starts now; it ends with end(id), or by itself after longestMs.
    int begin(int longestMs);
    void end(int id);
    bool deaf() const { return m_deaf; }

signals:
    void deafChanged(bool deaf);

private:
    void hearAgain();

    QSet<int> m_playing;
    int m_next = 0;
    bool m_deaf = false;
    class QTimer *m_tail;
};
