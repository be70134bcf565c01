/*
 * Runs the pane for a user logged in to FamilySearch: a statistics view of the background tasks
 * above a bar of buttons for search, results, profile, own person, ordinances and log-out. Once
 * the pane has been added, it observes the coordinator to keep the buttons up to date, and swaps
 * itself for the login pane when there is no login. If the context holds no persons and the user's
 * own person is known, it offers a download, whose end leads to the tree. Clicks on the statistics
 * first close an open popover and only otherwise open a list. teardown removes the observers and
 * closes a pending question.
 */
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchStartPane.h"

#include "app/Controls/ButtonBar.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/ControlsUserDefaultsKeys.h"
#include "app/Controls/WidgetUsageStatistics.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchViewsByName.h"
#include "app/Lists/SelectionWidgets.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/ObjectEditDescriptions.h"
#include "app/MainWindow/PathPaneContainerController.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/FamilySearch/FamilySearchBackgroundTasks.h"
#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QCheckBox>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

KW_REGISTER_FUNCTION_PANE(FamilySearchStartPane)

namespace K = FamilySearchPaneKeys;
namespace FK = FamilySearchKeys;

namespace {

QString text(const char *key)
{
    return L(K::TextTable, key);
}

QString commonText(const char *key)
{
    return L("CoreCommon", key);
}

QImage image(const char *name)
{
    return BRDrawing_ImagesHelper::imageNamed(QLatin1String(name));
}

// Looks a pane class up by name, so that nothing here depends on the class itself; the search
// button is disabled when the lookup finds none.
bool paneIsBuilt(const char *name)
{
    return FunctionPaneClass::functionPaneClassNamed(QLatin1String(name)) != nullptr;
}

} // namespace

FamilySearchStartPane::FamilySearchStartPane(const FunctionPaneDescription &description)
    : BaseFamilySearchPane(description)
{
}

FamilySearchStartPane::~FamilySearchStartPane()
{
    // Named with its class because a virtual call from a destructor reaches no further than this
    // class anyway.
    FamilySearchStartPane::teardown();
}

QString FamilySearchStartPane::displayNameWithDescription(const FunctionPaneDescription &)
{
    return text("_FamilySearchStartPaneName");
}

bool FamilySearchStartPane::manuallyCreateContentView()
{
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("FamilySearchStartPaneContentView"));
    // nibDidLoad adds the statistics view through the content view's layout, so a layout must be
    // set here.
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    setContentView(view);
    return true;
}

void FamilySearchStartPane::nibDidLoad()
{
    BaseFamilySearchPane::nibDidLoad();
    if (QWidget *view = contentView()) {
        // The pane passes itself to the view, which asks it for the coordinator and reports clicks
        // on its sections through the methods at the end.
        m_statisticsView = new FamilySearchBackgroundTasksStatisticsView(this, view);
        view->layout()->addWidget(m_statisticsView);
    }
    // Registered without a sender, because the sheet that will post this doesn't exist yet;
    // autoDownloadSheetIsDone sorts out the sheets of other panes.
    NotificationCenter::defaultCenter()->addObserver(this,
        QLatin1String(K::AutoDownloadCompleteNotificationName), [this](const Notification &notification) {
            autoDownloadSheetIsDone(notification.object.value<QObject *>());
        });
}

void FamilySearchStartPane::teardown()
{
    NotificationCenter::defaultCenter()->removeObserver(this);
    if (m_alert) {
        // Disconnected first, so that closing the question can no longer reach its handler in this
        // pane. The alert has WA_DeleteOnClose and deletes itself after closing.
        m_alert->disconnect(this);
        m_alert->close();
    }
    // Goes with removeObserver above: if the flag stayed set, a pane added again would not
    // register for the coordinator's notifications.
    m_observing = false;
    BaseFamilySearchPane::teardown();
}

