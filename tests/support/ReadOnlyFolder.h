#pragma once
// Makes a folder read-only while it lives: no file can be created in it. As
// root the mode bits stop nothing, so the immutable flag (chattr +i) does it;
// where the file system has no such flag, a read-only bind mount of the folder
// in a mount namespace of the test process's own does.

#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryFile>

#include <sched.h>
#include <sys/mount.h>

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(QString path) : m_path(std::move(path))
    {
        m_oldMode = QFile::permissions(m_path);
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                          QFile::ReadOther | QFile::ExeOther);
        if (writable() && QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), m_path}) == 0)
            m_immutable = true;
        if (writable())
            m_mounted = mountReadOnly();
    }
    ~ReadOnlyFolder()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
        if (m_immutable)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_path});
        QFile::setPermissions(m_path, m_oldMode);
    }
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    // False when this file system and user could not make it read-only.
    bool ok() const { return !writable(); }

private:
    // The folder bound read-only onto itself, seen by this process alone.
    bool mountReadOnly() const
    {
        static const bool ownNamespace =
            ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        const QByteArray path = QFile::encodeName(m_path);
        return ownNamespace && ::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) == 0 &&
               ::mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    }

    bool writable() const
    {
        QTemporaryFile probe(m_path + QStringLiteral("/probe-XXXXXX"));
        return probe.open();
    }

    QString m_path;
    QFile::Permissions m_oldMode;
    bool m_immutable = false;
    bool m_mounted = false;
};
