#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

// Makes a folder and the files in it unwritable (or writable again), for the superuser too where the
// file system can mark files unchangeable: permissions alone do not hold root back. Answers whether
// the permissions could be set.
inline bool lockAgainstWriting(const QString &path, bool locked)
{
    QStringList items = {path};
    for (const QFileInfo &entry : QDir(path).entryInfoList(QDir::Files | QDir::Hidden))
        items.append(entry.filePath());
    bool ok = true;
    for (const QString &item : std::as_const(items)) {
        const int fd = ::open(QFile::encodeName(item).constData(), O_RDONLY | O_NONBLOCK);
        int flags = 0;
        // An unchangeable file refuses new permissions, so the mark goes first and comes last.
        if (fd >= 0 && !locked && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        const auto rights = QFileInfo(item).isDir() ? (QFileDevice::ReadOwner | QFileDevice::ExeOwner)
                                                    : QFileDevice::ReadOwner;
        ok = QFile::setPermissions(item, locked ? rights : (rights | QFileDevice::WriteOwner)) && ok;
        if (fd >= 0 && locked && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        if (fd >= 0)
            ::close(fd);
    }
    return ok;
}
