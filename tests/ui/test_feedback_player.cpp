// The feedback player on a real sound server of the test's own: each sound
// the user turned on reaches the server's sink (read back from its monitor),
// Tellwick is deaf from before it plays until after it has ended, and a sound
// that is off plays nothing and leaves Tellwick hearing.
#include "ui/feedback/FeedbackPlayer.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

namespace {

// A voice that is never asked to speak in these cases.
class SilentReply : public SpokenReply {
public:
    QString unavailable() override { return {}; }
    void say(const QString &) override
    {
        ++said;
        QTimer::singleShot(0, this, [this] { emit finished(); });
    }
    int said = 0;
};

// What the sink plays from now on, as 16 kHz mono samples.
class SinkRecording {
public:
    SinkRecording()
    {
        m_parec.start(QStringLiteral("parec"), {QStringLiteral("--device=mic.monitor"),
                                                QStringLiteral("--format=s16le"), QStringLiteral("--rate=16000"),
                                                QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=10")});
    }
    bool started() { return m_parec.waitForStarted(10000); }
    // The loudest sample heard until now, in parts of full scale.
    double loudest()
    {
        m_parec.waitForReadyRead(200);
        m_bytes += m_parec.readAll();
        int peak = 0;
        const auto *samples = reinterpret_cast<const qint16 *>(m_bytes.constData());
        for (qsizetype i = 0; i < m_bytes.size() / 2; ++i)
            peak = std::max(peak, std::abs(int(samples[i])));
        return peak / 32768.0;
    }
    ~SinkRecording()
    {
        m_parec.kill();
        m_parec.waitForFinished();
    }

private:
    QProcess m_parec;
    QByteArray m_bytes;
};

} // namespace

Q_DECLARE_METATYPE(FeedbackPlayer::Sound)

class TestFeedbackPlayer : public QObject {
    Q_OBJECT
private slots:
    void sound_data()
    {
        QTest::addColumn<FeedbackPlayer::Sound>("sound");
        QTest::addColumn<bool>("on");
        QTest::newRow("command sent") << FeedbackPlayer::Sound::CommandSent << true;
        QTest::newRow("not sure") << FeedbackPlayer::Sound::NotSure << true;
        QTest::newRow("push-to-talk key down") << FeedbackPlayer::Sound::KeyDown << true;
        QTest::newRow("push-to-talk key up") << FeedbackPlayer::Sound::KeyUp << true;
        QTest::newRow("not sure, sounds off") << FeedbackPlayer::Sound::NotSure << false;
        QTest::newRow("command sent, sounds off") << FeedbackPlayer::Sound::CommandSent << false;
    }
    void sound()
    {
        QFETCH(FeedbackPlayer::Sound, sound);
        QFETCH(bool, on);
        auto reply = std::make_unique<SilentReply>();
        SilentReply *voice = reply.get();
        FeedbackPlayer player(std::move(reply));
        player.setChoice({on, false});
        QSignalSpy deaf(&player, &FeedbackPlayer::deafChanged);
        SinkRecording sink;
        QVERIFY2(sink.started(), "parec could not record the sound server's sink");
        QTest::qWait(300); // the recording runs before the sound starts
        QVERIFY2(sink.loudest() < 0.01, "the sink was not silent before the sound");

        switch (sound) {
        case FeedbackPlayer::Sound::CommandSent:
            player.commandSent(QStringLiteral("computer fire"));
            break;
        case FeedbackPlayer::Sound::NotSure:
            player.notSure();
            break;
        case FeedbackPlayer::Sound::KeyDown:
        case FeedbackPlayer::Sound::KeyUp:
            player.pushToTalkKey(sound == FeedbackPlayer::Sound::KeyDown);
            break;
        }
        QCOMPARE(voice->said, 0); // the spoken reply is off

        if (!on) {
            QCOMPARE(player.deaf(), false);
            QTest::qWait(1000);
            QVERIFY2(sink.loudest() < 0.01, "a sound that is off reached the sink");
            QCOMPARE(deaf.count(), 0);
            return;
        }
        // Deaf at once, before the first sample can reach a microphone.
        QCOMPARE(player.deaf(), true);
        QCOMPARE(deaf.count(), 1);
        QVERIFY(deaf.wait(10000)); // hearing again, once it has ended and its tail is over
        QCOMPARE(deaf.last().at(0).toBool(), false);
        QVERIFY(!player.deaf());
        const double peak = sink.loudest();
        QVERIFY2(peak > 0.2, qPrintable(QStringLiteral("the sound peaked at %1 of full scale on the sink").arg(peak)));
    }

    // Sounds and the reply together: deaf until the last of them has ended.
    void overlapping()
    {
        auto reply = std::make_unique<SilentReply>();
        SilentReply *voice = reply.get();
        FeedbackPlayer player(std::move(reply));
        player.setChoice({true, true});
        QSignalSpy deaf(&player, &FeedbackPlayer::deafChanged);
        player.commandSent(QStringLiteral("computer fire"));
        player.notSure();
        QCOMPARE(voice->said, 1);
        QVERIFY(deaf.wait(10000));
        QCOMPARE(deaf.count(), 2); // deaf once, hearing once: never hearing between the two sounds
        QCOMPARE(deaf.at(0).at(0).toBool(), true);
        QCOMPARE(deaf.at(1).at(0).toBool(), false);
    }
};

QTEST_GUILESS_MAIN(TestFeedbackPlayer)
#include "test_feedback_player.moc"
