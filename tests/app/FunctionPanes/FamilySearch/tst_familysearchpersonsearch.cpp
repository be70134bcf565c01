/*
 * Checks the search, duplicates, details and tree views for persons of the FamilySearch service by
 * driving the real widgets against a fake server in the same process. Before a test runs, the
 * server is started and given a small family around KWCB-HZV, the person Ben is linked to. The
 * test then opens a database holding Anna and Ben, logs in, and acts mostly through simulated
 * clicks. What it checks is both what the widgets show and which requests the server received.
 * Answers must be set, held or queued on the server before the step that asks for them. The free
 * helpers find panes, popovers, sheets and cards, and return null or an empty result when there is
 * nothing to find.
 */
#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"
#include "tests/app/FunctionPanes/FamilySearch/FamilySearchTestWindow.h"
#include "tests/support/FakeFamilySearchServer.h"

#include "KinweaveCore/InteractiveTree/InteractiveTreeViewInfoContainer.h"
#include "app/Controls/AquaSelectionContextualTableView.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/GUIAnimations.h"
#include "app/Controls/InteractiveTree/InteractiveTreeView.h"
#include "app/EditSheets/EditSheetView.h"
#include "app/EditSheets/EditSheetViewContentView.h"
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchPersonCompareViewSheet.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchPersonDetailsWidget.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchPersonSearchPane.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchPersonStatusView.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchPersonStatusViewWidget.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchPossiblePersonMatchesView.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchQuickSearchView.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchStartPane.h"
#include "app/FunctionPanes/Edit/InteractiveTreePane/InteractiveTreePane.h"
#include "app/FunctionPanes/Edit/InteractiveTreePane/InteractiveTreePane_SectionedPersonListView.h"
#include "app/MainWindow/FunctionPaneContainerView.h"
#include "app/MainWindow/FunctionPaneSubViewContainerView.h"

#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/FamilySearch/FamilySearchPersonStatusController.h"
#include "KinweaveCore/FamilySearch/FamilySearchSearchPersonsJob.h"
#include "KinweaveCore/InteractiveTree/InteractiveTreeEngine.h"
#include "KinweaveCore/InteractiveTree/InteractiveTreeViewTreeBuilder.h"
#include "KinweaveCore/Model/Entities/Person.h"

#include "platform/SecretStore.h"
#include "platform/UserDefaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>

namespace K = FamilySearchKeys;

using namespace FamilySearchTestWindow;

namespace {

// Anna is in no tree; Ben is linked to Georg Müller (KWCB-HZV) of the service's tree.
void annaAndBen(ManagedObjectContext *context)
{
    Person *anna = context->createNewPerson();
    anna->setFirstName(QStringLiteral("Anna"));
    anna->setLastName(QStringLiteral("Berg"));
    anna->setGender(1);
    Person *ben = context->createNewPerson();
    ben->setFirstName(QStringLiteral("Ben"));
    ben->setLastName(QStringLiteral("Miller"));
    ben->setGender(0);
    // This link is what the tests build on: the server's family, matches and rejections for Ben
    // are all registered under the same identifier.
    ben->setFamilySearchID(QStringLiteral("KWCB-HZV"));
}

// Returns the first person with that first name, or null if there is none. The tests rely on Anna
// and Ben each occurring once in the database.
Person *named(ManagedObjectContext *context, const char *firstName)
{
    for (Person *person : context->allPersonsInContext()) {
        if (person->firstName() == QLatin1String(firstName))
            return person;
    }
    return nullptr;
}

// Finds a sub view controller of the pane by its registered name and casts it to Part. The result
// is null if the pane is null, its content view is no container, the name is unknown or the type
// does not fit, so callers need just one check.
template<class Part>
Part *partOf(FamilySearchPersonSearchPane *pane, const char *name)
{
    auto *container = pane ? qobject_cast<FunctionPaneContainerView *>(pane->contentView()) : nullptr;
    return container
        ? qobject_cast<Part *>(container->functionPaneSubViewControllerWithName(QLatin1String(name)))
        : nullptr;
}

// Copies the matching entries out of the server's log, in the order of the log. The result is a
// snapshot: after a further search it has to be fetched again, as the tests do with sent.
QList<LoopbackHttpServer::Request> searchRequests(const FakeFamilySearchServer *server)
{
    QList<LoopbackHttpServer::Request> found;
    for (const LoopbackHttpServer::Request &request : server->requests()) {
        // The path is compared as a whole and without the query, so requests for single persons or
        // their matches are not counted as searches.
        if (request.path == QLatin1String("/platform/tree/search"))
            found.append(request);
    }
    return found;
}

// Waits until a dialog of that name is visible, then looks for it among the sheets of the given
// window. Null means that none appeared in time or that it belongs to another window.
FamilySearchPersonCompareViewSheet *openCompareSheet(QWidget *window)
{
    if (!waitForVisible<QDialog>(QStringLiteral("FamilySearchPersonCompareViewSheet")))
        return nullptr;
    for (BaseSheet *open : BaseSheet::openSheetsOnWindow(window)) {
        if (auto *sheet = qobject_cast<FamilySearchPersonCompareViewSheet *>(open))
            return sheet;
    }
    return nullptr;
}

// As a user double-clicks: the first click selects, the second opens.
void doubleClickCell(QAbstractItemView *table, int row, int column)
{
    // visualRect() gives coordinates of the viewport, so the clicks must go to the viewport and
    // not to the table, whose headers would shift them.
    const QPoint centre = table->visualRect(table->model()->index(row, column)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, centre);
}

// Takes the compare sheet away again once it has been checked, before the test goes on or its
// window is destroyed.
void closeSheets(QWidget *window)
{
    for (BaseSheet *open : BaseSheet::openSheetsOnWindow(window))
        open->close();
}

// The cards of the tree that stand for persons of the service: identifier and name.
QMap<QString, QString> familySearchCards(const InteractiveTreeEngine *engine)
{
    // Keyed by identifier, so two cards for the same person fold into one entry. A test that must
    // notice doubled cards has to count the scene's cards itself.
    QMap<QString, QString> cards;
    for (const InteractiveTreeSceneCard &card : engine->scene().cards) {
        // A card with a local person is skipped even if that person is linked to the service, so
        // Ben's own card does not appear here.
        if (!card.person && !card.familySearchID.isEmpty())
            cards.insert(card.familySearchID, card.familySearchDisplayName);
    }
    return cards;
}

// The service's possible duplicates of Georg: Thomas (score 3) and Martha (score 2).
QByteArray duplicatesOfGeorg()
{
    // Both entries carry the whole persons fixture as their content; which person an entry means
    // is told by its id alone.
    const QJsonObject persons =
        QJsonDocument::fromJson(FakeFamilySearchServer::fixture(QStringLiteral("persons.json"))).object();
    QJsonArray entries;
    for (const auto &[id, score] : {std::pair {"KWZP-8K5", 3.0}, std::pair {"KWCB-HZW", 2.0}})
        entries.append(
            QJsonObject {{QStringLiteral("id"), QLatin1String(id)}, {QStringLiteral("score"), score},
                {QStringLiteral("content"), QJsonObject {{QStringLiteral("gedcomx"), persons}}}});
    return QJsonDocument(QJsonObject {{QStringLiteral("entries"), entries}}).toJson();
}

// Clicks the editor's FamilySearch button and returns the popover's current view if it is a View.
// Null means that the button never showed, no status popover opened, or a view of another kind
// stayed in it until the wait ran out.
template<class View>
View *statusPopoverShowing(EditPersonSheetPane *pane)
{
    ButtonBarButton *button = pane->familySearchButton();
    if (!button || !EditorPaneTestDatabase::waitUntil([button] { return button->isVisible(); }))
        return nullptr;
    QTest::mouseClick(button, Qt::LeftButton);
    // The popover is taken once, straight after the click, while the view inside it is polled
    // below, since it can change as the status becomes known.
    auto *widget =
        qobject_cast<FamilySearchPersonStatusViewWidget *>(BaseFloatingWidget::currentTopmostWidget());
    View *view = nullptr;
    EditorPaneTestDatabase::waitUntil([&] {
        view = widget ? qobject_cast<View *>(widget->familySearchPersonStatusView()->currentView()) : nullptr;
        return view != nullptr;
    });
    return view;
}

} // namespace

