/*
 * Fills the cloud popover with the view that suits the database's state and runs the commands
 * offered there. The popover maps the handler's state, or failing that the package's location, to
 * a content kind and swaps views when the kind changes; within one kind the present view just
 * updates. The views build themselves from top to bottom, fill in their texts and fix their size
 * with finish(), which the popover then takes over. Commands go to the handler, the coordinator or
 * the databases manager. Delegates and observers must be given up through teardown() before a view
 * goes.
 */
#include "app/MainWindow/Cloud/MainWindowToolbarCloudControlWidget.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/MainWindow/Cloud/CloudKitDisplaySharingLimitsSheet.h"
#include "app/MainWindow/Cloud/CloudKitManageShareSheet.h"
#include "app/MainWindow/Cloud/MainWindowToolbarCloudControl.h"
#include "app/MainWindow/ProgressWindow.h"

#include "KinweaveCore/CloudKit/CloudKitCoordinator.h"
#include "KinweaveCore/CloudKit/CloudKitCoordinatorDatabaseHandler.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Packages/CloudDrive.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Packages/DatabasesManager.h"
#include "KinweaveCore/Packages/DatabasesManagerDatabaseInfo.h"

#include "platform/Localization.h"
#include "platform/NotificationCenter.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {
QString text(const char *key)
{
    return ApplicationTexts::mainTableText(QLatin1String(key));
}

// The width finish() gives to the content views; their height follows from it.
constexpr int contentWidth = 300;
} // namespace

// MARK: the popover

MainWindowToolbarCloudControlWidget::MainWindowToolbarCloudControlWidget(
    MainWindowToolbarCloudControl *cloudControl)
    : m_cloudControl(cloudControl)
    , m_handler(cloudControl ? cloudControl->cloudKitDatabaseHandler() : nullptr)
{
    // The handler is taken from the control once, when the popover is made. If the control follows
    // another one later, this popover keeps listening to the first.
    if (m_handler)
        m_handler->addDelegate(this);
    m_container = new QWidget;
    m_container->setObjectName(QStringLiteral("MainWindowToolbarCloudControlWidget"));
    auto *layout = new QVBoxLayout(m_container);
    layout->setContentsMargins(0, 0, 0, 0);
    setContentView(m_container);
    // Last, because it reaches switchToContentKind(), which puts the first view into the
    // container's layout.
    nibDidLoad();
}

// Repeats what widgetWillClose() does, for a popover that is destroyed without having been closed.
MainWindowToolbarCloudControlWidget::~MainWindowToolbarCloudControlWidget()
{
    if (m_handler)
        m_handler->removeDelegate(this);
    if (m_currentContentView)
        m_currentContentView->teardown();
}

void MainWindowToolbarCloudControlWidget::nibDidLoad()
{
    BaseFloatingWidget::nibDidLoad();
    updateContentView();
}

// The handler's state comes first; where the package lies matters only for the states not listed
// in the switch. Example: a database being uploaded gives CloudKit, while one that is not
// synchronised and lies in a normal folder gives Enable.
MainWindowToolbarCloudControlWidget::ContentKind
MainWindowToolbarCloudControlWidget::contentKindForCurrentState() const
{
    using Handler = CloudKitCoordinatorDatabaseHandler;
    // Without a handler the state counts as not synchronised, which no case names, so the package
    // decides.
    const int state = m_handler ? m_handler->state() : Handler::NotSynchronised;
    switch (state) {
    case Handler::FirstUploadPending:
    case Handler::Synchronised:
    case Handler::Downloading:
    case Handler::Uploading:
    case Handler::DownloadingAndUploading:
    case Handler::Paused:
        return CloudKit;
    case Handler::MustSaveFirst:
        return NeedToSaveFirst;
    case Handler::GoneOnServer:
        return GoneOnCloudKit;
    case Handler::OtherAccount:
        return DifferentAccount;
    default:
        break;
    }
    CoreDataPackageController *package =
        m_cloudControl ? m_cloudControl->coreDataPackageController() : nullptr;
    // Tested before the location: a database that has not been saved to a lasting place is asked
    // to be saved, wherever its temporary file happens to be.
    if (!package || package->isTemporaryURL())
        return NeedToSaveFirst;
    if (DatabasesManager::sharedDatabasesManager()->isDatabaseAtURLInICloud(package->url()))
        return ICloud;
    return Enable;
}

void MainWindowToolbarCloudControlWidget::updateContentView()
{
    switchToContentKind(contentKindForCurrentState());
}

