/*
 * Decides whether a path stays inside a package by looking at each part below the package folder
 * with lstat, and removes a folder only after that check. removeOwnFolder asks wayOut first, then
 * gives the folder's device number to removeTree, which compares it with every subfolder before
 * going down into it.
 */
#include "KinweaveCore/Support/PackagePlaces.h"

#include "platform/Logging.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

KW_LOGGING_CATEGORY(lcPackagePlaces, "packages")

namespace {
bool lstatOf(const QString &path, struct stat *status)
{
    return ::lstat(QFile::encodeName(path).constData(), status) == 0;
}

// Removes what is in folder (on device), then folder. Entries are told by lstat, so a link is never
// taken for the folder it names.
bool removeTree(const QString &folder, dev_t device)
{
    bool ok = true;
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return false;
    // The names are collected and the folder closed first, so entries are not removed while it is
    // being read and no folder stays open during the recursion.
    QStringList names;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(QFile::decodeName(name));
    }
    ::closedir(dir);
    for (const QString &name : std::as_const(names)) {
        const QString path = folder + QLatin1Char('/') + name;
        struct stat status;
        // An entry that cannot be examined does not clear ok here; if it is still there, the rmdir
        // at the end fails.
        if (!lstatOf(path, &status))
            continue;
        if (S_ISDIR(status.st_mode)) {
            if (status.st_dev != device) {
                qCWarning(lcPackagePlaces).noquote()
                    << "Another file system mounted in a package is left alone:" << path;
                ok = false;
                continue;
            }
            // The call stands before ok, so the remaining entries are still removed after an
            // earlier failure.
            ok = removeTree(path, device) && ok;
        } else {
            ok = ::unlink(QFile::encodeName(path).constData()) == 0 && ok;
        }
    }
    return ::rmdir(QFile::encodeName(folder).constData()) == 0 && ok;
}
} // namespace

QString PackagePlaces::wayOut(const QString &packagePath, const QString &path)
{
    const QString root = QDir::cleanPath(packagePath);
    const QString place = QDir::cleanPath(path);
    // An empty answer means the place is the package's own, so an empty path has to answer
    // something else.
    if (root.isEmpty() || place.isEmpty())
        return path.isEmpty() ? QStringLiteral("?") : path;
    if (place == root)
        return QString();
    // The added slash keeps /a/pack2 from passing as a place below /a/pack.
    if (!place.startsWith(root + QLatin1Char('/')))
        return path;
    // The package folder itself is where the user keeps it, perhaps through a link of their own.
    struct stat rootStatus;
    // stat follows a link at the package folder, so the device compared below is that of the
    // folder it leads to.
    if (::stat(QFile::encodeName(root).constData(), &rootStatus) != 0)
        return QString(); // nothing there yet: what is made below it is made by the program
    const QStringList parts = place.mid(root.size() + 1).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString walked = root;
    for (const QString &part : parts) {
        walked += QLatin1Char('/') + part;
        struct stat status;
        // A missing part ends the walk, as nothing can exist below it. Any other error, such as
        // denied access, counts as a way out.
        if (!lstatOf(walked, &status))
            return errno == ENOENT || errno == ENOTDIR ? QString() : walked;
        if (S_ISLNK(status.st_mode) || status.st_dev != rootStatus.st_dev)
            return walked;
    }
    return QString();
}

bool PackagePlaces::removeOwnFolder(const QString &packagePath, const QString &path)
{
    const QString out = wayOut(packagePath, path);
    if (!out.isEmpty()) {
        qCWarning(lcPackagePlaces).noquote() << "Not removed, it leads out of the package:" << out;
        return false;
    }
    struct stat status;
    // A folder that is already gone counts as removed.
    if (!lstatOf(path, &status))
        return errno == ENOENT;
    if (!S_ISDIR(status.st_mode))
        return false;
    return removeTree(QDir::cleanPath(path), status.st_dev);
}

bool PackagePlaces::isOwnFileOfFolder(const QString &folder, const QString &file)
{
    struct stat status;
    if (!lstatOf(file, &status))
        return errno == ENOENT;
    if (S_ISLNK(status.st_mode))
        return false;
    // Equal device numbers mean both lie on the same file system; a folder that cannot be examined
    // answers false.
    struct stat folderStatus;
    return lstatOf(folder, &folderStatus) && folderStatus.st_dev == status.st_dev;
}
