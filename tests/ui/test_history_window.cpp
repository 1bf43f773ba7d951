// The History window follows the history while it is open: a reader at the
// newest row is taken to each new one; one who went up to an older row stays
// there, also when the oldest row goes at the bound. Keys as a user presses them.
#include "history/UtteranceHistory.h"
#include "ui/history/HistoryWindow.h"

#include <QTableView>
#include <QTest>

namespace {

void addEntry(UtteranceHistory &history, const QString &heard)
{
    history.add({HistoryEntry::Kind::Utterance, QDateTime::currentDateTime(), heard,
                 QStringLiteral("\"%1\": command sent").arg(heard), QStringLiteral("x")});
}

QString currentHeard(const HistoryWindow &window)
{
    return window.table()->currentIndex().siblingAtColumn(UtteranceHistory::HeardColumn).data().toString();
}

} // namespace

class TestHistoryWindow : public QObject {
    Q_OBJECT
private slots:
    void followsTheNewestRow_data()
    {
        QTest::addColumn<int>("held");   // entries before the window opens
        QTest::addColumn<int>("upKeys"); // Up presses before the new entry
        QTest::addColumn<QString>("current");
        QTest::newRow("empty, then one") << 0 << 0 << "new";
        QTest::newRow("at the newest") << 3 << 0 << "new";
        QTest::newRow("gone up") << 3 << 1 << "1";
        QTest::newRow("at the newest, at the bound") << UtteranceHistory::Capacity << 0 << "new";
        QTest::newRow("gone up, at the bound") << UtteranceHistory::Capacity << 2 << "197";
    }
    void followsTheNewestRow()
    {
        QFETCH(int, held);
        QFETCH(int, upKeys);
        QFETCH(QString, current);
        UtteranceHistory history;
        for (int i = 0; i < held; ++i)
            addEntry(history, QString::number(i));
        HistoryWindow window(history);
        window.showNewest();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.table()->hasFocus());
        if (held > 0)
            QCOMPARE(currentHeard(window), QString::number(held - 1));
        for (int i = 0; i < upKeys; ++i)
            QTest::keyClick(window.table(), Qt::Key_Up);
        addEntry(history, QStringLiteral("new"));
        QCOMPARE(currentHeard(window), current);
        QCOMPARE(window.table()->selectionModel()->selectedRows().size(), 1);
    }

    void escapeCloses()
    {
        UtteranceHistory history;
        HistoryWindow window(history);
        window.showNewest();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::keyClick(window.table(), Qt::Key_Escape);
        QVERIFY(!window.isVisible());
    }
};

QTEST_MAIN(TestHistoryWindow)
#include "test_history_window.moc"
