/*
 * Ties one database package to its windows, from creating or opening it through saving to closing.
 * Reading ends in openPackage, and observePackage turns the signals of the package, its object
 * context and the text fields into documentChanged, from which the main window renews its title
 * and edited mark. Ordinary saves meet in saveToURL, whether they come from the user, the name
 * sheet, autosaving or the closing question. Closing asks the sheets, then the side windows, then
 * for the database itself. Answers and delayed calls can arrive after the document has closed, so
 * they test m_closed or a guarded pointer first.
 */
#include "app/Application/Documents/MyDocument.h"

#include "app/Application/ApplicationAlerts.h"
#include "app/Application/ApplicationUserDefaultsKeys.h"
#include "app/Application/Documents/MyDocumentController.h"
#include "app/Application/Menus/MainMenu.h"
#include "app/Application/WelcomeWindow/WelcomeWindowController.h"
#include "app/MainWindow/AvailableFunctionsBarView.h"
#include "app/MainWindow/BaseSheet.h"
#include "app/MainWindow/MainWindow.h"
#include "app/MainWindow/PathPaneContainerController.h"
#include "app/MainWindow/PathPaneDeferedWindowController.h"

#include "app/Application/ApplicationLogging.h"
#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/BaseFloatingWidget.h"
#include "app/Controls/WindowPlacement.h"
#include "app/MainWindow/ProgressWindow.h"

#include "KinweaveCore/CloudKit/CloudKitCoordinator.h"
#include "KinweaveCore/CloudKit/CloudKitCoordinatorDatabaseHandler.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Packages/BackupManager.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Packages/DatabasesManager.h"
#include "KinweaveCore/Registry/PaneCategory.h"
#include "KinweaveCore/Registry/PaneCategoryFunction.h"
#include "KinweaveCore/Reports/ReportController.h"
#include "KinweaveCore/Store/DatabaseMessages.h"

#include "platform/ClassRegistry.h"
#include "platform/Deferred.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/Widgets/Binding.h"
#include "platform/Widgets/ResponderChain.h"
#include "platform/Widgets/WindowController.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// The window shows its edited mark in place of "[*]"; a name that holds those characters keeps them.
QString windowTitleWithEditedMark(QString name)
{
    // Qt shows a doubled placeholder as literal text and a single one as the edited mark. The name
    // "A[*]" becomes "A[*][*]" here and "A[*][*][*]" with the mark added: the pair shows as typed,
    // the last one is the mark.
    name.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    return name + QStringLiteral("[*]");
}

QString text(const char *key)
{
    return ApplicationTexts::mainTableText(QLatin1String(key));
}

// The question before work is dropped: Save (the default), Don't Save and Cancel (Escape), on the
// window it is about; it goes once answered.
QMessageBox *saveQuestion(QWidget *over, const char *objectName, const QString &message,
    const QString &informative, QPushButton **save, QPushButton **discard)
{
    auto *alert = new QMessageBox(
        QMessageBox::Question, QCoreApplication::applicationName(), message, QMessageBox::NoButton, over);
    alert->setObjectName(QLatin1String(objectName));
    alert->setInformativeText(informative);
    *save = alert->addButton(L("CoreCommon", "_Common_SaveButton"), QMessageBox::AcceptRole);
    *discard = alert->addButton(text("_MyDocument_DontSaveButton"), QMessageBox::DestructiveRole);
    QPushButton *cancel = alert->addButton(L("CoreCommon", "_Common_CancelButton"), QMessageBox::RejectRole);
    alert->setDefaultButton(*save);
    alert->setEscapeButton(cancel);
    // The box deletes itself when closed, so the two buttons handed back are valid just until
    // then; callers compare them with clickedButton inside the finished handler.
    alert->setAttribute(Qt::WA_DeleteOnClose);
    // Without a window to sit on, the question blocks the whole application.
    alert->setWindowModality(over ? Qt::WindowModal : Qt::ApplicationModal);
    return alert;
}

// On the screen it is on, with its size kept.
QImage docIcon()
{
    return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("DocIcon"));
}

QImage cloudKitLogo()
{
    return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("CloudKitLogo"))
        .scaled(64, 64, Qt::KeepAspectRatio);
}
} // namespace

MyDocument::MyDocument(QObject *parent)
    : WindowDocument(parent)
{
    // The observer is bound to this document and taken off again in teardown, so a closed document
    // no longer reacts.
    NotificationCenter::defaultCenter()->addObserver(this,
        QLatin1String(FamilySearchKeys::PreferencePaneFamilySearchDidDisableFamilySearchNotificationName),
        [this](const Notification &) { preferencePaneFamilySearchDidDisableFamilySearch(); });
}

// Uses the field and not familySearchCoordinator(), which would create a coordinator just to log
// it out.
void MyDocument::preferencePaneFamilySearchDidDisableFamilySearch()
{
    if (m_familySearchCoordinator && m_familySearchCoordinator->isLoggedIn())
        m_familySearchCoordinator->logout();
}

// Strips just the last suffix: "/trees/Smith.old.ext" gives "Smith.old". Without a path the name
// is empty, which keeps makeWindowControllers from logging in automatically.
QString MyDocument::treeName() const
{
    return m_path.isEmpty() ? QString() : QFileInfo(m_path).completeBaseName();
}

void MyDocument::releaseFamilySearchCoordinator()
{
    // The field is emptied before logout runs, so anything called back meanwhile finds it empty,
    // and a second call has nothing to do.
    FamilySearchCoordinator *coordinator = m_familySearchCoordinator;
    m_familySearchCoordinator = nullptr;
    if (!coordinator)
        return;
    coordinator->logout();
    coordinator->setWindowForErrorSheets(nullptr);
    // One set from outside is not the document's to delete.
    if (coordinator->parent() == this)
        coordinator->deleteLater();
}

// After close() the teardown has already run and m_tornDown makes this call return at once; a
// document deleted without close() gives up its package and observers here.
MyDocument::~MyDocument()
{
    teardown();
    delete m_window;
}

// Creates the database in a package without a chosen place, so the document stays untitled until a
// save gives it a name. With a package already held, the call changes nothing and returns true.
bool MyDocument::initNewDatabase(Message *error)
{
    if (m_packageController)
        return true;
    m_isPreexistingDocument = false;
    CoreDataPackageController *controller =
        CoreDataPackageController::getOrCreatePackageControllerForURL(QString());
    if (!controller->open(error)) {
        // A half-made package is deleted and its controller given up, so a failed start leaves the
        // document without a package.
        controller->deletePackage();
        CoreDataPackageController::removePackageController(controller);
        return false;
    }
    m_packageController = controller;
    m_packageOpenedByDocument = true;
    m_path.clear();
    observePackage();
    WelcomeWindowController::sharedWelcomeWindowController()->close();
    return true;
}

