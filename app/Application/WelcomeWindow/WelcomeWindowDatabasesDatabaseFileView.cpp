/*
 * Shows one database as a tile and carries out the actions on it. update() copies the state of the
 * database info into the icon, the texts and the progress bar. A single click opens a popover
 * after a delay, and a double click opens the database where that is possible. The actions call
 * the databases manager or the cloud coordinator, mostly behind a spinner, and report failures
 * through showAlert(). Callbacks that need the tile check a weak pointer first, because the tile
 * may be destroyed while an alert or a cloud request is still pending.
 */
#include "app/Application/WelcomeWindow/WelcomeWindowDatabasesDatabaseFileView.h"

#include "app/Application/Documents/MyDocument.h"
#include "app/Application/Documents/MyDocumentController.h"
#include "app/Application/WelcomeWindow/WelcomeWindowDatabasesCloudKitAvailableFileWidget.h"
#include "app/Application/WelcomeWindow/WelcomeWindowDatabasesDatabaseFileWidget.h"
#include "app/Application/WelcomeWindow/WelcomeWindowDatabasesView.h"

#include "app/Application/ApplicationLogging.h"
#include "app/Controls/ApplicationTexts.h"
#include "app/MainWindow/ProgressWindow.h"

#include "KinweaveCore/CloudKit/CloudKitCoordinator.h"
#include "KinweaveCore/CloudKit/CloudKitCoordinatorDatabaseHandler.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Packages/DatabasesManager.h"
#include "KinweaveCore/Packages/DatabasesManagerDatabaseInfo.h"
#include "KinweaveCore/Support/Message.h"

#include "platform/Deferred.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>

#include <memory>

namespace {
QString text(const char *key)
{
    return ApplicationTexts::mainTableText(QLatin1String(key));
}

QString trees(const char *key)
{
    return L("AvailableTreesLayer", key);
}

QString common(const char *key)
{
    return L("CoreCommon", key);
}

QImage named(const char *name)
{
    return BRDrawing_ImagesHelper::imageNamed(QLatin1String(name));
}

// One key for scheduling and for cancelling; a double click finds the pending popover by it.
const QString popoverCall = QStringLiteral("delayedOpenWidget");
} // namespace

WelcomeWindowDatabasesDatabaseFileView::WelcomeWindowDatabasesDatabaseFileView(
    const QRect &frame, DatabasesManagerDatabaseInfo *databaseInfo, WelcomeWindowDatabasesView *databasesView)
    : WelcomeWindowDatabasesBaseIconTitleFileView(frame, databasesView)
    , m_databaseInfo(databaseInfo)
    , m_identifier(databaseInfo ? databaseInfo->databaseInfoIdentifier() : QString())
    , m_url(databaseInfo ? databaseInfo->databaseURL() : QString())
    , m_progressIndicator(new QProgressBar(this))
{
    m_progressIndicator->setObjectName(QStringLiteral("progressIndicator"));
    m_progressIndicator->setRange(0, 100);
    m_progressIndicator->setTextVisible(false);
    m_progressIndicator->hide();
    NotificationCenter::defaultCenter()->addObserver(this,
        QLatin1String(CloudKitKeys::AcceptCKShareDidCompleteWithZonePrefixAsUserInfoNotificationName),
        [this](const Notification &notification) {
            // The empty check matters: a database without a zone prefix would otherwise match a
            // notification that carries none, as both sides would be empty strings.
            if (m_databaseInfo && !m_databaseInfo->cloudKitZonePrefix().isEmpty()
                && notification.userInfo.value(QStringLiteral("zonePrefix")).toString()
                    == m_databaseInfo->cloudKitZonePrefix()) {
                if (this->databasesView())
                    this->databasesView()->scrollTileIntoView(this);
            }
        });
    // The base constructor could only run its own layout; this call also places the progress bar
    // and applies this class's icon scaling.
    layoutTile();
}

// The delayed popover, the notification observer and the rename sheet can each call back into the
// tile, so all three are cut off here. Alerts need no such step, since showAlert() guards its
// callback with a weak pointer.
WelcomeWindowDatabasesDatabaseFileView::~WelcomeWindowDatabasesDatabaseFileView()
{
    Deferred::cancelAll(this);
    NotificationCenter::defaultCenter()->removeObserver(this);
    if (m_renameSheet)
        m_renameSheet->setDelegate(nullptr);
}

DatabasesManagerDatabaseInfo *WelcomeWindowDatabasesDatabaseFileView::databaseInfo() const
{
    return m_databaseInfo;
}

BaseFloatingWidget *WelcomeWindowDatabasesDatabaseFileView::currentWidget() const
{
    return m_widget;
}

QDateTime WelcomeWindowDatabasesDatabaseFileView::dateForSorting() const
{
    return m_databaseInfo ? m_databaseInfo->modificationDate() : QDateTime();
}