void MainWindowToolbarCloudControlWidget::switchToContentKind(ContentKind kind)
{
    // Keeps the view, and with it its buttons and texts, if the kind stays the same. A caller who
    // wants new contents in that case has to call the view's update().
    if (m_currentContentView && m_currentContentView->kind() == kind)
        return;
    if (MainWindowToolbarCloudControlWidgetBaseContentView *old = m_currentContentView) {
        // Later: the change may come from a click on one of the old view's own buttons.
        old->teardown();
        // The old view lives on until the event loop runs again. It is hidden and taken out of the
        // layout right away so that it does not show beside its successor.
        old->hide();
        m_container->layout()->removeWidget(old);
        old->deleteLater();
        // Cleared before the switch, as NoContent returns without setting a new view.
        // contentKindForCurrentState() itself never yields that kind.
        m_currentContentView = nullptr;
    }
    MainWindowToolbarCloudControlWidgetBaseContentView *view = nullptr;
    switch (kind) {
    case CloudKit:
        view = new MainWindowToolbarCloudControlWidgetCloudKitContentView(this);
        break;
    case ICloud:
        view = new MainWindowToolbarCloudControlWidgetiCloudContentView(this);
        break;
    case Enable:
        view = new MainWindowToolbarCloudControlWidgetEnableContentView(this);
        break;
    case NeedToSaveFirst:
        view = new MainWindowToolbarCloudControlWidgetNeedToSaveFirstContentView(this);
        break;
    case GoneOnCloudKit:
        view = new MainWindowToolbarCloudControlWidgetGoneOnCloudKitContentView(this);
        break;
    case DifferentAccount:
        view = new MainWindowToolbarCloudControlWidgetDifferentAccountOnCloudKitContentView(this);
        break;
    case NoContent:
        return;
    }
    m_currentContentView = view;
    m_container->layout()->addWidget(view);
    view->show();
    // The view has fixed its own size in its constructor through finish(), so the container can
    // copy it. While the popover is not open yet, that is enough; an open one has to be resized as
    // well.
    m_container->setFixedSize(view->size());
    if (isOpen())
        resizeToSize(QSizeF(view->size()));
}

// From here on state changes no longer reach the popover, and the view has given up its own
// registrations, although both objects may exist for a while longer.
void MainWindowToolbarCloudControlWidget::widgetWillClose()
{
    BaseFloatingWidget::widgetWillClose();
    if (m_handler)
        m_handler->removeDelegate(this);
    if (m_currentContentView)
        m_currentContentView->teardown();
}

void MainWindowToolbarCloudControlWidget::cloudKitCoordinatorDatabaseHandlerDidChangeState(
    CloudKitCoordinatorDatabaseHandler *)
{
    // A change from downloading to uploading keeps the kind CloudKit, so the view is updated in
    // place. A change from uploading to gone on the server needs another view.
    const ContentKind kind = contentKindForCurrentState();
    if (!m_currentContentView || m_currentContentView->kind() != kind) {
        switchToContentKind(kind);
        return;
    }
    // The same view shows the new state; its texts may need another height.
    m_currentContentView->update();
    const QSize before = m_currentContentView->size();
    m_currentContentView->finish();
    if (m_currentContentView->size() != before) {
        m_container->setFixedSize(m_currentContentView->size());
        if (isOpen())
            resizeToSize(QSizeF(m_currentContentView->size()));
    }
}

// MARK: the base of the content views

MainWindowToolbarCloudControlWidgetBaseContentView::MainWindowToolbarCloudControlWidgetBaseContentView(
    MainWindowToolbarCloudControlWidget *widget)
    : m_widget(widget)
{
    auto *layout = new QVBoxLayout(this);
    // Of the 300 in width this leaves 300 - 2 * 16 = 268 for texts and buttons.
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(8);
}

// Goes through the popover, so it is null for a view that has none; callers have to check.
CloudKitCoordinatorDatabaseHandler *MainWindowToolbarCloudControlWidgetBaseContentView::handler() const
{
    return m_widget ? m_widget->cloudKitDatabaseHandler() : nullptr;
}