// Lets go of the package in a fixed order: first the connections, then the field, then the package
// itself. Signals sent while it closes therefore no longer reach this document, and code called
// meanwhile sees no database. Without a package there are just the connections to clear.
void MyDocument::releasePackage()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_packageConnections))
        disconnect(connection);
    m_packageConnections.clear();
    if (!m_packageController)
        return;
    CoreDataPackageController *controller = m_packageController;
    m_packageController = nullptr;
    if (m_packageOpenedByDocument) {
        m_packageOpenedByDocument = false;
        // A new database that was never saved goes with its document.
        if (controller->isTemporaryURL())
            controller->deletePackage();
        else
            controller->close();
    }
    CoreDataPackageController::removePackageController(controller);
}

// Each connection made here is kept in m_packageConnections so that releasePackage can cut them
// together. The editing notifier is shared by the whole program, and its connections would
// otherwise outlive the package.
void MyDocument::observePackage()
{
    if (!m_packageController)
        return;
    m_packageConnections.append(connect(
        m_packageController, &CoreDataPackageController::didSave, this, &MyDocument::packageDidChange));
    m_packageConnections.append(
        connect(m_packageController, &CoreDataPackageController::urlDidChange, this, [this] {
            // A move to a lasting place becomes the document's path; a temporary place is not
            // taken over.
            if (m_packageController && !m_packageController->isTemporaryURL())
                m_path = m_packageController->url();
            packageDidChange();
        }));
    m_packageConnections.append(
        connect(m_packageController, &CoreDataPackageController::didChangeReadOnlyState, this, [this] {
            // A database that cannot be changed has no use for the FamilySearch session.
            if (isReadOnly() && m_familySearchCoordinator)
                m_familySearchCoordinator->logout();
            packageDidChange();
        }));
    if (ManagedObjectContext *context = m_packageController->managedObjectContext())
        m_packageConnections.append(
            connect(context, &ManagedObjectContext::objectsDidChange, this, &MyDocument::packageDidChange));
    // Text typed into a field of this document's windows changes the document from the first
    // keystroke, before the field writes it.
    BindingEditingNotifier *editing = BindingEditingNotifier::instance();
    m_packageConnections.append(
        connect(editing, &BindingEditingNotifier::controlDidBeginEditing, this, [this](QWidget *control) {
            // The notifier reports fields of the whole program, so those in other windows are
            // passed over. A field already listed is not added twice and sends no second signal.
            if (control && isWindowOfDocument(control->window())
                && !m_controlsWithUnwrittenEdits.contains(control)) {
                m_controlsWithUnwrittenEdits.append(control);
                packageDidChange();
            }
        }));
    m_packageConnections.append(
        connect(editing, &BindingEditingNotifier::controlDidEndEditing, this, [this](QWidget *control) {
            // A field that was not listed causes no signal, so the end of editing in other
            // documents goes unnoticed here.
            if (m_controlsWithUnwrittenEdits.removeAll(control) > 0)
                packageDidChange();
        }));
}

// Decides whether a typed field belongs to this document: the main window and the windows of
// PathPaneDeferedWindowController count. For other controllers in the list the cast gives null,
// and they are passed over.
bool MyDocument::isWindowOfDocument(const QWidget *window) const
{
    if (!window)
        return false;
    if (window == m_window)
        return true;
    for (const QPointer<QObject> &controller : m_windowControllers) {
        if (auto *deferred = qobject_cast<PathPaneDeferedWindowController *>(controller.data());
            deferred && deferred->window() == window)
            return true;
    }
    return false;
}

void MyDocument::packageDidChange()
{
    emit documentChanged();
}

// Gives up any package held before, then checks that the place exists and holds a valid package
// before opening it. On failure the document has no package, though m_path already names the place
// tried.
bool MyDocument::readFromURL(const QString &path, Message *error)
{
    releasePackage();
    m_isPreexistingDocument = true;
    // Made absolute and tidied because the path serves as an identity: setFileURL compares it, and
    // it is part of the key of the stored window frame. From "/home/a", "../b/T.ext" becomes
    // "/home/b/T.ext".
    m_path = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (!QFileInfo::exists(m_path)) {
        return failWith(error,
            DatabaseMessages::make(DatabaseMessages::DoesNotExist, QFileInfo(m_path).fileName())
                .withDetail(m_path),
            lcApplication());
    }
    // A package is opened only where one is: never created in place of a missing or foreign one.
    Message reason;
    if (!CoreDataPackageController::isValidCoreDataPackageAtURL(m_path, &reason))
        return failWith(error, reason);
    return openPackage(false, error);
}

// Skips the existence and validity checks of readFromURL, since a damaged package may fail the
// very check, and opens with the damaged-copy switch on.
bool MyDocument::readDamagedCopyFromURL(const QString &path, Message *error)
{
    releasePackage();
    m_isPreexistingDocument = true;
    m_path = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return openPackage(true, error);
}

// The common end of both ways of reading; m_path must be set before. The controller is kept when
// open succeeds; otherwise it is removed again and the caller gets the message in error.
bool MyDocument::openPackage(bool damagedCopy, Message *error)
{
    ProgressWindow::Pointer progress = ProgressWindow::make(nullptr);
    progress->setIcon(docIcon());
    progress->setHeadlineTextString(text("_MyDocument_LoadingKWVDatabaseProgressHeadline"));
    progress->setInformativeTextString(MyDocumentController::fileNameForProgress(m_path));
    progress->setProgress(-1);
    progress->open();
    CoreDataPackageController *controller =
        CoreDataPackageController::getOrCreatePackageControllerForURL(m_path);
    // Set before open, and also when false, so that the mode does not depend on what the
    // controller was told earlier.
    controller->setReadingDamagedCopy(damagedCopy);
    const bool opened = controller->open(error);
    progress->close();
    if (!opened) {
        CoreDataPackageController::removePackageController(controller);
        return false;
    }
    m_packageController = controller;
    m_packageOpenedByDocument = true;
    observePackage();
    return true;
}

ManagedObjectContext *MyDocument::managedObjectContext() const
{
    return m_packageController ? m_packageController->managedObjectContext() : nullptr;
}

// Takes no ownership: on release the document deletes a coordinator just when it is its parent, so
// one set from outside stays with its owner.
void MyDocument::setFamilySearchCoordinator(FamilySearchCoordinator *coordinator)
{
    m_familySearchCoordinator = coordinator;
}

