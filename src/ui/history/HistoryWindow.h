#pragma once
// View, History...: the last utterances and tests as a table (time, heard,
// decision, sent), newest at the bottom, following the history while it is
// open. Read row by row with the arrow keys; Escape or Close closes it.

#include <QDialog>

class QTableView;
class UtteranceHistory;

class HistoryWindow : public QDialog {
    Q_OBJECT
public:
    HistoryWindow(UtteranceHistory &history, QWidget *parent = nullptr);

    // Shows the window (again) with the newest entry current, and gives it the keyboard.
    void showNewest();
    QTableView *table() const { return m_table; }

private:
    void followNewest(int first, int last);

    UtteranceHistory &m_history;
    QTableView *m_table = nullptr;
};