// This and the two methods below append to the layout, so the order of the calls is the order from
// top to bottom. The view owns what they make.
QLabel *MainWindowToolbarCloudControlWidgetBaseContentView::addLogo(const char *imageName)
{
    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("logoImageView"));
    const QImage image = BRDrawing_ImagesHelper::imageNamed(QLatin1String(imageName));
    // The target size counts image pixels, so 48 is multiplied by the image's own ratio: at a
    // ratio of 2 the logo keeps up to 96 by 96 pixels. The proportions stay, and a picture that is
    // not square is smaller in one direction.
    logo->setPixmap(QPixmap::fromImage(image).scaled(
        QSize(48, 48) * image.devicePixelRatio(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    logo->setAlignment(Qt::AlignHCenter);
    layout()->addWidget(logo);
    return logo;
}

// A title is bold in the normal size, other text one point smaller. The object name may be null
// for labels that nobody needs to find. An empty value is fine for a label that the view's
// update() fills later.
QLabel *MainWindowToolbarCloudControlWidgetBaseContentView::addText(
    const QString &value, const char *objectName, bool title)
{
    auto *label = new QLabel(value, this);
    if (objectName)
        label->setObjectName(QLatin1String(objectName));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter);
    QFont font = label->font();
    if (title)
        font.setBold(true);
    else
        font.setPointSizeF(font.pointSizeF() - 1);
    label->setFont(font);
    layout()->addWidget(label);
    return label;
}

QPushButton *MainWindowToolbarCloudControlWidgetBaseContentView::addButton(
    const QString &title, const char *objectName)
{
    auto *button = new QPushButton(title, this);
    button->setObjectName(QLatin1String(objectName));
    layout()->addWidget(button);
    return button;
}

// Fixes the size to the current contents, so it has to be called again after a text changes or a
// part is shown or hidden. A layout in which no part's height depends on the width answers -1, and
// then the size hint supplies the height.
void MainWindowToolbarCloudControlWidgetBaseContentView::finish()
{
    setFixedWidth(contentWidth);
    // Word-wrapped labels need the width to find their height.
    setFixedHeight(layout()->heightForWidth(contentWidth) > 0 ? layout()->heightForWidth(contentWidth)
                                                              : sizeHint().height());
}

// MARK: synchronised

MainWindowToolbarCloudControlWidgetCloudKitContentView::
    MainWindowToolbarCloudControlWidgetCloudKitContentView(MainWindowToolbarCloudControlWidget *widget)
    : MainWindowToolbarCloudControlWidgetBaseContentView(widget)
    , m_handler(handler())
{
    setObjectName(QStringLiteral("MainWindowToolbarCloudControlWidgetCloudKitContentView"));
    addLogo();
    addText(text("_MainWindowToolbarCloudControlWidgetCloudKitContentView_Title"), nullptr, true);
    // Left empty here; update() below writes the state into it, or hides it if there is nothing to
    // say.
    m_syncStateMessage = addText(QString(), "syncStateMessage");
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("syncProgressIndicator"));
    m_progress->setTextVisible(false);
    m_progress->setMaximumHeight(6);
    layout()->addWidget(m_progress);
    m_syncButton =
        addButton(text("_MainWindowToolbarCloudControlWidgetCloudKitContentView_SyncButton"), "syncButton");
    connect(m_syncButton, &QPushButton::clicked, this,
        &MainWindowToolbarCloudControlWidgetCloudKitContentView::sync);
    m_shareButton =
        addButton(text("_MainWindowToolbarCloudControlWidgetCloudKitContentView_ShareButton"), "shareButton");
    m_shareSubtitle =
        addText(text("_MainWindowToolbarCloudControlWidgetCloudKitContentView_ShareButtonSubtitle"),
            "shareSubtitleLabel");
    m_limitsButton =
        addButton(text("_MainWindowToolbarCloudControlWidgetCloudKitContentView_SharingLimitsButton"),
            "displaySharingLimitsButton");
    // Both sheets are opened in the same way; the flag picks the sharing limits when true and the
    // share's participants when false.
    connect(m_shareButton, &QPushButton::clicked, this, [this] { openSheetOnControlWindow(false); });
    connect(m_limitsButton, &QPushButton::clicked, this, [this] { openSheetOnControlWindow(true); });
    m_deleteButton = addButton(text("_MainWindowToolbarCloudControlWidgetCloudKitContentView_DeleteButton"),
        "deleteOnCloudKitButton");
    connect(m_deleteButton, &QPushButton::clicked, this,
        &MainWindowToolbarCloudControlWidgetCloudKitContentView::deleteOnCloudKit);
    m_repairButton = new QToolButton(this);
    m_repairButton->setObjectName(QStringLiteral("repairPopupButton"));
    m_repairButton->setText(text("_MainWindowToolbarCloudControlWidgetCloudKitContentView_RepairButton"));
    m_repairButton->setPopupMode(QToolButton::InstantPopup);
    m_repairButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_repairButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *menu = new QMenu(m_repairButton);
    struct Item
    {
        const char *key;
        int mode;
    };
    static const Item items[] = {
        {"_MainWindowToolbarCloudControlWidgetCloudKitContentView_RepairReplaceLocal",
            CloudKitCoordinatorDatabaseHandler::ReplaceLocalWithServer},
        {"_MainWindowToolbarCloudControlWidgetCloudKitContentView_RepairReplaceServer",
            CloudKitCoordinatorDatabaseHandler::ReplaceServerWithLocal},
        {"_MainWindowToolbarCloudControlWidgetCloudKitContentView_RepairVerify",
            CloudKitCoordinatorDatabaseHandler::VerifyIntegrity},
    };
    // The menu keeps the order of the table. Each action carries its mode twice, as its data and
    // in the handler of its click, which uses its own copy.
    for (const Item &item : items) {
        QAction *action = menu->addAction(text(item.key));
        action->setData(item.mode);
        const int mode = item.mode;
        connect(action, &QAction::triggered, this, [this, mode] { enterRepairMode(mode); });
    }
    m_repairButton->setMenu(menu);
    layout()->addWidget(m_repairButton);
    if (m_handler)
        m_handler->addDelegate(this);
    // Before finish(), so that the height is measured with the real texts and not with the empty
    // state label.
    update();
    // The repair button takes its room whether it shows or not, so the size stays.
    QSizePolicy keep = m_repairButton->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_repairButton->setSizePolicy(keep);
    finish();
}