// Made on first use, and not before a database is open, because it needs the context. Null is
// therefore a possible answer that callers have to check.
FamilySearchCoordinator *MyDocument::familySearchCoordinator()
{
    if (!m_familySearchCoordinator && managedObjectContext())
        m_familySearchCoordinator = new FamilySearchCoordinator(managedObjectContext(), this);
    return m_familySearchCoordinator;
}

// There are two ways to be untitled: no path at all, or a package still at its temporary place.
// saveDocument then asks for a name, and autosaveDocument leaves the database alone.
bool MyDocument::isUntitled() const
{
    return m_path.isEmpty() || (m_packageController && m_packageController->isTemporaryURL());
}

bool MyDocument::isReadOnly() const
{
    return m_packageController && m_packageController->isInReadOnlyMode();
}

// hasEdits is narrower than hasChanges, which autosaveDocument and canCloseDatabase ask as well.
// Typed text not yet written counts too, while a field destroyed during editing has become null
// and is passed over.
bool MyDocument::isDocumentEdited() const
{
    // Caches brought up to date (after a change of the name format, say) are no change of the user's.
    ManagedObjectContext *context = managedObjectContext();
    if (context && context->hasEdits())
        return true;
    for (const QPointer<QWidget> &control : m_controlsWithUnwrittenEdits) {
        if (control)
            return true;
    }
    return false;
}

// Moves the package controller along unless it is already there, as it is after saveToURL, which
// passes the controller's own URL. An empty path changes just m_path and is not noted as recent.
void MyDocument::setFileURL(const QString &path)
{
    m_path = path;
    if (m_packageController && !path.isEmpty() && m_packageController->url() != path)
        m_packageController->changeURLTo(path);
    if (MyDocumentController *controller = MyDocumentController::sharedDocumentController()) {
        if (!path.isEmpty())
            controller->noteNewRecentDocumentURL(path);
    }
    packageDidChange();
}

// Cuts the suffix, then the length, and adds the signs last, so ellipsis and lock come on top of
// maximumDisplayNameLength. Were the limit 5, "Abcdefg.ext" would give "Abcde" and the ellipsis,
// with the lock behind it when read-only.
QString MyDocument::displayNameForFileName(const QString &fileName, bool readOnly)
{
    QString name = QFileInfo(fileName).completeBaseName();
    if (name.size() > maximumDisplayNameLength) {
        name.truncate(maximumDisplayNameLength);
        // Never leave half a character pair behind.
        if (name.back().isHighSurrogate())
            name.chop(1);
        name.append(QChar(0x2026));
    }
    if (readOnly)
        name.append(QStringLiteral(" \U0001F512"));
    return name;
}

QString MyDocument::displayName() const
{
    const QString fileName =
        isUntitled() ? text("_MyDocument_UntitledDatabaseName") : QFileInfo(m_path).fileName();
    return displayNameForFileName(fileName, isReadOnly());
}

// Builds the main window once; later calls return at once, so showWindows can call it each time.
// The order matters: the document property and the context come first, the pane container joins a
// window already laid out, and the cloud and FamilySearch parts follow when there is a window for
// their messages.
void MyDocument::makeWindowControllers()
{
    if (m_window)
        return;
    auto *window = new MainWindow;
    m_window = window;
    // The responder chain reaches the document through this property, which is why
    // addWindowController sets it on side windows as well.
    window->setProperty(ResponderChain::documentPropertyName, QVariant::fromValue<QObject *>(this));
    MainMenu::installInWindow(window);
    window->setManagedObjectContext(managedObjectContext());
    auto *content = new QWidget(window);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new AvailableFunctionsBarView(content);
    bar->setObjectName(QStringLiteral("availableFunctionsBarView"));
    bar->setFixedHeight(58);
    layout->addWidget(bar);
    auto *host = new QWidget(content);
    host->setObjectName(QStringLiteral("pathPaneContainerHost"));
    layout->addWidget(host, 1);
    window->setCentralWidget(content);
    window->setAvailableFunctionsBarView(bar);
    window->resize(1100, 760);
    window->setMinimumSize(800, 500);
    // The first pane is made at the size of its place, which the layouts give only once they ran.
    window->layout()->activate();
    layout->activate();
    auto *controller = new PathPaneContainerController(window);
    controller->setDocument(this);
    // Its view joining the window sets the window up.
    controller->addAsSubViewToContainerView(host);
    window->setWindowTitle(windowTitleWithEditedMark(displayName()));
    // The window is the context of this connection, so the connection ends when the window is
    // deleted, even if the document lives longer.
    connect(this, &MyDocument::documentChanged, window, [this] {
        if (m_window) {
            m_window->setWindowTitle(windowTitleWithEditedMark(displayName()));
            m_window->setWindowModified(isDocumentEdited());
        }
    });

    // The frame is stored under a key made from the path, so an untitled database has none.
    // Without a valid, non-empty rectangle the window is centred below.
    const QString frame = m_path.isEmpty()
        ? QString()
        : UserDefaults::standardUserDefaults()->stringForKey(
            QString::fromLatin1(MainWindowKeys::WindowPositionOfFilePrefix) + m_path);
    // Where it stood last time, on the screen as it is now; else in the middle. A tree window
    // never covers another exactly: it steps down and right of one that stands there.
    const QRect rect = MainWindow::rectFromString(frame);
    const QRect available = WindowPlacement::availableGeometry(window);
    QRect placed = rect.isValid() && !rect.isEmpty()
        ? WindowPlacement::keptWithin(rect, available)
        : WindowPlacement::centred(window->geometry(), available);
    QList<QRect> others;
    if (MyDocumentController *controller = MyDocumentController::sharedDocumentController()) {
        // Hidden windows of other documents are left out, as there is nothing in sight to step
        // aside from.
        for (MyDocument *other : controller->documents()) {
            if (other != this && other->m_window && other->m_window->isVisible())
                others.append(other->m_window->geometry());
        }
    }
    window->setGeometry(WindowPlacement::cascaded(placed, others, available));
    if (m_packageController) {
        m_cloudKitHandler = CloudKitCoordinator::sharedCloudKitCoordinator()
                                ->documentsHasBeenOpenedForCoreDataPackageController(m_packageController);
        if (m_cloudKitHandler)
            m_cloudKitHandler->addDelegate(this);
    }
    // Asking for the coordinator creates it here when a database is open. Automatic login goes by
    // the tree's name, so an unnamed database is left out, and so is a read-only one.
    if (FamilySearchCoordinator *coordinator = familySearchCoordinator()) {
        coordinator->setWindowForErrorSheets(window);
        if (!isReadOnly() && !treeName().isEmpty())
            coordinator->autoLoginIfEnabledForTreeName(treeName());
    }
    checkIfMigrationFromiCloudDriveToCloudKitShouldBeProposed();
    checkIfCloudKitShareLimitWarningShouldBeDisplayed();
    // Why the database is read-only although the user may change it here (another program holds
    // it, or it is a copy of a damaged one): told once its window is up.
    if (m_packageController && !m_packageController->readOnlyReason().isEmpty())
        Deferred::call(this, QStringLiteral("showReadOnlyReason"), 0, [this] { showReadOnlyReason(); });
}