qreal WelcomeWindowDatabasesDatabaseFileView::iconScaling() const
{
    return m_databaseInfo && m_databaseInfo->isInOldKinweaveContainer() ? 0.7 : 1.0;
}

// An open rename sheet comes before an alert; with neither on screen the result is null.
QWidget *WelcomeWindowDatabasesDatabaseFileView::currentAlert() const
{
    if (m_renameSheet && m_renameSheet->isOpen())
        return m_renameSheet->saveSheet();
    return m_alert && m_alert->isVisible() ? m_alert.data() : nullptr;
}

void WelcomeWindowDatabasesDatabaseFileView::layoutTile()
{
    // The bar lies over the date line: in a tile of 180 x 210 it is 84 wide at (48, 196). update()
    // therefore shows only one of the two.
    if (m_progressIndicator)
        m_progressIndicator->setGeometry(48, height() - 14, width() - 96, 14);
    WelcomeWindowDatabasesBaseIconTitleFileView::layoutTile();
}

QString WelcomeWindowDatabasesDatabaseFileView::dateLineForDate(const QDateTime &date)
{
    if (!date.isValid())
        return QString();
    const QDateTime local = date.toLocalTime();
    const QString time = QLocale().toString(local.time(), QLocale::ShortFormat);
    // Counts calendar days in local time, not spans of 24 hours: a change at 23:50 seen at 00:10
    // is one day old and reads as yesterday. A date in the future gives a negative count and gets
    // the full date.
    const qint64 days = local.date().daysTo(QDate::currentDate());
    if (days == 0)
        return ApplicationTexts::mainTableText(QStringLiteral("_WelcomeWindow_TodayAtTime")).arg(time);
    if (days == 1)
        return ApplicationTexts::mainTableText(QStringLiteral("_WelcomeWindow_YesterdayAtTime")).arg(time);
    return QLocale().toString(local, QLocale::ShortFormat);
}

// The base call comes first and ends a running spinner, so each update() also closes the waiting
// state an action has left behind. Without a database info the tile keeps what it last showed.
void WelcomeWindowDatabasesDatabaseFileView::update()
{
    WelcomeWindowDatabasesBaseIconTitleFileView::update();
    DatabasesManagerDatabaseInfo *info = m_databaseInfo;
    if (!info)
        return;
    const QDateTime changeDate = CoreDataPackageController::changeDateOfDatabaseFileOfPackageAtURL(m_url);
    const int kind = info->databaseType();
    const bool inICloud = kind == DatabasesManagerDatabaseInfo::ICloudDriveDatabase;
    const bool inCloudKit = kind == DatabasesManagerDatabaseInfo::CloudKitOnlyDatabase
        || kind == DatabasesManagerDatabaseInfo::LocalDatabaseSyncedWithCloudKit;
    const bool readOnly = info->isReadOnlyDatabase();

    // The icon is drawn again only when what it shows may have changed.
    if (iconImageView()->width() > 0
        && (!m_lastDatabaseChangeDateForUpdate.isValid() || changeDate != m_lastDatabaseChangeDateForUpdate
            || inICloud != m_lastDatabaseWasInICloud || inCloudKit != m_lastDatabaseWasInCloudKit
            || readOnly != m_lastDatabaseIsReadOnly)) {
        // Twice the longer side, for a ratio of 2: an icon view of 180 x 178 asks for 360 x 360
        // pixels, shown as 180 x 180 points.
        const int side = 2 * qMax(iconImageView()->width(), iconImageView()->height());
        QImage icon = CoreDataPackageController::generateIconForPackageControllerForDatabaseInfo(
            info, QSize(side, side));
        icon.setDevicePixelRatio(2.0);
        iconImageView()->setImage(icon);
        // These four values are what the next update() compares with. As long as the stored change
        // date is invalid, the comparison is skipped and the icon is made anew each time.
        m_lastDatabaseChangeDateForUpdate = changeDate;
        m_lastDatabaseWasInICloud = inICloud;
        m_lastDatabaseWasInCloudKit = inCloudKit;
        m_lastDatabaseIsReadOnly = readOnly;
    }
    // A null name leaves the earlier one in place.
    if (!info->databaseName().isNull())
        setName(info->databaseName());

    // A damaged database says so, with the reason the open would give, before anyone opens it.
    setToolTip(info->isDamaged() ? info->damageMessage().text() : QString());
    // The order decides what a tile says when several states hold: damage comes before the old
    // container, and that before being only on the server. The change date appears when none of
    // them applies.
    if (info->isDamaged())
        dateTextField()->setText(text("_WelcomeWindow_DatabaseDamaged"));
    else if (info->isInOldKinweaveContainer())
        dateTextField()->setText(text("_WelcomeWindow_DatabaseFromPreviousVersion"));
    else if (kind == DatabasesManagerDatabaseInfo::CloudKitOnlyDatabase)
        dateTextField()->setText(
            text(info->isSharedDatabaseInSharedZone() ? "_WelcomeWindow_AvailableSharedCloudKitDatabase"
                                                      : "_WelcomeWindow_AvailableCloudKitDatabase"));
    else
        dateTextField()->setText(dateLineForDate(info->modificationDate()));

    // Full strength is for databases that are here and usable. One in the old container gets 0.75
    // even if it is not downloaded, while other databases not yet downloaded get 0.25.
    qreal alpha = 1.0;
    if (kind == DatabasesManagerDatabaseInfo::CloudKitOnlyDatabase || info->isDamaged())
        alpha = 0.75;
    else if (!info->isDownloaded() || info->isInOldKinweaveContainer())
        alpha = info->isInOldKinweaveContainer() ? 0.75 : 0.25;
    iconImageView()->setAlphaValue(alpha);
    auto *effect = nameTextField()->graphicsEffect();
    Q_UNUSED(effect);
    QPalette palette = nameTextField()->palette();
    QColor nameColor = palette.color(QPalette::WindowText);
    // The alpha is set, not multiplied, so repeated updates do not fade the name further although
    // the colour is read back from the label's own palette.
    nameColor.setAlphaF(alpha);
    palette.setColor(QPalette::WindowText, nameColor);
    nameTextField()->setPalette(palette);

    auto showBar = [this](bool determinate, int value) {
        dateTextField()->hide();
        // A range of 0 to 0 turns a QProgressBar into a busy indicator, used where no percentage
        // is known.
        m_progressIndicator->setRange(0, determinate ? 100 : 0);
        m_progressIndicator->setValue(value);
        m_progressIndicator->show();
    };
    // Downloading is asked about before uploading, so a database with both unfinished shows its
    // download. A percentage of 42.7 is cut to 42.
    if (inICloud && !info->isDownloaded()) {
        showBar(true, int(info->percentageDownloaded()));
    } else if (inICloud && !info->isUploaded()) {
        showBar(true, int(info->percentageUploaded()));
    } else if (kind == DatabasesManagerDatabaseInfo::LocalDatabaseSyncedWithCloudKit && info->isSyncing()) {
        showBar(false, 1);
    } else {
        dateTextField()->show();
        m_progressIndicator->hide();
    }
}