MainWindowToolbarCloudControlWidgetCloudKitContentView::
    ~MainWindowToolbarCloudControlWidgetCloudKitContentView()
{
    teardown();
}

// Can run several times, from the popover's close, from a switch of views and from the destructor:
// the cleared handler makes the later calls skip the deregistration. Clearing it also turns the
// commands of this view into no-ops.
void MainWindowToolbarCloudControlWidgetCloudKitContentView::teardown()
{
    if (m_handler)
        m_handler->removeDelegate(this);
    m_handler = nullptr;
    MainWindowToolbarCloudControlWidgetBaseContentView::teardown();
}

void MainWindowToolbarCloudControlWidgetCloudKitContentView::update()
{
    CloudKitCoordinatorDatabaseHandler *handler = m_handler;
    if (!handler)
        return;
    using Handler = CloudKitCoordinatorDatabaseHandler;
    const int state = handler->state();
    const CloudKitZoneGroup zones = handler->zoneGroup();
    // Not while the first upload is pending or the sync is paused, although both states show this
    // view.
    m_deleteButton->setEnabled(state == Handler::Synchronised || state == Handler::Downloading
        || state == Handler::Uploading || state == Handler::DownloadingAndUploading);
    m_shareButton->setEnabled(handler->canShare());
    // The limits are offered exactly when sharing is.
    m_limitsButton->setEnabled(m_shareButton->isEnabled());
    m_repairButton->setEnabled(handler->canRepair());
    const QString message = handler->localizedStateToDisplay();
    m_syncStateMessage->setText(message.isEmpty() ? QString() : message);
    m_syncStateMessage->setVisible(!message.isEmpty());
    // In a database shared by someone else, deleting turns into leaving the share, and managing it
    // into viewing its participants. The wording for a database of one's own comes from the
    // constructor and is not set again here.
    if (zones.zonesAreInSharedDatabase) {
        m_deleteButton->setText(
            text("_MainWindowToolbarCloudControlWidgetCloudKitContentView_StopSharingButton"));
        m_shareButton->setText(
            text("_MainWindowToolbarCloudControlWidgetCloudKitContentView_ViewShareParticipantsButton"));
        m_shareSubtitle->setText(
            text(zones.zonesAreReadOnly ? "_MainWindowToolbarCloudControlWidgetCloudKitContentView_"
                                          "ShareButtonSubtitleForSharedDatabaseReadOnly"
                                        : "_MainWindowToolbarCloudControlWidgetCloudKitContentView_"
                                          "ShareButtonSubtitleForSharedDatabase"));
    }
    if (handler->isCurrentlySyncing()) {
        // A range of 0 to 0 makes QProgressBar show a busy indicator without a percentage. The
        // range of 0 to 1 in the other branch ends that before the bar is hidden.
        m_progress->setRange(0, 0);
        m_progress->show();
        m_syncButton->setText(
            text("_MainWindowToolbarCloudControlWidgetCloudKitContentView_CancelSyncButton"));
        // One button serves both directions: during a sync it cancels, and it is disabled if the
        // handler does not allow that at the moment.
        m_syncButton->setEnabled(handler->canCancelSync());
    } else {
        m_progress->setRange(0, 1);
        m_progress->setValue(0);
        m_progress->hide();
        m_syncButton->setText(text("_MainWindowToolbarCloudControlWidgetCloudKitContentView_SyncButton"));
        m_syncButton->setEnabled(handler->canSync());
    }
    // Holding Ctrl while clicking the toolbar control reveals the repair commands.
    m_repairButton->setVisible(QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier));
}

// Decides by what the handler allows at the time of the click, not by the button's text. If a sync
// has ended since the text was set, the click starts a new one; if neither is allowed, nothing
// happens.
void MainWindowToolbarCloudControlWidgetCloudKitContentView::sync()
{
    if (!m_handler)
        return;
    if (m_handler->canSync())
        m_handler->sync();
    else if (m_handler->canCancelSync())
        m_handler->cancelSync();
}

// Unlike sync(), this can never start a sync, and it does nothing when there is none that may be
// cancelled.
void MainWindowToolbarCloudControlWidgetCloudKitContentView::cancel()
{
    if (m_handler && m_handler->canCancelSync())
        m_handler->cancelSync();
}

// The mode is one of the three values of the repair menu and is passed on unchanged.
void MainWindowToolbarCloudControlWidgetCloudKitContentView::enterRepairMode(int mode)
{
    if (m_handler)
        m_handler->enterRepairMode(mode, true);
}

