/*
 * Runs the life of the welcome window: building, placing, showing and letting go of it, and the
 * actions of its bottom bar. open builds a window when there is none and puts the controller's
 * long-lived list of databases into its scroll area. Closing comes back through the window's
 * closeEvent to windowWillClose, which saves the frame, takes the list out again and drops the
 * window. In between, an event filter on the whole application places sheets below the banner, and
 * notifications about the databases switch the cloud spinner.
 */
#include "app/Application/WelcomeWindow/WelcomeWindowController.h"

#include "app/Application/ApplicationUserDefaultsKeys.h"
#include "app/Application/Documents/MyDocumentController.h"
#include "app/Application/Menus/MainMenu.h"
#include "app/Application/WelcomeWindow/WelcomeWindowBottomBarView.h"
#include "app/Application/WelcomeWindow/WelcomeWindowDatabasesBaseIconTitleFileView.h"
#include "app/Application/WelcomeWindow/WelcomeWindowDatabasesView.h"
#include "app/Application/WelcomeWindow/WelcomeWindowTitleContainerView.h"

#include "app/Application/ApplicationLogging.h"
#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/WindowDisplayAdditions.h"
#include "app/Controls/WindowPlacement.h"
#include "app/MainWindow/BaseSheet.h"

#include "KinweaveCore/CloudKit/CloudKitCoordinator.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Packages/DatabasesManager.h"

#include "platform/ClassRegistry.h"
#include "platform/Deferred.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// Clears itself when the replacement is destroyed, after which the standard controller answers
// again.
QPointer<WelcomeWindowController> g_replacement;

QString text(const char *key)
{
    return ApplicationTexts::mainTableText(QLatin1String(key));
}

// The welcome window tells its controller when it closes, however it was closed.
class WelcomeWindow : public QWidget
{
public:
    explicit WelcomeWindow(WelcomeWindowController *controller)
        : m_controller(controller)
    {
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        QWidget::closeEvent(event);
        // Only an accepted close counts, because windowWillClose gives the window up for deletion.
        // The controller may already be gone, hence the guarded pointer.
        if (event->isAccepted() && m_controller)
            m_controller->windowWillClose();
    }

private:
    QPointer<WelcomeWindowController> m_controller;
};
} // namespace

WelcomeWindowController *WelcomeWindowController::sharedWelcomeWindowController()
{
    if (g_replacement)
        return g_replacement;
    // Made on the first request that finds no replacement, then kept for the rest of the run.
    static WelcomeWindowController *shared = new WelcomeWindowController;
    return shared;
}

void WelcomeWindowController::setSharedWelcomeWindowController(WelcomeWindowController *controller)
{
    g_replacement = controller;
}

// The list is created without a parent, before any window exists, so the controller owns it
// whenever no scroll area holds it.
WelcomeWindowController::WelcomeWindowController()
    : m_databasesView(new WelcomeWindowDatabasesView(QRect(0, 0, 100, 100)))
{
    NotificationCenter::defaultCenter()->addObserver(this,
        QLatin1String(PackageKeys::AvailableDatabasesChangedNotification),
        [this](const Notification &) { databasesChangedNotification(); });
}

WelcomeWindowController::~WelcomeWindowController()
{
    NotificationCenter::defaultCenter()->removeObserver(this);
    // Drops a newsletter sheet still waiting out its delay, since its callback uses this
    // controller.
    Deferred::cancelAll(this);
    // A scroll area deletes its widget along with itself. The list must come out before the window
    // goes, or the last line would delete it a second time.
    if (m_databasesViewScrollView)
        m_databasesViewScrollView->takeWidget();
    delete m_window;
    delete m_databasesView;
}

QWidget *WelcomeWindowController::window() const
{
    return m_window;
}

WelcomeWindowTitleContainerView *WelcomeWindowController::titleContainerView() const
{
    return m_titleContainerView;
}

WelcomeWindowBottomBarView *WelcomeWindowController::bottomBarView() const
{
    return m_bottomBarView;
}

