/*
 * Drives the FamilySearch panes of the program as a user would, against a local server that plays
 * the service, and checks what the window, the database and the server's request log show
 * afterwards. The cases with a window share one path: open a test database, log in from the
 * window, let the background tasks stop, then click and compare. Server answers and user defaults
 * are set anew before a case runs, because the tasks read them once the login is through. The
 * later cases need no window: they call the comparison, row diffing and text or width calculations
 * directly, with small hand-made input.
 */
#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"
#include "tests/app/FunctionPanes/FamilySearch/FamilySearchTestWindow.h"
#include "tests/support/FakeFamilySearchServer.h"

#include "app/Application/ApplicationUserDefaultsKeys.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/ControlsUserDefaultsKeys.h"
#include "app/Controls/GUIAnimations.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchBackgroundTasksListPane.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchBackgroundTasksListPaneRowViews.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchLoginPane.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchStartPane.h"
#include "app/Lists/SelectionWidgets.h"

#include "KinweaveCore/FamilySearch/FamilySearchBackgroundTasks.h"
#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Registry/PaneCategoryFunction.h"

#include "platform/NotificationCenter.h"
#include "platform/SecretStore.h"
#include "platform/UserDefaults.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace K = FamilySearchKeys;
namespace P = FamilySearchPaneKeys;

using namespace FamilySearchTestWindow;

namespace {

// The defaults are shared by the whole process, so a value written in one case is still there in
// the next unless init() or cleanup() resets it.
UserDefaults *defaults()
{
    return UserDefaults::standardUserDefaults();
}

// Gives the first person with exactly this first name, or null. Callers use the result without a
// check, so they may ask only for names that the database was filled with.
Person *named(ManagedObjectContext *context, const char *firstName)
{
    for (Person *person : context->allPersonsInContext()) {
        if (person->firstName() == QLatin1String(firstName))
            return person;
    }
    return nullptr;
}

// A null id leaves the person not linked to the service, and a null markedCurrent leaves the
// version unset. That difference decides whether a person is looked up by ID or searched for
// matches.
Person *addPerson(ManagedObjectContext *context, const char *first, const char *last,
    const char *id = nullptr, const char *markedCurrent = nullptr)
{
    Person *person = context->createNewPerson();
    person->setFirstName(QLatin1String(first));
    person->setLastName(QLatin1String(last));
    if (id)
        person->setFamilySearchID(QLatin1String(id));
    if (markedCurrent)
        person->setFamilySearchVersionMarkedCurrent(QLatin1String(markedCurrent));
    return person;
}

// Two linked (Ben changed on the service since he was marked current, Martha not); three not linked,
// of whom Anna and Carl have possible matches and Eva none.
void fivePersons(ManagedObjectContext *context)
{
    // Versions are compared with what init() tells the server: Ben has 1000 here against 2000
    // there, so he counts as changed; Martha has 500 on both sides, so she does not.
    addPerson(context, "Ben", "Miller", "KWCB-HZV", "1000");
    addPerson(context, "Martha", "Dale", "KWCB-HZW", "500");
    addPerson(context, "Anna", "Berg");
    addPerson(context, "Carl", "Adams");
    addPerson(context, "Eva", "Stone");
}

// The last description of the path is the pane on display. An empty path gives an empty string, so
// a comparison with a pane name fails cleanly instead of reading past the list.
QString paneName(const EditorPaneTestDatabase &db)
{
    const FunctionPaneDescriptionList path = db.navigation()->functionPaneDescriptions();
    return path.isEmpty() ? QString() : path.last().functionPaneName();
}

// Edit ▸ FamilySearch, name and password, Log In, Later: the dashboard.
bool tasksAreDone(FamilySearchCoordinator *coordinator)
{
    // An empty list has to count as not done: std::all_of is true for an empty range, and a wait
    // would otherwise end before the login has made its tasks. A task that failed counts as
    // stopped too, which refusedRequestStopsOnlyItsTask() relies on.
    const QList<FamilySearchBackgroundTask *> tasks = coordinator->backgroundTasks();
    return !tasks.isEmpty()
        && std::all_of(
            tasks.cbegin(), tasks.cend(), [](FamilySearchBackgroundTask *task) { return task->isStopped(); });
}

// Filters the rows by type and keeps their order on display. qobject_cast also accepts subclasses,
// so asking for the result row view yields both the update rows and the match rows.
template<class View>
QList<View *> rowViewsOf(FamilySearchBackgroundTasksListPane *pane)
{
    QList<View *> views;
    for (FamilySearchBackgroundTasksListPaneBaseRowView *view : pane->currentRowViews()) {
        if (auto *wanted = qobject_cast<View *>(view))
            views.append(wanted);
    }
    return views;
}

// Section rows are left out, so the list holds the persons' titles from top to bottom and can be
// compared to check sorting and filtering together.
QStringList titlesOf(FamilySearchBackgroundTasksListPane *pane)
{
    QStringList titles;
    for (auto *view : rowViewsOf<FamilySearchBackgroundTasksListPaneResultRowView>(pane))
        titles.append(view->cachedTitle());
    return titles;
}

// Rows and views without a pane, for the diff.
FamilySearchBackgroundTasksListRow row(const QString &identifier)
{
    // The identifier is set by a derived type's constructor, since setValues() takes the title,
    // counts and progress but no identifier.
    struct Named : FamilySearchBackgroundTasksListControllerSectionRow
    {
        explicit Named(const QString &id) { m_identifier = id; }
    };
    auto named = std::make_shared<Named>(identifier);
    // The title repeats the identifier; the rest means nothing found, not running, progress 0 of
    // 0. The diff cases compare identifiers and views, so these values do not matter there.
    named->setValues(identifier, 0, false, 0, 0);
    return named;
}

} // namespace