// Window and path are fetched before the popover closes, because closing tears this view down and
// clears its handler. After close() the method works with its local values alone.
void MainWindowToolbarCloudControlWidgetCloudKitContentView::openSheetOnControlWindow(bool limits)
{
    MainWindowToolbarCloudControl *control = widget() ? widget()->cloudControl() : nullptr;
    CoreDataPackageController *package = m_handler ? m_handler->coreDataPackageController() : nullptr;
    if (!control || !package)
        return;
    QWidget *window = control->window();
    const QString path = package->url();
    widget()->close();
    BaseSheet *sheet = limits ? static_cast<BaseSheet *>(new CloudKitDisplaySharingLimitsSheet(path))
                              : new CloudKitManageShareSheet(path);
    // Opened on the control's window, since the popover is closed by now. release() follows the
    // opening and gives up this method's own hold on the sheet.
    sheet->openAsSheetModalForWindow(window);
    sheet->release();
}

void MainWindowToolbarCloudControlWidgetCloudKitContentView::deleteOnCloudKit()
{
    // A guarded copy rather than the member: the alert can stay open after the popover and this
    // view are gone, so its click handler captures no pointer to the view.
    QPointer<CloudKitCoordinatorDatabaseHandler> handler = m_handler;
    MainWindowToolbarCloudControl *control = widget() ? widget()->cloudControl() : nullptr;
    if (!handler || !control)
        return;
    QWidget *window = control->window();
    // Read once, so that message, explanation and button agree with each other even if the state
    // changes while the alert is being built.
    const bool shared = handler->zoneGroup().zonesAreInSharedDatabase;
    auto *alert = new QMessageBox(window);
    alert->setObjectName(QStringLiteral("DeleteOnCloudKitAlert"));
    // The alert deletes itself on closing. Its click handler uses the alert as its context and
    // therefore ends with it.
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    alert->setIconPixmap(
        QPixmap::fromImage(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("CloudKitLogo")))
            .scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    alert->setText(L("CoreCloudKit",
        shared ? "_CloudKit_ReallyStopSharingDatabaseOnCloudKitMessage"
               : "_CloudKit_ReallyDeleteDatabaseOnCloudKitMessage"));
    alert->setInformativeText(L("CoreCloudKit",
        shared ? "_CloudKit_ReallyStopSharingDatabaseOnCloudKitInformative"
               : "_CloudKit_ReallyDeleteDatabaseOnCloudKitInformative"));
    alert->addButton(L("CoreCommon", "_Common_CancelButton"), QMessageBox::RejectRole);
    QPushButton *confirm =
        alert->addButton(L("CoreCommon", shared ? "_Common_StopSharingButton" : "_Common_DeleteButton"),
            QMessageBox::AcceptRole);
    confirm->setObjectName(QStringLiteral("confirmButton"));
    const QPointer<QWidget> sheetWindow(window);
    connect(
        alert, &QMessageBox::buttonClicked, alert, [handler, confirm, sheetWindow](QAbstractButton *button) {
            // Cancelling arrives here as well, so the button is compared. The handler may have
            // gone while the alert was waiting for an answer, and then there is nothing left to
            // delete.
            if (button != confirm || !handler)
                return;
            // The shared holder keeps the progress window for as long as the removal runs, beyond
            // the end of this function. The completion callback holds a copy and empties it, so
            // the window is let go even if the callback itself is kept longer.
            auto progress = std::make_shared<ProgressWindow::Pointer>(ProgressWindow::make(sheetWindow));
            (*progress)->setHeadlineTextString(text("_CloudKit_ProgressWindow_DeletingFamilyTreeMessage"));
            (*progress)->setInformativeTextString(
                text("_CloudKit_ProgressWindow_DeletingFamilyTreeInformative"));
            (*progress)->setIcon(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("CloudKitLogo")));
            (*progress)->open();
            (*progress)->setProgress(-1);
            CloudKitCoordinator *coordinator = CloudKitCoordinator::sharedCloudKitCoordinator();
            // The zone prefix is what names the database on the server. The callback captures the
            // coordinator and the progress window but not the handler, so it does not depend on
            // the document still being open.
            coordinator->removeCloudKitDatabaseOnCloudKitWithZonePrefix(
                handler->zoneGroup().zonePrefix, [progress, coordinator](const Message &error) {
                    (*progress)->close();
                    progress->reset();
                    // An empty message means success. The progress window has closed before an
                    // error is reported, so the two do not lie on top of each other.
                    if (!error.isEmpty())
                        coordinator->handleFatalCloudKitError(error, nullptr);
                });
        });
    // Returns at once, unlike exec(); the answer comes later through buttonClicked.
    alert->open();
}

// MARK: not synchronised

