#include "history/DailyLog.h"

#include "history/DataFolder.h"
#include "history/FileAccess.h"
#include "history/TextFile.h"

#include <QDir>

QString LogClock::timeText(const QTime &time) const
{
    // The long time format, without a time zone: hours, minutes and seconds.
    QString format = locale.timeFormat(QLocale::LongFormat);
    // A format such as "h:mm:ss AP t" loses its "t", and the trim below removes the space left
    // behind.
    format.remove(QLatin1Char('t'));
    return locale.toString(time, format.trimmed());
}

DailyLog::DailyLog(QString programFolder, LogClock clock)
    : m_programFolder(std::move(programFolder)), m_clock(std::move(clock))
{
}

void DailyLog::EnsureLogsFolder()
{
    const QStringList entries =
        QDir(m_programFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    const QString logs = QString::fromLatin1(datafolder::LogsFolder);
    if (entries.contains(logs) || entries.contains(logs.toLower()))
        return;
    if (QDir(m_programFolder).mkdir(logs))
        fileaccess::makeFolderPrivate(QDir(m_programFolder).filePath(logs));
}

QString DailyLog::logFilePath(const QDate &date) const
{
    QString name = m_clock.dateText(date);
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    return datafolder::filePath(m_programFolder, datafolder::LogsFolder) + QLatin1Char('/') + name +
           QStringLiteral(".log");
}

void DailyLog::WriteLog(const QString &text)
{
    const QDate today = m_clock.now().date();
    if (today != m_cachedDate) {
        m_cachedDate = today;
        m_cachedPath = logFilePath(today);
    }
    textfile::appendToFile(m_cachedPath, textfile::encode(text + QStringLiteral("\r\n")));
}
