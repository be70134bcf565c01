/*
 * Offers the pane in front to other machines and takes up an activity that arrives from one.
 * Publishing builds a map of pane identifier, file name and the pane's own entries, and keeps a
 * single activity object in m_activity that is updated or withdrawn as the front window changes.
 * Continuing runs the other way: the file name is checked and turned into a path, the document is
 * opened, and its window is searched for a function whose pane has the same identifier.
 */
#include "app/Application/HandoffController.h"

#include "app/Application/ApplicationAlerts.h"
#include "app/Application/Documents/MyDocument.h"
#include "app/Application/Documents/MyDocumentController.h"
#include "app/Controls/ApplicationTexts.h"
#include "app/MainWindow/BaseFunctionPaneController.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/MainWindow.h"
#include "app/MainWindow/PathPaneContainerController.h"
#include "app/MainWindow/PathPaneContainerWindow.h"

#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Packages/DatabasesManager.h"
#include "KinweaveCore/Registry/PaneCategoryFunction.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"
#include "platform/Widgets/ResponderChain.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

namespace {
QString text(const char *key)
{
    return ApplicationTexts::mainTableText(QLatin1String(key));
}

// The active window may be of another kind, or there may be none; then the first visible path
// window in Qt's list is taken. Hidden ones are passed over, and null means that none is showing.
PathPaneContainerWindow *frontmostPathWindow()
{
    if (auto *active = qobject_cast<PathPaneContainerWindow *>(QApplication::activeWindow()))
        return active;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *window = qobject_cast<PathPaneContainerWindow *>(widget);
        if (window && window->isVisible())
            return window;
    }
    return nullptr;
}
} // namespace

HandoffController::~HandoffController()
{
    // Ends the published activity with its controller, so that it is not left current after
    // m_activity is gone.
    withdraw();
}

QString HandoffController::activityType()
{
    return QLatin1String(HandoffKeys::BundleIdentifier) + QLatin1String(HandoffKeys::ActivityTypeSuffix);
}

void HandoffController::delayedUpdateHandoffState()
{
    PathPaneContainerWindow *window = frontmostPathWindow();
    // Each step down to the pane yields null if the one before it did. A window without a pane
    // therefore ends with a null paneClass, and the activity is withdrawn below.
    PathPaneContainerController *controller = window ? window->pathPaneContainerController() : nullptr;
    BaseFunctionPaneController *pane = controller ? controller->currentPaneController() : nullptr;
    const std::unique_ptr<FunctionPaneClass> paneClass = pane
        ? FunctionPaneClass::functionPaneClassNamed(pane->functionPaneDescription().functionPaneName())
        : nullptr;
    auto *document = window ? qobject_cast<MyDocument *>(
                         window->property(ResponderChain::documentPropertyName).value<QObject *>())
                            : nullptr;
    // A database never saved has no name another machine could know it by.
    const QString fileName =
        document && !document->isUntitled() ? QFileInfo(document->fileURL()).fileName() : QString();
    if (!paneClass || !paneClass->supportsHandoff() || fileName.isEmpty()) {
        withdraw();
        return;
    }
    QVariantMap userInfo;
    userInfo.insert(
        QLatin1String(HandoffKeys::FunctionPaneIdentifier), paneClass->handoffFunctionPaneIdentifier());
    userInfo.insert(QLatin1String(HandoffKeys::FileName), fileName);
    // pane cannot be null here, because paneClass is set only when there is a pane.
    const QVariantMap own = pane->handoffUserInformation();
    // Inserted last, so an entry of the pane replaces a general one with the same key.
    for (auto it = own.cbegin(); it != own.cend(); ++it)
        userInfo.insert(it.key(), it.value());
    // The activity is made once and reused: moving from one pane to another changes its
    // information, and only withdraw() ends it.
    if (!m_activity)
        m_activity = std::make_unique<UserActivity>(activityType());
    m_activity->setUserInfo(userInfo);
    m_activity->becomeCurrent();
}

void HandoffController::withdraw()
{
    if (!m_activity)
        return;
    m_activity->resignCurrent();
    m_activity->invalidate();
    // With the pointer empty, currentHandoffActivity() answers null, a second withdraw() does
    // nothing, and the next update makes a fresh activity.
    m_activity.reset();
}