MainWindowToolbarCloudControlWidgetEnableContentView::MainWindowToolbarCloudControlWidgetEnableContentView(
    MainWindowToolbarCloudControlWidget *widget)
    : MainWindowToolbarCloudControlWidgetBaseContentView(widget)
{
    setObjectName(QStringLiteral("MainWindowToolbarCloudControlWidgetEnableContentView"));
    addLogo();
    addText(text("_MainWindowToolbarCloudControlWidgetEnableContentView_Title"), nullptr, true);
    // This label and the one below the move button start empty; update() gives them their texts
    // before the size is measured.
    m_message = addText(QString(), "cloudKitBelowLogoMessage");
    m_enableButton = addButton(
        text("_MainWindowToolbarCloudControlWidgetEnableContentView_EnableButton"), "enableCloudKitButton");
    connect(m_enableButton, &QPushButton::clicked, this,
        &MainWindowToolbarCloudControlWidgetEnableContentView::enableCloudKit);
    m_moveButton = addButton(text("_MainWindowToolbarCloudControlWidgetEnableContentView_MoveToDriveButton"),
        "moveToICloudDriveButton");
    connect(m_moveButton, &QPushButton::clicked, this,
        &MainWindowToolbarCloudControlWidgetEnableContentView::moveToiCloudDrive);
    m_moveMessage = addText(QString(), "moveToICloudDriveMessage");
    // The drive finds the account's private database after signing in.
    connect(CloudDrive::sharedCloudDrive(), &CloudDrive::changed, this,
        &MainWindowToolbarCloudControlWidgetEnableContentView::update);
    // Changes of the coordinator can alter the reason shown here. The flag records the
    // registration, so that teardown() removes it once, however often it is called.
    CloudKitCoordinator::sharedCloudKitCoordinator()->addDelegate(this);
    m_registered = true;
    update();
    finish();
}

MainWindowToolbarCloudControlWidgetEnableContentView::~MainWindowToolbarCloudControlWidgetEnableContentView()
{
    teardown();
}

// Called when the popover closes, when another view takes over and from the destructor; after the
// first call only the base's part runs again.
void MainWindowToolbarCloudControlWidgetEnableContentView::teardown()
{
    if (m_registered)
        CloudKitCoordinator::sharedCloudKitCoordinator()->removeDelegate(this);
    m_registered = false;
    MainWindowToolbarCloudControlWidgetBaseContentView::teardown();
}

void MainWindowToolbarCloudControlWidgetEnableContentView::update()
{
    CloudKitCoordinatorDatabaseHandler *handler = this->handler();
    // The reasons have an order: that CloudKit is not available at all comes first, then the
    // handler's last error, and with neither the label explains what CloudKit is.
    QString reason = CloudKitCoordinator::sharedCloudKitCoordinator()->notAvailableReasonToDisplayToUser();
    // Why the last try to turn it on failed (an account that may not create databases).
    if (reason.isEmpty() && handler)
        reason = handler->lastError().text();
    m_message->setText(reason.isEmpty() ? L("CoreCloudKit", "_CloudKit_WhatIsCloudKitString") : reason);
    // Without a handler there is nothing to turn on, so the button stays disabled, whatever the
    // label says.
    m_enableButton->setEnabled(handler && handler->canEnableCloudKitSync());
    DatabasesManager *manager = DatabasesManager::sharedDatabasesManager();
    m_moveButton->setEnabled(manager->iCloudAvailable());
    // The error of a failed move goes before the general reason why the drive is not available.
    // The text appears as tooltip and as label, since the button may still be enabled after a
    // failed move.
    const QString driveReason = m_moveError.isEmpty() ? manager->iCloudNotAvailableReason() : m_moveError;
    m_moveButton->setToolTip(driveReason);
    // Measures anew only if the label's text or its being hidden changes. isHidden() tells what
    // was asked for the label itself; isVisible() would also be false while the view has not been
    // shown yet, as it is during the constructor's call.
    if (m_moveMessage->text() != driveReason || m_moveMessage->isHidden() != driveReason.isEmpty()) {
        m_moveMessage->setText(driveReason);
        m_moveMessage->setHidden(driveReason.isEmpty());
        finish();
    }
}

void MainWindowToolbarCloudControlWidgetEnableContentView::moveToiCloudDrive()
{
    MainWindowToolbarCloudControlWidget *popover = widget();
    CoreDataPackageController *package =
        popover && popover->cloudControl() ? popover->cloudControl()->coreDataPackageController() : nullptr;
    // A database at a temporary place has to be saved first and is not moved.
    if (!package || package->isTemporaryURL())
        return;
    Message error;
    if (!DatabasesManager::sharedDatabasesManager()->moveDatabaseAtURLToiCloud(
            package->url(), nullptr, &error)) {
        // The error is kept in a member because update() runs again on later changes and would
        // otherwise replace it with the general reason.
        m_moveError = error.text();
        update();
        return;
    }
    // The package is in the drive now: its view replaces this one.
    popover->updateContentView();
}

// Only starts the process. The handler reports its new state to the popover, which then chooses
// the view that fits.
void MainWindowToolbarCloudControlWidgetEnableContentView::enableCloudKit()
{
    if (CloudKitCoordinatorDatabaseHandler *handler = this->handler())
        handler->enableCloudKitSync();
}