void FamilySearchStartPane::pathPaneContainerControllerDidFinishAddingPane()
{
    BaseFamilySearchPane::pathPaneContainerControllerDidFinishAddingPane();
    FamilySearchCoordinator *familySearch = coordinator();
    if (familySearch && !m_observing) {
        // This method can run more than once for a pane; a second registration would run each
        // handler twice.
        m_observing = true;
        NotificationCenter *center = NotificationCenter::defaultCenter();
        // Passed as the sender to the next three observers, so that notifications of another
        // coordinator are passed over.
        const QObject *object = familySearch;
        center->addObserver(this, QLatin1String(FK::FamilySearchDidLogOutNotificationName), object,
            [this](const Notification &) { didLogOut(); });
        center->addObserver(this, QLatin1String(FK::CurrentPersonDidChangeNotificationName), object,
            [this](const Notification &) { currentPersonDidChange(); });
        // Access decides whether the bar holds the ordinances button, so the bar is populated
        // again and not just repainted.
        center->addObserver(this, QLatin1String(FK::OrdinanceAccessDidChangeNotificationName), object,
            [this](const Notification &) { startBottomButtonBarPopulate(); });
        // Heard from any sender, since tasks post this and not the coordinator. The handler picks
        // the ordinances task by its class, and the badge update then looks up the task through
        // this pane's own coordinator.
        center->addObserver(this, QLatin1String(FK::BackgroundTaskDidUpdateResultsNotificationName),
            [this](const Notification &notification) {
                if (notification.objectAs<FamilySearchFindPersonsForOrdinancesBackgroundTask>())
                    updateManageOrdinancesButtonBadge();
            });
    }
    // Comes before the login check, so that a visit that ends at the login pane is counted too.
    countPaneUsage();
    if (!familySearch || !familySearch->isLoggedIn())
        swapToLoginPane();
}

// Both the login check after adding and the log-out notification lead here, and m_swapped lets
// only the first one through. Without a controller the flag stays clear, so a later call can still
// swap.
void FamilySearchStartPane::swapToLoginPane()
{
    PathPaneContainerController *controller = pathPaneContainerController();
    if (m_swapped || !controller)
        return;
    m_swapped = true;
    // The description stays: path and history keep their entry, only the pane class changes. The
    // rebuild replaces this pane, so nothing of it is touched afterwards.
    functionPaneDescription().setFunctionPaneName(QLatin1String(K::LoginPaneName));
    // The rebuild waits for the event loop, because the call may come from the middle of adding
    // panes or of a notification, and would take this pane away under the running code. The lambda
    // holds only the controller, which is also the timer's context, so nothing runs once that is
    // gone.
    QTimer::singleShot(0, controller, [controller] { controller->rebuildPanes(); });
}

void FamilySearchStartPane::didLogOut()
{
    swapToLoginPane();
}

// Can run again for the same pane, for example when the access to ordinances changes. The buttons
// are kept in fields and handed to the bar again; only missing ones are made.
void FamilySearchStartPane::populateBottomButtonBar(ButtonBar *bar)
{
    BaseFamilySearchPane::populateBottomButtonBar(bar);
    if (!bar)
        return;
    const auto button = [this](QPointer<ButtonBarButton> &field, const char *objectName,
                            const char *imageName, const char *label,
                            void (FamilySearchStartPane::*action)()) {
        // The field is a QPointer and turns null when its button is deleted elsewhere, so the next
        // populate makes a new one.
        if (!field) {
            field = new ButtonBarButton(image(imageName), text(label), QString(), this,
                [this, action](QWidget *) { (this->*action)(); });
            field->setObjectName(QLatin1String(objectName));
        }
        return field.data();
    };
    bar->addView(button(m_searchButton, "searchButton", "LookingGlassButton",
                     "_FamilySearchStartPane_SearchButton", &FamilySearchStartPane::search),
        true, ButtonBar::PositionCenter);
    m_searchButton->setEnabled(paneIsBuilt(K::PersonSearchPaneName));
    bar->addView(button(m_allResultsButton, "allResultsButton", "ResultsListButton",
                     "_FamilySearchStartPane_AllResultsButton", &FamilySearchStartPane::showAllResults),
        true, ButtonBar::PositionCenter);
    bar->addView(button(m_logoutButton, "logoutButton", "LogoutButton", "_FamilySearchStartPane_LogoutButton",
                     &FamilySearchStartPane::logout),
        true, ButtonBar::PositionRight);
    bar->addView(button(m_currentUserButton, "currentUserButton", "UserProfileButton",
                     "_FamilySearchStartPane_UserProfileButton", &FamilySearchStartPane::showCurrentUser),
        true, ButtonBar::PositionRight);
    // The argument types must stay the same as in the create call of showCurrentUser, so that the
    // button is enabled for just what its click will create.
    m_currentUserButton->setEnabled(
        ClassRegistry::canCreate<BaseFloatingWidget, QString, FamilySearchCoordinator *>(
            QLatin1String(K::DisplayAgentViewWidgetClassName)));
    bar->addView(button(m_personInTreeButton, "personInTreeButton", "OpenPersonContextWidget",
                     "_FamilySearchStartPane_DisplayPersonOnFamilySearchButton",
                     &FamilySearchStartPane::displayOwnPerson),
        true, ButtonBar::PositionLeft);
    // Sets the state of the button just added, which has heard no notification yet. If the current
    // person is known already, this also schedules the check for the download suggestion.
    currentPersonDidChange();
    FamilySearchCoordinator *familySearch = coordinator();
    if (familySearch && familySearch->ordinancesEnabled()) {
        bar->addView(
            button(m_ordinancesButton, "ordinancesButton", "FamilySearchOrdinancesButton",
                "_FamilySearchStartPane_OpenOrdinancesButton", &FamilySearchStartPane::openOrdinances),
            true, ButtonBar::PositionLeft);
        // Tests for a sheet that takes the coordinator as its only argument, which is how
        // openOrdinances asks for it.
        m_ordinancesButton->setEnabled(ClassRegistry::canCreate<QObject, FamilySearchCoordinator *>(
            QLatin1String(K::ManageOrdinancesSheetClassName)));
        updateManageOrdinancesButtonBadge();
    } else if (m_ordinancesButton) {
        // Access was withdrawn: the button leaves the bar.
        m_ordinancesButton->hide();
        // Deleted from the event loop and not at once, since code of the button or the bar may
        // still be running.
        m_ordinancesButton->deleteLater();
        // Cleared right away, so that the badge update leaves the button alone, and a populate
        // after access returns makes a new one even if the old one isn't deleted yet.
        m_ordinancesButton = nullptr;
    }
}