// Runs through a deferred call, so the document may have closed or lost its package by then; hence
// the checks at the start.
void MyDocument::showReadOnlyReason()
{
    if (m_closed || !m_packageController || !m_window)
        return;
    auto *alert = new QMessageBox(QMessageBox::Information, QCoreApplication::applicationName(),
        m_packageController->readOnlyReason().text(), QMessageBox::NoButton, m_window);
    alert->setObjectName(QStringLiteral("DatabaseOpenedReadOnlyAlert"));
    alert->addButton(L("CoreCommon", "_Common_OKButton"), QMessageBox::AcceptRole);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    alert->open();
}

// MARK: cloud hooks

bool MyDocument::isMigrationToCloudKitProposalDue(const QVariant &lastProposal, const QDateTime &now)
{
    // A missing or unreadable value gives an invalid date and counts as due. Otherwise more than
    // the interval must have passed: were it 100 seconds, a proposal 100 seconds old would give
    // false and one of 101 seconds true.
    const QDateTime last = lastProposal.toDateTime();
    return !last.isValid() || last.secsTo(now) > migrationProposalIntervalSeconds;
}

void MyDocument::checkIfMigrationFromiCloudDriveToCloudKitShouldBeProposed()
{
    if (!CloudKitCoordinator::sharedCloudKitCoordinator()->isCloudKitAvailable())
        return;
    Deferred::call(this, QStringLiteral("checkIfMigrationFromiCloudDriveToCloudKitShouldBeProposed"),
        cloudKitCheckDelayMilliseconds, [this] {
            // Tested when the delay is over and not when the check was asked for, because the
            // document may have closed or moved elsewhere meanwhile.
            if (m_closed || !m_packageController
                || !DatabasesManager::sharedDatabasesManager()->isDatabaseAtURLInICloud(m_path))
                return;
            const QString key =
                QLatin1String(PackageKeys::coreDataPackageController_MetadataSuggestedCloudKitMigrationDate);
            if (!isMigrationToCloudKitProposalDue(
                    m_packageController->metadataValueForKey(key), QDateTime::currentDateTimeUtc()))
                return;
            // Stored before the user answers, so "Later" also waits the full interval.
            m_packageController->setMetadataValue(QDateTime::currentDateTimeUtc(), key);
            m_packageController->writeMetadataToPackage();
            auto *alert = new QMessageBox(QMessageBox::Information, QCoreApplication::applicationName(),
                ApplicationTexts::mainTableText(QStringLiteral("_MyDocument_MigrateToCloudKitMesage")),
                QMessageBox::NoButton, windowForSheet());
            alert->setObjectName(QStringLiteral("MigrateToCloudKitAlert"));
            alert->setInformativeText(
                ApplicationTexts::mainTableText(QStringLiteral("_MyDocument_MigrateToCloudKitInformative")));
            alert->setIconPixmap(QPixmap::fromImage(cloudKitLogo()));
            alert->addButton(L("CoreCommon", "_Common_LaterButton"), QMessageBox::RejectRole);
            QPushButton *migrate = alert->addButton(ApplicationTexts::mainTableText(QStringLiteral(
                                                        "_MyDocument_MigrateToCloudKit_MigrateButton")),
                QMessageBox::AcceptRole);
            connect(migrate, &QPushButton::clicked, this, &MyDocument::migrateToCloudKit);
            alert->setAttribute(Qt::WA_DeleteOnClose);
            alert->setWindowModality(Qt::WindowModal);
            alert->open();
        });
}

void MyDocument::migrateToCloudKit()
{
    // Reached from the button of an alert, so the document may have closed while the question
    // stood open.
    if (m_closed || isUntitled())
        return;
    const Message error =
        CloudKitCoordinator::sharedCloudKitCoordinator()->migrateDatabaseFromiCloudToCloudKit(
            m_path, nullptr);
    // An empty message means success, and then nothing is shown.
    if (!error.isEmpty())
        showNonBlockingAlert(windowForSheet(), QMessageBox::Warning, "MigrateToCloudKitFailedAlert",
            text("_MyDocument_MigrateToCloudKitFailedMessage"), error.text());
}

void MyDocument::checkIfCloudKitShareLimitWarningShouldBeDisplayed()
{
    // Called at window set-up and whenever a sync starts. The preparing flag lets one check wait
    // at a time.
    if (m_closed || m_isPreparingToDisplaySharingLimitsOnCloudKit
        || !CloudKitCoordinator::sharedCloudKitCoordinator()->isCloudKitAvailable())
        return;
    // Sync starts come in bursts; one check answers them all.
    m_isPreparingToDisplaySharingLimitsOnCloudKit = true;
    Deferred::call(this, QStringLiteral("checkIfCloudKitShareLimitWarningShouldBeDisplayed"),
        cloudKitCheckDelayMilliseconds, [this] {
            // Cleared before the returns below, or a check that ended early would block all later
            // ones.
            m_isPreparingToDisplaySharingLimitsOnCloudKit = false;
            if (m_closed || m_alreadyDisplayedWarningOfSharingLimitsOnCloudKit || !m_cloudKitHandler
                || !m_cloudKitHandler->sharingIsEnabled())
                return;
            // The answer can come after the document is gone, so the handler holds a guarded
            // pointer and not this. It tests the displayed flag again because another check may
            // have started while this one waited for its answer.
            const QPointer<MyDocument> self(this);
            m_cloudKitHandler->shouldDisplaySharingWarningWhenOpeningFamilyTreeWithCompletionHandler(
                [self](bool shouldDisplay) {
                    if (!self || !shouldDisplay || self->m_closed
                        || self->m_alreadyDisplayedWarningOfSharingLimitsOnCloudKit)
                        return;
                    self->m_alreadyDisplayedWarningOfSharingLimitsOnCloudKit = true;
                    showNonBlockingAlert(self->windowForSheet(), QMessageBox::Warning,
                        "CloudKitSharingLimitAlert",
                        text("_CloudKit_TooLargeToContinueSharingWarningMessage"),
                        text("_CloudKit_TooLargeToContinueSharingWarningInformative"), cloudKitLogo());
                });
        });
}

