// The level meter's reading: the peak since the last reading, in decibels
// from 60 dB below full scale (0) to full scale (1).
#include "recognition/audio/InputLevel.h"

#include <QTest>

#include <vector>

// Feeds samples to the level meter and checks what take() returns. The reading follows the largest
// magnitude of either sign, is held between 0 and 1, and take() clears the peak, so each reading
// covers only what was fed since the last one.
class TestInputLevel : public QObject {
    Q_OBJECT
private slots:
    void readsThePeak_data()
    {
        QTest::addColumn<QList<int>>("samples");
        QTest::addColumn<double>("level");
        QTest::newRow("nothing fed") << QList<int>{} << 0.0;
        QTest::newRow("digital silence") << QList<int>{0, 0, 0} << 0.0;
        QTest::newRow("full scale") << QList<int>{0, 32767, 0} << 1.0;
        QTest::newRow("the most negative sample is full scale") << QList<int>{-32768} << 1.0;
        // 3277 is a tenth of full scale, or -20 dB, and (60 - 20) / 60 is 2/3.
        QTest::newRow("20 dB down") << QList<int>{3277, -100} << 2.0 / 3.0;
        QTest::newRow("one loud sample among quiet ones") << QList<int>{10, -3277, 10} << 2.0 / 3.0;
        // A peak of 20 lies about 64 dB down, so it is held at 0 and does not go negative.
        QTest::newRow("below the floor") << QList<int>{16, -20} << 0.0;
    }
    void readsThePeak()
    {
        QFETCH(QList<int>, samples);
        QFETCH(double, level);
        std::vector<int16_t> pcm(samples.begin(), samples.end());
        InputLevel meter;
        meter.feed(pcm.data(), pcm.size());
        QVERIFY2(qAbs(meter.take() - level) < 0.01, "level off");
    }

    void eachReadingStartsAfresh()
    {
        InputLevel meter;
        const std::vector<int16_t> loud{32767};
        const std::vector<int16_t> quiet{33};
        meter.feed(loud.data(), loud.size());
        QCOMPARE(meter.take(), 1.0);
        // 33 lies just above the floor, at about 0.001; a peak kept from the loud sample would
        // still read 1.
        meter.feed(quiet.data(), quiet.size());
        QVERIFY(meter.take() < 0.01);
        QCOMPARE(meter.take(), 0.0);
    }
};

QTEST_APPLESS_MAIN(TestInputLevel)
#include "test_input_level.moc"