void FamilySearchStartPane::updateManageOrdinancesButtonBadge()
{
    FamilySearchCoordinator *familySearch = coordinator();
    if (!m_ordinancesButton || !familySearch)
        return;
    auto *task = familySearch->firstBackgroundTask<FamilySearchFindPersonsForOrdinancesBackgroundTask>();
    // The task works for another coordinator, so its count says nothing about this one; the badge
    // stays as it is.
    if (task && task->coordinator() != familySearch)
        return;
    // Three persons with ready ordinances show "3"; none, or no task at all, removes the badge
    // instead of showing "0".
    const qsizetype ready = task ? task->allPersonIDsWithReadyOrdinances().size() : 0;
    m_ordinancesButton->setBadgeString(ready > 0 ? QString::number(ready) : QString());
}

// MARK: Download suggestion

void FamilySearchStartPane::currentPersonDidChange()
{
    FamilySearchCoordinator *familySearch = coordinator();
    const PersonFamilySearchEntry *person = familySearch ? familySearch->currentPerson() : nullptr;
    // A current person without an ID can neither be displayed nor downloaded, so it counts as none
    // here and in the check below.
    const bool hasID = person && !person->familySearchID.isEmpty();
    if (m_personInTreeButton)
        m_personInTreeButton->setEnabled(hasID);
    if (hasID && !m_willBeCheckingIfSuggestAutoDownload) {
        // Once per pane: the flag is never cleared.
        m_willBeCheckingIfSuggestAutoDownload = true;
        // The pane is the timer's context, so the call is dropped if the pane is gone by then.
        // Things may change in between, which is why the check reads coordinator, context and
        // person anew.
        QTimer::singleShot(100, this, &FamilySearchStartPane::checkIfSuggestAutoDownload);
    }
}