MainWindowToolbarCloudControlWidgetiCloudContentView::MainWindowToolbarCloudControlWidgetiCloudContentView(
    MainWindowToolbarCloudControlWidget *widget)
    : MainWindowToolbarCloudControlWidgetBaseContentView(widget)
{
    setObjectName(QStringLiteral("MainWindowToolbarCloudControlWidgetiCloudContentView"));
    addLogo("iCloudIcon");
    m_status = addText(
        text("_MainWindowToolbarCloudControlWidgetiCloudContentView_InSync"), "iCloudDriveStatusLabel");
    m_moveFromButton =
        addButton(text("_MainWindowToolbarCloudControlWidgetiCloudContentView_MoveFromDriveButton"),
            "moveFromiCloudButton");
    connect(m_moveFromButton, &QPushButton::clicked, this,
        &MainWindowToolbarCloudControlWidgetiCloudContentView::moveFromiCloud);
    m_migrateLabel = addText(
        text("_MainWindowToolbarCloudControlWidgetiCloudContentView_MigrateLabel"), "migrateToCloudKitLabel");
    m_migrateButton = addButton(text("_MainWindowToolbarCloudControlWidgetiCloudContentView_MigrateButton"),
        "migrateToCloudKitButton");
    connect(m_migrateButton, &QPushButton::clicked, this,
        &MainWindowToolbarCloudControlWidgetiCloudContentView::migrateToCloudKit);
    m_error = addText(QString(), "iCloudDriveErrorLabel");
    // Takes no room until a move or a migration fails; whoever shows it has to call finish()
    // afterwards.
    m_error->hide();
    // Asked once, when the view is made. The two parts are hidden before finish(), so the view
    // becomes shorter without them.
    if (!CloudKitCoordinator::sharedCloudKitCoordinator()->isCloudKitAvailable()) {
        m_migrateLabel->hide();
        m_migrateButton->hide();
    }
    NotificationCenter::defaultCenter()->addObserver(this,
        QLatin1String(PackageKeys::AvailableDatabasesChangedNotification),
        [this](const Notification &) { databaseManagerDatabasesChanged(); });
    // Fills the status for the first time; later calls come from the notification. Both run
    // through the same method, so they cannot differ.
    databaseManagerDatabasesChanged();
    finish();
}

// The observer's function refers to this view, so it has to be removed before the view is gone,
// even if teardown() was not called.
MainWindowToolbarCloudControlWidgetiCloudContentView::~MainWindowToolbarCloudControlWidgetiCloudContentView()
{
    NotificationCenter::defaultCenter()->removeObserver(this);
}

void MainWindowToolbarCloudControlWidgetiCloudContentView::teardown()
{
    NotificationCenter::defaultCenter()->removeObserver(this);
    MainWindowToolbarCloudControlWidgetBaseContentView::teardown();
}

// Looked up at each call instead of being stored, so it follows the package if its place changes.
// The result is a null string without a popover, control or package.
QString MainWindowToolbarCloudControlWidgetiCloudContentView::packagePath() const
{
    MainWindowToolbarCloudControl *control = widget() ? widget()->cloudControl() : nullptr;
    CoreDataPackageController *package = control ? control->coreDataPackageController() : nullptr;
    return package ? package->url() : QString();
}

void MainWindowToolbarCloudControlWidgetiCloudContentView::databaseManagerDatabasesChanged()
{
    DatabasesManagerDatabaseInfo *info =
        DatabasesManager::sharedDatabasesManager()->databaseInfoForDatabaseURL(packagePath());
    QString status = text("_MainWindowToolbarCloudControlWidgetiCloudContentView_InSync");
    // A download still in progress goes before an upload. A path the manager does not know, or a
    // transfer already complete, leaves the text for a database in sync.
    if (info && info->isDownloading() && !info->isDownloaded())
        status = text("_MainWindowToolbarCloudControlWidgetiCloudContentView_Downloading")
                     .arg(int(info->percentageDownloaded()));
    else if (info && info->isUploading() && !info->isUploaded())
        status = text("_MainWindowToolbarCloudControlWidgetiCloudContentView_Uploading")
                     .arg(int(info->percentageUploaded()));
    m_status->setText(status);
}

void MainWindowToolbarCloudControlWidgetiCloudContentView::moveFromiCloud()
{
    MainWindowToolbarCloudControl *control = widget() ? widget()->cloudControl() : nullptr;
    if (!control)
        return;
    // Taken before the alert opens, so the answer applies to the database that was shown when the
    // button was clicked, even if this view is gone by then.
    const QString path = packagePath();
    auto *alert = new QMessageBox(control->window());
    alert->setObjectName(QStringLiteral("MoveFromiCloudAlert"));
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    alert->setIconPixmap(QPixmap::fromImage(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("DocIcon")))
                             .scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    alert->setText(L("AvailableTreesLayer", "_AvailableTreesLayer_RemoveFromiCloudMessage"));
    alert->setInformativeText(L("AvailableTreesLayer", "_AvailableTreesLayer_RemoveFromiCloudInformative"));
    alert->addButton(L("CoreCommon", "_Common_CancelButton"), QMessageBox::RejectRole);
    QPushButton *confirm = alert->addButton(
        L("AvailableTreesLayer", "_AvailableTreesLayer_iCloudRemoveButton"), QMessageBox::AcceptRole);
    confirm->setObjectName(QStringLiteral("confirmButton"));
    // The alert belongs to the window and can outlast this view. The move is carried out in that
    // case too; only the error label and the switch of views need the view.
    const QPointer<MainWindowToolbarCloudControlWidgetiCloudContentView> self(this);
    connect(alert, &QMessageBox::buttonClicked, alert, [self, path, confirm](QAbstractButton *button) {
        if (button != confirm)
            return;
        Message error;
        // The move leaves the database's place changed, so after a success the popover chooses its
        // view again. After a failure this view stays and grows by the height of the error text.
        if (!DatabasesManager::sharedDatabasesManager()->moveDatabaseAtURLFromiCloud(path, nullptr, &error)) {
            if (self) {
                self->m_error->setText(error.text());
                self->m_error->show();
                self->finish();
            }
            return;
        }
        if (self && self->widget())
            self->widget()->updateContentView();
    });
    alert->open();
}

