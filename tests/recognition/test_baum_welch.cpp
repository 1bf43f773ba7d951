// Baum-Welch statistics and the MAP update on a model small enough to follow
// by hand: two phones (silence and AA) of three states, one codebook each of
// two one-dimensional Gaussians, and frames that are silence, then AA, then
// silence again.
#include "recognition/adaptation/AcousticModelFiles.h"
#include "recognition/adaptation/BaumWelch.h"
#include "recognition/adaptation/MapUpdate.h"
#include "recognition/adaptation/SentenceHmm.h"

#include <QTest>

#include <numeric>

namespace {

const QByteArray kMdef = "0.3\n2 n_base\n1 n_tri\n12 n_state_map\n9 n_tied_state\n6 n_tied_ci_state\n2 n_tied_tmat\n"
                         "#\n# Columns definitions\n#base lft  rt p attrib tmat      ... state id's ...\n"
                         "SIL - - - filler 0 0 1 2 N\n"
                         "AA - - - n/a 1 3 4 5 N\n"
                         "AA SIL SIL s n/a 1 6 7 8 N\n";

struct TinyModel {
    GaussianParameters means, variances;
    MixtureWeights weights;
    ModelDefinition mdef;
    TransitionMatrices tmat;
    Pronunciations dict{{"a", {{"AA"}}},
                        {"oops", {{"ZZ"}}},
                        // a first pronunciation too long for a short vowel, and one that fits
                        {"ah", {{"AA", "AA", "AA", "AA", "AA", "AA"}, {"ZZ"}, {"AA"}}}};

    TinyModel()
    {
        means.codebooks = variances.codebooks = 2;
        means.densities = variances.densities = 2;
        means.streamLength = variances.streamLength = {1};
        means.values = {0.0f, 0.5f, 5.0f, 6.0f};
        variances.values = {1.0f, 1.0f, 1.0f, 1.0f};
        weights.senones = 9;
        weights.streams = 1;
        weights.densities = 2;
        weights.values.assign(18, 0.5f);
        tmat.count = 2;
        tmat.rows = 3;
        tmat.cols = 4;
        const std::vector<float> one = {0.5f, 0.4f, 0.1f, 0, 0, 0.5f, 0.4f, 0.1f, 0, 0, 0.5f, 0.5f};
        tmat.values = one;
        tmat.values.insert(tmat.values.end(), one.begin(), one.end());
    }
};

// silence, then the vowel at about 5.5, then silence: one value a frame.
std::vector<float> frames(int silence, int vowel)
{
    std::vector<float> x;
    for (int i = 0; i < silence; ++i)
        x.push_back(0.2f * float(i % 3));
    for (int i = 0; i < vowel; ++i)
        x.push_back(5.5f + 0.3f * float(i % 2));
    for (int i = 0; i < silence; ++i)
        x.push_back(0.1f * float(i % 4));
    return x;
}

double sum(const std::vector<double> &v)
{
    return std::accumulate(v.begin(), v.end(), 0.0);
}

} // namespace

class TestBaumWelch : public QObject {
    Q_OBJECT
    TinyModel m;

private slots:
    void initTestCase() { QCOMPARE(parseTextModelDefinition(kMdef, &m.mdef), QString()); }