// Asks only when the context holds no person at all, so that nobody with data of their own is
// offered a first download.
void FamilySearchStartPane::checkIfSuggestAutoDownload()
{
    FamilySearchCoordinator *familySearch = coordinator();
    ManagedObjectContext *context = managedObjectContext();
    const PersonFamilySearchEntry *person = familySearch ? familySearch->currentPerson() : nullptr;
    if (!context || context->anyPersonInContext() || !person || person->familySearchID.isEmpty())
        return;
    // Copied, because the answer comes long after this method has returned, and the entry behind
    // the pointer belongs to the coordinator.
    const QString id = person->familySearchID;
    QMessageBox *alert = alertOnWindow(QStringLiteral("FamilySearchStartAutoDownloadQuestion"),
        text("_FamilySearchStartPane_StartAutoDownloadMessage"),
        text("_FamilySearchStartPane_StartAutoDownloadInformative"));
    QPushButton *ok = alert->addButton(commonText("_Common_OKButton"), QMessageBox::AcceptRole);
    alert->addButton(commonText("_Common_CancelButton"), QMessageBox::RejectRole);
    // The Return key accepts the download.
    alert->setDefaultButton(ok);
    connect(alert, &QMessageBox::buttonClicked, this, [this, ok, id](QAbstractButton *clicked) {
        if (clicked != ok)
            return;
        FamilySearchCoordinator *familySearch = coordinator();
        // The person argument is null, as the context was found empty; the ID alone tells the
        // sheet where to start. The coordinator is fetched again at the click and not kept from
        // the time of the question.
        QObject *sheet = ClassRegistry::create<QObject, Person *, QString, FamilySearchCoordinator *>(
            QLatin1String(FamilySearchViewNames::AutoDownloadPersonsSheetClassName), nullptr, id,
            familySearch);
        if (!sheet)
            return;
        // The sheet names its opener when it is done, so that only this pane answers.
        sheet->setProperty("userInfo", QVariant::fromValue<QObject *>(this));
        QWidget *window = contentView() ? contentView()->window() : nullptr;
        // The sheet is known here only as a QObject, so its method is called by name. It must
        // therefore be invokable and take a QWidget pointer; a changed name or signature shows up
        // only at run time.
        QMetaObject::invokeMethod(sheet, "openAsSheetModalForWindow", Q_ARG(QWidget *, window));
    });
    // open returns at once and leaves the event loop running, so the answer arrives through
    // buttonClicked.
    alert->open();
}

// The notification reaches each start pane that is open. Only the one the sheet names in userInfo
// goes on; without this test the other panes would switch to the tree as well.
void FamilySearchStartPane::autoDownloadSheetIsDone(QObject *sheet)
{
    if (!sheet || sheet->property("userInfo").value<QObject *>() != this)
        return;
    PathPaneContainerController *controller = pathPaneContainerController();
    ManagedObjectContext *context = managedObjectContext();
    if (!controller || !context)
        return;
    FunctionPaneDescription tree(QStringLiteral("InteractiveTreePane"), context);
    // The start person becomes the root of the tree. If the context has none, the attribute is
    // left out and the pane opens without a given root.
    if (Person *start = context->startPerson())
        tree.setLocalFunctionPaneAttribute(QStringLiteral("rootObject"), kvcVariant(start));
    controller->modifyFunctionPaneDescriptionsToPresentFunctionPaneDescription(tree);
}

// MARK: Bottom bar actions

void FamilySearchStartPane::search()
{
    PathPaneContainerController *controller = pathPaneContainerController();
    // Tests for the pane again, so that the action does nothing without it even when called other
    // than by the button.
    if (controller && paneIsBuilt(K::PersonSearchPaneName))
        controller->appendFunctionPaneWithFunctionPaneDescription(
            FunctionPaneDescription(QLatin1String(K::PersonSearchPaneName), managedObjectContext()));
}

void FamilySearchStartPane::showAllResults()
{
    // A negative number stands for no single section, so showTaskList sets none of the section
    // attributes and the list goes by its own defaults.
    showTaskList(-1);
}

// Opens the task list, either whole or limited to one section of the statistics view.
void FamilySearchStartPane::showTaskList(int onlySection)
{
    PathPaneContainerController *controller = pathPaneContainerController();
    if (!controller)
        return;
    FunctionPaneDescription list(QLatin1String(K::BackgroundTasksListPaneName), managedObjectContext());
    // All three attributes are written, false ones included, so that no default can add a section.
    // PossiblyMatched, for example, gives false for updated, true for matched and false for
    // further information.
    if (onlySection >= 0) {
        list.setLocalFunctionPaneAttribute(QLatin1String(K::IncludeUpdatedSectionKey),
            onlySection == FamilySearchBackgroundTasksStatisticsView::Updated);
        list.setLocalFunctionPaneAttribute(QLatin1String(K::IncludeMatchedSectionKey),
            onlySection == FamilySearchBackgroundTasksStatisticsView::PossiblyMatched);
        list.setLocalFunctionPaneAttribute(QLatin1String(K::IncludeFurtherInformationSectionKey),
            onlySection == FamilySearchBackgroundTasksStatisticsView::FurtherInformation);
    }
    controller->appendFunctionPaneWithFunctionPaneDescription(list);
}