void MyDocument::cloudKitCoordinatorDatabaseHandlerDidStartToSync(CloudKitCoordinatorDatabaseHandler *)
{
    checkIfCloudKitShareLimitWarningShouldBeDisplayed();
}

MainWindow *MyDocument::mainWindow() const
{
    return m_window;
}

// Opens a pane in a window of its own; an empty description gives null. The document owns the
// controller through addWindowController, and the controller ends with its window.
PathPaneDeferedWindowController *MyDocument::newPathPaneDeferedWindowForFunctionPaneDescription(
    const FunctionPaneDescription &description)
{
    if (!description)
        return nullptr;
    auto *controller = new PathPaneDeferedWindowController(description, this, this);
    addWindowController(controller, controller->window());
    // The new window gets the main window's size, moved by 32 in both directions: from (100, 80)
    // to (132, 112). Without a main window it keeps the geometry it came with.
    if (PathPaneContainerWindow *window = controller->window()) {
        // Beside the window it came from, so both stay in sight.
        if (QWidget *sheetWindow = windowForSheet())
            window->setGeometry(sheetWindow->geometry().translated(32, 32));
        const PaneCategoryList categories = m_window
            ? m_window->allAvailablePaneCategories()
            : MainWindow::allAvailablePaneCategoriesWithManagedObjectContext(nullptr, nullptr);
        const QColor tint = tintColorForPaneName(categories, description.functionPaneName());
        if (tint.isValid())
            window->setTintColor(tint);
        window->show();
    }
    return controller;
}

// Ties a side window to the document: the document becomes the controller's parent, the list holds
// a guarded pointer, and the controller is deleted once its window is destroyed. The window may be
// null; then just the ownership is set.
void MyDocument::addWindowController(QObject *controller, QWidget *window)
{
    controller->setParent(this);
    m_windowControllers.append(controller);
    if (!window)
        return;
    window->setProperty(ResponderChain::documentPropertyName, QVariant::fromValue<QObject *>(this));
    // A controller already named on the window is kept, so a window that set its own is not
    // redirected.
    if (!window->property(ResponderChain::windowControllerPropertyName).value<QObject *>())
        window->setProperty(
            ResponderChain::windowControllerPropertyName, QVariant::fromValue<QObject *>(controller));
    MainMenu::installInWindow(window);
    connect(window, &QObject::destroyed, controller, &QObject::deleteLater);
}

// The argument types have to stay the same as in the create call of
// newDiagramEditWindowControllerForDiagramObjectsContainer, or the answer would speak of another
// constructor.
bool MyDocument::canOpenDiagramEditor() const
{
    return ClassRegistry::canCreate<WindowController, DiagramObjectsContainer *, ManagedObjectContext *,
        SavedChart *, QString, BaseDiagramGenerator *>(
        QLatin1String(MyDocumentKeys::DiagramEditWindowControllerClassName));
}

// Returns null without a container, without a registered editor class or when creation fails;
// nothing has been added to the document in these cases.
WindowController *MyDocument::newDiagramEditWindowControllerForDiagramObjectsContainer(
    DiagramObjectsContainer *container, SavedChart *associatedSavedChart, const QString &proposedName,
    BaseDiagramGenerator *generator)
{
    const QString className = QLatin1String(MyDocumentKeys::DiagramEditWindowControllerClassName);
    if (!container || !canOpenDiagramEditor())
        return nullptr;
    WindowController *controller = ClassRegistry::create<WindowController, DiagramObjectsContainer *,
        ManagedObjectContext *, SavedChart *, QString, BaseDiagramGenerator *>(
        className, container, managedObjectContext(), associatedSavedChart, proposedName, generator);
    if (!controller)
        return nullptr;
    QWidget *window = controller->window();
    addWindowController(controller, window);
    if (window) {
        // The editor first takes the main window's geometry and is then centred at that size.
        // Without a main window its own size is kept.
        if (QWidget *sheetWindow = windowForSheet())
            window->setGeometry(sheetWindow->geometry());
        window->setGeometry(
            WindowPlacement::centred(window->geometry(), WindowPlacement::availableGeometry(window)));
        window->show();
    }
    return controller;
}

WindowController *MyDocument::newDiagramEditWindowControllerForDiagramObjectsContainer(
    DiagramObjectsContainer *container, const QString &proposedName)
{
    return newDiagramEditWindowControllerForDiagramObjectsContainer(
        container, nullptr, proposedName, nullptr);
}

// Works like the diagram editor: the registry supplies the class by name, so this code does not
// depend on the editor's own type. The window keeps the geometry it was made with.
WindowController *MyDocument::reportEditorForReportElements(const QList<ReportBaseElement *> &reportElements,
    BaseReportGeneratorBaseStyle *style, ReportPageBackgroundRenderer *pageBackgroundRenderer,
    SavedReport *savedReport)
{
    const QString className = QLatin1String(MyDocumentKeys::ReportEditorWindowControllerClassName);
    if (!ClassRegistry::canCreate<WindowController, QList<ReportBaseElement *>,
            BaseReportGeneratorBaseStyle *, ReportPageBackgroundRenderer *, SavedReport *>(className))
        return nullptr;
    WindowController *controller = ClassRegistry::create<WindowController, QList<ReportBaseElement *>,
        BaseReportGeneratorBaseStyle *, ReportPageBackgroundRenderer *, SavedReport *>(
        className, reportElements, style, pageBackgroundRenderer, savedReport);
    if (!controller)
        return nullptr;
    addWindowController(controller, controller->window());
    if (QWidget *window = controller->window())
        window->show();
    return controller;
}

QString MyDocument::createTemporaryFileForData(const QByteArray &data, const QString &suffix)
{
    MyDocumentController *controller = MyDocumentController::sharedDocumentController();
    return controller ? controller->createTemporaryFileForData(data, suffix) : QString();
}

// Style and background renderer are handed on as plain pointers, so their ownership does not pass
// with them.
WindowController *MyDocument::reportEditorForReportController(
    ReportController *controller, SavedReport *savedReport)
{
    if (!controller)
        return nullptr;
    return reportEditorForReportElements(controller->reportElements(), controller->style().get(),
        controller->pageBackgroundRenderer().get(), savedReport);
}