// Qt Test runs the private slots as cases. A slot ending in _data fills the table for the slot of
// the same name, and init() and cleanup() run around each row of that table, so a row starts with
// a newly started server and newly set defaults.
class TestFamilySearchDashboard : public QObject
{
    Q_OBJECT

    FakeFamilySearchServer *server = nullptr;

private slots:
    void initTestCase() { setUpTestProgram(); }

    void init()
    {
        // The server must be running before its matches and versions are set below. QVERIFY leaves
        // init() on failure, and Qt Test then skips the case.
        QVERIFY(startService(server, this, true));
        namespace A = ApplicationKeys;
        // Ordinances are switched on as well, so that the missing button and task in
        // dashboardFromLoginToLogout() come from the user's rights and not from this setting.
        for (const char *key :
            {A::FamilySearchStartBackgroundTaskMatchKey, A::FamilySearchStartBackgroundTaskCheckUpdateKey,
                A::FamilySearchStartBackgroundTaskOrdinancesKey})
            defaults()->setBoolForKey(true, QLatin1String(key));
        // The five persons' further information is a test of its own.
        defaults()->setBoolForKey(
            false, QLatin1String(A::FamilySearchStartBackgroundTaskCheckFurtherInfoKey));
        // With this key left over from an earlier row, the logout would ask nothing and
        // logoutQuestion() would wait for a message box that never comes.
        defaults()->removeObjectForKey(QLatin1String(A::SuppressFamilySearchLogoutAlertKey));
        // Anna gets two candidates and Carl one. Anna's first candidate is the ID that Martha is
        // already linked to in the same database. Eva has no entry and so ends among the persons
        // not matched.
        server->setMatches(
            QStringLiteral("Anna"), {{QStringLiteral("KWCB-HZW"), 0.92}, {QStringLiteral("KWZP-8K5"), 0.71}});
        server->setMatches(QStringLiteral("Carl"), {{QStringLiteral("KWZP-8K5"), 0.4}});
        // These numbers are the service's side of the versions set in fivePersons(): 2000 is newer
        // than Ben's 1000, while 500 equals Martha's.
        server->setPersonModified(QStringLiteral("KWCB-HZV"), 2000);
        server->setPersonModified(QStringLiteral("KWCB-HZW"), 500);
    }

    void cleanup()
    {
        // A failed check leaves its case at once and may leave a popover open; cleanup() still
        // runs and closes it before the next case.
        BaseFloatingWidget::closeCurrentTopmostWidget();
        stopServiceForgettingLogin(server, {ApplicationKeys::SuppressFamilySearchLogoutAlertKey});
    }