QString HandoffController::databasePathForContinuing(const QVariantMap &userInfo)
{
    // A missing entry reads as an empty string and is refused below. "../Tree.kwvpkg" is refused
    // as well, since its file name part, "Tree.kwvpkg", differs from the whole. The backslash has
    // a test of its own because it is no separator to QFileInfo on Unix.
    const QString name = userInfo.value(QLatin1String(HandoffKeys::FileName)).toString();
    // The name comes from elsewhere: only a plain file name inside the databases folder is taken.
    if (name.isEmpty() || name != QFileInfo(name).fileName() || name == QLatin1String(".")
        || name == QLatin1String("..") || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return QString();
    DatabasesManager *manager = DatabasesManager::sharedDatabasesManager();
    const QString path = manager->urlForLocalDatabaseName(name);
    const QString folder = QDir::cleanPath(QFileInfo(manager->localDatabasesURL()).absoluteFilePath());
    // Checks the resulting path as well as the name: its parent must be the databases folder
    // itself, not one below it. Both sides are cleaned, so a folder given as "/data/trees/" still
    // equals "/data/trees".
    if (path.isEmpty() || QDir::cleanPath(QFileInfo(path).absolutePath()) != folder)
        return QString();
    if (!CoreDataPackageController::isValidCoreDataPackageAtURL(path))
        return QString();
    const QVariantMap metadata = CoreDataPackageController::metadataForPackageAtURL(path);
    // Metadata without this key gives false, so such a database is not continued.
    if (!metadata.value(QLatin1String(PackageKeys::coreDataPackageController_MetadataCloudKitEnabled))
             .toBool())
        return QString();
    return path;
}

bool HandoffController::showActivityInDocument(const QVariantMap &userInfo, MyDocument *document)
{
    MainWindow *window = document ? document->mainWindow() : nullptr;
    if (!window)
        return false;
    const QString identifier = userInfo.value(QLatin1String(HandoffKeys::FunctionPaneIdentifier)).toString();
    if (identifier.isEmpty())
        return false;
    bool matched = false;
    const PaneCategoryList categories = window->allAvailablePaneCategories();
    for (const std::shared_ptr<PaneCategory> &category : categories) {
        for (PaneCategoryFunction *function : category->functions()) {
            const std::unique_ptr<FunctionPaneClass> paneClass = FunctionPaneClass::functionPaneClassNamed(
                function->functionPaneDescription().functionPaneName());
            // The identifier alone is not enough: the pane class must also accept this information
            // for this document, for which it gets the whole map.
            if (!paneClass || paneClass->handoffFunctionPaneIdentifier() != identifier
                || !paneClass->canUpdateWithHandoffUserInformation(userInfo, document))
                continue;
            window->selectFunctionWithIdentifier(function->functionIdentifier());
            // Asked for after the selection, so that the information goes to the pane now current.
            // A match counts even if there is no pane to update.
            PathPaneContainerController *controller = window->pathPaneContainerController();
            if (BaseFunctionPaneController *pane = controller ? controller->currentPaneController() : nullptr)
                pane->updateWithHandoffUserInformation(userInfo);
            matched = true;
        }
    }
    return matched;
}

bool HandoffController::continueUserActivity(const UserActivity &activity)
{
    // An activity of another type is left alone without an alert.
    if (activity.activityType() != activityType())
        return false;
    const QVariantMap userInfo = activity.userInfo();
    const QString path = databasePathForContinuing(userInfo);
    MyDocumentController *documents = m_owner ? m_owner : MyDocumentController::sharedDocumentController();
    // A refused name and a missing document controller lead to the same alert, which shows the
    // name as received.
    if (path.isEmpty() || !documents) {
        const QString name = userInfo.value(QLatin1String(HandoffKeys::FileName)).toString();
        showNonBlockingAlert(nullptr, QMessageBox::Information, "HandoffDatabaseNotFoundAlert",
            ApplicationTexts::mainTableText(
                QStringLiteral("_MyDocumentController_Handoff_DatabaseNotFoundMessage"))
                .arg(name),
            text("_MyDocumentController_Handoff_DatabaseNotFoundInformative"));
        return false;
    }
    // The callback holds its own copy of userInfo and does not capture this, so it depends on
    // neither the activity nor this controller still existing when it runs. Without a document it
    // returns and shows no alert of its own.
    documents->openDocumentWithContentsOfURL(
        path, true, [userInfo](MyDocument *document, bool, const DocumentError &) {
            if (!document)
                return;
            if (!showActivityInDocument(userInfo, document))
                showNonBlockingAlert(nullptr, QMessageBox::Information, "HandoffObjectNotFoundAlert",
                    text("_MyDocumentController_Handoff_ObjectNotFoundMessage"),
                    text("_MyDocumentController_Handoff_ObjectNotFoundInformative"));
        });
    return false;
}

std::shared_ptr<HandoffController> HandoffController::create(MyDocumentController *owner)
{
    const QString name = QStringLiteral("HandoffController");
    if (ClassRegistry::canCreate<HandoffController, MyDocumentController *>(name)) {
        // The shared pointer takes ownership of the registered object. If the registry yields null
        // after all, the base class is used, so the caller gets a controller either way.
        if (HandoffController *controller =
                ClassRegistry::create<HandoffController, MyDocumentController *>(name, owner))
            return std::shared_ptr<HandoffController>(controller);
    }
    return std::make_shared<HandoffController>(owner);
}
