// renameat2's RENAME_EXCHANGE (Linux 3.15, on ext4, btrfs, xfs, tmpfs and others).
#include "recognition/adaptation/FolderExchange.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace trainedvoice {

Exchange exchangeFolders(const QString &a, const QString &b)
{
    const QByteArray from = QFile::encodeName(a);
    const QByteArray to = QFile::encodeName(b);
    if (::syscall(SYS_renameat2, AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) == 0)
        return Exchange::Done;
    // These three codes mean that the kernel or the file system lacks the exchange, so install
    // goes on with two renames. Any other error, such as missing permission, makes install give
    // up.
    return errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP ? Exchange::Unsupported : Exchange::Failed;
}

} // namespace trainedvoice