// Qt Test runs init() and cleanup() around every private slot below that is a test, so no test
// sees persons, answers or requests that another one left on the server.
class TestFamilySearchPersonSearch : public QObject
{
    Q_OBJECT

    FakeFamilySearchServer *server = nullptr;

private slots:
    void initTestCase() { setUpTestProgram(); }

    void init()
    {
        // Fills in the server pointer, which is null until then and is used right after. A failure
        // here returns from init(), and Qt Test then does not run the test function.
        QVERIFY(startService(server, this, true));
        // Georg's parents and a second child, known only to the service.
        server->addPerson(FakeFamilySearchServer::personObject(QStringLiteral("KWPA-111"),
            QStringLiteral("Johann"), QStringLiteral("Müller"), false, QStringLiteral("1801")));
        // Greta gets no birth year; the tests look at her name and her place in the tree.
        server->addPerson(FakeFamilySearchServer::personObject(
            QStringLiteral("KWMA-222"), QStringLiteral("Greta"), QStringLiteral("Voss"), true));
        // The child comes first, then the two parents. The tree tests later expect KWPA-111 as the
        // man and KWMA-222 as the woman of this family.
        server->addChildAndParents(
            QStringLiteral("KWCB-HZV"), QStringLiteral("KWPA-111"), QStringLiteral("KWMA-222"));
    }

    void cleanup()
    {
        // A failed check returns from its test at once and can leave a popover open. It would then
        // be found as the topmost widget by the next test.
        BaseFloatingWidget::closeCurrentTopmostWidget();
        stopServiceForgettingLogin(server);
    }

