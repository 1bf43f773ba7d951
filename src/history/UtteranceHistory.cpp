/*
 * Holds a bounded run of entries in a deque and presents them as a table, one row per entry. An
 * entry keeps the number that add gave it, while its row moves up by one whenever the oldest is
 * dropped; m_first ties the two together, row = number - m_first. Views ask through data, which
 * takes its text from cellText. historyLine stands apart from the model and formats one entry with
 * the clock it is given.
 */
#include "history/UtteranceHistory.h"

namespace {

// One line whatever the text holds.
QString oneLine(QString text)
{
    for (QChar &c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char(' ');
    return text;
}

QString quoted(const QString &text)
{
    QString inner = oneLine(text);
    // Doubled before the outer quotes are added, so that those stay single: say "no" becomes "say
    // ""no""".
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

} // namespace

QString historyLine(const HistoryEntry &entry, const LogClock &clock)
{
    const bool test = entry.kind == HistoryEntry::Kind::TestWord;
    QString line = test ? QStringLiteral("Test Word at ") : QStringLiteral("Heard at ");
    line += clock.timeText(entry.time.time()) + QStringLiteral(": ");
    line += entry.heard.isEmpty() && !test ? QStringLiteral("no words") : quoted(entry.heard);
    line += QStringLiteral("; ") + oneLine(entry.decision) + QStringLiteral("; ");
    // An empty command that is set still gives sent ""; only an unset one gives nothing sent.
    line += entry.sent ? QStringLiteral("sent ") + quoted(*entry.sent) : QStringLiteral("nothing sent");
    return line;
}

UtteranceHistory::UtteranceHistory(LogClock clock, QObject *parent)
    : QAbstractTableModel(parent), m_clock(std::move(clock))
{
}

quint64 UtteranceHistory::add(const HistoryEntry &entry)
{
    // With entries 0 to 199 held, the next add drops number 0, raises m_first to 1 and puts the
    // new entry in row 199 as number 200. Removal and insertion are announced separately, each
    // around its own change, so that attached views stay in step.
    if (m_entries.size() >= std::size_t(Capacity)) {
        beginRemoveRows({}, 0, 0);
        m_entries.pop_front();
        ++m_first;
        endRemoveRows();
    }
    const int row = size();
    beginInsertRows({}, row, row);
    m_entries.push_back(entry);
    endInsertRows();
    return m_first + quint64(row);
}

void UtteranceHistory::update(quint64 number, const HistoryEntry &entry)
{
    // The first test also guards the subtraction, which is unsigned and would wrap for a number
    // already dropped.
    if (number < m_first || number - m_first >= m_entries.size())
        return;
    const int row = int(number - m_first);
    m_entries[std::size_t(row)] = entry;
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

QString UtteranceHistory::cellText(int row, int column) const
{
    const HistoryEntry &entry = at(row);
    switch (column) {
    case TimeColumn:
        return m_clock.timeText(entry.time.time());
    case HeardColumn:
        if (entry.kind == HistoryEntry::Kind::TestWord)
            return QStringLiteral("(Test Word)");
        return entry.heard.isEmpty() ? QStringLiteral("(no words)") : oneLine(entry.heard);
    case DecisionColumn:
        return oneLine(entry.decision);
    case SentColumn:
        return entry.sent ? oneLine(*entry.sent) : QStringLiteral("(nothing)");
    default:
        return {};
    }
}

int UtteranceHistory::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : size();
}

int UtteranceHistory::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant UtteranceHistory::data(const QModelIndex &index, int role) const
{
    // at() throws for a row past the end, so such an index is stopped here.
    if (!index.isValid() || index.row() >= size())
        return {};
    // A long text is cut short in its cell; the tooltip and screen readers get it whole.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole || role == Qt::AccessibleTextRole)
        return cellText(index.row(), index.column());
    return {};
}

QVariant UtteranceHistory::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // Without this, row numbers would be taken for columns below, and row 0 would be headed Time.
    if (orientation == Qt::Vertical)
        return {};
    switch (section) {
    case TimeColumn:
        return QStringLiteral("Time");
    case HeardColumn:
        return QStringLiteral("Heard");
    case DecisionColumn:
        return QStringLiteral("Decision");
    case SentColumn:
        return QStringLiteral("Sent");
    default:
        return {};
    }
}
