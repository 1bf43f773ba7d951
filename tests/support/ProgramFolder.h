#pragma once
// A temporary program folder with files in the exact bytes the program reads.

#include <QByteArray>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

class ProgramFolder {
public:
    explicit ProgramFolder(const QString &name = QStringLiteral("program folder"))
        : m_path(m_dir.path() + QLatin1Char('/') + name)
    {
        QDir().mkpath(m_path);
    }

    QString path() const { return m_path; }
    QString file(const QString &name) const { return m_path + QLatin1Char('/') + name; }

    // False when the file could not be written whole.
    bool write(const QString &name, const QByteArray &bytes) const
    {
        QFile f(file(name));
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
    }

    QByteArray read(const QString &name) const
    {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    bool exists(const QString &name) const { return QFile::exists(file(name)); }

    // Everything the Logs folder holds, all days together.
    QByteArray logs() const
    {
        QByteArray all;
        const QDir logs(file(QStringLiteral("Logs")));
        for (const QString &name : logs.entryList(QDir::Files, QDir::Name))
            all += read(QStringLiteral("Logs/") + name);
        return all;
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
};
