// The status line shows every text whole one way or another: a text wider
// than the line is shortened with an ellipsis on screen, and the whole text
// is its tooltip and what a screen reader reads.
#include "ui/status/StatusLine.h"
#include "ui/status/StatusText.h"

#include <QLabel>
#include <QTest>

class TestStatusLine : public QObject {
    Q_OBJECT
private slots:
    void wholeTextEverywhere_data()
    {
        QTest::addColumn<QString>("closest");
        QTest::addColumn<QString>("pcs");
        QTest::addColumn<bool>("shortened");
        QTest::newRow("a short text fits") << "fire"
                                           << "" << false;
        QTest::newRow("a long phrase Tellwick was not sure of") << "switch to the secondary weapon and reload it"
                                                                << "" << true;
        QTest::newRow("a long word without its PCS") << "deploy the automated sentry turret"
                                                     << "okay soldier" << true;
    }
    void wholeTextEverywhere()
    {
        QFETCH(QString, closest);
        QFETCH(QString, pcs);
        QFETCH(bool, shortened);
        StatusText status;
        status.enterMode(ProgramMode::HandsFree);
        status.heard(closest, false, pcs);
        StatusLine line;
        line.resize(393, StatusLine::Height);
        line.show();
        QVERIFY(QTest::qWaitForWindowExposed(&line));
        line.showStatus(status);
        const auto *label = line.findChild<QLabel *>(QStringLiteral("StatusUtterance"));
        QVERIFY(label);
        QCOMPARE(label->toolTip(), status.utteranceText());
        QCOMPARE(label->accessibleName(), status.utteranceText());
        QCOMPARE(line.text(), status.text());
        QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());
        QCOMPARE(label->text() != status.utteranceText(), shortened);
        if (shortened)
            QVERIFY(label->text().endsWith(QChar(0x2026)));
    }
};

QTEST_MAIN(TestStatusLine)
#include "test_status_line.moc"