QScrollArea *WelcomeWindowController::databasesViewScrollView() const
{
    return m_databasesViewScrollView;
}

bool WelcomeWindowController::isOpen() const
{
    QWidget *shown = window();
    return shown && shown->isVisible();
}

void WelcomeWindowController::buildWindow()
{
    auto *window = new WelcomeWindow(this);
    window->setObjectName(QStringLiteral("WelcomeWindow"));
    window->setWindowTitle(text("_WelcomeWindow_Title"));
    window->setMinimumSize(380, 440);
    window->resize(880, 660);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, QColor(236, 234, 231));
    window->setPalette(palette);
    window->setAutoFillBackground(true);

    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    MainMenu::installInWindow(window);
    m_titleContainerView = new WelcomeWindowTitleContainerView(window);
    layout->addWidget(m_titleContainerView);

    m_databasesViewScrollView = new QScrollArea(window);
    m_databasesViewScrollView->setObjectName(QStringLiteral("databasesViewScrollView"));
    m_databasesViewScrollView->setFrameShape(QFrame::NoFrame);
    m_databasesViewScrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list keeps the size it gives itself instead of being stretched to the viewport.
    m_databasesViewScrollView->setWidgetResizable(false);
    m_databasesViewScrollView->viewport()->setAutoFillBackground(false);
    // The stretch factor of 1 hands the list whatever height the other rows leave, so a taller
    // window shows more of it.
    layout->addWidget(m_databasesViewScrollView, 1);

    m_bottomBarView = new WelcomeWindowBottomBarView(window);
    m_bottomBarView->setFixedHeight(56);
    auto *bar = new QHBoxLayout(m_bottomBarView);
    bar->setContentsMargins(14, 4, 14, 4);
    bar->setSpacing(6);
    // Shared by the buttons of the bar: mask names the image, label is a key in the text table,
    // and name becomes the object name. The button is returned for callers that need it later, as
    // the newsletter one does.
    auto addButton = [this, bar](const char *mask, const char *label, const char *name, auto action) {
        auto *button = new ButtonBarButton(
            BRDrawing_ImagesHelper::imageNamed(QLatin1String(mask)), text(label), text(label), this,
            [action](QWidget *) { action(); }, m_bottomBarView);
        button->setObjectName(QLatin1String(name));
        button->setImageInset(5);
        // At least 64 pixels wide, more when the button asks for it: a hint of 50 gives 64 by 48,
        // a hint of 90 gives 90 by 48.
        button->setFixedSize(qMax(64, button->sizeHint().width()), 48);
        bar->addWidget(button);
        return button;
    };
    addButton("GedcomExportMaskIcon", "_WelcomeWindow_ImportGEDCOMButton", "importGEDCOMButton",
        [this] { importGEDCOMFile(); });
    addButton("DatabaseMaintenanceMaskIcon", "_WelcomeWindow_ManageBackupsButton", "manageBackupsButton",
        [this] { manageBackups(nullptr); });
    addButton("ResearchAssistantMaskIcon", "_WelcomeWindow_UserGuideButton", "userGuideButton",
        [this] { openUserGuide(); });
    m_newsletterSubscriptionButton = addButton("EditToDoMaskIcon", "_WelcomeWindow_NewsletterButton",
        "newsletterSubscriptionButton", [this] { showNewsletterSubscriptionSheet(); });
    // Pushes the spinner and the quit button to the right end of the bar.
    bar->addStretch(1);
    m_cloudKitProgressIndicator = new WelcomeWindowDatabasesSpinner(m_bottomBarView);
    m_cloudKitProgressIndicator->setObjectName(QStringLiteral("cloudKitProgressIndicator"));
    m_cloudKitProgressIndicator->setFixedSize(18, 18);
    bar->addWidget(m_cloudKitProgressIndicator);
    addButton("MoreMaskIcon", "_WelcomeWindow_QuitButton", "quitButton", [this] { quit(); });
    layout->addWidget(m_bottomBarView);

    m_window = window;
    // The scroll area owns the list from here until takeWidget gets it back, in windowWillClose or
    // the destructor.
    m_databasesViewScrollView->setWidget(m_databasesView);
    // Qt hides a widget when its parent changes, so a list that comes from an earlier window has
    // to be shown again.
    m_databasesView->show();
    // The new spinner missed any earlier notification, so it is set to the present state at once.
    databasesChangedNotification();
}