    // Log in from the window: the dashboard comes, the service is asked for matches of the three
    // persons not linked and nothing else per person; badge and sections count the three results.
    // All Results lists the changed person and the two with matches; Reject All on Anna asks
    // nothing more of the service, keeps the rejection on her and takes her row away while the
    // other rows keep their views; typing filters without sliding; the logout ends every request.
    void dashboardFromLoginToLogout()
    {
        EditorPaneTestDatabase db(QStringLiteral("FivePersons"), fivePersons);
        // The window is used in the next line, so a database that did not open must end the case
        // here.
        QVERIFY(db.window);
        PaneCategoryFunction *function = db.window->familySearchPaneCategoryFunction();
        FamilySearchStartPane *start = logInFromTheWindow(db);
        QVERIFY(start);
        FamilySearchCoordinator *coordinator = db.document->familySearchCoordinator();
        // The request counts below are final only when the tasks have stopped; taken earlier they
        // would depend on timing.
        QVERIFY(EditorPaneTestDatabase::waitUntil([coordinator] { return tasksAreDone(coordinator); }));

        // One search each for Anna, Carl and Eva.
        QCOMPARE(server->requestCount("GET", QStringLiteral("/platform/tree/matches")), 3);
        // The number of requests alone does not tell whom they were for, so the decoded search
        // texts are collected and looked through for the linked persons. The sum of both counts is
        // 0 only if neither name was searched.
        QStringList queries;
        for (const LoopbackHttpServer::Request &request : server->requests()) {
            if (request.path == QLatin1String("/platform/tree/matches"))
                queries.append(request.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded));
        }
        QCOMPARE(
            queries.filter(QStringLiteral("Ben")).size() + queries.filter(QStringLiteral("Martha")).size(),
            0);
        // The linked persons were read together, in one request.
        QCOMPARE(server->requestCount("GET", QStringLiteral("/platform/tree/persons")), 1);
        // Persons are counted, not matches: Ben as changed, Anna and Carl as having matches.
        // Anna's two candidates add 1, which the later drop from 3 to 2 confirms.
        QTRY_COMPARE(function->countToDisplay(), 3);
        FamilySearchBackgroundTasksStatisticsView *statistics = start->statisticsView();
        // The sections overlap, so their counts need not add up to five: Ben is both Updated and
        // Matched. Here it is Anna and Carl, then Ben, then Ben and Martha, then Eva.
        QTRY_COMPARE(statistics->sectionCount(FamilySearchBackgroundTasksStatisticsView::PossiblyMatched), 2);
        QCOMPARE(statistics->sectionCount(FamilySearchBackgroundTasksStatisticsView::Updated), 1);
        QCOMPARE(statistics->sectionCount(FamilySearchBackgroundTasksStatisticsView::Matched), 2);
        QCOMPARE(statistics->sectionCount(FamilySearchBackgroundTasksStatisticsView::NotMatched), 1);
        // Ordinances are not allowed to this user: no button, no task.
        QVERIFY(!start->ordinancesButton());
        QVERIFY(!coordinator->firstBackgroundTask<FamilySearchFindPersonsForOrdinancesBackgroundTask>());
        QTest::qWait(150);
        keepScreenshot(db.window, QStringLiteral("familysearch-dashboard"));

        QTest::mouseClick(start->allResultsButton(), Qt::LeftButton);
        // The pane exists before it has finished sliding in. Waiting for the end of the animation
        // as well keeps the clicks below from aiming at views that still move.
        QVERIFY(EditorPaneTestDatabase::waitUntil([&db] {
            return db.pane<FamilySearchBackgroundTasksListPane>()
                && !db.controller()->areAnyPaneAnimationsInProgress();
        }));
        FamilySearchBackgroundTasksListPane *list = db.pane<FamilySearchBackgroundTasksListPane>();
        // Two section rows and three results.
        QTRY_COMPARE(list->currentRowViews().size(), 5);
        const auto sections = rowViewsOf<FamilySearchBackgroundTasksListPaneSectionRowView>(list);
        QCOMPARE(sections.size(), 2);
        QVERIFY(sections.at(0)->identifier() == QLatin1String("updated"));
        // The first build has no earlier rows to slide from; the rejection below is the change
        // that has to be animated.
        QVERIFY(!list->lastBuildWasAnimated());
        // Sorted by last name: Adams before Berg.
        QCOMPARE(titlesOf(list),
            QStringList(
                {QStringLiteral("Ben Miller"), QStringLiteral("Carl Adams"), QStringLiteral("Anna Berg")}));
        QCOMPARE(list->tableView()->numberOfRows(), 5);
        QTest::qWait(100);
        keepScreenshot(db.window, QStringLiteral("familysearch-results-list"));

        // Match rows stand in the order of last names, so index 0 is Carl and index 1 is Anna; the
        // title check confirms this before her button is pressed.
        const auto matchRows = rowViewsOf<FamilySearchBackgroundTasksListPaneMatchRowView>(list);
        auto *anna = matchRows.at(1);
        QCOMPARE(anna->cachedTitle(), QStringLiteral("Anna Berg"));
        // The old views are kept as pointers to prove afterwards that the remaining rows were
        // reused and not rebuilt with the same texts.
        const QList<FamilySearchBackgroundTasksListPaneBaseRowView *> before = list->currentRowViews();
        const int requestsBefore = int(server->requests().size());
        QPushButton *reject = anna->findChild<QPushButton *>(QStringLiteral("rejectAllMatchesButton"));
        QVERIFY(reject && reject->isVisible());
        QTest::mouseClick(reject, Qt::LeftButton);
        // Only Anna's row goes, from 5 to 4. The section of matches stays because Carl is still in
        // it.
        QTRY_COMPARE(list->currentRowViews().size(), 4);
        // The pointer is compared as an address and not followed, since the view may be deleted
        // once its row is gone.
        QVERIFY(!list->currentRowViews().contains(anna));
        for (FamilySearchBackgroundTasksListPaneBaseRowView *view : list->currentRowViews())
            QVERIFY(before.contains(view));
        QVERIFY(list->lastBuildWasAnimated());
        // Both candidates are stored, in the order the server listed them.
        QCOMPARE(named(db.context(), "Anna")->knownBadFamilySearchMatchIDList(),
            QStringList({QStringLiteral("KWCB-HZW"), QStringLiteral("KWZP-8K5")}));
        // Rejecting is a change in the database alone, so the request log must not have grown.
        QCOMPARE(int(server->requests().size()), requestsBefore);
        QTRY_COMPARE(function->countToDisplay(), 2);

