#pragma once

#include <QString>

// The one rule for every place inside a database package: nothing of a package is followed out of
// it. A package may come from an archive, a stick or a shared folder, and a link in it (absolute, or
// relative as "../../..") would otherwise let a read, a write or a removal reach the user's other
// files. A place is the package's own when no part of its path below the package folder is a
// symbolic link or the mount point of another file system; a part that does not exist yet is made
// by the program, so the place is its own when the parts above it are.
namespace PackagePlaces {
// Empty when path is the package's own place; otherwise the part of path that leads out of it (or
// path itself when it does not lie below the package folder at all).
QString wayOut(const QString &packagePath, const QString &path);
inline bool isOwn(const QString &packagePath, const QString &path)
{
    return wayOut(packagePath, path).isEmpty();
}

// Removes a folder of the package and everything in it, only when it is the package's own; links
// inside are removed as links and other file systems mounted inside are left alone. True when
// nothing is left there.
bool removeOwnFolder(const QString &packagePath, const QString &path);

// Whether file is a file of folder itself, neither a link nor on another file system than folder.
// A file that does not exist counts, so that it can be written.
bool isOwnFileOfFolder(const QString &folder, const QString &file);
} // namespace PackagePlaces
