#pragma once
// Makes a folder read-only while it lives: no file can be created in it. As
// root the mode bits stop nothing, so the immutable flag (chattr +i) does it.

#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryFile>

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(QString path) : m_path(std::move(path))
    {
        m_oldMode = QFile::permissions(m_path);
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                          QFile::ReadOther | QFile::ExeOther);
        if (writable() && QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), m_path}) == 0)
            m_immutable = true;
    }
    ~ReadOnlyFolder()
    {
        if (m_immutable)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_path});
        QFile::setPermissions(m_path, m_oldMode);
    }
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    // False when this file system and user could not make it read-only.
    bool ok() const { return !writable(); }

private:
    bool writable() const
    {
        QTemporaryFile probe(m_path + QStringLiteral("/probe-XXXXXX"));
        return probe.open();
    }

    QString m_path;
    QFile::Permissions m_oldMode;
    bool m_immutable = false;
};