// The answer is there when the call returns, and an empty message means success. The popover then
// decides by the database's new state which view follows; after an error this view stays, and its
// buttons can be used again.
void MainWindowToolbarCloudControlWidgetiCloudContentView::migrateToCloudKit()
{
    const Message error =
        CloudKitCoordinator::sharedCloudKitCoordinator()->migrateDatabaseFromiCloudToCloudKit(
            packagePath(), nullptr);
    if (!error.isEmpty()) {
        m_error->setText(error.text());
        m_error->show();
        finish();
        return;
    }
    if (widget())
        widget()->updateContentView();
}

MainWindowToolbarCloudControlWidgetNeedToSaveFirstContentView::
    MainWindowToolbarCloudControlWidgetNeedToSaveFirstContentView(MainWindowToolbarCloudControlWidget *widget)
    : MainWindowToolbarCloudControlWidgetBaseContentView(widget)
{
    setObjectName(QStringLiteral("MainWindowToolbarCloudControlWidgetNeedToSaveFirstContentView"));
    addLogo();
    addText(text("_MainWindowToolbarCloudControlWidgetNeedToSaveFirstContentView_Title"), nullptr, true);
    addText(text("_MainWindowToolbarCloudControlWidgetNeedToSaveFirstContentView_Informative"));
    // Has no buttons and no update of its own; the popover replaces it when a later state gives
    // another kind.
    finish();
}

MainWindowToolbarCloudControlWidgetDetachContentView::MainWindowToolbarCloudControlWidgetDetachContentView(
    MainWindowToolbarCloudControlWidget *widget, const char *messageKey, const char *informativeKey)
    : MainWindowToolbarCloudControlWidgetBaseContentView(widget)
{
    // Shared by the two views whose database can no longer be synchronised as it is. They differ
    // in their texts and object names; logo, order and button are the same.
    addLogo();
    addText(text(messageKey), nullptr, true);
    addText(text(informativeKey));
    m_detachButton = addButton(
        text("_MainWindowToolbarCloudControlWidgetDetachContentView_DetachButton"), "detachOnCloudKitButton");
    connect(m_detachButton, &QPushButton::clicked, this,
        &MainWindowToolbarCloudControlWidgetDetachContentView::detachOnCloudKit);
    finish();
}

// Asks the control for the handler it follows now, which may be a newer one than the popover took
// when it was made. The view is not changed here; that follows from the handler's next state.
void MainWindowToolbarCloudControlWidgetDetachContentView::detachOnCloudKit()
{
    MainWindowToolbarCloudControl *control = widget() ? widget()->cloudControl() : nullptr;
    if (control && control->cloudKitDatabaseHandler())
        control->cloudKitDatabaseHandler()->detachFromCloudKit();
}

MainWindowToolbarCloudControlWidgetGoneOnCloudKitContentView::
    MainWindowToolbarCloudControlWidgetGoneOnCloudKitContentView(MainWindowToolbarCloudControlWidget *widget)
    : MainWindowToolbarCloudControlWidgetDetachContentView(widget,
        "_MainWindowToolbarCloudControlWidgetGoneOnCloudKitContentView_Message",
        "_MainWindowToolbarCloudControlWidgetGoneOnCloudKitContentView_Informative")
{
    // Set here because the base constructor, which builds and measures the contents, serves two
    // views and gives no name.
    setObjectName(QStringLiteral("MainWindowToolbarCloudControlWidgetGoneOnCloudKitContentView"));
}

MainWindowToolbarCloudControlWidgetDifferentAccountOnCloudKitContentView::
    MainWindowToolbarCloudControlWidgetDifferentAccountOnCloudKitContentView(
        MainWindowToolbarCloudControlWidget *widget)
    : MainWindowToolbarCloudControlWidgetDetachContentView(widget,
        "_MainWindowToolbarCloudControlWidgetDifferentAccountOnCloudKitContentView_Message",
        "_MainWindowToolbarCloudControlWidgetDifferentAccountOnCloudKitContentView_Informative")
{
    setObjectName(QStringLiteral("MainWindowToolbarCloudControlWidgetDifferentAccountOnCloudKitContentView"));
}