        // The table's counter of animated changes is read before typing and compared after it, so
        // even one animated step of the filter would show.
        const int animatedBefore = list->tableView()->animatedChanges();
        // Lower case "adam" has to find "Carl Adams", so the search ignores case and also looks at
        // the last name.
        QTest::keyClicks(list->searchField(), QStringLiteral("adam"));
        QCOMPARE(titlesOf(list), QStringList({QStringLiteral("Carl Adams")}));
        QCOMPARE(list->tableView()->animatedChanges(), animatedBefore);
        // The search text is kept in the pane's description, not just in the field, and so belongs
        // to the navigation path.
        QCOMPARE(list->functionPaneDescription().localFunctionPaneAttribute(
                     QStringLiteral("lastSearchFieldValue")),
            QVariant(QStringLiteral("adam")));

        // The Mark as Current of Ben takes the service's version into the database.
        list->searchField()->clear();
        // Typed after the field was emptied; otherwise the text would be "adamben" and match
        // nobody.
        QTest::keyClicks(list->searchField(), QStringLiteral("ben"));
        // value(0) gives null for an empty list, so a missing row fails the check below instead of
        // stopping the program as at(0) would.
        auto *ben = rowViewsOf<FamilySearchBackgroundTasksListPaneUpdateRowViewView>(list).value(0);
        QVERIFY(ben);
        QTest::mouseClick(
            ben->findChild<QPushButton *>(QStringLiteral("markAsCurrentButton")), Qt::LeftButton);
        // From 1000 to the 2000 that init() gave the server.
        QCOMPARE(named(db.context(), "Ben")->familySearchVersionMarkedCurrent(), QStringLiteral("2000"));
        // Carl is what remains: 3 less Anna, rejected, and less Ben, marked as current.
        QTRY_COMPARE(function->countToDisplay(), 1);