void WelcomeWindowController::open()
{
    if (!m_window)
        buildWindow();
    // Where it stood before, on the screen as it is now; the first time in the middle.
    const QRect available = WindowPlacement::availableGeometry(m_window);
    m_window->setGeometry(m_lastUsedWindowFrame.isNull()
            ? WindowPlacement::centred(m_window->geometry(), available)
            : WindowPlacement::keptWithin(m_lastUsedWindowFrame, available));
    // Asked again at each opening, since the answer may have changed since the window was built.
    if (m_newsletterSubscriptionButton)
        m_newsletterSubscriptionButton->setVisible(!hasAlreadySubscribedToNewsletter());
    // Watches the whole application because sheets are windows of their own, not just children
    // inside this one. Installing the same filter again only moves it, so a repeated open does not
    // handle an event twice.
    qApp->installEventFilter(this);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    m_databasesView->growWindowToShowEveryTile();
    m_databasesView->setFocus();
    // The sheet comes up by itself only when the launch count is exactly 5. The flag is set before
    // the 500 ms delay starts, so closing and reopening the window in the same run queues no
    // second sheet.
    if (!m_didShowNewsletterSheet && !hasAlreadySubscribedToNewsletter()
        && UserDefaults::standardUserDefaults()->integerForKey(QLatin1String(ApplicationKeys::LaunchCountKey))
            == 5) {
        m_didShowNewsletterSheet = true;
        Deferred::call(this, QStringLiteral("showNewsletterSubscriptionSheet"), 500,
            [this] { showNewsletterSubscriptionSheet(); });
    }
}

void WelcomeWindowController::close()
{
    if (m_window)
        WindowDisplayAdditions::instantlyClose(m_window);
}

// Called from the window's closeEvent. The frame is read and the list rescued while the window
// still exists; a second call finds no window and returns.
void WelcomeWindowController::windowWillClose()
{
    if (!m_window)
        return;
    m_lastUsedWindowFrame = m_window->geometry();
    if (m_titleContainerView)
        m_titleContainerView->stopAnimations();
    // Left inside, the list would be deleted with the window and m_databasesView would point at
    // freed memory.
    if (m_databasesViewScrollView && m_databasesViewScrollView->widget() == m_databasesView) {
        m_databasesViewScrollView->takeWidget();
        m_databasesView->setParent(nullptr);
    }
    qApp->removeEventFilter(this);
    // The window is still running its own closeEvent, so deletion waits for the event loop.
    // Clearing m_window right away makes isOpen answer false and lets the next open build a new
    // window even before the old one is gone.
    m_window->deleteLater();
    m_window = nullptr;
}

// Moves the sheet down by the banner's height: a proposed top of 100 with a banner 180 high
// becomes 280. Without a banner the rectangle stays as it is.
QRect WelcomeWindowController::windowWillPositionSheetUsingRect(const QRect &rect) const
{
    if (!m_titleContainerView)
        return rect;
    return rect.translated(0, m_titleContainerView->height());
}

