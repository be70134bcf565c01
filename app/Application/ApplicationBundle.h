#pragma once

#include <QString>
#include <QStringList>

// The program's own resources, found by name and type, and facts about the program.
//
// Resources are looked for in folders, in order: ":/data" (compiled into the program) and
// "../share/kinweave" beside the program's folder (installed beside it).
class ApplicationBundle
{
public:
    ApplicationBundle() = delete;

    static QStringList resourceSearchPaths();
    // Replaces the folders searched (tests); resetResourceSearchPaths restores the standard ones.
    static void setResourceSearchPaths(const QStringList &paths);
    static void resetResourceSearchPaths();

    // The path of the resource "name.type" (a file or a folder), or an empty string when none is
    // there. Names that would reach outside the resource folders find nothing.
    static QString pathForResource(const QString &name, const QString &type);

    // The program's version for people ("0.1").
    static QString shortVersionString();
};