    // Dashboard ▸ Search, "Anna" and a birth place, Search: the service's search is asked with both
    // (and nothing for the empty fields); the results come best first. More Results asks the next
    // page and adds it. The same search again shows the kept answer while the fresh one is still on
    // its way. Another pane and Back: the results are still there. A double click on a result opens
    // the compare sheet for its identifier, one on the details column does not. A failing search
    // shows the service's reason and leaves the list empty. The logout takes the pane away.
    void searchPaneFromTheDashboard()
    {
        // 60 persons named Anna, scored from 0.1 up: a full page of 50 and ten more.
        QList<std::pair<QString, double>> annas;
        // The scores rise with the number, so the order the service holds the persons in is the
        // reverse of best first. That makes the sorting of the list visible.
        for (int i = 0; i < 60; ++i) {
            // Padded to three digits: 7 becomes KWAN-007 and 49 becomes KWAN-049, the form the
            // checks below expect.
            const QString id = QStringLiteral("KWAN-%1").arg(i, 3, 10, QLatin1Char('0'));
            server->addPerson(FakeFamilySearchServer::personObject(
                id, QStringLiteral("Anna"), QStringLiteral("Berg %1").arg(i), true, QStringLiteral("1850")));
            // Number 0 scores 0.10, number 49 scores 0.59 and number 59 scores 0.69.
            annas.append({id, 0.1 + i / 100.0});
        }
        server->setSearchResults(QStringLiteral("Anna"), annas);
        // The database and its window are local to the test, so they are gone before cleanup()
        // stops the server they talk to.
        EditorPaneTestDatabase db(QStringLiteral("SearchAnna"), annaAndBen);
        QVERIFY(db.window);
        FamilySearchStartPane *start = logInFromTheWindow(db);
        QVERIFY(start);
        QVERIFY(start->searchButton()->isEnabled());
        QTest::mouseClick(start->searchButton(), Qt::LeftButton);
        // Waits for the end of the animations as well as for the pane, because the height and the
        // click positions used below are those of the settled layout.
        QVERIFY(EditorPaneTestDatabase::waitUntil([&db] {
            return db.pane<FamilySearchPersonSearchPane>()
                && !db.controller()->areAnyPaneAnimationsInProgress();
        }));
        FamilySearchPersonSearchPane *pane = db.pane<FamilySearchPersonSearchPane>();
        auto *form = partOf<FamilySearchPersonSearchPane_SearchParameters>(
            pane, "FamilySearchPersonSearchPane_SearchParameters");
        auto *list = partOf<FamilySearchPersonSearchPane_ResultsList>(
            pane, "FamilySearchPersonSearchPane_ResultsList");
        QVERIFY(form && list);
        // The cast gives QCOMPARE an int on both sides, as height() returns one.
        QCOMPARE(form->view()->height(), int(FamilySearchPersonSearchPane::formHeight));

        QTest::keyClicks(form->field("firstName"), QStringLiteral("Anna"));
        QTest::keyClicks(form->field("birthPlace"), QStringLiteral("Frome, Somerset"));
        QTest::mouseClick(form->searchButton(), Qt::LeftButton);
        // Checked without waiting: the button must go off within the click itself, before any
        // answer can arrive. Its coming back on is the sign that the search has ended.
        QVERIFY(!form->searchButton()->isEnabled());
        QTRY_COMPARE(list->numberOfRowsInTableView(), 50);
        QVERIFY(form->searchButton()->isEnabled());
        QVERIFY(form->moreResultsButton()->isVisible());
        QList<LoopbackHttpServer::Request> sent = searchRequests(server);
        QCOMPARE(sent.size(), 1);
        // The whole query is compared, so a term for any empty field would fail here. The place
        // has a space and a comma and is sent in quotes; the plain name is not. FullyDecoded
        // undoes the percent encoding first.
        QCOMPARE(sent.first().query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded),
            QStringLiteral("givenName:Anna birthLikePlace:\"Frome, Somerset\""));
        // Best first: the page held the first 50 persons, the best of them is number 49.
        QCOMPARE(list->arrangedResults().first().personEntry.familySearchID, QStringLiteral("KWAN-049"));
        // For this page that is 0.59 against 0.10.
        QVERIFY(list->arrangedResults().first().score > list->arrangedResults().last().score);
        keepScreenshot(pane->contentView(), QStringLiteral("familysearch-person-search"));

        QTest::mouseClick(form->moreResultsButton(), Qt::LeftButton);
        // The second page is added to the first, 50 + 10 rows, and does not replace it.
        QTRY_COMPARE(list->numberOfRowsInTableView(), 60);
        sent = searchRequests(server);
        QCOMPARE(sent.size(), 2);
        // The offset counts from zero, so 50 asks for the first person after the 50 already shown.
        QCOMPARE(sent.last().query.queryItemValue(QStringLiteral("start")), QStringLiteral("50"));
        // The best person came with the second page and stands first, so the list is sorted again
        // as a whole and new rows are not just appended.
        QCOMPARE(list->arrangedResults().first().personEntry.familySearchID, QStringLiteral("KWAN-059"));
        // All 60 persons are in the list, so there is nothing more to ask for.
        QVERIFY(!form->moreResultsButton()->isVisible());

        // The same search again: the kept first page at once, then the fresh one.
        server->holdAnswers(QStringLiteral("/platform/tree/search"));
        // With the answer held back, the state between the click and the fresh answer can be
        // looked at for as long as needed.
        QTest::mouseClick(form->searchButton(), Qt::LeftButton);
        // The fresh request must have reached the server first. From then on the rows can only
        // come from the kept answer, since the new one is still held.
        QTRY_COMPARE(server->heldAnswerCount(), 1);
        // The list goes back from 60 rows to 50: a repeated search starts over with the first page
        // and drops what More Results had added.
        QCOMPARE(list->numberOfRowsInTableView(), 50);
        QVERIFY(!form->searchButton()->isEnabled());
        server->releaseHeldAnswers();
        QTRY_VERIFY(form->searchButton()->isEnabled());
        QCOMPARE(list->numberOfRowsInTableView(), 50);

        // Elsewhere and back: the results are kept in the pane's description.
        db.navigation()->goBackInHistory();
        // The step forward must not start while the pane is still sliding, so this waits for the
        // animations too.
        QVERIFY(EditorPaneTestDatabase::waitUntil([&db] {
            return db.pane<FamilySearchStartPane>() && !db.controller()->areAnyPaneAnimationsInProgress();
        }));
        db.navigation()->goForwardInHistory();
        QVERIFY(EditorPaneTestDatabase::waitUntil([&db] {
            return db.pane<FamilySearchPersonSearchPane>()
                && !db.controller()->areAnyPaneAnimationsInProgress();
        }));
        // Pane, list and form are looked up again, so that nothing below depends on the old
        // objects having outlived the navigation.
        pane = db.pane<FamilySearchPersonSearchPane>();
        list = partOf<FamilySearchPersonSearchPane_ResultsList>(
            pane, "FamilySearchPersonSearchPane_ResultsList");
        form = partOf<FamilySearchPersonSearchPane_SearchParameters>(
            pane, "FamilySearchPersonSearchPane_SearchParameters");
        QVERIFY(list && form);
        QCOMPARE(list->numberOfRowsInTableView(), 50);

