/*
 * Finds resource files by trying a list of folders in order, which can be swapped for the whole
 * process and put back. The list and its switch are shared static state with no locking.
 */
#include "app/Application/ApplicationBundle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
QStringList &customSearchPaths()
{
    static QStringList paths;
    return paths;
}
bool &useCustomSearchPaths()
{
    static bool custom = false;
    return custom;
}

// Keeps a lookup inside the search folders: no separators, no "." or "..".
bool isPlainName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && name != QLatin1String(".") && name != QLatin1String("..");
}
} // namespace

QStringList ApplicationBundle::resourceSearchPaths()
{
    if (useCustomSearchPaths())
        return customSearchPaths();
    QStringList paths {QStringLiteral(":/data")};
    // applicationDirPath needs an application object; before one exists only the built-in
    // resources are searched. A program in /opt/kw/bin gets /opt/kw/share/kinweave.
    if (QCoreApplication::instance())
        paths.append(
            QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/kinweave")));
    return paths;
}

void ApplicationBundle::setResourceSearchPaths(const QStringList &paths)
{
    customSearchPaths() = paths;
    // A separate switch, so an empty custom list means no folders and not the defaults.
    useCustomSearchPaths() = true;
}

void ApplicationBundle::resetResourceSearchPaths()
{
    customSearchPaths().clear();
    useCustomSearchPaths() = false;
}

QString ApplicationBundle::pathForResource(const QString &name, const QString &type)
{
    const QString fileName = type.isEmpty() ? name : name + QLatin1Char('.') + type;
    if (!isPlainName(name) || (!type.isEmpty() && !isPlainName(type)) || !isPlainName(fileName))
        return QString();
    // The first folder holding the file wins.
    for (const QString &folder : resourceSearchPaths()) {
        const QString path = folder + QLatin1Char('/') + fileName;
        if (QFileInfo::exists(path))
            return path;
    }
    return QString();
}

QString ApplicationBundle::shortVersionString()
{
    return QStringLiteral(KW_VERSION_STRING);
}