    // Every frame is in exactly one state and leaves it once: the occupancies
    // and the transition counts each add up to the number of frames.
    void posteriorsAddUpToTheFrames_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<int>("silence");
        QTest::addColumn<int>("vowel");
        QTest::newRow("one word") << QStringList{"a"} << 10 << 10;
        QTest::newRow("two words, long silences") << QStringList{"a", "a"} << 40 << 12;
        QTest::newRow("no silence at all") << QStringList{"a"} << 0 << 9;
        QTest::newRow("the pronunciation that fits") << QStringList{"ah"} << 0 << 6;
    }
    void posteriorsAddUpToTheFrames()
    {
        QFETCH(QStringList, words);
        QFETCH(int, silence);
        QFETCH(int, vowel);
        SentenceHmm hmm;
        QCOMPARE(buildSentenceHmm(words, m.dict, m.mdef, m.tmat, &hmm), QString());
        BaumWelch bw(m.means, m.variances, m.weights, m.mdef, m.tmat);
        QCOMPARE(bw.check(), QString());
        AdaptationStatistics stats = bw.emptyStatistics();
        const std::vector<float> x = frames(silence, vowel);
        QVERIFY(bw.accumulate(hmm, x, &stats));
        const double n = double(x.size());
        QCOMPARE(stats.frames, n);
        QVERIFY2(std::abs(sum(stats.occupancy) - n) < 1e-3 * n, qPrintable(QString::number(sum(stats.occupancy))));
        QVERIFY2(std::abs(sum(stats.transitions) - n) < 1e-6 * n, qPrintable(QString::number(sum(stats.transitions))));
        // The vowel's frames are the AA codebook's, and their mean is the vowel's.
        const double aa = stats.occupancy[2] + stats.occupancy[3];
        QVERIFY2(std::abs(aa - vowel) < 1.0, qPrintable(QString::number(aa)));
        QVERIFY(std::abs((stats.firstMoment[2] + stats.firstMoment[3]) / aa - 5.65) < 0.2);
    }

    // More phones than the frames can hold, or far more frames than one
    // sentence takes: nothing is aligned, nothing is added.
    void sentenceThatCannotAlignAddsNothing_data()
    {
        QTest::addColumn<int>("words");
        QTest::addColumn<int>("silence");
        QTest::addColumn<int>("vowel");
        QTest::newRow("too many phones") << 12 << 4 << 10;
        QTest::newRow("over a minute") << 1 << 3000 << 10;
    }
    void sentenceThatCannotAlignAddsNothing()
    {
        QFETCH(int, words);
        QFETCH(int, silence);
        QFETCH(int, vowel);
        SentenceHmm hmm;
        QCOMPARE(buildSentenceHmm(QStringList(words, "a"), m.dict, m.mdef, m.tmat, &hmm), QString());
        BaumWelch bw(m.means, m.variances, m.weights, m.mdef, m.tmat);
        AdaptationStatistics stats = bw.emptyStatistics();
        QVERIFY(!bw.accumulate(hmm, frames(silence, vowel), &stats));
        QCOMPARE(stats.frames, 0.0);
        QCOMPARE(sum(stats.occupancy), 0.0);
        QCOMPARE(sum(stats.transitions), 0.0);
    }

    void unknownWordOrPhoneIsNamed_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("error");
        QTest::newRow("word") << QStringList{"a", "zorblax"} << "the word \"zorblax\" is not in the dictionary";
        QTest::newRow("phone") << QStringList{"oops"} << "the phone ZZ of \"oops\" is not in the model";
    }
    void unknownWordOrPhoneIsNamed()
    {
        QFETCH(QStringList, words);
        QFETCH(QString, error);
        SentenceHmm hmm;
        QCOMPARE(buildSentenceHmm(words, m.dict, m.mdef, m.tmat, &hmm), error);
    }

    // One Gaussian of one value (prior mean 0, variance 1) that saw two frames
    // at 2: the new variance is the prior's second moment about the new mean
    // (its variance plus the shift of the mean, squared) and the data's, by
    // their weights. Without the shift term the variance comes out too small.
    void mapVarianceIsTakenAboutTheNewMean_data()
    {
        QTest::addColumn<double>("tau");
        QTest::addColumn<double>("mean");
        QTest::addColumn<double>("variance");
        // mean = 4 / (tau + 2); variance = (tau (1 + mean^2) + 8 - 8 mean + 2 mean^2) / (tau + 2)
        QTest::newRow("weight 2") << 2.0 << 1.0 << 1.5;
        QTest::newRow("weight 6") << 6.0 << 0.5 << 1.5;
        QTest::newRow("weight 1") << 1.0 << 4.0 / 3.0
                                  << (1.0 * (1.0 + 16.0 / 9.0) + 8.0 - 32.0 / 3.0 + 32.0 / 9.0) / 3.0;
        QTest::newRow("no weight: the data's own, floored") << 0.0 << 2.0 << 1e-5;
    }
    void mapVarianceIsTakenAboutTheNewMean()
    {
        QFETCH(double, tau);
        QFETCH(double, mean);
        QFETCH(double, variance);
        GaussianParameters means, variances;
        means.codebooks = variances.codebooks = 1;
        means.densities = variances.densities = 1;
        means.streamLength = variances.streamLength = {1};
        means.values = {0.0f};
        variances.values = {1.0f};
        TransitionMatrices tmat; // no matrices
        AdaptationStatistics stats;
        stats.occupancy = {2.0};
        stats.firstMoment = {4.0};
        stats.secondMoment = {8.0};
        mapUpdate(stats, {tau, tau, tau}, &means, &variances, &tmat);
        QVERIFY2(std::abs(means.values[0] - mean) < 1e-6, qPrintable(QString::number(means.values[0])));
        QVERIFY2(std::abs(variances.values[0] - variance) < 1e-6, qPrintable(QString::number(variances.values[0])));
    }

    // With no prior weight the means become the data's; with much data and a
    // small weight they come close; Gaussians and rows that saw nothing stay.
    void mapMovesTowardsTheData()
    {
        SentenceHmm hmm;
        QCOMPARE(buildSentenceHmm({"a"}, m.dict, m.mdef, m.tmat, &hmm), QString());
        BaumWelch bw(m.means, m.variances, m.weights, m.mdef, m.tmat);
        AdaptationStatistics stats = bw.emptyStatistics();
        QVERIFY(bw.accumulate(hmm, frames(10, 30), &stats));
        stats.occupancy[0] = 0.0; // as if the first silence Gaussian saw nothing
        GaussianParameters means = m.means, variances = m.variances;
        TransitionMatrices tmat = m.tmat;
        mapUpdate(stats, {0.0, 0.0, 0.0}, &means, &variances, &tmat);
        QCOMPARE(means.values[0], m.means.values[0]);
        QCOMPARE(variances.values[0], m.variances.values[0]);
        const double data = stats.firstMoment[3] / stats.occupancy[3];
        QVERIFY(std::abs(means.values[3] - data) < 1e-4);
        QVERIFY(variances.values[3] > 0.0f && variances.values[3] < 0.5f);
        GaussianParameters cautious = m.means, cautiousVar = m.variances;
        TransitionMatrices cautiousTmat = m.tmat;
        mapUpdate(stats, {1e9, 1e9, 1e9}, &cautious, &cautiousVar, &cautiousTmat);
        QVERIFY(std::abs(cautious.values[3] - m.means.values[3]) < 1e-4);
        // The rows stay probabilities, and the vowel's long stay shows in its self-loops.
        for (int row = 0; row < tmat.count * tmat.rows; ++row) {
            double total = 0;
            for (int j = 0; j < tmat.cols; ++j)
                total += tmat.values[size_t(row * tmat.cols + j)];
            QVERIFY(std::abs(total - 1.0) < 1e-5);
        }
        QVERIFY(tmat.at(1, 1, 1) > m.tmat.at(1, 1, 1));
    }
};

QTEST_GUILESS_MAIN(TestBaumWelch)
#include "test_baum_welch.moc"