// MARK: clicks and the popover

void WelcomeWindowDatabasesDatabaseFileView::didClickView()
{
    // Later, so that the second click of a double click can still take it back.
    Deferred::call(this, popoverCall, popoverDelayMilliseconds, [this] { delayedOpenWidget(); });
}

// The first click of the pair has already scheduled the popover, so that is cancelled before
// anything else. A database that cannot be opened now goes to delayedOpenWidget() without the
// delay, which offers the download for one that is only on the server and shows nothing for one
// still on its way.
void WelcomeWindowDatabasesDatabaseFileView::didDoubleClickView()
{
    Deferred::cancel(this, popoverCall);
    if (!m_databaseInfo)
        return;
    if (m_databaseInfo->isDownloaded() && !spinningProgressIndicatorIsShowing()
        && m_databaseInfo->databaseType() != DatabasesManagerDatabaseInfo::CloudKitOnlyDatabase)
        open(this);
    else
        delayedOpenWidget();
}

void WelcomeWindowDatabasesDatabaseFileView::delayedOpenWidget()
{
    // Checked again because time has passed since the click: the window may have been closed or
    // the database info may be gone.
    if (!window() || !window()->isVisible() || !m_databaseInfo)
        return;
    // Runs before the checks below, so a click on a tile that gets no popover still closes the one
    // that was open.
    BaseFloatingWidget::closeCurrentTopmostWidget();
    if (m_databaseInfo->databaseType() == DatabasesManagerDatabaseInfo::CloudKitOnlyDatabase) {
        // The spinner alone is not enough, since the next update() removes it while the download
        // may still be running.
        if (m_databaseInfo->isDownloading() || spinningProgressIndicatorIsShowing())
            return;
        auto *widget = new WelcomeWindowDatabasesCloudKitAvailableFileWidget(this);
        widget->showAttachedToView(this, QSizeF(), BaseFloatingWidget::MaxXEdge);
        m_widget = widget;
        return;
    }
    // Databases on their way get no popover until they are here.
    if (!m_databaseInfo->isDownloaded() || spinningProgressIndicatorIsShowing()
        || m_databaseInfo->isInOldKinweaveContainer())
        return;
    auto *widget = new WelcomeWindowDatabasesDatabaseFileWidget(this);
    widget->showAttachedToView(this, QSizeF(), BaseFloatingWidget::MaxXEdge);
    m_widget = widget;
}