        // A double click on the details column opens no sheet; on the name, the compare sheet.
        AquaSelectionContextualTableView *table = list->tableView();
        // The cells have to be laid out before visualRect() can give a position worth clicking.
        QTRY_VERIFY(table->isVisible());
        // One click there opens the details popover of the row.
        QTest::mouseClick(
            table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(1, 6)).center());
        // Column 6 is the details column and column 1 the name. Row 1 is used and not row 0, so
        // that a popover that simply took the first result would be noticed; here it is KWAN-048,
        // the second best of the first page.
        auto *details =
            qobject_cast<FamilySearchPersonDetailsWidget *>(BaseFloatingWidget::currentTopmostWidget());
        QVERIFY(details);
        QCOMPARE(details->familySearchID(), list->arrangedResults().at(1).personEntry.familySearchID);
        // An open popover could take the next clicks, so it is closed before the double click.
        BaseFloatingWidget::closeCurrentTopmostWidget();
        doubleClickCell(table, 1, 6);
        QVERIFY(BaseSheet::openSheetsOnWindow(db.window).isEmpty());
        // The first click of the double click opened the details popover again.
        BaseFloatingWidget::closeCurrentTopmostWidget();
        doubleClickCell(table, 1, 1);
        FamilySearchPersonCompareViewSheet *sheet = openCompareSheet(db.window);
        QVERIFY(sheet);
        // The sheet must be for the clicked row, not for the first result.
        QCOMPARE(sheet->compareController()->familySearchID(),
            list->arrangedResults().at(1).personEntry.familySearchID);
        closeSheets(db.window);

        // A refusal: its reason shows, the list empties, More Results stays away.
        server->queueResponse("GET", QStringLiteral("/platform/tree/search"),
            LoopbackHttpServer::text(
                500, R"({"errors":[{"message":"The search is not available."}]})", "application/json"));
        form->field("firstName")->setText(QStringLiteral("Anna "));
        QTest::mouseClick(form->searchButton(), Qt::LeftButton);
        QMessageBox *error = waitForAlert(db.window, QStringLiteral("FamilySearchErrorAlert"));
        QVERIFY(error);
        // The reason may stand in the main text or in the smaller text below it; either is
        // accepted.
        QVERIFY(error->text().contains(QStringLiteral("not available"))
            || error->informativeText().contains(QStringLiteral("not available")));
        error->accept();
        // Checked without waiting: by the time the alert is up, the 50 earlier rows must already
        // be gone.
        QCOMPARE(list->numberOfRowsInTableView(), 0);
        QVERIFY(!form->moreResultsButton()->isVisible());
        QVERIFY(form->searchButton()->isEnabled());

        // Reset empties every field.
        QTest::mouseClick(form->resetButton(), Qt::LeftButton);
        for (QLineEdit *field : form->fields())
            QVERIFY(field->text().isEmpty());

        db.document->familySearchCoordinator()->logout();
        // The pane, form and list pointers must not be used from here on, because the pane they
        // belong to goes away.
        QTRY_VERIFY(!db.pane<FamilySearchPersonSearchPane>());
    }

    // Quick search for a person not found: filled in from the person and started at once; a name
    // is needed, dates alone search nothing; a refused search says why, which is not "no results";
    // a double click compares the person with the result.
    void quickSearch()
    {
        // Only the identifier and the score are given here; the name Martha Dale checked below
        // comes from the server's data for that person.
        server->setSearchResults(QStringLiteral("Anna"), {{QStringLiteral("KWCB-HZW"), 0.9}});
        EditorPaneTestDatabase db(QStringLiteral("QuickSearch"), annaAndBen);
        QVERIFY(db.window);
        QVERIFY(logInFromTheWindow(db));
        FamilySearchCoordinator *coordinator = db.document->familySearchCoordinator();
        Person *anna = named(db.context(), "Anna");

        // Built by class name through the registry. The template arguments spell out the
        // constructor's parameter types and the result is the base class, so the cast below is
        // needed to reach the search view.
        auto *widget =
            ClassRegistry::create<BaseFloatingWidget, FamilySearchCoordinator *, Person *, QWidget *>(
                QStringLiteral("FamilySearchQuickSearchViewWidget"), coordinator, anna, db.window);
        QVERIFY(widget);
        widget->showAttachedToView(db.window->centralWidget(), QSizeF(), BaseFloatingWidget::MinYEdge);
        FamilySearchQuickSearchView *view =
            qobject_cast<FamilySearchQuickSearchViewWidget *>(widget)->searchView();
        QCOMPARE(view->firstNameTextField()->text(), QStringLiteral("Anna"));
        QCOMPARE(view->lastNameTextField()->text(), QStringLiteral("Berg"));
        // isVisibleTo() asks whether the indicator would show within its view, whatever the state
        // of the window around it.
        QVERIFY(view->progressIndicator()->isVisibleTo(view));
        QTRY_COMPARE(view->searchResults().size(), 1);
        // Nobody has clicked Search yet, so this one request was started by the popover itself.
        QCOMPARE(searchRequests(server).size(), 1);
        QCOMPARE(
            view->tableViewObjectValue(QStringLiteral("name"), 0).toString(), QStringLiteral("Martha Dale"));
        keepScreenshot(widget->popoverWindow(), QStringLiteral("familysearch-quick-search"));

        // One set of field texts, and whether a click on Search should reach the service with it.
        struct Case
        {
            const char *first;
            const char *last;
            const char *birth;
            bool searches;
        };
        // With 1850 alone no request goes out and the hint to enter a name shows. With the last
        // name Berg alone one request goes out and the hint is gone.
        for (const Case &c : {Case {"", "", "1850", false}, Case {"", "Berg", "", true}}) {
            // The count below is for this case alone, without the request sent on opening or by
            // the case before.
            server->clearRequests();
            view->firstNameTextField()->setText(QLatin1String(c.first));
            view->lastNameTextField()->setText(QLatin1String(c.last));
            view->birthDateTextField()->setText(QLatin1String(c.birth));
            QTest::mouseClick(view->searchButton(), Qt::LeftButton);
            // Once the indicator is hidden no search is running, so the number of requests no
            // longer changes. This holds too for the case in which none was started.
            QTRY_VERIFY(!view->progressIndicator()->isVisibleTo(view));
            QCOMPARE(searchRequests(server).size(), c.searches ? 1 : 0);
            // Compares two truth values, so one line checks both that the hint shows without a
            // name and that it does not show with one.
            QCOMPARE(
                view->emptyListText() == QLatin1String("Enter a first or last name to search"), !c.searches);
        }

        server->queueResponse("GET", QStringLiteral("/platform/tree/search"),
            LoopbackHttpServer::text(
                503, R"({"errors":[{"message":"Search is down."}]})", "application/json"));
        // The last name is still Berg and the birth date empty, as the second case left them.
        view->firstNameTextField()->setText(QStringLiteral("Anna"));
        QTest::mouseClick(view->searchButton(), Qt::LeftButton);
        QTRY_VERIFY(view->emptyListText().contains(QStringLiteral("Search is down.")));
        QVERIFY(view->emptyListText() != QLatin1String("No persons found"));
        QVERIFY(view->searchResults().isEmpty());

        // The queued refusal was used up by one request, so the same search now gets the normal
        // answer.
        QTest::mouseClick(view->searchButton(), Qt::LeftButton);
        QTRY_COMPARE(view->searchResults().size(), 1);
        // The text is back to its default although the list has a row. The reason of a failed
        // search must not stay behind for the next empty list.
        QCOMPARE(view->emptyListText(), QStringLiteral("No persons found"));
        QAbstractItemView *table = view->tableView();
        doubleClickCell(table, 0, 1);
        FamilySearchPersonCompareViewSheet *sheet = openCompareSheet(db.window);
        QVERIFY(sheet);
        QCOMPARE(sheet->compareController()->familySearchID(), QStringLiteral("KWCB-HZW"));
        // The pointers are compared: it must be Anna's own object that the result is compared
        // with.
        QCOMPARE(sheet->compareController()->localPerson(), anna);
        closeSheets(db.window);
    }

    // Possible duplicates of Ben's service person: those given show at once and the popover asks
    // again. Nothing selected: Compare and Reject do nothing. Reject: kept on Ben, told to the
    // service as not a match, and left out of the next query. Reject All asks first; Cancel keeps
    // everything.
    void possibleMatches()
    {
        // Served for the matches of KWCB-HZV, so it has to be there before the popover asks.
        server->setPersonResource(QStringLiteral("KWCB-HZV"), QStringLiteral("matches"), duplicatesOfGeorg());
        EditorPaneTestDatabase db(QStringLiteral("PossibleMatches"), annaAndBen);
        QVERIFY(db.window);
        QVERIFY(logInFromTheWindow(db));
        FamilySearchCoordinator *coordinator = db.document->familySearchCoordinator();
        Person *ben = named(db.context(), "Ben");
        // Carries nothing but a score and an identifier. The identifier is also in the service's
        // answer, so the two results expected later show that Thomas is not listed twice.
        FamilySearchMatchResult given;
        given.score = 1;
        given.personEntry.familySearchID = QStringLiteral("KWZP-8K5");

        // Held back so that the given result can be seen on its own before the service's answer
        // arrives.
        server->holdAnswers(QStringLiteral("/platform/tree/persons/KWCB-HZV/matches"));
        auto *widget = ClassRegistry::create<BaseFloatingWidget, FamilySearchCoordinator *, Person *,
            QList<FamilySearchMatchResult>, QWidget *>(
            QStringLiteral("FamilySearchPossiblePersonMatchesViewWidget"), coordinator, ben, {given},
            db.window);
        QVERIFY(widget);
        widget->showAttachedToView(db.window->centralWidget(), QSizeF(), BaseFloatingWidget::MinYEdge);
        auto *view =
            qobject_cast<FamilySearchPossiblePersonMatchesViewWidget *>(widget)->possibleMatchesView();
        QCOMPARE(view->possibleMatchResults().size(), 1);
        // The popover's own request must be waiting at the server before the held answers are
        // released.
        QTRY_COMPARE(server->heldAnswerCount(), 1);
        server->releaseHeldAnswers();
        QTRY_COMPARE(view->possibleMatchResults().size(), 2);
        keepScreenshot(widget->popoverWindow(), QStringLiteral("familysearch-possible-duplicates"));

        // Nothing selected.
        QVERIFY(!view->rejectResultButton()->isEnabled());
        // Called directly, because a click on a disabled button would never reach these methods.
        // They have to cope with an empty selection themselves.
        view->rejectResult();
        view->comparePerson();
        QCOMPARE(view->possibleMatchResults().size(), 2);
        QVERIFY(BaseSheet::openSheetsOnWindow(db.window).isEmpty());

        // Row 0 is Thomas, whose score of 3 puts him before Martha with 2.
        view->tableView()->selectRow(0);
        QCOMPARE(view->tableViewObjectValue(QStringLiteral("name"), 0).toString(),
            QStringLiteral("Thomas Miller"));
        QVERIFY(view->rejectResultButton()->isEnabled());
        QTest::mouseClick(view->rejectResultButton(), Qt::LeftButton);
        // The row goes at once and Ben's list is updated at once; the message to the service takes
        // its time and is therefore waited for.
        QCOMPARE(view->possibleMatchResults().size(), 1);
        QVERIFY(ben->knownBadFamilySearchMatchIDList().contains(QStringLiteral("KWZP-8K5")));
        QTRY_COMPARE(
            server->requestCount("POST", QStringLiteral("/platform/tree/persons/KWCB-HZV/not-a-match")), 1);
        view->update();
        // A null matchJob() means that no query is running, so the rows are counted after the
        // answer has been worked in.
        QTRY_VERIFY(!view->matchJob());
        QCOMPARE(view->possibleMatchResults().size(), 1);
        QCOMPARE(view->possibleMatchResults().first().personEntry.familySearchID, QStringLiteral("KWCB-HZW"));

        QTest::mouseClick(view->rejectAllResultsButton(), Qt::LeftButton);
        // The click returns while the question is still open, so the test can get hold of the box
        // and press its buttons.
        auto *question = qobject_cast<QMessageBox *>(view->openQuestion());
        QVERIFY(question);
        QTest::mouseClick(question->button(QMessageBox::Cancel), Qt::LeftButton);
        QCOMPARE(view->possibleMatchResults().size(), 1);
        QVERIFY(!ben->knownBadFamilySearchMatchIDList().contains(QStringLiteral("KWCB-HZW")));
        QTest::mouseClick(view->rejectAllResultsButton(), Qt::LeftButton);
        // Fetched anew, since the first question was answered and this click opened another.
        question = qobject_cast<QMessageBox *>(view->openQuestion());
        QVERIFY(question);
        // Reject All is found by its title, whereas Cancel is a standard button and can be asked
        // for by its role.
        QTest::mouseClick(buttonTitled(question, QStringLiteral("Reject All")), Qt::LeftButton);
        QVERIFY(view->possibleMatchResults().isEmpty());
        QVERIFY(ben->knownBadFamilySearchMatchIDList().contains(QStringLiteral("KWCB-HZW")));
        // Two in total: one for Thomas and one for Martha. The cancelled question sent none.
        QTRY_COMPARE(
            server->requestCount("POST", QStringLiteral("/platform/tree/persons/KWCB-HZV/not-a-match")), 2);
    }

    // From the person editor's status popover, as the user goes: Ben's possible duplicates open with
    // the two the status found; for Anna, not linked, Details opens the selected match's details.
    void statusPopoverOpensTheViews()
    {
        server->setPersonResource(QStringLiteral("KWCB-HZV"), QStringLiteral("matches"), duplicatesOfGeorg());
        server->setMatches(QStringLiteral("Anna"), {{QStringLiteral("KWCB-HZW"), 0.92}});
        server->setPersonModified(QStringLiteral("KWCB-HZV"), 1000);
        EditorPaneTestDatabase db(QStringLiteral("StatusViews"), annaAndBen);
        QVERIFY(db.window);
        // Signed in as the automatic login does, then to the person editor.
        static struct : FamilySearchLoginDelegate
        {
            QString loginUserName() const override { return QStringLiteral("ann.kinweave"); }
            // Contains characters that have a meaning of their own in form-encoded data, so a
            // login sent that way works only if they are escaped.
            QString loginPassword() const override { return QStringLiteral("p&ss+w=rd"); }
        } login;
        FamilySearchCoordinator *coordinator = db.document->familySearchCoordinator();
        // The login goes on after this call returns. The delegate is static, so it stays valid
        // however long it is used.
        coordinator->loginWithDelegate(&login);
        QTRY_VERIFY(coordinator->isLoggedIn());
        EditPersonSheetPane *pane = openPersonEditor(db);
        QVERIFY(pane);
        Person *ben = named(db.context(), "Ben");
        // The same value the server was given for KWCB-HZV above, so the version marked on Ben and
        // the service's agree before the pinned view is expected.
        ben->setFamilySearchVersionMarkedCurrent(QStringLiteral("1000"));
        pane->selectObject(ben);
        // The controller may be missing or still belong to another person just after the
        // selection, so all three conditions are polled together, in an order that keeps a null
        // controller from being used.
        QTRY_VERIFY(pane->familySearchPersonStatusController()
            && pane->familySearchPersonStatusController()->person() == ben
            && pane->familySearchPersonStatusController()->matchJobResults().size() == 2);
        auto *pinned = statusPopoverShowing<PinnedFamilySearchStatusSubView>(pane);
        QVERIFY(pinned);
        QTRY_VERIFY(pinned->possibleDuplicatesButton()->isEnabled());
        QTest::mouseClick(pinned->possibleDuplicatesButton(), Qt::LeftButton);
        // A QPointer turns null if the widget is deleted, so it can still be tested after the wait
        // below.
        QPointer<FamilySearchPossiblePersonMatchesViewWidget> duplicates =
            qobject_cast<FamilySearchPossiblePersonMatchesViewWidget *>(
                BaseFloatingWidget::currentTopmostWidget());
        QVERIFY(duplicates);
        // Checked without waiting: the results are those the status had already found and hands
        // over.
        QCOMPARE(duplicates->possibleMatchesView()->possibleMatchResults().size(), 2);
        // It stays open once the status popover it came from has gone.
        QTest::qWait(100);
        // The wait lets the event loop finish closing the status popover, which must not take this
        // one along.
        QVERIFY(duplicates && duplicates->isOpen());
        BaseFloatingWidget::closeCurrentTopmostWidget();

        pane->selectObject(named(db.context(), "Anna"));
        // Anna has no link, so her status ends with a list of suggested persons and not with the
        // pinned view.
        QTRY_VERIFY(pane->familySearchPersonStatusController()
            && pane->familySearchPersonStatusController()->state()
                == FamilySearchPersonStatusController::MatchQueryResultsAvailable);
        auto *matches = statusPopoverShowing<MatchQueryResultsFamilySearchStatusSubView>(pane);
        QVERIFY(matches);
        QVERIFY(!matches->detailsButton()->isEnabled());
        // The details button acts on the selected row, so it stays disabled until a row is
        // clicked.
        QTest::mouseClick(matches->tableView()->viewport(), Qt::LeftButton, {},
            matches->tableView()->visualRect(matches->tableView()->model()->index(0, 1)).center());
        QVERIFY(matches->detailsButton()->isEnabled());
        QTest::mouseClick(matches->detailsButton(), Qt::LeftButton);
        QPointer<FamilySearchPersonDetailsWidget> details =
            qobject_cast<FamilySearchPersonDetailsWidget *>(BaseFloatingWidget::currentTopmostWidget());
        QVERIFY(details);
        QCOMPARE(details->familySearchID(), QStringLiteral("KWCB-HZW"));
        // The identifier is known as soon as the popover opens; the name has to be read from the
        // service first.
        QTRY_COMPARE(details->nameTextField()->text(), QStringLiteral("Martha Dale"));
        QVERIFY(details && details->isOpen());
    }

    // The details of a service person: its name from the service, and a small tree of its parents,
    // partner and child read through the client, busy while it reads. A read the service refuses
    // shows the reason and closes the popover.
    void personDetails()
    {
        EditorPaneTestDatabase db(QStringLiteral("Details"), annaAndBen);
        QVERIFY(db.window);
        QVERIFY(logInFromTheWindow(db));
        FamilySearchCoordinator *coordinator = db.document->familySearchCoordinator();
        server->holdAnswers(QStringLiteral("/platform/tree/persons"));
        auto *widget = qobject_cast<FamilySearchPersonDetailsWidget *>(
            ClassRegistry::create<BaseFloatingWidget, QString, FamilySearchCoordinator *>(
                QStringLiteral("FamilySearchPersonDetailsWidget"), QStringLiteral("KWCB-HZV"), coordinator));
        QVERIFY(widget);
        widget->showAtCursorPositionInView(db.window->centralWidget());
        QTRY_VERIFY(widget->isOpen());
        InteractiveTreeViewTreeBuilder *builder = widget->interactiveTreeView()->builder();
        // At least one read must be held; how many the popover sends at once is left open.
        QTRY_VERIFY(server->heldAnswerCount() > 0);
        QVERIFY(builder->familySearchIntegrationIsBusy());
        server->releaseHeldAnswers();
        // Differs from the local name Ben Miller, so it can only come from the service.
        QTRY_COMPARE(widget->nameTextField()->text(), QStringLiteral("George Henry Miller"));
        InteractiveTreeEngine *engine = widget->interactiveTreeView()->engine();
        QTRY_VERIFY(!builder->familySearchIntegrationIsBusy());
        QTRY_COMPARE(
            familySearchCards(engine).value(QStringLiteral("KWMA-222")), QStringLiteral("Greta Voss"));
        const QMap<QString, QString> cards = familySearchCards(engine);
        QCOMPARE(cards.value(QStringLiteral("KWPA-111")), QStringLiteral("Johann Müller"));
        QCOMPARE(cards.value(QStringLiteral("KWCB-HZW")), QStringLiteral("Martha Dale"));
        QCOMPARE(cards.value(QStringLiteral("KWZP-8K5")), QStringLiteral("Thomas Miller"));
        // The four persons checked above and the root itself. No local person is involved here, so
        // the root is a service card as well.
        QCOMPARE(cards.size(), 5);
        // Parents above the root, the child below.
        const InteractiveTreeScene &scene = engine->scene();
        // Generations count from the root: parents are 1, the root is 0 and children are -1.
        for (const InteractiveTreeSceneCard &card : scene.cards) {
            if (card.familySearchID == QLatin1String("KWPA-111")
                || card.familySearchID == QLatin1String("KWMA-222"))
                QCOMPARE(card.generation, 1);
            if (card.familySearchID == QLatin1String("KWZP-8K5"))
                QCOMPARE(card.generation, -1);
        }
        keepScreenshot(widget->contentView(), QStringLiteral("familysearch-person-details"));
        widget->close();

        server->queueResponse("GET", QStringLiteral("/platform/tree/persons"),
            LoopbackHttpServer::text(
                404, R"({"errors":[{"message":"Person not found."}]})", "application/json"));
        // The popover closes itself after the refusal and may be deleted then; the QPointer allows
        // for both outcomes.
        QPointer<FamilySearchPersonDetailsWidget> failing = qobject_cast<FamilySearchPersonDetailsWidget *>(
            ClassRegistry::create<BaseFloatingWidget, QString, FamilySearchCoordinator *>(
                QStringLiteral("FamilySearchPersonDetailsWidget"), QStringLiteral("KWXX-000"), coordinator));
        failing->showAtCursorPositionInView(db.window->centralWidget());
        QMessageBox *error = waitForAlert(db.window, QStringLiteral("FamilySearchErrorAlert"));
        QVERIFY(error);
        QTRY_VERIFY(!failing || !failing->isOpen());
        error->accept();
    }

    // Signed in, the tree of Ben (linked, without local parents) also shows his service parents as
    // FamilySearch cards in the row above him; signed out, the local tree alone.
    void interactiveTreeExtendsFromTheService()
    {
        EditorPaneTestDatabase db(QStringLiteral("Extend"), annaAndBen);
        QVERIFY(db.window);
        QVERIFY(logInFromTheWindow(db));
        FamilySearchCoordinator *coordinator = db.document->familySearchCoordinator();
        Person *ben = named(db.context(), "Ben");
        InteractiveTreeView tree(
            QRect(0, 0, 600, 400), db.context(), coordinator, QString(), QString(), nullptr);
        // Records each change of the busy flag. Polling could miss a short busy phase, but the
        // first entry must be true and the last false.
        QList<bool> busy;
        tree.builder()->addObserver(QStringLiteral("familySearchIntegrationIsBusy"), &tree,
            [&] { busy.append(tree.builder()->familySearchIntegrationIsBusy()); });
        // The observer is in place before this, because setting the root starts the reading and
        // with it the first change of the flag.
        tree.setRootObject(kvcVariant(ben));
        QTRY_VERIFY(familySearchCards(tree.engine()).contains(QStringLiteral("KWPA-111")));
        QTRY_VERIFY(!tree.builder()->familySearchIntegrationIsBusy());
        QCOMPARE(busy.first(), true);
        QCOMPARE(busy.last(), false);
        // Parents above Ben, Georg's partner beside him and his child below, each once.
        const QHash<QString, int> generations {{QStringLiteral("KWPA-111"), 1},
            {QStringLiteral("KWMA-222"), 1}, {QStringLiteral("KWCB-HZW"), 0},
            {QStringLiteral("KWZP-8K5"), -1}};
        // A card can be there before its name is, so the name is waited for separately.
        QTRY_COMPARE(
            familySearchCards(tree.engine()).value(QStringLiteral("KWMA-222")), QStringLiteral("Greta Voss"));
        // Counted card by card, since familySearchCards() would hide a person shown twice.
        int serviceCards = 0;
        for (const InteractiveTreeSceneCard &card : tree.engine()->scene().cards) {
            if (card.person)
                continue;
            ++serviceCards;
            // An identifier missing from the table gives 99 and fails the check. That includes
            // KWCB-HZV: Ben's local card stands for that person, so no service card may.
            QCOMPARE(card.generation, generations.value(card.familySearchID, 99));
        }
        QCOMPARE(serviceCards, 4);
        // Ben hangs from the joint of his service parents.
        const InteractiveTreeScene &scene = tree.engine()->scene();
        const int benCard = scene.firstCardOfPerson(ben);
        // parentFamily is an index into the scene's families, and a negative value means that the
        // card has none. The children, man and woman of a family are in turn indexes into the
        // scene's cards.
        QVERIFY(scene.cards[benCard].parentFamily >= 0);
        const InteractiveTreeSceneFamily &parents = scene.families[scene.cards[benCard].parentFamily];
        QCOMPARE(parents.children, QVector<int> {benCard});
        QCOMPARE(scene.cards[parents.man].familySearchID, QStringLiteral("KWPA-111"));
        QCOMPARE(scene.cards[parents.woman].familySearchID, QStringLiteral("KWMA-222"));
        // Needed for the screenshot only; the checks above work on the scene, which is built
        // without the tree being shown.
        tree.show();
        keepScreenshot(&tree, QStringLiteral("familysearch-extended-tree"));

        coordinator->logout();
        // The scene is built afresh after the logout, so the check sees a tree made without the
        // service and not the cards from before.
        tree.engine()->rebuild();
        QVERIFY(familySearchCards(tree.engine()).isEmpty());
        tree.teardown();
    }

    // In the tree pane a card of a person known only on the service fills the side list with its
    // actions, and its compare button opens the compare sheet for that ID.
    void sideListOfAServicePerson()
    {
        EditorPaneTestDatabase db(QStringLiteral("SideList"), [](ManagedObjectContext *context) {
            annaAndBen(context);
            // Makes Ben the start person. The test never sets a root itself but waits for the pane
            // to have one, and it needs Ben's service parents in the tree.
            for (Person *person : context->allPersonsInContext()) {
                if (person->firstName() == QLatin1String("Ben"))
                    context->setStartPerson(person);
            }
        });
        QVERIFY(db.window);
        QVERIFY(logInDirectly(db.document->familySearchCoordinator()));
        QVERIFY(db.openFunction(QStringLiteral("InteractiveTree")));
        InteractiveTreePane *pane = nullptr;
        // The assignment is part of the polled condition, so the pane is looked up again on every
        // try and is set once the check passes.
        QTRY_VERIFY((pane = db.pane<InteractiveTreePane>()) && pane->interactiveTreeView()
            && pane->interactiveTreeView()->rootObject().isValid());
        InteractiveTreeView *tree = pane->interactiveTreeView();
        // A person known only on the service is represented in the tree by the identifier as a
        // string, a local person by the object itself.
        const QVariant father(QStringLiteral("KWPA-111"));
        auto *list =
            qobject_cast<InteractiveTreePane_SectionedPersonListView *>(pane->sectionedPersonListView());
        QVERIFY(list && list->editContentView());
        QTRY_VERIFY(list->editContentView()->isVisible());
        EditSheetView *sheet = list->editContentView()->editSheetView();
        QVERIFY(sheet);
        // The father can be selected only after the tree has read him from the service and holds
        // information about him.
        QTRY_VERIFY(tree->infoContainer()->infoForObject(father));
        tree->setSelectedObjects({father});
        // The sheet rebuilds when the event loop waits, which QTRY's polling never lets it do.
        QWidget *compare = nullptr;
        QVERIFY(EditorPaneTestDatabase::waitUntil([&] {
            // The identifier is compared before the button is looked for, so that a button
            // belonging to the person shown before is not taken.
            compare = sheet->currentRootIdentifier() == father.toString()
                ? sheet->currentContentView()->findChild<QWidget *>(
                    QLatin1String(InteractiveTreeEngine::CompareWithFamilySearchAction))
                : nullptr;
            return compare != nullptr;
        }));
        // The sheet must show real content, not the view it displays when there is nothing to
        // edit.
        QVERIFY(!sheet->currentPlaceholderView());
        keepScreenshot(db.window, QStringLiteral("familysearch-tree-side-list"));
        QVERIFY(sheet->currentContentView()->findChild<QWidget *>(QStringLiteral("setAsRoot")));
        QTest::mouseClick(compare, Qt::LeftButton, {}, compare->rect().center());
        FamilySearchPersonCompareViewSheet *compareSheet = openCompareSheet(db.window);
        QVERIFY(compareSheet);
        QCOMPARE(compareSheet->compareController()->familySearchID(), father.toString());
        closeSheets(db.window);
        // A local person again: the person's own blocks, no identifier.
        tree->setSelectedObjects({tree->rootObject()});
        // For a local person the sheet has a root object and an empty identifier, the reverse of
        // the service person above. Both are polled, as the sheet rebuilds later than the
        // selection.
        QVERIFY(EditorPaneTestDatabase::waitUntil(
            [&] { return sheet->currentRootObject() && sheet->currentRootIdentifier().isEmpty(); }));
    }
};

// The class with Q_OBJECT is declared in a source file, so moc's output has to be included after
// it; without that its meta-object would be undefined when linking.
KW_TEST_MAIN(TestFamilySearchPersonSearch)
#include "tst_familysearchpersonsearch.moc"