bool WelcomeWindowController::eventFilter(QObject *watched, QEvent *event)
{
    // A sheet of the welcome window: placed below the banner, centred on the window.
    if (event->type() == QEvent::Show && m_window && watched->isWidgetType()) {
        auto *sheet = static_cast<QWidget *>(watched);
        // Tells a sheet from other widgets being shown: a separate, window-modal window whose
        // parent belongs to the welcome window. Menus and tooltips, which are not window-modal,
        // stay where they are.
        if (sheet->isWindow() && sheet != m_window && sheet->parentWidget()
            && sheet->parentWidget()->window() == m_window && sheet->windowModality() == Qt::WindowModal) {
            const QRect frame = m_window->geometry();
            // Centres across the window: at x 500 and 880 wide, a sheet 400 wide starts at 500 +
            // 240 = 740. The top is the window's own, to be lowered by the banner's height next.
            const QRect proposed(
                frame.x() + (frame.width() - sheet->width()) / 2, frame.y(), sheet->width(), sheet->height());
            sheet->move(windowWillPositionSheetUsingRect(proposed).topLeft());
        }
    }
    // The filter only observes; the base class answers false, so the event goes on to its
    // receiver.
    return QObject::eventFilter(watched, event);
}

void WelcomeWindowController::databasesChangedNotification()
{
    if (!m_cloudKitProgressIndicator)
        return;
    // Spins while the list of the cloud's databases is still being fetched.
    CloudKitCoordinator *coordinator = CloudKitCoordinator::sharedCloudKitCoordinator();
    // An account status still being checked counts as in use, so the spinner turns before
    // availability is known. A failed query stops it just as a successful one does.
    const bool inUse = coordinator->isCloudKitAvailable() || coordinator->isUpdatingCloudKitAccountStatus();
    if (inUse && !coordinator->zoneGroupsHaveBeenSuccessfullyQueried()
        && !coordinator->zoneGroupsHaveBeenFailedToQueried())
        m_cloudKitProgressIndicator->startAnimation();
    else
        m_cloudKitProgressIndicator->stopAnimation();
}

void WelcomeWindowController::manageBackups(QObject *)
{
    if (!isOpen())
        open();
    // The sheet is found by its class name at run time, so this code needs only BaseSheet.
    if (ClassRegistry::canCreate<BaseSheet>(QStringLiteral("BackupManagerSheet"))) {
        BaseSheet *sheet = ClassRegistry::create<BaseSheet>(QStringLiteral("BackupManagerSheet"));
        sheet->openAsSheetModalForWindow(m_window);
        sheet->release();
    } else {
        qCInfo(lcApplication) << "The backup manager is not part of this build";
    }
}

void WelcomeWindowController::importGEDCOMFile()
{
    MyDocumentController *controller = MyDocumentController::sharedDocumentController();
    if (!controller)
        return;
    controller->importGedcomFile();
    // With a document open the welcome window steps aside; it stays if none is open when the
    // import call returns.
    if (!controller->documents().isEmpty())
        close();
}

void WelcomeWindowController::quit()
{
    if (MyDocumentController *controller = MyDocumentController::sharedDocumentController())
        controller->terminate();
}

void WelcomeWindowController::openUserGuide()
{
    if (MyDocumentController *controller = MyDocumentController::sharedDocumentController())
        controller->openQuickstartGuide();
}

bool WelcomeWindowController::hasAlreadySubscribedToNewsletter()
{
    return UserDefaults::standardUserDefaults()->boolForKey(
        QLatin1String(hasAlreadySubscribedToNewsletterKey));
}

void WelcomeWindowController::showNewsletterSubscriptionSheet()
{
    // The delayed call from open can arrive after the window has closed.
    if (!m_window)
        return;
    // There is no newsletter service to subscribe with: the sheet says where news is found.
    auto *sheet = new QMessageBox(m_window);
    sheet->setObjectName(QStringLiteral("BRNewsletterSubscription"));
    // This modality is also what eventFilter looks for when it places the sheet below the banner.
    sheet->setWindowModality(Qt::WindowModal);
    // open returns at once, so the box has to outlive this method and delete itself when closed.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setText(text("_WelcomeWindow_NewsletterMessage"));
    sheet->setInformativeText(text("_WelcomeWindow_NewsletterInformative"));
    sheet->addButton(L("CoreCommon", "_Common_CloseButton"), QMessageBox::AcceptRole);
    sheet->open();
}