// MARK: actions

QMessageBox *WelcomeWindowDatabasesDatabaseFileView::showAlert(const char *objectName, const QImage &icon,
    const QString &message, const QString &informative, const QStringList &buttons,
    std::function<void(int)> completion)
{
    // The alert is a sheet that does not block: this method returns at once and the answer comes
    // through the completion. It deletes itself on closing.
    auto *alert = new QMessageBox(window());
    alert->setObjectName(QLatin1String(objectName));
    alert->setWindowModality(Qt::WindowModal);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setText(message);
    alert->setInformativeText(informative);
    if (!icon.isNull())
        alert->setIconPixmap(
            QPixmap::fromImage(icon.scaled(QSize(64, 64) * 2, Qt::KeepAspectRatio, Qt::SmoothTransformation))
                .scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    QList<QPushButton *> added;
    // The position in the list sets both the role and the code of a button. The first one rejects
    // and answers 1000, the second is the default and answers 1001, and a third answers 1002.
    // Callers test these codes, so a changed order of titles changes what a button does.
    for (const QString &title : buttons)
        added.append(
            alert->addButton(title, added.isEmpty() ? QMessageBox::RejectRole : QMessageBox::AcceptRole));
    if (added.size() > 1)
        alert->setDefaultButton(added.at(1));
    // The alert keeps the tile until it has answered.
    QPointer<WelcomeWindowDatabasesDatabaseFileView> self(this);
    connect(alert, &QMessageBox::buttonClicked, alert, [self, added, completion](QAbstractButton *button) {
        const int index = added.indexOf(static_cast<QPushButton *>(button));
        // Completions passed in by this class capture a plain this, and the check of self is what
        // keeps them from running on a destroyed tile. An empty completion is allowed, for alerts
        // that only inform.
        if (self && completion && index >= 0)
            completion(1000 + index);
    });
    m_alert = alert;
    alert->open();
    return alert;
}

// Falls back to the document icon until update() has given the tile its own.
QImage WelcomeWindowDatabasesDatabaseFileView::tileIcon() const
{
    return iconImageView()->image().isNull() ? named("DocIcon") : iconImageView()->image();
}

// Asks the list to hold its updates for five seconds, used around iCloud moves, renames and
// deletions. Without a list it does nothing.
void WelcomeWindowDatabasesDatabaseFileView::pauseList()
{
    if (databasesView())
        databasesView()->suspendUpdatesUntilDate(QDateTime::currentDateTime().addSecs(5));
}

void WelcomeWindowDatabasesDatabaseFileView::open(QObject *)
{
    MyDocumentController *controller = MyDocumentController::sharedDocumentController();
    if (!controller || !m_databaseInfo)
        return;
    // A false answer ends the opening here, before a panel is shown.
    if (!controller->checkForiCloudConflictsOfDatabaseAtURL(m_url))
        return;
    if (!m_databaseInfo->isInValidContainer() && !m_databaseInfo->isInOldKinweaveContainer()) {
        // The database is taken into the databases folder on opening: the user says so first.
        QFileDialog panel(window());
        panel.setObjectName(QStringLiteral("MigrateDatabasePanel"));
        panel.setDirectory(QFileInfo(m_url).absolutePath());
        panel.setNameFilter(QStringLiteral("Kinweave (*.kwv *.kwvsql *.kwvpkg)"));
        panel.setLabelText(QFileDialog::LookIn,
            trees("_AvailableTreesLayer_SelectFileToMigrate").arg(QFileInfo(m_url).fileName()));
        // Only the acceptance counts; the opening goes on with the tile's own path.
        if (panel.exec() != QDialog::Accepted)
            return;
    }
    // The file may have disappeared since the list was read, for instance while the panel was
    // open.
    if (!QFileInfo::exists(m_url))
        return;
    controller->openDocumentWithContentsOfURL(
        m_url, true, [controller](MyDocument *document, bool, const DocumentError &error) {
            // No alert when a document came back, when there is no error to tell, or when the
            // opening ended in a conflict or was cancelled. The callback captures the controller
            // and not the tile, so it works after the tile is gone.
            if (document || error.isEmpty() || error.domain == QLatin1String(DocumentErrors::ConflictDomain)
                || error.domain == QLatin1String(DocumentErrors::CancelledDomain))
                return;
            // The underlying error is preferred when it has a text, as it is closer to the cause;
            // otherwise the general description is shown.
            const Message shown = !error.underlying.isEmpty() && !error.underlying.text().isEmpty()
                ? error.underlying
                : error.description;
            QMessageBox alert(QMessageBox::Warning, common("_Common_Error"), common("_Common_Error"));
            alert.setObjectName(QStringLiteral("DatabaseOpenErrorAlert"));
            alert.setInformativeText(shown.text());
            alert.addButton(common("_Common_OKButton"), QMessageBox::AcceptRole);
            alert.setWindowModality(Qt::ApplicationModal);
            if (!shown.detail().isEmpty())
                qCWarning(lcApplication).noquote() << shown.logLine();
            alert.exec();
            // exec() returns only once the alert is closed, so the startup window is considered
            // after the user has read the error.
            controller->checkIfStartupWindowShouldBeOpened();
        });
}

// Only opens the sheet. The new name comes back through saveChanges(), for which the tile is the
// sheet's delegate.
void WelcomeWindowDatabasesDatabaseFileView::rename(QObject *)
{
    if (CoreDataPackageController::getPackageControllerForURL(m_url)) {
        // An open database keeps its name while its window writes to it.
        showAlert("RenameNotPossibleAlert", tileIcon(),
            trees("_AvailableTreesLayer_RenameNotPossibleMessage"),
            trees("_AvailableTreesLayer_RenameNotPossibleInformative"), {common("_Common_OKButton")}, {});
        return;
    }
    // Only the last suffix is cut off: "Smith.v2.kwv" is offered as "Smith.v2".
    auto *sheet = new CustomSaveSheetController(QFileInfo(m_url).completeBaseName());
    sheet->setDelegate(this);
    sheet->setInformativeText(trees("_AvailableTreesLayer_RenameInformative"));
    sheet->setMessageText(trees("_AvailableTreesLayer_RenameMessage"));
    sheet->setIcon(tileIcon());
    sheet->setDiscardButtonHidden(true);
    sheet->setSaveButtonTitle(trees("_AvailableTreesLayer_RenameButton"));
    // Kept so that currentAlert() can find the sheet and the destructor can detach itself from it.
    m_renameSheet = sheet;
    sheet->openSheetForWindow(window());
    sheet->release();
}

void WelcomeWindowDatabasesDatabaseFileView::saveChanges(CustomSaveSheetController *sheet)
{
    if (!sheet)
        return;
    const QString newName = sheet->saveName();
    showSpinningProgressIndicatorUntilNextUpdate();
    ProgressWindow::Pointer progress = ProgressWindow::make(window());
    progress->setHeadlineTextString(text("_CloudKit_ProgressWindow_RenamingFamilyTreeMessage"));
    progress->setInformativeTextString(text("_CloudKit_ProgressWindow_RenamingFamilyTreeInformative"));
    progress->setIcon(named("DocIcon"));
    progress->open();
    progress->setProgress(-1);
    QPointer<WelcomeWindowDatabasesDatabaseFileView> self(this);
    // Read before the rename, because the callback needs the kind the database had when the rename
    // began.
    const int kind = m_databaseInfo ? m_databaseInfo->databaseType() : 0;
    // The callback holds progress by reference, so it must run before this method returns. A
    // manager that answered later would need the window kept in shared ownership, as
    // removeOnServer() does.
    DatabasesManager::sharedDatabasesManager()->renameDatabaseAtURL(
        m_url, newName, [&progress, self, kind](const Message &error, bool success) {
            progress->close();
            progress.reset();
            // The progress window is closed before this check, so it goes away even if the tile no
            // longer exists.
            if (!self)
                return;
            if (!error.isEmpty()) {
                self->showAlert("RenameErrorAlert", self->tileIcon(), error.text(), QString(),
                    {common("_Common_OKButton")}, {});
                self->forceRemoveSpinningProgressIndicator();
            } else if (!success) {
                self->showAlert("CouldNotRenameAlert", self->tileIcon(),
                    trees("_AvailableTreesLayer_CouldNotRenameMessage"),
                    trees("_AvailableTreesLayer_CouldNotRenameInformative"), {common("_Common_OKButton")},
                    {});
                self->forceRemoveSpinningProgressIndicator();
            } else if (kind == DatabasesManagerDatabaseInfo::ICloudDriveDatabase) {
                // The spinner stays on here: the list is held back for a while, and the next
                // update() takes the spinner away.
                self->pauseList();
            } else {
                self->forceRemoveSpinningProgressIndicator();
            }
        });
}

// Sorts the deletion into three ways. A database that is only on the server is removed there, one
// that is open is refused, and any other gets an alert whose texts and buttons fit its kind.
// Nothing is deleted before the user has answered.
void WelcomeWindowDatabasesDatabaseFileView::deleteDatabase(QObject *)
{
    DatabasesManagerDatabaseInfo *info = m_databaseInfo;
    if (!info)
        return;
    const int kind = info->databaseType();
    const bool shared = info->isSharedDatabaseInSharedZone();
    if (kind == DatabasesManagerDatabaseInfo::CloudKitOnlyDatabase) {
        showAlert("DeleteDatabaseAlert", tileIcon(),
            trees(shared ? "_AvailableTreesLayer_CloudKitSharedZoneDeleteMessage"
                         : "_AvailableTreesLayer_DeleteMessage"),
            trees(shared ? "_AvailableTreesLayer_CloudKitSharedZoneDeleteInformative"
                         : "_AvailableTreesLayer_CloudKitZoneDeleteInformative"),
            {common("_Common_CancelButton"),
                common(shared ? "_Common_StopSharingButton" : "_Common_DeleteButton")},
            [this](int code) {
                if (code == 1001)
                    removeOnServer(false);
            });
        return;
    }
    // An open package is still in use by its window, so the tree has to be closed first.
    if (CoreDataPackageController::getPackageControllerForURL(m_url)) {
        showAlert("DeleteNotPossibleAlert", named("DocIcon"),
            trees("_AvailableTreesLayer_DeleteNotPossibleMessage"),
            trees("_AvailableTreesLayer_DeleteNotPossibleInformative"), {common("_Common_OKButton")}, {});
        return;
    }
    // With the zone gone there is no server copy left to remove, so a synced database is treated
    // like a purely local one, in the alert as well as in the answer.
    const bool zoneGone = info->zonePrefixNotFoundOnCloudKit();
    QString message = trees("_AvailableTreesLayer_DeleteMessage");
    QString informative;
    // Cancel has to stay first, as it answers 1000. For a synced database the next two are 1001
    // for both copies and 1002 for the local one only.
    QStringList buttons {common("_Common_CancelButton")};
    if (kind == DatabasesManagerDatabaseInfo::LocalDatabase || zoneGone) {
        informative = trees("_AvailableTreesLayer_DeleteInformative");
        buttons << common("_Common_DeleteButton");
    } else if (kind == DatabasesManagerDatabaseInfo::ICloudDriveDatabase) {
        informative = trees("_AvailableTreesLayer_iCloudDeleteInformative");
        buttons << trees("_AvailableTreesLayer_iCloudDeleteButton");
    } else if (shared) {
        message = trees("_AvailableTreesLayer_CloudKitSharedZoneDeleteMessage");
        informative = trees("_AvailableTreesLayer_SharedCloudKitDeleteInformative");
        buttons << trees("_AvailableTreesLayer_CloudKitDeleteLocalAndStopSharingCloudKitButton")
                << trees("_AvailableTreesLayer_CloudKitDeleteOnlyLocalButton");
    } else {
        informative = trees("_AvailableTreesLayer_CloudKitDeleteInformative");
        buttons << trees("_AvailableTreesLayer_CloudKitDeleteLocalAndCloudKitButton")
                << trees("_AvailableTreesLayer_CloudKitDeleteOnlyLocalButton");
    }
    // A copy of the path, because the server's answer may come when the tile no longer exists and
    // the local file must still be deleted.
    const QString url = m_url;
    showAlert("DeleteDatabaseAlert", tileIcon(), message, informative, buttons,
        [this, kind, zoneGone, url](int code) {
            if (code == 1000)
                return;
            // The code 1001 has two meanings. For a synced database it stands for both copies and
            // takes the branch below; for a local or iCloud database it is the plain delete button
            // and falls through to the deletion of the file. So does 1002.
            const bool synced =
                kind == DatabasesManagerDatabaseInfo::LocalDatabaseSyncedWithCloudKit && !zoneGone;
            if (synced && code == 1001) {
                // The server's copy goes first: a refusal there leaves both copies as they were.
                removeOnServer(false, [url](WelcomeWindowDatabasesDatabaseFileView *tile) {
                    Message error;
                    // The file is deleted whether or not the tile still exists; only the report of
                    // a failure needs the tile.
                    if (!DatabasesManager::sharedDatabasesManager()->deleteDatabaseAtURL(url, &error)
                        && tile) {
                        tile->forceRemoveSpinningProgressIndicator();
                        tile->showAlert("DeleteErrorAlert", named("DocIcon"), error.text(), QString(),
                            {common("_Common_OKButton")}, {});
                    }
                });
                return;
            }
            if (kind == DatabasesManagerDatabaseInfo::ICloudDriveDatabase)
                pauseList();
            showSpinningProgressIndicatorUntilNextUpdate();
            // The deletion may take the tile off the list before it returns, hence the weak
            // pointer. After a success the spinner is left for the next update() to clear.
            QPointer<WelcomeWindowDatabasesDatabaseFileView> self(this);
            Message error;
            if (!DatabasesManager::sharedDatabasesManager()->deleteDatabaseAtURL(url, &error) && self) {
                self->forceRemoveSpinningProgressIndicator();
                self->showAlert("DeleteErrorAlert", named("DocIcon"), error.text(), QString(),
                    {common("_Common_OKButton")}, {});
            }
        });
}

void WelcomeWindowDatabasesDatabaseFileView::cloudNotAvailable()
{
    // The cloud coordinator says why it cannot do anything; nothing on this computer changes.
    forceRemoveSpinningProgressIndicator();
    showAlert("CloudNotAvailableAlert", named("CloudKitLogo"), common("_Common_Error"),
        CloudKitCoordinator::sharedCloudKitCoordinator()->notAvailableReasonToDisplayToUser(),
        {common("_Common_OKButton")}, {});
}

// Removes the database from the server and, on success only, goes on with the local side. With
// detachLocalCopy the file stays and is detached from the cloud; the function then is for callers
// with another next step. It may receive a null tile and has to check for that.
void WelcomeWindowDatabasesDatabaseFileView::removeOnServer(
    bool detachLocalCopy, std::function<void(WelcomeWindowDatabasesDatabaseFileView *)> then)
{
    CloudKitCoordinator *coordinator = CloudKitCoordinator::sharedCloudKitCoordinator();
    const QString zone = m_databaseInfo ? m_databaseInfo->cloudKitZonePrefix() : QString();
    if (!coordinator->isCloudKitAvailable() || zone.isEmpty()) {
        cloudNotAvailable();
        return;
    }
    showSpinningProgressIndicatorUntilNextUpdate();
    // The answer comes after this method has returned, so the callback shares ownership of the
    // progress window and keeps it alive until then.
    auto progress = std::make_shared<ProgressWindow::Pointer>(ProgressWindow::make(window()));
    (*progress)->setHeadlineTextString(text("_CloudKit_ProgressWindow_DeletingFamilyTreeMessage"));
    (*progress)->setInformativeTextString(text("_CloudKit_ProgressWindow_DeletingFamilyTreeInformative"));
    (*progress)->setIcon(named("CloudKitLogo"));
    (*progress)->open();
    (*progress)->setProgress(-1);
    QPointer<WelcomeWindowDatabasesDatabaseFileView> self(this);
    // Copied for the callback, which must not read members of a tile that may be gone.
    const QString url = m_url;
    coordinator->removeCloudKitDatabaseOnCloudKitWithZonePrefix(
        zone, [self, progress, detachLocalCopy, url, then](const Message &error) {
            (*progress)->close();
            progress->reset();
            if (!error.isEmpty()) {
                if (self) {
                    self->forceRemoveSpinningProgressIndicator();
                    self->showAlert("CloudErrorAlert", named("CloudKitLogo"), common("_Common_Error"),
                        error.text(), {common("_Common_OKButton")}, {});
                }
                // A refusal ends everything here: the local copy is neither detached nor deleted.
                return;
            }
            if (detachLocalCopy)
                CloudKitCoordinator::sharedCloudKitCoordinator()
                    ->detachCloudKitForCoreDataPackageControllerAtURL(url, {});
            // The spinner is not removed on success; it runs until the next update() or until then
            // stops it after a failure of its own.
            if (then)
                then(self);
        });
}

// Nothing is captured from the tile in the callback, so sync is turned on even if the welcome
// window has closed as the tree opened.
void WelcomeWindowDatabasesDatabaseFileView::enableCloudKit(QObject *)
{
    CloudKitCoordinator *coordinator = CloudKitCoordinator::sharedCloudKitCoordinator();
    if (!coordinator->isCloudKitAvailable()) {
        cloudNotAvailable();
        return;
    }
    // The first upload is followed in the tree's window: open it, then turn sync on there.
    MyDocumentController *controller = MyDocumentController::sharedDocumentController();
    if (!controller || !QFileInfo::exists(m_url))
        return;
    const QString url = m_url;
    controller->openDocumentWithContentsOfURL(
        url, true, [](MyDocument *document, bool, const DocumentError &) {
            // Each step can come out null, and a failed opening gives no document, so the chain
            // ends quietly without a handler. The handler is asked whether sync can be enabled
            // before it is told to.
            CoreDataPackageController *package = document ? document->coreDataPackageController() : nullptr;
            CloudKitCoordinatorDatabaseHandler *handler = package
                ? CloudKitCoordinator::sharedCloudKitCoordinator()
                      ->documentsHasBeenOpenedForCoreDataPackageController(package)
                : nullptr;
            if (handler && handler->canEnableCloudKitSync())
                handler->enableCloudKitSync();
        });
}

void WelcomeWindowDatabasesDatabaseFileView::detachFromCloudKit(QObject *)
{
    if (CoreDataPackageController *open = CoreDataPackageController::getPackageControllerForURL(m_url)) {
        // An open tree is detached through its own handler, so its window follows.
        if (CloudKitCoordinatorDatabaseHandler *handler = open->cloudKitCoordinatorDatabaseHandler())
            handler->detachFromCloudKit();
        return;
    }
    // A closed tree has no package controller to go through, so the coordinator works on the path.
    // The spinner ends with its answer, whether that is an error or not.
    showSpinningProgressIndicatorUntilNextUpdate();
    QPointer<WelcomeWindowDatabasesDatabaseFileView> self(this);
    CloudKitCoordinator::sharedCloudKitCoordinator()->detachCloudKitForCoreDataPackageControllerAtURL(
        m_url, [self](const Message &error) {
            if (!self)
                return;
            self->forceRemoveSpinningProgressIndicator();
            if (!error.isEmpty())
                self->showAlert("DetachErrorAlert", named("CloudKitLogo"), common("_Common_Error"),
                    error.text(), {common("_Common_OKButton")}, {});
        });
}

void WelcomeWindowDatabasesDatabaseFileView::downloadFromCloudKit(QObject *)
{
    CloudKitCoordinator *coordinator = CloudKitCoordinator::sharedCloudKitCoordinator();
    const QString zone = m_databaseInfo ? m_databaseInfo->cloudKitZonePrefix() : QString();
    if (!coordinator->isCloudKitAvailable() || zone.isEmpty()) {
        cloudNotAvailable();
        return;
    }
    // The spinner also blocks the popover, so a further click cannot start the same download again
    // while it shows.
    showSpinningProgressIndicatorUntilNextUpdate();
    QPointer<WelcomeWindowDatabasesDatabaseFileView> self(this);
    coordinator->startInitialDownloadOfCloudKitDatabaseWithZonePrefix(zone, [self](const Message &error) {
        if (!self)
            return;
        self->forceRemoveSpinningProgressIndicator();
        // A failed download leaves nothing behind; the server's reason is shown.
        if (!error.isEmpty())
            self->showAlert("DownloadErrorAlert", named("CloudKitLogo"), common("_Common_Error"),
                error.text(), {common("_Common_OKButton")}, {});
    });
}

// The counterpart of deleting: after the confirmation the server's copy goes, and the local file
// is detached and kept. Databases in a shared zone get their own wording, but the code 1001 leads
// to the same call.
void WelcomeWindowDatabasesDatabaseFileView::deleteOnCloudKitButKeepLocalCopy(QObject *)
{
    const bool shared = m_databaseInfo && m_databaseInfo->isSharedDatabaseInSharedZone();
    showAlert("RemoveOnCloudKitAlert", named("CloudKitLogo"),
        trees(shared ? "_AvailableTreesLayer_RemoveSharedOnCloudKitMessage"
                     : "_AvailableTreesLayer_RemoveOnCloudKitMessage"),
        trees(shared ? "_AvailableTreesLayer_RemoveSharedOnCloudKitInformative"
                     : "_AvailableTreesLayer_RemoveOnCloudKitInformative"),
        {common("_Common_CancelButton"),
            trees(shared ? "_AvailableTreesLayer_RemoveSharedOnCloudKitButton"
                         : "_AvailableTreesLayer_RemoveOnCloudKitButton")},
        [this](int code) {
            if (code == 1001)
                removeOnServer(true);
        });
}

void WelcomeWindowDatabasesDatabaseFileView::moveFromiCloud(QObject *)
{
    showAlert("RemoveFromiCloudAlert", named("DocIcon"),
        trees("_AvailableTreesLayer_RemoveFromiCloudMessage"),
        trees("_AvailableTreesLayer_RemoveFromiCloudInformative"),
        {common("_Common_CancelButton"), trees("_AvailableTreesLayer_iCloudRemoveButton")}, [this](int code) {
            if (code != 1001)
                return;
            // The list is paused before the file moves, not after, so the pause already covers the
            // move itself.
            pauseList();
            Message error;
            // The manager answers directly with true or false, so the error can be read right
            // after the call. The new path is not asked for.
            if (!DatabasesManager::sharedDatabasesManager()->moveDatabaseAtURLFromiCloud(
                    m_url, nullptr, &error)) {
                forceRemoveSpinningProgressIndicator();
                showAlert("MoveFromiCloudErrorAlert", named("DocIcon"), error.text(), QString(),
                    {common("_Common_OKButton")}, {});
            }
        });
}

// Unlike the way back, this asks for no confirmation and starts at once. A failure removes the
// spinner and shows the reason; after a success the spinner stays until the next update().
void WelcomeWindowDatabasesDatabaseFileView::moveToiCloud(QObject *)
{
    pauseList();
    showSpinningProgressIndicatorUntilNextUpdate();
    Message error;
    QString moved;
    if (!DatabasesManager::sharedDatabasesManager()->moveDatabaseAtURLToiCloud(m_url, &moved, &error)) {
        forceRemoveSpinningProgressIndicator();
        showAlert("MoveToiCloudErrorAlert", named("DocIcon"), error.text(), QString(),
            {common("_Common_OKButton")}, {});
    }
}
