/*
 * Shows the utterance history in a read-only table that uses the history itself as its model, so
 * nothing is copied and the history must outlive the window's use of it. showNewest() moves to the
 * last row when the window is brought up; after that, each insertion reaches followNewest(), which
 * decides whether the current row moves along.
 */
#include "ui/history/HistoryWindow.h"

#include "history/UtteranceHistory.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

HistoryWindow::HistoryWindow(UtteranceHistory &history, QWidget *parent) : QDialog(parent), m_history(history)
{
    setWindowTitle(QStringLiteral("History - Tellwick"));
    setModal(false);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("HistoryTable"));
    m_table->setAccessibleName(QStringLiteral("History"));
    m_table->setAccessibleDescription(QStringLiteral("What Tellwick heard and what it sent, newest last"));
    m_table->setModel(&history);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setTabKeyNavigation(false); // Tab goes on to the Close button
    m_table->setWordWrap(false);
    m_table->verticalHeader()->hide();
    QHeaderView *header = m_table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(true);
    m_table->setColumnWidth(UtteranceHistory::TimeColumn, 80);
    m_table->setColumnWidth(UtteranceHistory::HeardColumn, 150);
    m_table->setColumnWidth(UtteranceHistory::DecisionColumn, 260);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("&Close"));
    // The Close button has the reject role, so it arrives as rejected(), not accepted().
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    layout->addWidget(buttons);
    resize(640, 300);

    connect(&history, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { followNewest(first, last); });
}

void HistoryWindow::showNewest()
{
    // An empty history has no last row to select, so the table is shown without a current one.
    if (m_history.size() > 0) {
        m_table->setCurrentIndex(m_history.index(m_history.size() - 1, 0));
        m_table->scrollToBottom();
    }
    // show() does nothing for a window that is already open; raising and activating it brings it
    // forward from behind others.
    show();
    raise();
    activateWindow();
    m_table->setFocus();
}

// A reader at the newest entry stays at the newest: the new one becomes current
// (and is read out); one who went up to read an older entry stays there.
void HistoryWindow::followNewest(int first, int last)
{
    const QModelIndex current = m_table->currentIndex();
    // With rows 0 to 9 and a new row 10, a reader on row 9 is not below 9 and moves on; one on row
    // 8 stays. Without a current row the newest is taken.
    if (current.isValid() && current.row() < first - 1)
        return;
    // The column is kept, so someone reading down one column goes on in it.
    m_table->setCurrentIndex(m_history.index(last, current.isValid() ? current.column() : 0));
    m_table->scrollTo(m_table->currentIndex());
}