void FamilySearchStartPane::showCurrentUser()
{
    FamilySearchCoordinator *familySearch = coordinator();
    const UserFamilySearchEntry *user = familySearch ? familySearch->currentUserEntry() : nullptr;
    if (!user)
        return;
    // Closes a popover that is still open, so that the profile doesn't come up beside it.
    BaseFloatingWidget::closeCurrentTopmostWidget();
    BaseFloatingWidget *widget =
        ClassRegistry::create<BaseFloatingWidget, QString, FamilySearchCoordinator *>(
            QLatin1String(K::DisplayAgentViewWidgetClassName), user->userID, familySearch);
    // The point is the middle of the button in the button's own coordinates, so the button has to
    // be passed along as the view.
    if (widget && m_currentUserButton)
        widget->showAtPoint(QRectF(m_currentUserButton->rect()).center(), m_currentUserButton);
}

void FamilySearchStartPane::displayOwnPerson()
{
    FamilySearchCoordinator *familySearch = coordinator();
    const PersonFamilySearchEntry *own = familySearch ? familySearch->currentPerson() : nullptr;
    // The button is disabled without an ID, but the person may have changed since; a beep then
    // answers the click.
    if (!own || own->familySearchID.isEmpty()) {
        QApplication::beep();
        return;
    }
    ManagedObjectContext *context = managedObjectContext();
    // May be null when the own person has no counterpart in the context; the sheet is then opened
    // with the ID alone.
    Person *local = context ? context->personForFamilySearchID(own->familySearchID) : nullptr;
    QWidget *window = contentView() ? contentView()->window() : nullptr;
    FamilySearchViews::openSheetNamed(FamilySearchViewNames::PersonCompareViewSheetClassName, window, local,
        own->familySearchID, familySearch, true);
}

void FamilySearchStartPane::openOrdinances()
{
    QWidget *window = contentView() ? contentView()->window() : nullptr;
    // Opened by class name, so the sheet's class isn't needed here; populateBottomButtonBar has
    // disabled the button if it can't be created.
    FamilySearchViews::openSheetNamed(K::ManageOrdinancesSheetClassName, window, coordinator());
}

// MARK: Logout

