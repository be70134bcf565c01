/*
 * Ties a document to the package controller of its database: reading opens a controller,
 * autosaving writes through it, and closing or destroying the document gives it back. Before a
 * read succeeds and after a release there is no controller, so the model context is null and
 * autosaving answers true without saving.
 */
#include "app/Application/MyDocument.h"

#include "app/Application/MyDocumentController.h"

#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Store/DatabaseMessages.h"

#include "platform/Logging.h"

#include <QDir>
#include <QFileInfo>

MyDocument::MyDocument(QObject *parent)
    : QObject(parent)
{
}

MyDocument::~MyDocument()
{
    releasePackage();
}

// Clearing the pointer makes a second call do nothing, so close followed by the destructor removes
// the controller once.
void MyDocument::releasePackage()
{
    if (!m_packageController)
        return;
    CoreDataPackageController::removePackageController(m_packageController);
    m_packageController = nullptr;
}

bool MyDocument::readFromURL(const QString &path, Message *error)
{
    releasePackage();
    m_path = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (!QFileInfo::exists(m_path)) {
        return failWith(error,
            DatabaseMessages::make(DatabaseMessages::DoesNotExist, QFileInfo(m_path).fileName())
                .withDetail(m_path),
            lcApplication());
    }
    CoreDataPackageController *controller =
        CoreDataPackageController::getOrCreatePackageControllerForURL(m_path);
    // The controller becomes the document's only after it has opened; one that fails is given back
    // here, and the document stays without a package.
    if (!controller->open(error)) {
        CoreDataPackageController::removePackageController(controller);
        return false;
    }
    m_packageController = controller;
    return true;
}

ManagedObjectContext *MyDocument::managedObjectContext() const
{
    return m_packageController ? m_packageController->managedObjectContext() : nullptr;
}

bool MyDocument::autosaveDocument(Message *error)
{
    if (!m_packageController || m_packageController->isInReadOnlyMode())
        return true;
    ManagedObjectContext *context = managedObjectContext();
    if (!context || !context->hasChanges())
        return true;
    // Collected locally so that the log gets its text even when the caller passed no error.
    Message reason;
    if (m_packageController->save(&reason))
        return true;
    qCWarning(lcApplication).noquote() << "The database could not be saved automatically:" << reason.text();
    return failWith(error, reason);
}

void MyDocument::close()
{
    if (m_closed)
        return;
    // Set before the steps below, so a nested or repeated call returns at the test above.
    m_closed = true;
    releasePackage();
    if (MyDocumentController *controller = MyDocumentController::sharedDocumentController())
        controller->removeDocument(this);
    deleteLater();
}
