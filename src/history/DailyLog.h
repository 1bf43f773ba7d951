#pragma once
// One append-only log file a day in the Logs folder of the program folder.

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <functional>

// The moment and the regional settings that the log's dates and times use.
struct LogClock {
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    QLocale locale = QLocale::system();

    QString dateText(const QDate &date) const { return locale.toString(date, QLocale::ShortFormat); }
    QString timeText(const QTime &time) const;
};

class DailyLog {
public:
    explicit DailyLog(QString programFolder, LogClock clock = {});

    // Creates the Logs folder unless an entry named "Logs" or "logs" exists.
    void EnsureLogsFolder();
    // Appends text and CR LF to today's log file; failures are silent.
    void WriteLog(const QString &text);

    QString logFilePath(const QDate &date) const;
    const LogClock &clock() const { return m_clock; }

private:
    QString m_programFolder;
    LogClock m_clock;
    // The file name of the last date seen, so a load of many lines renders it once a day.
    QDate m_cachedDate;
    QString m_cachedPath;
};