// The last match wins, since the loops do not stop: a pane listed in two categories takes the
// colour of the later one. Without a match the colour stays invalid, and the caller then leaves
// the window's tint as it is.
QColor MyDocument::tintColorForPaneName(const PaneCategoryList &categories, const QString &paneName)
{
    QColor tint;
    for (const std::shared_ptr<PaneCategory> &category : categories) {
        for (PaneCategoryFunction *function : category->functions()) {
            if (function->functionPaneDescription().functionPaneName() == paneName)
                tint = category->color();
        }
    }
    return tint;
}

// A controller deleted with its window leaves a null pointer in m_windowControllers; such entries
// are left out of the answer but stay in the list.
QList<QObject *> MyDocument::windowControllers() const
{
    QList<QObject *> controllers;
    for (const QPointer<QObject> &controller : m_windowControllers) {
        if (controller)
            controllers << controller.data();
    }
    return controllers;
}

void MyDocument::showWindows()
{
    makeWindowControllers();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

QWidget *MyDocument::windowForSheet() const
{
    return m_window;
}

// MARK: saving

void MyDocument::saveDocument()
{
    if (m_closed || !m_packageController || isReadOnly())
        return;
    // Without a name the save goes on in saveChanges once the sheet is answered, so this method
    // returns before anything is written.
    if (isUntitled()) {
        runModalSavePanelForSaveOperation();
        return;
    }
    Message error;
    // saveToURL can also fail without a message, as when the document was closed during the save;
    // then there is nothing to show.
    if (!saveToURL(m_path, SaveOperationType, &error) && !error.isEmpty())
        showSaveError(error);
}

void MyDocument::runModalSavePanelForSaveOperation()
{
    // One sheet at a time: a second save while the name is being asked must not put another on
    // top.
    if (m_saveSheet && m_saveSheet->isOpen())
        return;
    auto *sheet = new CustomSaveSheetController(QString(), this);
    sheet->setMessageText(text("_MyDocument_ChooseSaveNameMessage"));
    sheet->setInformativeText(text("_MyDocument_ChooseSaveNameInformative"));
    sheet->setIcon(docIcon());
    sheet->setDelegate(this);
    m_saveSheet = sheet;
    sheet->openSheetForWindow(windowForSheet());
    sheet->release();
}

// Called for the name sheet, whose delegate the document is. A name in use leads back to
// saveDocument, with m_closeAfterSave still set for the next round. Success closes the document
// when the closing question started the save; a failed save clears the flag, so that a later save
// does not close the window unasked.
void MyDocument::saveChanges(CustomSaveSheetController *sheet)
{
    if (m_closed)
        return;
    const QString name = sheet->saveName();
    DatabasesManager *manager = DatabasesManager::sharedDatabasesManager();
    if (manager->isDatabaseNameAlreadyInUse(name)) {
        auto *alert = new QMessageBox(QMessageBox::Warning, QCoreApplication::applicationName(),
            text("_MyDocument_DatabaseNameInUseMessage"), QMessageBox::NoButton, windowForSheet());
        alert->setObjectName(QStringLiteral("DatabaseNameInUseAlert"));
        alert->setInformativeText(text("_MyDocument_DatabaseNameInUseInformative"));
        alert->setIconPixmap(QPixmap::fromImage(docIcon().scaled(64, 64, Qt::KeepAspectRatio)));
        alert->addButton(L("CoreCommon", "_Common_OKButton"), QMessageBox::AcceptRole);
        alert->setAttribute(Qt::WA_DeleteOnClose);
        alert->setWindowModality(windowForSheet() ? Qt::WindowModal : Qt::ApplicationModal);
        // Once the alert is gone the name is asked again.
        QPointer<MyDocument> self(this);
        connect(alert, &QMessageBox::finished, this, [self] {
            if (self)
                self->saveDocument();
        });
        alert->open();
        return;
    }
    // A typed name is made into a file name inside the databases folder.
    Message error;
    if (saveToURL(manager->urlForLocalDatabaseName(name), SaveOperationType, &error)) {
        manager->databasesChanged();
        if (m_closeAfterSave)
            close();
        return;
    }
    m_closeAfterSave = false;
    if (!error.isEmpty())
        showSaveError(error);
}

// Ends editing, moves the package to the path and saves it, takes over the resulting URL and then
// makes a backup when one is due. The early returns give false without a message. Events may run
// in between, so the document can close or be deleted during the call, and callers have to allow
// for that.
bool MyDocument::saveToURL(const QString &path, SaveOperation operation, Message *error)
{
    // Copies are exported by their own command; a save never writes one.
    if (operation == SaveToOperation || m_closed || !m_packageController)
        return false;
    QPointer<MyDocument> self(this);
    // Editing ends first, so what is being typed is saved too.
    QPointer<QWidget> focus = QApplication::focusWidget();
    // Taking the focus away ends editing in the field, and the pointer is kept to give the focus
    // back after the save. A field in another window is left alone and forgotten.
    if (focus && m_window && focus->window() == m_window)
        focus->clearFocus();
    else
        focus = nullptr;
    ManagedObjectContext *context = managedObjectContext();
    // Caches brought up to date are saved, but call for no backup.
    const bool hadChanges = context && context->hasEdits();

    // Progress is shown just over a visible main window, and not while a floating widget is up.
    const bool showProgress =
        m_window && m_window->isVisible() && !BaseFloatingWidget::currentTopmostWidget();
    // Runs one step, behind a progress window when wanted. The document is tested before and after
    // the work, and self comes first because m_closed of a deleted document must not be read. A
    // true result means that the work succeeded and the document is still open.
    auto runBehindProgress = [&](const char *headline, const std::function<bool()> &work) {
        ProgressWindow::Pointer progress;
        if (showProgress) {
            progress = ProgressWindow::make(m_window);
            progress->setIcon(docIcon());
            progress->setHeadlineTextString(text(headline));
            progress->setInformativeTextString(MyDocumentController::fileNameForProgress(path));
            progress->open();
            progress->setProgress(-1);
        }
        // The progress window lets events run: the document may have been closed meanwhile.
        const bool ok = self && !m_closed && work();
        if (progress)
            progress->close();
        return ok && self && !m_closed;
    };

    // The old package is kept in one case: Save As from a database that already has a lasting
    // place. Save As from a temporary place gives !(true && false), which is true, and a plain
    // Save gives !(false), true as well.
    const bool deleteOldPackage = !(operation == SaveAsOperation && !m_packageController->isTemporaryURL());
    Message reason;
    const bool saved = runBehindProgress("_MyDocument_WritingKWVDatabaseProgressHeadline",
        [&] { return m_packageController->moveToURLAndSave(path, deleteOldPackage, &reason); });
    if (!self)
        return false;
    if (!saved)
        return failWith(error, reason);
    // Takes the controller's URL and not the path asked for, so the document follows the place the
    // package reports. It also notes the database as recent.
    setFileURL(m_packageController->url());

    UserDefaults *defaults = UserDefaults::standardUserDefaults();
    BackupManager *backups = BackupManager::sharedBackupManager();
    // The backup comes after the save, so that it holds what was just written. It needs three
    // things: edits before the save, the user's setting, and a backup manager that finds one
    // necessary.
    if (hadChanges && defaults->boolForKey(QLatin1String(ApplicationKeys::CreateAutomaticBackupsKey))
        && backups->isAutomaticBackupForTreeAtURLNecessary(m_path, automaticBackupThresholdMinutes)) {
        // A failed backup is logged by the backup manager, and the save stands.
        const QString packagePath = m_path;
        runBehindProgress("_MyDocument_CreatingBackupProgressHeadline", [&] {
            backups->createAutomaticBackupForTreeAtURLIfNecessary(
                packagePath, automaticBackupThresholdMinutes);
            return true;
        });
        // The save itself is done, so the answer is true although the document is gone; its
        // members must not be touched any more.
        if (!self)
            return true;
    }
    if (focus)
        focus->setFocus();
    return true;
}

// Having nothing to do counts as success, so true means no error and not that something was
// written. Unlike the user's save it asks for no name and shows no alert: a failure goes to the
// log and to error. hasChanges is the test, so refreshed caches are saved too.
bool MyDocument::autosaveDocument(Message *error)
{
    if (m_closed || !m_packageController || isUntitled() || isReadOnly())
        return true;
    ManagedObjectContext *context = managedObjectContext();
    if (!context || !context->hasChanges())
        return true;
    Message reason;
    if (saveToURL(m_path, SaveOperationType, &reason))
        return true;
    qCWarning(lcApplication).noquote()
        << "The database could not be saved automatically:" << reason.logLine();
    return failWith(error, reason);
}

// Goes by isDocumentEdited, so refreshed caches alone start no save. An untitled database with
// edits gets the name sheet.
void MyDocument::saveOnMainThreadIfHasChanges()
{
    if (isDocumentEdited())
        saveDocument();
}

void MyDocument::showSaveError(const Message &error)
{
    auto *alert = new QMessageBox(QMessageBox::Warning, QCoreApplication::applicationName(), error.text(),
        QMessageBox::NoButton, windowForSheet());
    alert->setObjectName(QStringLiteral("SaveErrorAlert"));
    alert->addButton(L("CoreCommon", "_Common_OKButton"), QMessageBox::AcceptRole);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(windowForSheet() ? Qt::WindowModal : Qt::ApplicationModal);
    alert->open();
}

// Gives way to another version of the database: edits made here go to a copy, then the document
// closes without a question. A read-only, untitled or unedited document closes without a copy.
void MyDocument::presentedItemDidGainVersion()
{
    if (m_closed)
        return;
    // There is no waiting for answers: the editor windows keep their edits in the database as their
    // Save would, so that they go into the copy with the rest.
    if (!isReadOnly())
        keepUnsavedWindowChangesWithoutAsking();
    // The other version wins the place; what was typed here is kept beside it under a free name.
    if (isDocumentEdited() && !isReadOnly() && !isUntitled()) {
        // The copy lands in the same folder under a name derived from the present one. The false
        // passed to moveToURLAndSave leaves the original package in its place for the other
        // version.
        const QFileInfo info(m_path);
        const QString copy = DatabasesManager::firstFreePath(info.absolutePath(), info.completeBaseName(),
            QLatin1String(CoreDataPackageController::packageExtension));
        Message reason;
        if (m_packageController->moveToURLAndSave(copy, false, &reason)) {
            qCInfo(lcApplication).noquote() << "The unsaved changes were saved as" << copy;
            DatabasesManager::sharedDatabasesManager()->databasesChanged();
        } else {
            // Keep the document open rather than lose the changes.
            qCWarning(lcApplication).noquote()
                << "The unsaved changes could not be kept:" << reason.logLine();
            showSaveError(reason);
            return;
        }
    }
    close();
}

// MARK: closing

void MyDocument::canCloseDocument(const std::function<void(bool)> &done)
{
    // The windows beside the main one first (a chart being edited): what they keep goes into the
    // database, so its own question comes after theirs.
    QList<QPointer<WindowController>> windows;
    // Guarded pointers are collected because each question waits for the user, and a window may be
    // gone before its turn.
    for (const QPointer<QObject> &controller : std::as_const(m_windowControllers)) {
        if (auto *window = qobject_cast<WindowController *>(controller.data()))
            windows.append(window);
    }
    QList<QPointer<BaseSheet>> sheets;
    for (BaseSheet *sheet : BaseSheet::openSheetsOnWindow(m_window))
        sheets.append(sheet);
    // The sheets on the main window before the windows: what they keep goes into the database too.
    QPointer<MyDocument> self(this);
    // The answers arrive later, so the steps are chained through handlers: sheets, windows, then
    // canCloseDatabase. The first refusal calls done(false) and ends the chain. If the document is
    // deleted meanwhile, done is not called.
    reviewSheetsBeforeClosing(sheets, [self, windows, done](bool sheetsMayClose) {
        if (!self)
            return;
        if (!sheetsMayClose) {
            done(false);
            return;
        }
        self->reviewWindowsBeforeClosing(windows, [self, done](bool mayClose) {
            if (!self)
                return;
            if (!mayClose)
                done(false);
            else
                self->canCloseDatabase(done);
        });
    });
}

// Asks about one sheet, then calls itself with the rest from the answer's handler. With sheets A,
// B and C, of which B has no edits, questions come for A and C. An empty list ends in done(true),
// or in done(false) if the document has closed meanwhile.
void MyDocument::reviewSheetsBeforeClosing(
    QList<QPointer<BaseSheet>> pending, const std::function<void(bool)> &done)
{
    while (!pending.isEmpty() && (!pending.first() || !pending.first()->hasUnsavedEdits()))
        pending.removeFirst();
    if (pending.isEmpty() || m_closed) {
        done(!m_closed);
        return;
    }
    const QPointer<BaseSheet> next = pending.takeFirst();
    QWidget *over = next->sheet() ? static_cast<QWidget *>(next->sheet()) : windowForSheet();
    QPushButton *save = nullptr, *discard = nullptr;
    QMessageBox *alert = saveQuestion(over, "SaveSheetChangesAlert",
        text("_MyDocument_SaveSheetChangesMessage").arg(next->nameForUnsavedEdits()),
        text("_MyDocument_SaveSheetChangesInformative"), &save, &discard);
    if (m_window && m_window->isVisible()) {
        m_window->raise();
        m_window->activateWindow();
    }
    QPointer<MyDocument> self(this);
    // Save keeps the edits and Don't Save closes the sheet; both go on to the next one, while
    // Cancel or Escape ends the round. The sheet may have closed while the question was up, so it
    // is tested again.
    connect(alert, &QMessageBox::finished, this, [self, alert, save, discard, next, pending, done] {
        if (!self)
            return;
        if (alert->clickedButton() == save || alert->clickedButton() == discard) {
            if (next && next->isOpen()) {
                if (alert->clickedButton() == save)
                    next->keepUnsavedEdits();
                else
                    next->close();
            }
            self->reviewSheetsBeforeClosing(pending, done);
        } else {
            done(false);
        }
    });
    alert->open();
}

void MyDocument::keepUnsavedWindowChangesWithoutAsking()
{
    for (BaseSheet *sheet : BaseSheet::openSheetsOnWindow(m_window)) {
        if (sheet->hasUnsavedEdits())
            sheet->keepUnsavedEdits();
    }
    // A copy of the list is walked, so that windows opening or closing while they keep their edits
    // do not disturb the loop.
    const QList<QPointer<QObject>> controllers = m_windowControllers;
    for (const QPointer<QObject> &controller : controllers) {
        if (auto *window = qobject_cast<WindowController *>(controller.data()))
            window->keepUnsavedChangesWithoutAsking();
    }
}

// The same chain as for sheets, but here each window puts its own question and reports the answer.
// Controllers already gone are dropped first.
void MyDocument::reviewWindowsBeforeClosing(
    QList<QPointer<WindowController>> pending, const std::function<void(bool)> &done)
{
    while (!pending.isEmpty() && !pending.first())
        pending.removeFirst();
    if (pending.isEmpty() || m_closed) {
        done(!m_closed);
        return;
    }
    const QPointer<WindowController> next = pending.takeFirst();
    QPointer<MyDocument> self(this);
    next->reviewUnsavedChangesBeforeDocumentCloses([self, pending, done](bool mayClose) {
        if (!self)
            return;
        if (!mayClose)
            done(false);
        else
            self->reviewWindowsBeforeClosing(pending, done);
    });
}

// The last step of closing, reached after sheets and windows have dealt with their edits. A
// read-only or unedited database ends in done(true) without a question.
void MyDocument::canCloseDatabase(const std::function<void(bool)> &done)
{
    // Ends editing first, so that isDocumentEdited below judges the text just typed as part of the
    // database.
    if (QWidget *focus = QApplication::focusWidget(); focus && m_window && focus->window() == m_window)
        focus->clearFocus();
    if (isReadOnly() || !isDocumentEdited()) {
        // Caches brought up to date are kept without a question, or the next opening would show
        // the names as they were before.
        ManagedObjectContext *context = managedObjectContext();
        if (!isReadOnly() && !isUntitled() && context && context->hasChanges()) {
            Message error;
            if (!saveToURL(m_path, SaveOperationType, &error))
                qCWarning(lcApplication).noquote()
                    << "The updated caches could not be saved:" << error.logLine();
        }
        // Closing goes on even if the caches could not be written, since they hold no edits of the
        // user's.
        done(true);
        return;
    }
    QPushButton *save = nullptr, *discard = nullptr;
    QMessageBox *alert = saveQuestion(windowForSheet(), "SaveChangesAlert",
        text("_MyDocument_SaveChangesMessage").arg(displayName()), text("_MyDocument_SaveChangesInformative"),
        &save, &discard);
    // In front of the chart editor that may have asked before.
    if (m_window && m_window->isVisible()) {
        m_window->raise();
        m_window->activateWindow();
    }
    QPointer<MyDocument> self(this);
    connect(alert, &QMessageBox::finished, this, [self, alert, save, discard, done] {
        if (!self)
            return;
        if (alert->clickedButton() == discard) {
            done(true);
        } else if (alert->clickedButton() == save) {
            if (self->isUntitled()) {
                // Closes once the name sheet has saved.
                self->m_closeAfterSave = true;
                self->saveDocument();
                // Tells the caller not to close now, as the name is still being asked; saveChanges
                // closes the document itself later.
                done(false);
                return;
            }
            Message error;
            const bool saved = self->saveToURL(self->m_path, SaveOperationType, &error);
            if (!saved && self && !error.isEmpty())
                self->showSaveError(error);
            // A failed save answers false, so the document stays open with its changes.
            done(saved);
        } else {
            done(false);
        }
    });
    alert->open();
}

// Closes without asking, as the questions belong to canCloseDocument. m_closed is set first, so
// that calls arriving meanwhile return early; the window stores its frame while the package is
// still there, and the windows go after the teardown.
void MyDocument::close()
{
    if (m_closed)
        return;
    m_closed = true;
    // The window stores its frame as it closes.
    if (m_window)
        m_window->performWindowWillClose();
    teardown();
    for (const QPointer<QObject> &controller : std::as_const(m_windowControllers))
        delete controller.data();
    m_windowControllers.clear();
    if (m_window) {
        m_window->hide();
        m_window->deleteLater();
    }
    if (MyDocumentController *controller = MyDocumentController::sharedDocumentController()) {
        controller->removeDocument(this);
        // The pane of a closed database is no longer on offer elsewhere.
        controller->updateHandoffState();
    }
    // Deleted later and not at once, because close() is also called from the document's own
    // methods, such as saveChanges and presentedItemDidGainVersion, which still have to return.
    deleteLater();
}

// Releases what ties the document to the rest of the program, once, whether called from close() or
// from the destructor. The package goes last, so that the FamilySearch coordinator logs out while
// the database is still open.
void MyDocument::teardown()
{
    if (m_tornDown)
        return;
    m_tornDown = true;
    // The checks that wait for the window are of no use once it is gone.
    Deferred::cancelAll(this);
    // The cancelled call would have cleared this flag, so it is cleared here in its stead.
    m_isPreparingToDisplaySharingLimitsOnCloudKit = false;
    if (m_cloudKitHandler)
        m_cloudKitHandler->removeDelegate(this);
    m_cloudKitHandler = nullptr;
    if (m_saveSheet && m_saveSheet->isOpen()) {
        // The delegate is taken off first, so that cancelling the sheet calls nothing back on a
        // document that is being taken apart.
        m_saveSheet->setDelegate(nullptr);
        m_saveSheet->cancelChanges();
    }
    NotificationCenter::defaultCenter()->removeObserver(this);
    releaseFamilySearchCoordinator();
    releasePackage();
}
