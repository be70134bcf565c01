#pragma once

#include "KinweaveCore/Support/Message.h"

#include <QString>

#include <memory>

class CoreDataPackageController;
class ManagedObjectContext;

// The other side of a merge: a database package opened read-only beside the open one, or a
// temporary package a GEDCOM file is imported into. It goes with the merge and leaves nothing
// behind (the package is closed untouched, the temporary one is removed with its media).
class MergeControllerDatabase
{
public:
    enum Kind { Package = 0, Gedcom = 1 };

    ~MergeControllerDatabase();

    // Opens the package at path read-only; refuses the package of the open database.
    static std::unique_ptr<MergeControllerDatabase> openPackage(
        const QString &path, const CoreDataPackageController *openPackage, Message *error);
    // An empty temporary database for the GEDCOM file at path, with a folder for its media.
    static std::unique_ptr<MergeControllerDatabase> temporaryForGedcomFile(
        const QString &path, Message *error);

    Kind kind() const { return m_kind; }
    const QString &filePath() const { return m_filePath; }
    ManagedObjectContext *managedObjectContext() const { return m_context; }
    // Where the side's media files lie.
    QString mediaFolderPath() const;
    // The folder the GEDCOM import looks for media in; empty skips the media.
    const QString &gedcomMediaFolder() const { return m_gedcomMediaFolder; }
    void setGedcomMediaFolder(const QString &folder) { m_gedcomMediaFolder = folder; }
    bool importsGedcomMedia() const { return m_importGedcomMedia; }
    void setImportsGedcomMedia(bool import) { m_importGedcomMedia = import; }

private:
    MergeControllerDatabase() = default;

    Kind m_kind = Package;
    QString m_filePath;
    CoreDataPackageController *m_package = nullptr;
    ManagedObjectContext *m_context = nullptr;
    QString m_gedcomMediaFolder;
    bool m_importGedcomMedia = false;
};