QMessageBox *FamilySearchStartPane::alertOnWindow(
    const QString &objectName, const QString &message, const QString &informative)
{
    QWidget *window = contentView() ? contentView()->window() : nullptr;
    auto *alert = new QMessageBox(window);
    alert->setObjectName(objectName);
    // The alert deletes itself once closed, together with its buttons and check box. Callers must
    // not delete it, nor use pointers to its parts after that.
    alert->setAttribute(Qt::WA_DeleteOnClose);
    // With a window the question blocks only that window and its parents; without one it blocks
    // the whole application.
    alert->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    alert->setText(message);
    alert->setInformativeText(informative);
    // Fits the icon into 64 by 64 without distorting it: an image of 128 by 96 becomes 64 by 48.
    alert->setIconPixmap(QPixmap::fromImage(
        image("FamilySearchListIcon").scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    // Remembered for teardown, which closes a question that is still open when the pane goes.
    m_alert = alert;
    return alert;
}

void FamilySearchStartPane::logout()
{
    const QString suppressKey = QLatin1String(ApplicationKeys::SuppressFamilySearchLogoutAlertKey);
    UserDefaults *defaults = UserDefaults::standardUserDefaults();
    // Set by the check box of an earlier question; the log-out then follows the click directly.
    if (defaults->boolForKey(suppressKey)) {
        logoutWithSafetyQuestionNow();
        return;
    }
    QMessageBox *alert = alertOnWindow(QStringLiteral("FamilySearchLogoutQuestion"),
        text("_FamilySearchStartPane_LogoutMessage"), text("_FamilySearchStartPane_LogoutInformative"));
    QPushButton *logoutButton =
        alert->addButton(text("_FamilySearchStartPane_LogoutButton"), QMessageBox::AcceptRole);
    alert->addButton(commonText("_Common_CancelButton"), QMessageBox::RejectRole);
    alert->setDefaultButton(logoutButton);
    auto *suppress = new QCheckBox(L("SharedEditSheetContentSubViews", "_DoNotAskAgainCheckBox"), alert);
    suppress->setObjectName(QStringLiteral("suppressionCheckBox"));
    alert->setCheckBox(suppress);
    // The lambda holds pointers to the alert's own button and check box, which exist as long as
    // the alert can send this signal. The pane is the receiver, so teardown can cut the
    // connection.
    connect(alert, &QMessageBox::buttonClicked, this,
        [this, logoutButton, suppress, suppressKey](QAbstractButton *b) {
            // The box counts after either button: Cancel with it ticked stops the question too.
            UserDefaults::standardUserDefaults()->setBoolForKey(suppress->isChecked(), suppressKey);
            // Comes after the setting is stored, because logging out can lead to the swap of this
            // pane.
            if (b == logoutButton)
                logoutWithSafetyQuestionNow();
        });
    alert->open();
}

// Asks nothing itself: a question, if there is one, has been answered before. A log-out comes back
// as the coordinator's notification, which calls didLogOut and from there swapToLoginPane.
void FamilySearchStartPane::logoutWithSafetyQuestionNow()
{
    // The pane changes only when the coordinator says it logged out.
    if (FamilySearchCoordinator *familySearch = coordinator())
        familySearch->logout();
}

// MARK: Sections

bool FamilySearchStartPane::closedTopmostWidget()
{
    // The popover may already have gone with the press outside it: that click only closed it too.
    const bool wasOpen = BaseFloatingWidget::currentTopmostWidget() != nullptr
        || (m_statisticsView && m_statisticsView->clickClosedAPopover());
    // The state is read above, before closing, since afterwards there would be no popover left to
    // find. Callers open something only on false: with a popover open, the first click just closes
    // it and the second opens the list.
    BaseFloatingWidget::closeCurrentTopmostWidget();
    return wasOpen;
}

// Lets the user choose one of the persons in a popover and opens the edit pane of the chosen one.
// An empty list opens nothing.
void FamilySearchStartPane::showPersons(const QList<Person *> &persons)
{
    if (persons.isEmpty() || !m_statisticsView)
        return;
    PersonSelectionWidget *widget = PersonSelectionWidget::createWithPersonsToDisplay(persons);
    if (!widget)
        return;
    widget->setCommitTargetAndAction(this, [this](BaseFloatingWidget *committed) {
        // The committing widget is the one made above, which is why the cast needs no test.
        auto *selection = static_cast<PersonSelectionWidget *>(committed);
        PathPaneContainerController *controller = pathPaneContainerController();
        // A commit without a chosen person opens no pane, and neither does one after the pane has
        // lost its controller.
        if (Person *person = selection->selectedPerson(); person && controller)
            controller->appendFunctionPaneWithFunctionPaneDescription(
                ObjectEditDescriptions::objectEditFunctionPaneDescription(person));
    });
    m_personWidget = widget;
    // Placed at the cursor, because the call comes from a click on a section of the statistics
    // view.
    widget->showAtCursorPositionInView(m_statisticsView);
}

FamilySearchCoordinator *
FamilySearchStartPane::familySearchBackgroundTasksStatisticsViewRequestsFamilySearchCoordinator(
    FamilySearchBackgroundTasksStatisticsView *)
{
    return coordinator();
}

// Matched and not matched persons are at hand as lists in the view and go into the selection
// popover; the other three sections open the task list pane instead.
void FamilySearchStartPane::familySearchBackgroundTasksStatisticsViewDidClickOnMatchedPersonsSection(
    FamilySearchBackgroundTasksStatisticsView *view)
{
    if (!closedTopmostWidget())
        showPersons(view->matchedPersons());
}

void FamilySearchStartPane::familySearchBackgroundTasksStatisticsViewDidClickOnNotMatchedPersonsSection(
    FamilySearchBackgroundTasksStatisticsView *view)
{
    if (!closedTopmostWidget())
        showPersons(view->notMatchedPersons());
}

void FamilySearchStartPane::familySearchBackgroundTasksStatisticsViewDidClickOnPossiblyMatchedPersonsSection(
    FamilySearchBackgroundTasksStatisticsView *)
{
    // The number passed on is the view's own section constant, which showTaskList compares with
    // the same set of constants.
    if (!closedTopmostWidget())
        showTaskList(FamilySearchBackgroundTasksStatisticsView::PossiblyMatched);
}

void FamilySearchStartPane::familySearchBackgroundTasksStatisticsViewDidClickOnUpdatedPersonsSection(
    FamilySearchBackgroundTasksStatisticsView *)
{
    if (!closedTopmostWidget())
        showTaskList(FamilySearchBackgroundTasksStatisticsView::Updated);
}

void FamilySearchStartPane::
    familySearchBackgroundTasksStatisticsViewDidClickOnFurtherInformationPersonsSection(
        FamilySearchBackgroundTasksStatisticsView *)
{
    // Gives the task list only its further information section; the attributes for updated and
    // matched are set to false.
    if (!closedTopmostWidget())
        showTaskList(FamilySearchBackgroundTasksStatisticsView::FurtherInformation);
}
