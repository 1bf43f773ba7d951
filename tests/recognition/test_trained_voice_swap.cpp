// Swapping a new trained voice in: a kill at any step leaves either the
// previous model or the new one, whole, and the next start finds it.
#include "recognition/adaptation/TrainedVoice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "support/KilledAtEachStep.h"

namespace {

// The trained voice's folder in the data folder.
const QString VoiceFolderName = QStringLiteral("Trained Voice");

const QStringList ModelFiles{"mdef",  "sendump",   "feat.params",        "noisedict",
                             "means", "variances", "transition_matrices"};

// A model folder whose files all hold mark.
bool writeModel(const QString &folder, const QByteArray &mark)
{
    if (!QDir().mkpath(folder))
        return false;
    for (const QString &name : ModelFiles) {
        QFile f(folder + "/" + name);
        if (!f.open(QIODevice::WriteOnly) || f.write(mark) != mark.size())
            return false;
    }
    return true;
}

// The mark of the whole model in folder, or why it is not one.
QByteArray markOf(const QString &folder)
{
    if (folder.isEmpty())
        return "<no trained voice>";
    QByteArray mark;
    for (const QString &name : ModelFiles) {
        QFile f(folder + "/" + name);
        if (!f.open(QIODevice::ReadOnly))
            return "<missing " + name.toLatin1() + ">";
        const QByteArray bytes = f.readAll();
        if (!mark.isEmpty() && bytes != mark)
            return "<mixed>";
        mark = bytes;
    }
    return mark;
}

// The system calls of a swap that change the folders, and those that read them.
const QString SwapCalls = QStringLiteral("rename,renameat,renameat2,unlink,unlinkat,rmdir,mkdir,mkdirat,openat");

} // namespace

class TestTrainedVoiceSwap : public QObject {
    Q_OBJECT
private slots:
    void aKillAtAnyStepLeavesAWholeModel_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("hadOne");
        QTest::newRow("exchange, over a trained voice") << "best" << true;
        QTest::newRow("two renames, over a trained voice") << "renames" << true;
        QTest::newRow("the first trained voice") << "best" << false;
    }
    void aKillAtAnyStepLeavesAWholeModel()
    {
        QFETCH(QString, method);
        QFETCH(bool, hadOne);
        QVERIFY2(!killedateachstep::strace().isEmpty(), "strace is needed (scripts/packages.txt)");
        // The steps of one whole swap, each a call on the data folder.
        QList<killedateachstep::Step> steps;
        {
            QTemporaryDir data;
            const QString folder = data.filePath(VoiceFolderName);
            if (hadOne)
                QVERIFY(writeModel(folder, "old"));
            QVERIFY(writeModel(trainedvoice::prepareStaging(folder), "new"));
            steps = killedateachstep::steps({INSTALL_ONCE, method, folder + ".new", folder}, SwapCalls, data.path());
            QCOMPARE(markOf(trainedvoice::inUse(folder)), QByteArray("new"));
        }
        QVERIFY2(!steps.isEmpty(), "the swap could not be traced");
        for (const killedateachstep::Step &step : std::as_const(steps)) {
            QTemporaryDir data;
            const QString folder = data.filePath(VoiceFolderName);
            const QString staging = trainedvoice::prepareStaging(folder);
            if (hadOne)
                QVERIFY(writeModel(folder, "old"));
            QVERIFY(writeModel(staging, "new"));
            QCOMPARE(killedateachstep::killedAt({INSTALL_ONCE, method, staging, folder}, SwapCalls, step), -1);
            // What the next start finds, before and after it tidies up.
            const QByteArray found = markOf(trainedvoice::inUse(folder));
            const QString where = QString("killed at %1: %2").arg(step.line, QString::fromLatin1(found));
            QVERIFY2(found == "new" || (hadOne && found == "old") || (!hadOne && found == "<no trained voice>"),
                     qPrintable(where));
            trainedvoice::tidy(folder);
            QCOMPARE(markOf(trainedvoice::inUse(folder)), found);
            QCOMPARE(trainedvoice::inUse(folder), found.startsWith('<') ? QString() : folder);
            QStringList left = QDir(data.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
            left.removeAll(VoiceFolderName);
            QVERIFY2(left.isEmpty(), qPrintable(where + ": left " + left.join(", ")));
        }
    }

    // Forgetting the voice never brings back an older one.
    void forgetRemovesThePreviousModelToo()
    {
        QTemporaryDir data;
        const QString folder = data.filePath(VoiceFolderName);
        QVERIFY(writeModel(folder, "new"));
        QVERIFY(writeModel(folder + ".old", "old")); // left by a swap cut off after its second rename
        QVERIFY(trainedvoice::forget(folder).isEmpty());
        QCOMPARE(trainedvoice::inUse(folder), QString());
        QVERIFY(QDir(data.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    }
};

QTEST_APPLESS_MAIN(TestTrainedVoiceSwap)
#include "test_trained_voice_swap.moc"
