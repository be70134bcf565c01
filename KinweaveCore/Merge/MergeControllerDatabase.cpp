/*
 * Opens the other side of a merge and keeps it open for as long as the object lives. Both static
 * functions check the path first, then get a package controller from CoreDataPackageController,
 * open it and only then build the object, so a returned one has an open package and a context. On
 * failure they return null, pass the reason through error and remove the controller if they had
 * got one. The destructor closes and removes the package, so the context must not be used after
 * it.
 */
#include "KinweaveCore/Merge/MergeControllerDatabase.h"

#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"

#include <QDir>
#include <QFileInfo>

namespace {
constexpr char table[] = "CoreMerge";
} // namespace

MergeControllerDatabase::~MergeControllerDatabase()
{
    if (m_package) {
        m_package->close();
        CoreDataPackageController::removePackageController(m_package);
    }
}

std::unique_ptr<MergeControllerDatabase> MergeControllerDatabase::openPackage(
    const QString &path, const CoreDataPackageController *openPackage, Message *error)
{
    // The canonical path resolves links and is empty for a path that does not exist, so one
    // package reached by two paths compares equal below.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const QString fileName = QFileInfo(path).fileName();
    if (canonical.isEmpty()) {
        failWith(error, Message::make(table, "_Merge_Error_CannotOpenDatabase", fileName));
        return nullptr;
    }
    // Tested before the check for use, so that choosing the open database gives a message of its
    // own. An open package without a URL cannot be compared and is passed over.
    if (openPackage && !openPackage->url().isEmpty()
        && QFileInfo(openPackage->url()).canonicalFilePath() == canonical) {
        failWith(error, Message::make(table, "_Merge_Error_SameDatabase", fileName));
        return nullptr;
    }
    Message reason;
    if (CoreDataPackageController::getPackageControllerForURL(canonical)
        || !CoreDataPackageController::isValidCoreDataPackageAtURL(canonical, &reason)) {
        // A package open in another window is not opened twice.
        const bool inUse = CoreDataPackageController::getPackageControllerForURL(canonical) != nullptr;
        // For a package in use the validity check was not run, so reason is still empty here.
        failWith(error,
            Message::make(
                table, inUse ? "_Merge_Error_DatabaseInUse" : "_Merge_Error_CannotOpenDatabase", fileName)
                .withDetail(reason.logLine()));
        return nullptr;
    }
    CoreDataPackageController *package =
        CoreDataPackageController::getOrCreatePackageControllerForURL(canonical);
    // Read-only: no lock is taken and nothing can be written back.
    package->setChangesMadeElsewhere(CoreDataPackageController::ChangesElsewhere::OpenReadOnly);
    if (!package->open(&reason) || !package->managedObjectContext()) {
        // Otherwise the next attempt at the same path would find this controller and report the
        // database as in use.
        CoreDataPackageController::removePackageController(package);
        failWith(error,
            Message::make(table, "_Merge_Error_CannotOpenDatabase", fileName).withDetail(reason.logLine()));
        return nullptr;
    }
    package->setReadOnlyMode(true);
    // The constructor is private, which rules out std::make_unique.
    std::unique_ptr<MergeControllerDatabase> database(new MergeControllerDatabase);
    database->m_kind = Package;
    database->m_filePath = canonical;
    database->m_package = package;
    database->m_context = package->managedObjectContext();
    return database;
}

std::unique_ptr<MergeControllerDatabase> MergeControllerDatabase::temporaryForGedcomFile(
    const QString &path, Message *error)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) {
        failWith(error, Message::make(table, "_Merge_Error_CannotReadFile", info.fileName()));
        return nullptr;
    }
    // A temporary package, so that the import copies the file's media into a media folder of its own;
    // it goes when the merge ends.
    CoreDataPackageController *package =
        CoreDataPackageController::getOrCreatePackageControllerForURL(QString());
    Message reason;
    if (!package->open(&reason) || !package->managedObjectContext()) {
        CoreDataPackageController::removePackageController(package);
        failWith(error, Message::make(table, "_Merge_Error_NoTemporaryFolder").withDetail(reason.logLine()));
        return nullptr;
    }
    std::unique_ptr<MergeControllerDatabase> database(new MergeControllerDatabase);
    database->m_kind = Gedcom;
    // The path of the GEDCOM file, not that of the temporary package.
    database->m_filePath = info.absoluteFilePath();
    database->m_package = package;
    database->m_context = package->managedObjectContext();
    // The import needs no undo: the temporary database is thrown away whole.
    database->m_context->setUndoManager(nullptr);
    return database;
}

// For a GEDCOM file this is the media folder of the temporary package; the folder the import
// searches is gedcomMediaFolder().
QString MergeControllerDatabase::mediaFolderPath() const
{
    return m_package ? m_package->mediaFolderPath() : QString();
}
