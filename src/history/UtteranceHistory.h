#pragma once
// The last utterances of Hands Free and the plays of Test Word: when, what was
// heard, what became of it (as the status line said it) and which command was
// typed. A table model, so that a window can show it as it changes; bounded,
// the oldest entry goes first.

#include "history/DailyLog.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QString>

#include <deque>
#include <optional>

struct HistoryEntry {
    enum class Kind { Utterance, TestWord };
    Kind kind = Kind::Utterance;
    QDateTime time;
    // An utterance: the phrase heard or the one it sounded closest to, empty
    // for a sound without words. A test: the word tested.
    QString heard;
    // What the status line said of it.
    QString decision;
    // The command typed; nothing when none was.
    std::optional<QString> sent;
};

// The entry as one line of the daily log, for example
//   Heard at 21:05:03: "computer fire"; "computer fire": command sent; sent "fired¬cr"
// A quote inside a quoted text is doubled; control characters become spaces,
// so that every entry stays one line.
QString historyLine(const HistoryEntry &entry, const LogClock &clock);

class UtteranceHistory : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int Capacity = 200;
    enum Column { TimeColumn, HeardColumn, DecisionColumn, SentColumn, ColumnCount };

    explicit UtteranceHistory(LogClock clock = {}, QObject *parent = nullptr);

    // Appends an entry (the oldest goes once Capacity are held); its number
    // names it for update() as long as it is held.
    quint64 add(const HistoryEntry &entry);
    void update(quint64 number, const HistoryEntry &entry);
    int size() const { return int(m_entries.size()); }
    const HistoryEntry &at(int row) const { return m_entries.at(std::size_t(row)); }

    // The texts of the window's cells: the time, the phrase ("(no words)",
    // "(Test Word)"), the decision, the command ("(nothing)").
    QString cellText(int row, int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    LogClock m_clock;
    std::deque<HistoryEntry> m_entries;
    quint64 m_first = 0; // the number of m_entries.front()
};