        // Taken before the logout, so the logout itself may not send a request either.
        const int requestsAtLogout = int(server->requests().size());
        coordinator->logout();
        QTRY_VERIFY(!db.pane<FamilySearchBackgroundTasksListPane>());
        QTRY_COMPARE(paneName(db), QString::fromLatin1(P::LoginPaneName));
        // A request that wrongly goes on would come a little later, so the log is compared only
        // after a pause.
        QTest::qWait(300);
        QCOMPARE(int(server->requests().size()), requestsAtLogout);
        // Logged out, the function reports −1, which is distinct from 0 for a logged-in user with
        // nothing to look at.
        QTRY_COMPARE(function->countToDisplay(), -1);
    }

    // A refusal of the service stops that task with the reason in its section; the other goes on
    // and no person changes.
    void refusedRequestStopsOnlyItsTask()
    {
        EditorPaneTestDatabase db(QStringLiteral("Refused"), fivePersons);
        // The refusal has to be in place before the login, because the login starts the tasks. It
        // replaces the answer for matches alone; the linked persons are still served, so the
        // Updated section can reach its count of 1.
        LoopbackHttpServer::Response refused;
        refused.status = 403;
        refused.contentType = "application/x-fs-v1+json";
        refused.body =
            R"({"errors":[{"code":403,"label":"Forbidden","message":"Matches are not open to this key."}]})";
        server->route("GET", QStringLiteral("/platform/tree/matches"), refused);
        FamilySearchStartPane *start = logInFromTheWindow(db);
        QVERIFY(start);
        FamilySearchCoordinator *coordinator = db.document->familySearchCoordinator();
        QVERIFY(EditorPaneTestDatabase::waitUntil([coordinator] { return tasksAreDone(coordinator); }));
        // A stopped task stays in the coordinator's list, so it can still be asked how it ended.
        auto *matches = coordinator->firstBackgroundTask<FamilySearchPersonMatchesBackgroundTask>();
        QVERIFY(matches->hasFailed());
        // Three persons wait for a search, but the first refusal ends the task: 1 request, not 3.
        QCOMPARE(server->requestCount("GET", QStringLiteral("/platform/tree/matches")), 1);
        QTRY_VERIFY(start->statisticsView()
                        ->sectionNote(FamilySearchBackgroundTasksStatisticsView::PossiblyMatched)
                        .contains(QStringLiteral("Matches are not open to this key.")));
        QCOMPARE(
            start->statisticsView()->sectionCount(FamilySearchBackgroundTasksStatisticsView::Updated), 1);
        // A failed search must not be taken for a rejection, nor move Ben's version on from 1000.
        for (Person *person : db.context()->allPersonsInContext())
            QVERIFY(person->knownBadFamilySearchMatchIDList().isEmpty());
        QCOMPARE(named(db.context(), "Ben")->familySearchVersionMarkedCurrent(), QStringLiteral("1000"));
    }

    // The logout question: Log Out with the box ticked brings the login pane back and stores the
    // box; the next logout asks nothing. Cancel with the box ticked stores it too.
    void logoutQuestion_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("log out") << QStringLiteral("Log Out");
        QTest::newRow("cancel") << QStringLiteral("Cancel");
    }

    void logoutQuestion()
    {
        QFETCH(QString, button);
        EditorPaneTestDatabase db(QStringLiteral("Logout"), fivePersons);
        FamilySearchStartPane *start = logInFromTheWindow(db);
        QVERIFY(start);
        FamilySearchCoordinator *coordinator = db.document->familySearchCoordinator();
        // The tasks are not awaited here, so the logout may come while they are still running.
        QTest::mouseClick(start->logoutButton(), Qt::LeftButton);
        QMessageBox *question = waitForAlert(db.window, QStringLiteral("FamilySearchLogoutQuestion"));
        QVERIFY(question);
        // The box must be ticked before a button is pressed, because the press closes the question
        // and its state is stored then.
        question->checkBox()->setChecked(true);
        QTest::mouseClick(buttonTitled(question, button), Qt::LeftButton);
        QVERIFY(defaults()->boolForKey(QLatin1String(ApplicationKeys::SuppressFamilySearchLogoutAlertKey)));
        // After Cancel the user is still logged in, so a second click is needed; with the key now
        // stored it must log out without asking. In the "Log Out" row the first click has already
        // done it.
        if (button == QLatin1String("Cancel")) {
            QVERIFY(coordinator->isLoggedIn());
            QTest::mouseClick(start->logoutButton(), Qt::LeftButton);
        }
        QTRY_VERIFY(!coordinator->isLoggedIn());
        // A question that appeared in spite of the stored key would be found here.
        QVERIFY(!visibleMessageBoxIn(db.window));
        QTRY_COMPARE(paneName(db), QString::fromLatin1(P::LoginPaneName));
        QTRY_VERIFY(db.pane<FamilySearchLoginPane>());
    }

    // An empty database whose user has a person on the service: the download is suggested once;
    // the end of this pane's download opens the interactive tree at the start person, another's
    // does nothing.
    void downloadSuggestionInAnEmptyDatabase()
    {
        // The filling function adds nobody, which is the condition for the suggestion.
        EditorPaneTestDatabase db(QStringLiteral("Empty"), [](ManagedObjectContext *) {});
        FamilySearchStartPane *start = logInFromTheWindow(db);
        QVERIFY(start);
        QMessageBox *question =
            waitForAlert(db.window, QStringLiteral("FamilySearchStartAutoDownloadQuestion"));
        QVERIFY(question);
        QTest::mouseClick(buttonTitled(question, QStringLiteral("Cancel")), Qt::LeftButton);
        // Announces the same user again, which would bring a second question if the pane did not
        // remember the first.
        NotificationCenter::defaultCenter()->post(QLatin1String(K::CurrentPersonDidChangeNotificationName),
            static_cast<const QObject *>(db.document->familySearchCoordinator()));
        // That nothing appears can be checked only after giving it time; a QTRY check would pass
        // at once.
        QTest::qWait(300);
        QVERIFY(!visibleMessageBoxIn(db.window));

        // What a download leaves: persons, and the first as the start person.
        Person *ann = addPerson(db.context(), "Ann", "Kinweave", "KWQS-BBQ");
        // The pane tells its own download from another's by the sender's userInfo property. Here
        // it names the sender itself, which is not the pane, so the start pane has to stay.
        QObject otherSheet;
        otherSheet.setProperty("userInfo", QVariant::fromValue<QObject *>(&otherSheet));
        NotificationCenter::defaultCenter()->post(QLatin1String(P::AutoDownloadCompleteNotificationName),
            static_cast<const QObject *>(&otherSheet));
        QTest::qWait(100);
        QCOMPARE(paneName(db), QString::fromLatin1(P::StartPaneName));
        QObject ownSheet;
        // Now userInfo names the start pane, so the notification is its own and leads on to the
        // tree.
        ownSheet.setProperty("userInfo", QVariant::fromValue<QObject *>(start));
        NotificationCenter::defaultCenter()->post(
            QLatin1String(P::AutoDownloadCompleteNotificationName), static_cast<const QObject *>(&ownSheet));
        QTRY_COMPARE(paneName(db), QStringLiteral("InteractiveTreePane"));
        // The pane's name alone would not show whose tree is open, so the root object is read from
        // the last description and compared with Ann.
        const QVariant root = db.navigation()->functionPaneDescriptions().last().localFunctionPaneAttribute(
            QStringLiteral("rootObject"));
        QCOMPARE(kvcObjectAs<Person>(root), ann);
    }

    // A click on the linked persons shows them in a popover; a click while it is open only closes
    // it; then a click on the changed persons opens the list with that section alone.
    void sectionClicks()
    {
        EditorPaneTestDatabase db(QStringLiteral("Sections"), fivePersons);
        FamilySearchStartPane *start = logInFromTheWindow(db);
        QVERIFY(start);
        FamilySearchCoordinator *coordinator = db.document->familySearchCoordinator();
        QVERIFY(EditorPaneTestDatabase::waitUntil([coordinator] { return tasksAreDone(coordinator); }));
        FamilySearchBackgroundTasksStatisticsView *statistics = start->statisticsView();
        // The sections are painted areas of one widget and not widgets of their own, so a click
        // aims at the middle of the section's rectangle.
        const auto click = [statistics](int section) {
            const QPoint point = statistics->sectionRect(section).center().toPoint();
            QTest::mouseMove(statistics, point);
            QTest::mouseClick(statistics, Qt::LeftButton, {}, point);
        };
        click(FamilySearchBackgroundTasksStatisticsView::Matched);
        QTRY_VERIFY(start->personWidget() && start->personWidget()->isOpen());
        auto *persons = qobject_cast<PersonSelectionWidget *>(start->personWidget());
        // Ben and Martha, the two linked persons.
        QCOMPARE(persons->personsToDisplay().size(), 2);
        // This click falls on another section while the popover is open. It may close the popover
        // but not open the list, hence the check that the start pane is still there; the same
        // click repeated then opens it.
        click(FamilySearchBackgroundTasksStatisticsView::Updated);
        QTRY_VERIFY(!BaseFloatingWidget::currentTopmostWidget());
        QCOMPARE(paneName(db), QString::fromLatin1(P::StartPaneName));
        click(FamilySearchBackgroundTasksStatisticsView::Updated);
        QVERIFY(EditorPaneTestDatabase::waitUntil([&db] {
            return db.pane<FamilySearchBackgroundTasksListPane>()
                && !db.controller()->areAnyPaneAnimationsInProgress();
        }));
        FamilySearchBackgroundTasksListPane *list = db.pane<FamilySearchBackgroundTasksListPane>();
        // The Updated section and Ben; the section of matches is absent, unlike after All Results.
        QTRY_COMPARE(list->currentRowViews().size(), 2);
        QCOMPARE(titlesOf(list), QStringList({QStringLiteral("Ben Miller")}));
        // A double click on the person opens the editor; on the section nothing.
        QTest::mouseDClick(list->currentRowViews().at(0), Qt::LeftButton);
        QTest::qWait(100);
        QCOMPARE(paneName(db), QString::fromLatin1(P::BackgroundTasksListPaneName));
        // Index 0 is the section row and index 1 is Ben's.
        QTest::mouseDClick(list->currentRowViews().at(1), Qt::LeftButton);
        QTRY_COMPARE(paneName(db), QStringLiteral("EditPersonSheetPane"));
    }

    // What the service has and the database lacks, each kind only when asked for.
    void furtherInformation_data()
    {
        // The kinds are flags joined with |, passed as an int so that they fit a table column.
        QTest::addColumn<int>("kinds");
        QTest::addColumn<bool>("localParents");
        QTest::addColumn<bool>("localBirth");
        QTest::addColumn<QStringList>("found");
        using Task = FamilySearchFurtherInformationBackgroundTask;
        const QString birth = QLatin1String(FamilySearchTypes::Birth);
        QTest::newRow("all missing") << int(Task::Parents | Task::Partners | Task::Events) << false << false
                                     << QStringList {
                                            QStringLiteral("parents"), QStringLiteral("partners"), birth};
        QTest::newRow("only events asked") << int(Task::Events) << false << false << QStringList {birth};
        // Partners are not asked for in this row, since the local database has none and they would
        // be found missing. Parents and the birth exist on both sides, so nothing is left to
        // report.
        QTest::newRow("database has them")
            << int(Task::Parents | Task::Events) << true << true << QStringList {};
    }

    void furtherInformation()
    {
        QFETCH(int, kinds);
        QFETCH(bool, localParents);
        QFETCH(bool, localBirth);
        QFETCH(QStringList, found);
        ManagedObjectContext context;
        Person *ben = addPerson(&context, "Ben", "Miller", "KWCB-HZV");
        // The local "1850" is less exact than the service's "3 May 1850", yet the birth counts as
        // present: a missing event is reported, a different date is not.
        if (localBirth)
            ben->setBirthDate(QStringLiteral("1850"));
        // A family with just a father is enough for the parents to count as known.
        if (localParents) {
            Family *parents = context.createNewFamily();
            parents->setMan(addPerson(&context, "Old", "Miller"));
            parents->addChildToFamily(ben);
        }
        // The service's side holds one of each kind for Ben: a birth, a couple with KWCB-HZW, and
        // a relation in which he is the child and one parent is left empty.
        FamilySearchGedcomXDocument document;
        PersonFamilySearchEntry entry;
        entry.familySearchID = QStringLiteral("KWCB-HZV");
        FamilySearchFact fact;
        fact.type = QLatin1String(FamilySearchTypes::Birth);
        fact.date.original = QStringLiteral("3 May 1850");
        entry.facts.append(fact);
        document.persons.append(entry);
        document.couples.append({QString(), QStringLiteral("KWCB-HZV"), QStringLiteral("KWCB-HZW"), {}});
        document.childAndParents.append(
            {QString(), QStringLiteral("KWZP-8K5"), QString(), QStringLiteral("KWCB-HZV")});
        QCOMPARE(FamilySearchFurtherInformationBackgroundTask::furtherInformation(
                     ben, QStringLiteral("KWCB-HZV"), document, kinds),
            found);
    }

    // The views follow the rows by identity: kept, dropped, made and moved.
    void diffKeepsTheViewsOfRowsStillListed_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("insert") << QStringList {"a", "c"} << QStringList {"a", "b", "c"};
        QTest::newRow("remove") << QStringList {"a", "b", "c"} << QStringList {"a", "c"};
        QTest::newRow("move") << QStringList {"a", "b", "c", "d"} << QStringList {"d", "b", "a", "c"};
        // Here d and a stay but swap places, b and c go, e and f are new: 2 kept, 2 dropped, 2
        // made.
        QTest::newRow("all at once") << QStringList {"a", "b", "c", "d"} << QStringList {"e", "d", "a", "f"};
        QTest::newRow("to nothing") << QStringList {"a", "b"} << QStringList {};
    }

    void diffKeepsTheViewsOfRowsStillListed()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QHash<QString, FamilySearchBackgroundTasksListRow> rows;
        // The same identifier gives the same row object in both calls, so a row present before and
        // after is truly the same one and its view can be kept.
        const auto rowsFor = [&rows](const QStringList &ids) {
            QList<FamilySearchBackgroundTasksListRow> list;
            for (const QString &id : ids) {
                if (!rows.contains(id))
                    rows.insert(id, row(id));
                list.append(rows.value(id));
            }
            return list;
        };
        int made = 0;
        // Counts the views it makes, which is how the case sees whether the diff reused a view or
        // built another.
        const FamilySearchBackgroundTasksListPane::RowViewMaker make =
            [&made](const FamilySearchBackgroundTasksListRow &r) {
                ++made;
                auto *view = new FamilySearchBackgroundTasksListPaneSectionRowView(r, nullptr);
                view->setIdentifier(r->identifier());
                return view;
            };
        QList<FamilySearchBackgroundTasksListPaneBaseRowView *> views;
        QHash<QString, FamilySearchBackgroundTasksListPaneBaseRowView *> byIdentifier;
        // The first call starts with no views, so it can drop none and needs no list for them.
        FamilySearchBackgroundTasksListPane::diffRowViews(
            rowsFor(before), views, byIdentifier, make, nullptr);
        // A copy of the first state: the second call changes byIdentifier, and the old pointers
        // are needed for comparison.
        const QHash<QString, FamilySearchBackgroundTasksListPaneBaseRowView *> first = byIdentifier;
        // Only the views made by the second call are of interest.
        made = 0;
        QList<FamilySearchBackgroundTasksListPaneBaseRowView *> dropped;
        const auto changes = FamilySearchBackgroundTasksListPane::diffRowViews(
            rowsFor(after), views, byIdentifier, make, &dropped);
        QStringList order;
        for (FamilySearchBackgroundTasksListPaneBaseRowView *view : views)
            order.append(view->identifier());
        QCOMPARE(order, after);
        int kept = 0;
        for (const QString &id : after) {
            if (before.contains(id)) {
                // The same pointer, not just an equal identifier.
                QCOMPARE(byIdentifier.value(id), first.value(id));
                ++kept;
            }
        }
        // What was not kept had to be made: for "all at once" 4 − 2 = 2. The next check accounts
        // for the old views in the same way, 2 dropped and 2 kept out of 4.
        QCOMPARE(made, int(after.size()) - kept);
        QCOMPARE(int(dropped.size() + kept), int(before.size()));
        QCOMPARE(int(changes.removed.size()), int(dropped.size()));
        // The views were made without a parent, so nobody else deletes them; the dropped ones are
        // no longer in views and need their own call.
        qDeleteAll(views);
        qDeleteAll(dropped);
    }

    // Stars of a match: star k while the rating × 5 is above k − 1.
    void stars_data()
    {
        QTest::addColumn<double>("rating");
        QTest::addColumn<int>("stars");
        QTest::newRow("0") << 0.0 << 0;
        QTest::newRow("0.01") << 0.01 << 1;
        // 0.5 × 5 = 2.5 is above 2 but not above 3, hence three stars.
        QTest::newRow("0.5") << 0.5 << 3;
        // 0.8 × 5 is exactly 4, and the comparison is strict, so a fifth star does not appear.
        QTest::newRow("0.8") << 0.8 << 4;
        QTest::newRow("1") << 1.0 << 5;
    }

    void stars()
    {
        QFETCH(double, rating);
        QFETCH(int, stars);
        QCOMPARE(FamilySearchBackgroundTasksListPaneMatchRowView::numberOfStars(rating), stars);
    }

    // The buttons' width: each plus 8, cut to whole points after each, plus 8 when any.
    void widthOfButtons_data()
    {
        QTest::addColumn<QList<qreal>>("widths");
        QTest::addColumn<int>("total");
        QTest::newRow("none") << QList<qreal> {} << 0;
        QTest::newRow("one") << QList<qreal> {80} << 96;
        // 80.6 + 8 is cut to 88; 88 + 40.7 + 8 is cut to 136; plus 8 gives 144. Cutting once at
        // the end would give 145.
        QTest::newRow("fractions cut each time") << QList<qreal> {80.6, 40.7} << 144;
        QTest::newRow("three") << QList<qreal> {90.2, 70, 60.9} << 252;
    }

    void widthOfButtons()
    {
        QFETCH(QList<qreal>, widths);
        QFETCH(int, total);
        QCOMPARE(FamilySearchBackgroundTasksListPaneResultRowView::widthOfButtons(widths), total);
    }

    // A section's texts: the count only when counted, the progress only while running, the
    // service's reason after a failure.
    void sectionTexts_data()
    {
        QTest::addColumn<int>("found");
        QTest::addColumn<bool>("running");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        // −1 means not counted yet and shows no number, while 0 in a later row is a real count and
        // shows "(0)".
        QTest::newRow("not counted, running") << -1 << true << QString() << "Matches"
                                              << "3 / 10";
        QTest::newRow("counted, running") << 2 << true << QString() << "Matches (2)"
                                          << "3 / 10";
        QTest::newRow("none, done") << 0 << false << QString() << "Matches (0)" << QString();
        QTest::newRow("failed") << 1 << false << QStringLiteral("Refused") << "Matches (1)"
                                << "Refused";
    }

    void sectionTexts()
    {
        QFETCH(int, found);
        QFETCH(bool, running);
        QFETCH(QString, failure);
        QFETCH(QString, left);
        QFETCH(QString, right);
        FamilySearchBackgroundTasksListControllerSectionRow section;
        // The progress of 3 out of 10 is passed in all rows, so its absence from the right text
        // comes from the section not running.
        section.setValues(QStringLiteral("Matches"), found, running, 3, 10, failure);
        QCOMPARE(FamilySearchBackgroundTasksListPaneSectionRowView::leftText(section), left);
        QCOMPARE(FamilySearchBackgroundTasksListPaneSectionRowView::rightText(section), right);
    }

    // A result whose title and subline did not change asks for no painting.
    void unchangedRowIsNotRedrawn()
    {
        auto result = std::make_shared<FamilySearchBackgroundTasksListControllerUpdatedResultRow>();
        result->setTexts(QStringLiteral("Ben Miller"), QStringLiteral("1850 –"));
        FamilySearchBackgroundTasksListPaneUpdateRowViewView view(result, nullptr);
        view.resize(600, 48);
        view.show();
        // The first update takes the texts over and asks for one painting; the second finds the
        // same texts and the count stays at 1.
        view.update();
        QCOMPARE(view.redrawRequests(), 1);
        view.update();
        QCOMPARE(view.redrawRequests(), 1);
        // Only the subline differs, which must be enough for a new painting.
        result->setTexts(QStringLiteral("Ben Miller"), QStringLiteral("1850 – 1910"));
        view.update();
        QCOMPARE(view.redrawRequests(), 2);
        // Three buttons, the first rightmost, inside the right edge.
        const QList<QPushButton *> &buttons = view.buttons();
        QCOMPARE(buttons.size(), 3);
        // QRect::right() is the last column inside the rectangle, so the edge is right() + 1: 16
        // points from the view's right side, at 584.
        QCOMPARE(buttons.at(0)->geometry().right() + 1, 600 - 16);
        QVERIFY(buttons.at(1)->geometry().right() < buttons.at(0)->geometry().left());
        QVERIFY(!buttons.at(0)->font().bold());
        QVERIFY(buttons.at(1)->font().bold());
        // The text gets what is left of 600 after 12 points and the buttons' total, so the title
        // cannot run under the buttons.
        QCOMPARE(view.contentRect().width(), 600.0 - 12 - view.widthOfButtons());
    }
};

// The class is declared in a .cpp file, so the moc output has to be included here; it holds the
// meta-object through which Qt Test finds the slots.
KW_TEST_MAIN(TestFamilySearchDashboard)
#include "tst_familysearchdashboard.moc"
