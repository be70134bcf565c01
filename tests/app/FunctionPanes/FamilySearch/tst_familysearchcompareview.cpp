/*
 * Opens the compare sheet and its helper sheets as a user would, against a fake service on the
 * local machine, and checks three things: what the view shows, what the database holds and which
 * requests reached the service. The free functions build service persons as JSON, wait for sheets
 * and states, and pick requests out of the server's log. A typical slot opens a document, logs in,
 * opens the sheet, clicks a cell or button, answers the reason sheet and then waits for both side
 * states before the next click. The last two slots skip the service and feed the view chosen
 * states to check its overlays and layout.
 */
#include "tests/app/Application/ApplicationTestDoubles.h"
#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"
#include "tests/app/FunctionPanes/FamilySearch/FamilySearchTestWindow.h"
#include "tests/support/FakeFamilySearchServer.h"

#include "app/Controls/AquaSelectionTableView.h"
#include "app/Controls/GUIAnimations.h"
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchActionReasonSheet.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchPersonCompareView.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchPersonCompareViewSheet.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchPersonMergeView.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchPersonStatusView.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchPersonStatusViewWidget.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchSelectPlaceEntrySheet.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchViewsByName.h"

#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/FamilySearch/FamilySearchLocalPersons.h"
#include "KinweaveCore/FamilySearch/FamilySearchPersonStatusController.h"
#include "KinweaveCore/Model/Entities/AdditionalName.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/ModelConstants.h"
#include "KinweaveCore/Model/UndoManager.h"

#include "platform/ClassRegistry.h"
#include "platform/SecretStore.h"
#include "platform/UserDefaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QUrlQuery>

namespace K = FamilySearchKeys;

using namespace FamilySearchTestWindow;
using Controller = FamilySearchPersonCompareController;

namespace {

// The expected texts come from the same keyed lookup, so a reworded button does not break a test,
// while a button with the wrong key does.
QString fsText(const char *key)
{
    return L("FamilySearch", key);
}

QJsonObject fact(
    const char *id, const char *type, const char *original, const char *formal, const char *place)
{
    return QJsonObject {{QStringLiteral("id"), QLatin1String(id)},
        {QStringLiteral("type"), QStringLiteral("http://gedcomx.org/") + QLatin1String(type)},
        {QStringLiteral("date"),
            QJsonObject {{QStringLiteral("original"), QLatin1String(original)},
                {QStringLiteral("formal"), QLatin1String(formal)}}},
        {QStringLiteral("place"), QJsonObject {{QStringLiteral("original"), QLatin1String(place)}}}};
}

// A deceased person with one preferred birth name. An empty facts array is fine and gives a person
// with only a name and a gender.
QJsonObject servicePerson(
    const char *id, const char *given, const char *surname, const char *gender, QJsonArray facts)
{
    // The name's id is derived from the person's: KWAN-NA3 gets the name KWAN-NA3-N.
    // sendNamesGenderAndRelationships relies on this to see that a sent name replaces the existing
    // one.
    const QJsonObject name {{QStringLiteral("id"), QLatin1String(id) + QStringLiteral("-N")},
        {QStringLiteral("type"), QStringLiteral("http://gedcomx.org/BirthName")},
        {QStringLiteral("preferred"), true},
        {QStringLiteral("nameForms"),
            QJsonArray {QJsonObject {{QStringLiteral("fullText"),
                                         QLatin1String(given) + QLatin1Char(' ') + QLatin1String(surname)},
                {QStringLiteral("parts"),
                    QJsonArray {
                        QJsonObject {{QStringLiteral("type"), QStringLiteral("http://gedcomx.org/Given")},
                            {QStringLiteral("value"), QLatin1String(given)}},
                        QJsonObject {{QStringLiteral("type"), QStringLiteral("http://gedcomx.org/Surname")},
                            {QStringLiteral("value"), QLatin1String(surname)}}}}}}}};
    return QJsonObject {{QStringLiteral("id"), QLatin1String(id)}, {QStringLiteral("living"), false},
        {QStringLiteral("gender"),
            QJsonObject {
                {QStringLiteral("type"), QStringLiteral("http://gedcomx.org/") + QLatin1String(gender)}}},
        {QStringLiteral("names"), QJsonArray {name}}, {QStringLiteral("facts"), facts}};
}

// The full address by which a merge names one value of a person. The merge analysis and the
// expected results are both built with it, so they compare as equal strings.
QString conclusion(const char *person, const char *id)
{
    return QStringLiteral("https://api.familysearch.org/platform/tree/persons/%1/conclusions/%2")
        .arg(QLatin1String(person), QLatin1String(id));
}

// The service's Anna (with a death the database lacks), a duplicate of her, and the analysis of
// merging the duplicate into her: birth and death conflict, the duplicate's christening comes over.
void serviceAnnas(FakeFamilySearchServer *server)
{
    server->addPerson(servicePerson("KWAN-NA1", "Anna", "Berg", "Female",
        {fact("B1", "Birth", "1850", "+1850", "Oslo, Norway"),
            fact("D1", "Death", "12 March 1910", "+1910-03-12", "Bergen, Norway")}));
    // C2 has no counterpart with the first Anna. It appears among the duplicate's resources but in
    // no conflict pair, so a merge is expected to copy it whatever the user chooses for the
    // conflicts.
    server->addPerson(servicePerson("KWAN-NA2", "Anna", "Bergh", "Female",
        {fact("B2", "Birth", "3 May 1850", "+1850-05-03", "Oslo, Norway"),
            fact("D2", "Death", "1911", "+1911", "Bergen, Norway"),
            fact("C2", "Christening", "9 May 1850", "+1850-05-09", "Oslo, Norway")}));
    const auto reference = [](const QString &resource) {
        return QJsonObject {{QStringLiteral("resource"), resource}};
    };
    // Each value in a conflict pair is also listed with its own person's resources. The order of
    // the pairs matters: birth comes first and death second, and the merge test flips row 1 of the
    // merge sheet expecting it to be the death.
    const QJsonObject analysis {
        {QStringLiteral("survivorResources"),
            QJsonArray {reference(conclusion("KWAN-NA1", "B1")), reference(conclusion("KWAN-NA1", "D1"))}},
        {QStringLiteral("duplicateResources"),
            QJsonArray {reference(conclusion("KWAN-NA2", "B2")), reference(conclusion("KWAN-NA2", "D2")),
                reference(conclusion("KWAN-NA2", "C2"))}},
        {QStringLiteral("conflictingResources"),
            QJsonArray {
                QJsonObject {{QStringLiteral("survivorResource"), reference(conclusion("KWAN-NA1", "B1"))},
                    {QStringLiteral("duplicateResource"), reference(conclusion("KWAN-NA2", "B2"))}},
                QJsonObject {{QStringLiteral("survivorResource"), reference(conclusion("KWAN-NA1", "D1"))},
                    {QStringLiteral("duplicateResource"), reference(conclusion("KWAN-NA2", "D2"))}}}}};
    // The analysis belongs to the pair in this order, survivor first and duplicate second. The
    // merge path used by the tests has the same order.
    server->setMergeAnalysis(QStringLiteral("KWAN-NA1"), QStringLiteral("KWAN-NA2"),
        QJsonDocument(QJsonObject {{QStringLiteral("mergeAnalyses"), QJsonArray {analysis}}}).toJson());
}

// Anna of the database: born 1850 in Drammen (the service says Oslo), no death.
void localAnna(ManagedObjectContext *context)
{
    Person *anna = context->createNewPerson();
    anna->setFirstName(QStringLiteral("Anna"));
    anna->setLastName(QStringLiteral("Berg"));
    anna->setGender(1);
    PersonEvent *birth =
        anna->eventWithIdentifierCreatingIfNeeded(QLatin1String(ModelKeys::PersonEventBirthIdentifier));
    birth->setDate(QStringLiteral("1850"));
    Place *drammen = context->createNewPlace();
    drammen->setPlace(QStringLiteral("Drammen"));
    birth->setAssignedPlace(drammen);
    // Being the start person lets the fill functions of other slots call localAnna first and then
    // change her through context->startPerson().
    context->setStartPerson(anna);
}

// Finds a person of the opened document by first name, so that tests need not keep a pointer from
// the fill function. The first hit wins, so first names should be unique within a test database.
// Returns null if there is none.
Person *named(ManagedObjectContext *context, const QString &firstName)
{
    for (ManagedObject *object : context->objectsOfEntity(QStringLiteral("Person"))) {
        auto *person = static_cast<Person *>(object);
        if (person->firstName() == firstName)
            return person;
    }
    return nullptr;
}

// Opens the person editor and waits until its animations are over and a person is current, because
// clicks need the final layout. The result of the wait is dropped: after a timeout the pane is
// returned as it then is, perhaps null, and the caller has to check it.
EditPersonSheetPane *openPersons(EditorPaneTestDatabase &db)
{
    if (!db.window || !db.openFunction(QStringLiteral("EditPersonSheet")))
        return nullptr;
    (void)QTest::qWaitFor([&] {
        // Looked up again on every poll, since the pane may not exist yet when the waiting starts.
        EditPersonSheetPane *pane = db.pane<EditPersonSheetPane>();
        return pane && !db.controller()->areAnyPaneAnimationsInProgress() && pane->currentPerson();
    });
    return db.pane<EditPersonSheetPane>();
}

template<class Sheet>
Sheet *openSheet(QWidget *window)
{
    // Polls the sheets open on the window until one of the wanted type is visible, and returns
    // null when the wait runs out. If several of the type are open, the last in the list is
    // returned, so tests close one compare sheet before they open the next.
    Sheet *found = nullptr;
    (void)QTest::qWaitFor([&] {
        for (BaseSheet *open : BaseSheet::openSheetsOnWindow(window)) {
            // A sheet object can be listed before its widget exists or is shown. Clicks and key
            // presses need a visible widget, so existence alone is not enough.
            if (auto *sheet = qobject_cast<Sheet *>(open);
                sheet && sheet->sheet() && sheet->sheet()->isVisible())
                found = sheet;
        }
        return found != nullptr;
    });
    return found;
}

// Answers the reason sheet that opens on window.
bool giveReason(QWidget *window, const QString &reason)
{
    // The window must be the one the reason sheet is attached to. For actions in the compare view
    // that is the compare sheet's own window, sheet->sheet(), not the document window. False means
    // no reason sheet came up in time, so the caller's QVERIFY marks the step that failed.
    auto *reasonSheet = openSheet<FamilySearchActionReasonSheet>(window);
    if (!reasonSheet)
        return false;
    QTest::keyClicks(reasonSheet->textView(), reason);
    QTest::mouseClick(reasonSheet->submitButton(), Qt::LeftButton);
    return true;
}

// The JSON body of the last request of that method to that path.
QJsonObject lastBody(FakeFamilySearchServer *server, const QByteArray &method, const QString &path);

// Accepts null, so the result of openSheet can be passed straight in and one QVERIFY on the view
// covers both a missing sheet and a missing view.
FamilySearchPersonCompareView *compareViewOf(FamilySearchPersonCompareViewSheet *sheet)
{
    return sheet ? qobject_cast<FamilySearchPersonCompareView *>(sheet->compareView()) : nullptr;
}

// Section ids are plain words such as "names" or "death". Null means the view has no such section.
FamilySearchPersonCompareViewSectionView *sectionView(FamilySearchPersonCompareView *view, const QString &id)
{
    for (const auto &section : view->sectionViews()) {
        if (section->section()->identifier == id)
            return section;
    }
    return nullptr;
}

// The cell of one side in a section's row.
FamilySearchPersonCompareViewSectionRowCellView *cell(
    FamilySearchPersonCompareView *view, const QString &section, int row, bool familySearchSide)
{
    // Rows count from 0. The result is null for an unknown section, for a row past the end, and
    // where the row has no cell on that side. Tests fetch the cell again after each action instead
    // of keeping the pointer, because its buttons change with the values.
    FamilySearchPersonCompareViewSectionView *found = sectionView(view, section);
    if (!found || row >= found->rowViews().size())
        return nullptr;
    FamilySearchPersonCompareViewSectionRowView *rowView = found->rowViews().at(row);
    return familySearchSide ? rowView->familySearchCellView() : rowView->localCellView();
}

// Waits until both sides have the given states at the same moment. It is the usual way to let an
// action settle. Many actions end in the states they started from, and then this can succeed at
// once, so tests first wait for the request count to grow and call this afterwards.
bool bothSides(FamilySearchPersonCompareController *controller, int local, int remote)
{
    return EditorPaneTestDatabase::waitUntil([&] {
        return controller->localSideState() == local && controller->familySearchSideState() == remote;
    });
}

// Matches method and path exactly; the query is not part of the path and is checked separately
// where it matters. Requests stay in the order of the server's log. The count runs on through a
// slot, so a second send to the same path is expected as 2, not 1.
QList<LoopbackHttpServer::Request> requestsTo(
    FakeFamilySearchServer *server, const QByteArray &method, const QString &path)
{
    QList<LoopbackHttpServer::Request> found;
    for (const LoopbackHttpServer::Request &request : server->requests()) {
        if (request.method == method && request.path == path)
            found.append(request);
    }
    return found;
}

// Gives an empty object when there was no such request or its body is no JSON object. Reading on
// through value(), toArray() and first() then yields empty values, so a test fails in a comparison
// and does not crash.
QJsonObject lastBody(FakeFamilySearchServer *server, const QByteArray &method, const QString &path)
{
    const QList<LoopbackHttpServer::Request> found = requestsTo(server, method, path);
    return found.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(found.last().body).object();
}

// Where the service keeps the reason for a changed value in the request's body. A missing
// attribution gives an empty string.
QString changeMessageOf(const QJsonValue &object)
{
    return object.toObject()
        .value(QLatin1String("attribution"))
        .toObject()
        .value(QLatin1String("changeMessage"))
        .toString();
}

// The source references sheet as the compare view asks for it by name.
struct SourcesRequest
{
    int tags = -1;
    QString familySearchID;
    Person *person = nullptr;
};
SourcesRequest lastSourcesRequest;
// Takes the place of the source references sheet and only notes what it was asked for. The
// constructor's parameters have to agree with the argument types given to registerClass in
// sourceReferencesAndClosing.
class StandInSourceReferences : public QObject
{
public:
    StandInSourceReferences(FamilySearchCoordinator *, int, const QString &id, int tags, Person *person)
    {
        // The fields are filled in the order of SourcesRequest, which is not the order of the
        // constructor's parameters: the tags come first, then the id.
        lastSourcesRequest = {tags, id, person};
        // Nobody in the test owns the object, so it removes itself. Deletion waits for the event
        // loop, so the code that is just creating it can still use the pointer.
        deleteLater();
    }
};

QStringList resources(const QJsonValue &list)
{
    QStringList result;
    for (const QJsonValue &value : list.toArray())
        result.append(value.toObject().value(QLatin1String("resource")).toString());
    // Sorted so that a check does not depend on the order in which the merge lists its resources.
    // Expected lists must be sorted too: C2 before D2.
    result.sort();
    return result;
}

// Writes each answer down as "index option userData". Choosing index 0 with the tag 5 in an alert
// that carries the user data 9 is recorded as "0 5 9".
class AlertRecorder : public FamilySearchAlertCallback
{
public:
    void alertDidSelectOptionAtIndex(int index, const QVariant &option, const QVariant &userData) override
    {
        heard.append(QStringLiteral("%1 %2 %3").arg(index).arg(option.toString(), userData.toString()));
    }
    QStringList heard;
};

// A controller whose side states the test sets.
class SettableStates : public FamilySearchPersonCompareController
{
public:
    using FamilySearchPersonCompareController::FamilySearchPersonCompareController;
    // The view asks the controller for its states through these virtual functions, so a test sets
    // the two fields and calls rebuild() without any service. Both start at 2, the pair at which
    // the bar offers Pin.
    int localSideState() const override { return local; }
    int familySearchSideState() const override { return remote; }
    int local = 2;
    int remote = 2;
};

// Names the kind of overlay for the state tables. Whatever is neither null nor the spinner counts
// as "create", for the local and the service side alike, so a test that needs the exact class
// casts the overlay itself.
const char *overlayKind(BaseFamilySearchPersonCompareViewStateOverlayView *overlay)
{
    if (!overlay)
        return "none";
    if (qobject_cast<FamilySearchPersonCompareViewProcessingStateOverlayView *>(overlay))
        return "spinner";
    return "create";
}

} // namespace

// The slots share nothing but the server pointer, and init puts a new server there for each of
// them. Request counts and queued answers therefore start afresh, and the slots can run in any
// order or alone.
class TestFamilySearchCompareView : public QObject
{
    Q_OBJECT

    FakeFamilySearchServer *server = nullptr;

private slots:
    void initTestCase() { setUpTestProgram(); }

    void init()
    {
        // Sets the server pointer, which the next two lines use, so a failed start has to stop
        // here.
        QVERIFY(startService(server, this, false));
        serviceAnnas(server);
        // The answer to the match search for Anna, which the person editor's popover lists in
        // pinAndMergeFromThePersonEditor.
        server->setMatches(QStringLiteral("Anna"), {{QStringLiteral("KWAN-NA1"), 0.9}});
    }

    void cleanup()
    {
        // A failed check returns from the slot at once and may leave its popover open. Closing it
        // here keeps it from being the topmost widget of the next slot.
        BaseFloatingWidget::closeCurrentTopmostWidget();
        // The documents are local to the slots and are gone by now, so the server outlives the
        // coordinators that talk to it.
        delete server;
    }

    // From the person editor's popover: Anna beside the service's Anna, Pin links them; then,
    // compared with a duplicate, Merge opens the merge sheet with the service's conflicts: one
    // flipped and Merge sends every conflict with its choice and the reason asked for; Cancel and
    // a logout send nothing.
    void pinAndMergeFromThePersonEditor()
    {
        EditorPaneTestDatabase db(QStringLiteral("LocalAnna"), localAnna);
        QVERIFY(db.window);
        FamilySearchCoordinator *coordinator = db.document->familySearchCoordinator();
        QVERIFY(logInDirectly(coordinator));
        EditPersonSheetPane *pane = openPersons(db);
        QVERIFY(pane);
        Person *anna = named(db.context(), QStringLiteral("Anna"));
        pane->selectObject(anna);
        // The popover is expected to show the list of matches, so the search must have finished
        // before the button is clicked. The status controller itself may still be missing right
        // after the selection, hence the first half of the condition.
        QTRY_VERIFY(pane->familySearchPersonStatusController()
            && pane->familySearchPersonStatusController()->state()
                == FamilySearchPersonStatusController::MatchQueryResultsAvailable);
        QTest::mouseClick(pane->familySearchButton(), Qt::LeftButton);
        // The popover is a floating widget and no sheet, so openSheet would not find it.
        auto *popover =
            qobject_cast<FamilySearchPersonStatusViewWidget *>(BaseFloatingWidget::currentTopmostWidget());
        QVERIFY(popover);
        auto *matches = qobject_cast<MatchQueryResultsFamilySearchStatusSubView *>(
            popover->familySearchPersonStatusView()->currentView());
        QVERIFY(matches);
        // The match has to be selected before Compare. visualRect gives viewport coordinates, so
        // the click goes to the viewport and not to the table view itself.
        QTest::mouseClick(matches->tableView()->viewport(), Qt::LeftButton, {},
            matches->tableView()->visualRect(matches->tableView()->model()->index(0, 1)).center());
        QTest::mouseClick(matches->compareButton(), Qt::LeftButton);

        auto *sheet = openSheet<FamilySearchPersonCompareViewSheet>(db.window);
        QVERIFY(sheet);
        FamilySearchPersonCompareView *view = compareViewOf(sheet);
        QVERIFY(view);
        Controller *controller = view->controller();
        // Sections and cells are only checked once both persons have been read and compared.
        QVERIFY(bothSides(controller, Controller::Unlinked, Controller::Unlinked));
        const QStringList sections {
            "names", "gender", "birth", "christening", "death", "burial", "parents", "partners", "children"};
        // Every section needs at least one row, even where neither person has a value. Burial is
        // such a case: neither Anna has one.
        for (const QString &id : sections) {
            QVERIFY2(sectionView(view, id) && !sectionView(view, id)->rowViews().isEmpty(), qPrintable(id));
        }
        QCOMPARE(cell(view, "names", 0, false)->cell()->displayString, QStringLiteral("Anna Berg"));
        // The cell shows the service's date in the program's own form, worked out from the written
        // and the formal date, so the expected text comes from the same conversion.
        QCOMPARE(cell(view, "death", 0, true)->cell()->displayString,
            FamilySearchLocalPersons::localDateText(
                {QStringLiteral("12 March 1910"), QStringLiteral("+1910-03-12")}));
        QVERIFY(cell(view, "death", 0, false)->cell()->displayString.isEmpty());
        QCOMPARE(view->buttonBelowScrollView()->text(), fsText("_FamilySearchPersonCompareView_PinButton"));
        // Reject is offered beside Pin because Anna is compared with a possible match that is not
        // linked yet.
        QVERIFY(view->secondButtonBelowScrollView());
        QCOMPARE(view->secondButtonBelowScrollView()->text(),
            fsText("_FamilySearchPersonCompareView_RejectButton"));
        keepScreenshot(sheet->sheet(), QStringLiteral("familysearch-compare-view"));

        QTest::mouseClick(view->buttonBelowScrollView(), Qt::LeftButton);
        // Pin stores the service's id with the local person. Both sides then count as linked to
        // each other, and with nothing left to decide the bar disappears.
        QVERIFY(bothSides(controller, Controller::LinkedTogether, Controller::LinkedTogether));
        QCOMPARE(anna->familySearchID(), QStringLiteral("KWAN-NA1"));
        QVERIFY(!view->messageBackgroundView());

        // The duplicate: each is linked to another, so the bar offers Merge.
        const auto compareWithDuplicate = [&] {
            // Swaps the service's person in the open sheet. Anna stays linked to KWAN-NA1 while
            // KWAN-NA2 is shown, so both sides count as linked to someone else. The update is
            // needed to read the new person.
            controller->setFamilySearchID(QStringLiteral("KWAN-NA2"));
            controller->update();
            return bothSides(controller, Controller::LinkedToAnother, Controller::LinkedToAnother);
        };
        QVERIFY(compareWithDuplicate());
        QCOMPARE(view->buttonBelowScrollView()->text(), fsText("_FamilySearchPersonCompareView_MergeButton"));
        // notAMatchOfTwoPersonsOfTheTree reaches the same states and does get a Reject button. The
        // states alone do not decide this: as messageBarAndLayout shows, the local person must
        // also come from a match that can be rejected.
        QVERIFY(!view->secondButtonBelowScrollView());
        // The person linked to Anna survives and comes first in the path; the duplicate that is
        // merged into her comes last.
        const QString mergePath = QStringLiteral("/platform/tree/persons/KWAN-NA1/merges/KWAN-NA2");

        // Cancel sends nothing.
        QTest::mouseClick(view->buttonBelowScrollView(), Qt::LeftButton);
        // The merge sheet is attached to the compare sheet's window, so it is searched for there.
        auto *mergeSheet = openSheet<FamilySearchPersonMergeViewSheet>(sheet->sheet());
        QVERIFY(mergeSheet);
        QTest::mouseClick(mergeSheet->cancelButton(), Qt::LeftButton);
        QVERIFY(bothSides(controller, Controller::LinkedToAnother, Controller::LinkedToAnother));
        QVERIFY(requestsTo(server, "POST", mergePath).isEmpty());

        // Merge with the death flipped to the duplicate's.
        QTest::mouseClick(view->buttonBelowScrollView(), Qt::LeftButton);
        // Fetched again, since the sheet from before was closed by Cancel.
        mergeSheet = openSheet<FamilySearchPersonMergeViewSheet>(sheet->sheet());
        QVERIFY(mergeSheet);
        FamilySearchPersonMergeView *mergeView = mergeSheet->mergeView();
        // One row for each conflict pair, birth and death. The christening is in no conflict and
        // gets no row.
        QCOMPARE(mergeView->rowViews().size(), 2);
        // The left icon keeps the survivor's value, the right one takes the duplicate's. Rows
        // start on the left, so the untouched birth row stands for keeping B1.
        QCOMPARE(mergeView->rowViews().at(1)->conflictResolutionImageName(),
            QStringLiteral("FamilySearchOptionsMergeLeftIcon"));
        QTest::mouseClick(mergeView->rowViews().at(1)->conflictResolutionButton(), Qt::LeftButton);
        QCOMPARE(mergeView->rowViews().at(1)->conflictResolutionImageName(),
            QStringLiteral("FamilySearchOptionsMergeRightIcon"));
        keepScreenshot(mergeSheet->sheet(), QStringLiteral("familysearch-merge-sheet"));
        QTest::mouseClick(mergeSheet->mergeButton(), Qt::LeftButton);
        // The service keeps the reason with the merge.
        auto *reasonSheet = openSheet<FamilySearchActionReasonSheet>(sheet->sheet());
        QVERIFY(reasonSheet);
        QTest::keyClicks(reasonSheet->textView(), QStringLiteral("Same baptism"));
        QTest::mouseClick(reasonSheet->submitButton(), Qt::LeftButton);
        // The request goes out only after the reason has been submitted. The cancelled attempt
        // sent nothing, so the count is exactly 1.
        QTRY_COMPARE(requestsTo(server, "POST", mergePath).size(), 1);
        // A merge carries its reason in a header, unlike a changed value, whose reason is the
        // change message in the body. The server's log keeps header names in lower case.
        QCOMPARE(requestsTo(server, "POST", mergePath).first().headers.value("x-reason"),
            QByteArray("Same baptism"));
        const QJsonObject merge = QJsonDocument::fromJson(requestsTo(server, "POST", mergePath).first().body)
                                      .object()
                                      .value(QLatin1String("merges"))
                                      .toArray()
                                      .first()
                                      .toObject();
        // The death was flipped, so D2 is copied and D1 is deleted. C2 is copied because it
        // conflicts with nothing. The birth stayed on the left, so B1 is not deleted and B2 is in
        // neither list.
        QCOMPARE(resources(merge.value(QLatin1String("resourcesToCopy"))),
            (QStringList {conclusion("KWAN-NA2", "C2"), conclusion("KWAN-NA2", "D2")}));
        QCOMPARE(resources(merge.value(QLatin1String("resourcesToDelete"))),
            QStringList {conclusion("KWAN-NA1", "D1")});
        // After the merge the local person's own person of the tree is compared.
        QVERIFY(bothSides(controller, Controller::LinkedTogether, Controller::LinkedTogether));
        QCOMPARE(controller->familySearchID(), QStringLiteral("KWAN-NA1"));

        // A logout while the merge sheet is open gives the merge up.
        QVERIFY(compareWithDuplicate());
        QTest::mouseClick(view->buttonBelowScrollView(), Qt::LeftButton);
        mergeSheet = openSheet<FamilySearchPersonMergeViewSheet>(sheet->sheet());
        QVERIFY(mergeSheet);
        // Giving the merge up may delete its controller. The QPointer then turns null, and the
        // wait after the logout accepts that as well as a controller that no longer waits.
        QPointer<FamilySearchPersonMergeController> waiting = controller->mergeController();
        QVERIFY(waiting && waiting->isWaitingForDecision());
        coordinator->logout();
        QTRY_VERIFY(!waiting || !waiting->isWaitingForDecision());
        // Still the one request of the completed merge above.
        QCOMPARE(requestsTo(server, "POST", mergePath).size(), 1);
    }

    // A value of the service into the database is one undo step; a value sent to the service asks
    // for the reason and carries it as the change message; a refusal shows the service's reason and
    // changes nothing in the database.
    void takeAndSendValues()
    {
        EditorPaneTestDatabase db(QStringLiteral("LinkedAnna"), [](ManagedObjectContext *context) {
            localAnna(context);
            // The surname differs from the service's Berg so that the name can be taken over. The
            // id links Anna from the start, so the sheet opens with both sides linked together.
            context->startPerson()->setLastName(QStringLiteral("Bergström"));
            context->startPerson()->setFamilySearchID(QStringLiteral("KWAN-NA1"));
        });
        QVERIFY(db.window);
        FamilySearchCoordinator *coordinator = db.document->familySearchCoordinator();
        QVERIFY(logInDirectly(coordinator));
        Person *anna = named(db.context(), QStringLiteral("Anna"));
        // No service id is given here, so the sheet compares Anna with the person she is linked
        // to. rejectAPossibleMatch and notAMatchOfTwoPersonsOfTheTree pass an id to compare her
        // with someone else.
        QVERIFY(FamilySearchViews::openSheetNamed(FamilySearchViewNames::PersonCompareViewSheetClassName,
            db.window, anna, QString(), coordinator, true));
        auto *sheet = openSheet<FamilySearchPersonCompareViewSheet>(db.window);
        FamilySearchPersonCompareView *view = compareViewOf(sheet);
        QVERIFY(view);
        Controller *controller = view->controller();
        QVERIFY(bothSides(controller, Controller::LinkedTogether, Controller::LinkedTogether));

        // The inner button moves a value across: on the service's side into the database, on the
        // local side to the service. The outer button on the service's side removes the value
        // there.
        QVERIFY(cell(view, "death", 0, true)->innerButton());
        QTest::mouseClick(cell(view, "death", 0, true)->innerButton(), Qt::LeftButton);
        const QString death = FamilySearchLocalPersons::localDateText(
            {QStringLiteral("12 March 1910"), QStringLiteral("+1910-03-12")});
        QCOMPARE(anna->deathDate(), death);
        // Both sides now have the same death, so there is nothing left to take over and the cell
        // loses its inner button.
        QVERIFY(!cell(view, "death", 0, true)->innerButton());
        // A single undo has to take the whole death back. If taking a value were split into
        // several steps, part of it would still be there.
        db.context()->undoManager()->undo();
        QVERIFY(anna->deathDate().isEmpty());

        // The service's name asks how it is taken; the choice goes to the controller.
        QTest::mouseClick(cell(view, "names", 0, true)->innerButton(), Qt::LeftButton);
        AlertBoxWidget *alert = view->currentAlertBoxWidget();
        QVERIFY(alert && alert->isOpen());
        keepScreenshot(alert->popoverWindow(), QStringLiteral("familysearch-compare-name-options"));
        // The answer is given to the alert directly, as index and tag, without a click. "add"
        // keeps Bergström as the name and stores the service's Berg as an additional name, which
        // is why the names section then has two rows.
        alert->didSelectOptionWithTag(1, QStringLiteral("add"));
        QCOMPARE(anna->lastName(), QStringLiteral("Bergström"));
        QCOMPARE(anna->additionalNames().size(), 1);
        QCOMPARE(anna->additionalNames().first()->lastName(), QStringLiteral("Berg"));
        QCOMPARE(sectionView(view, "names")->rowViews().size(), 2);
        // An alert asked for without a view to attach to opens at the compare view all the same.
        AlertRecorder recorder;
        // The null is the view the alert should attach to. 5 is the tag of the only option and 9
        // the user data; both must come back to the callback. The recorder has to live until the
        // alert has been answered.
        view->familySearchPersonCompareControllerWantsAlert(
            controller, QStringLiteral("Which?"), {QStringLiteral("One")}, {}, {5}, nullptr, &recorder, 9);
        QVERIFY(view->currentAlertBoxWidget() && view->currentAlertBoxWidget()->isOpen());
        view->currentAlertBoxWidget()->didSelectOptionWithTag(0, 5);
        QCOMPARE(recorder.heard, QStringList {QStringLiteral("0 5 9")});

        // The local birth place to the service, with a reason.
        const QString personPath = QStringLiteral("/platform/tree/persons/KWAN-NA1");
        // Sends the local birth place, which is row 1 of the birth section, and answers the reason
        // sheet. The server is given no standard places in this slot, so no choice of place comes
        // between the click and the reason. chooseTheStandardPlace covers that step.
        const auto sendBirthPlace = [&](const QString &reason) {
            FamilySearchPersonCompareViewSectionRowCellView *place = cell(view, "birth", 1, false);
            if (!place || !place->innerButton())
                return false;
            QTest::mouseClick(place->innerButton(), Qt::LeftButton);
            auto *reasonSheet = openSheet<FamilySearchActionReasonSheet>(sheet->sheet());
            if (!reasonSheet)
                return false;
            QTest::keyClicks(reasonSheet->textView(), reason);
            QTest::mouseClick(reasonSheet->submitButton(), Qt::LeftButton);
            return true;
        };
        QVERIFY(sendBirthPlace(QStringLiteral("Parish register")));
        QTRY_COMPARE(requestsTo(server, "POST", personPath).size(), 1);
        const QJsonObject sent = QJsonDocument::fromJson(requestsTo(server, "POST", personPath).first().body)
                                     .object()
                                     .value(QLatin1String("persons"))
                                     .toArray()
                                     .first()
                                     .toObject()
                                     .value(QLatin1String("facts"))
                                     .toArray()
                                     .first()
                                     .toObject();
        // The service's own id for the birth is sent along, so its fact B1 is changed and no
        // second birth is added.
        QCOMPARE(sent.value(QLatin1String("id")).toString(), QStringLiteral("B1"));
        QCOMPARE(sent.value(QLatin1String("place")).toObject().value(QLatin1String("original")).toString(),
            QStringLiteral("Drammen"));
        QCOMPARE(sent.value(QLatin1String("attribution"))
                     .toObject()
                     .value(QLatin1String("changeMessage"))
                     .toString(),
            QStringLiteral("Parish register"));
        QVERIFY(bothSides(controller, Controller::LinkedTogether, Controller::LinkedTogether));

        // Refused: the service's reason shows; the database keeps its place, the person is read again.
        const int readsBefore = int(requestsTo(server, "GET", personPath).size());
        FakeFamilySearchServer::Response conflict;
        conflict.status = 409;
        conflict.contentType = "application/x-fs-v1+json";
        conflict.body = R"({"errors":[{"code":409,"message":"Someone changed this person meanwhile."}]})";
        // Answers the next POST to this path with the refusal, so it must be queued before the
        // click that sends.
        server->queueResponse("POST", personPath, conflict);
        // The local place being unchanged is not enough: a refusal must not leave an undo step
        // behind either.
        const int undoSteps = db.context()->undoManager()->undoCount();
        QVERIFY(sendBirthPlace(QStringLiteral("Again")));
        auto *refused = waitForVisible<QMessageBox>(QStringLiteral("FamilySearchErrorAlert"));
        QVERIFY(refused);
        QVERIFY(
            refused->informativeText().contains(QStringLiteral("Someone changed this person meanwhile.")));
        keepScreenshot(refused, QStringLiteral("familysearch-compare-refused"));
        refused->accept();
        QCOMPARE(anna->birthPlace(), QStringLiteral("Drammen"));
        QCOMPARE(db.context()->undoManager()->undoCount(), undoSteps);
        QTRY_VERIFY(requestsTo(server, "GET", personPath).size() > readsBefore);
        QVERIFY(bothSides(controller, Controller::LinkedTogether, Controller::LinkedTogether));

        // Removing the service's death sends its reason on one line: a line break typed into the
        // reason adds no header of its own.
        QTest::mouseClick(cell(view, "death", 0, true)->outerButton(), Qt::LeftButton);
        auto *reasonSheet = openSheet<FamilySearchActionReasonSheet>(sheet->sheet());
        QVERIFY(reasonSheet);
        // Set as a whole, so the text arrives with its line break in it, which a header value
        // cannot carry.
        reasonSheet->textView()->setPlainText(QStringLiteral("Wrong person\r\nX-Injected: yes"));
        QTest::mouseClick(reasonSheet->submitButton(), Qt::LeftButton);
        const QString deletePath = personPath + QStringLiteral("/conclusions/D1");
        QTRY_COMPARE(requestsTo(server, "DELETE", deletePath).size(), 1);
        const LoopbackHttpServer::Request removal = requestsTo(server, "DELETE", deletePath).first();
        // The CR LF pair comes out as a single space, and the rest of the text stays part of the
        // one reason.
        QCOMPARE(removal.headers.value("x-reason"), QByteArray("Wrong person X-Injected: yes"));
        QVERIFY(!removal.headers.contains("x-injected"));
    }

    // Not a Match: the service's person joins the person's rejected matches, and the local side is
    // left empty with the offer to compare with another local person.
    void rejectAPossibleMatch()
    {
        // The document's Anna is linked to nobody. The sheet is opened with an explicit id, which
        // makes KWAN-NA1 a possible match that can be rejected.
        EditorPaneTestDatabase db(QStringLiteral("LocalAnna"), localAnna);
        QVERIFY(db.window);
        FamilySearchCoordinator *coordinator = db.document->familySearchCoordinator();
        QVERIFY(logInDirectly(coordinator));
        Person *anna = named(db.context(), QStringLiteral("Anna"));
        QVERIFY(FamilySearchViews::openSheetNamed(FamilySearchViewNames::PersonCompareViewSheetClassName,
            db.window, anna, QStringLiteral("KWAN-NA1"), coordinator, true));
        FamilySearchPersonCompareView *view =
            compareViewOf(openSheet<FamilySearchPersonCompareViewSheet>(db.window));
        QVERIFY(view);
        QVERIFY(bothSides(view->controller(), Controller::Unlinked, Controller::Unlinked));
        QVERIFY(view->secondButtonBelowScrollView());
        // No reason is asked for here. Anna has no person in the tree, so the rejection is only
        // noted in the database, and the checks that follow need no waiting.
        QTest::mouseClick(view->secondButtonBelowScrollView(), Qt::LeftButton);
        QCOMPARE(anna->knownBadFamilySearchMatchIDList(), QStringList {QStringLiteral("KWAN-NA1")});
        QVERIFY(anna->familySearchID().isEmpty());
        QVERIFY(bothSides(view->controller(), Controller::NoPerson, Controller::Unlinked));
        auto *offer = qobject_cast<FamilySearchPersonCompareViewCreateLocalPersonStateOverlayView *>(
            view->localOverlayView());
        QVERIFY(offer && offer->compareToLocalPersonButton());
        QVERIFY(!view->messageBackgroundView());
    }

    // A local name, gender and relatives linked to the tree are sent to the service from their
    // cells, each with the reason asked for as its change message; the tree's relationships are
    // removed there.
    void sendNamesGenderAndRelationships()
    {
        // Her gender is unknown and she has no facts, so the local gender is a value the service
        // does not have yet.
        server->addPerson(servicePerson("KWAN-NA3", "Anna", "Berg", "Unknown", {}));
        EditorPaneTestDatabase db(QStringLiteral("FamilyAnna"), [](ManagedObjectContext *context) {
            localAnna(context);
            Person *anna = context->startPerson();
            anna->setLastName(QStringLiteral("Bergström"));
            anna->setFamilySearchID(QStringLiteral("KWAN-NA3"));
            Person *hans = context->createNewPerson();
            hans->setFirstName(QStringLiteral("Hans"));
            hans->setLastName(QStringLiteral("Berg"));
            hans->setGender(0);
            // A relative can be sent only if the service knows the person too, so Hans and Lise
            // get ids of their own.
            hans->setFamilySearchID(QStringLiteral("KWHA-NS1"));
            Person *lise = context->createNewPerson();
            lise->setFirstName(QStringLiteral("Lise"));
            lise->setFamilySearchID(QStringLiteral("KWLI-SE1"));
            Family *family = context->createNewFamily();
            family->setMan(hans);
            family->setWoman(anna);
            family->addChildToFamily(lise);
        });
        QVERIFY(db.window);
        FamilySearchCoordinator *coordinator = db.document->familySearchCoordinator();
        QVERIFY(logInDirectly(coordinator));
        Person *anna = named(db.context(), QStringLiteral("Anna"));
        QVERIFY(FamilySearchViews::openSheetNamed(FamilySearchViewNames::PersonCompareViewSheetClassName,
            db.window, anna, QString(), coordinator, true));
        auto *sheet = openSheet<FamilySearchPersonCompareViewSheet>(db.window);
        FamilySearchPersonCompareView *view = compareViewOf(sheet);
        QVERIFY(view);
        Controller *controller = view->controller();
        QVERIFY(bothSides(controller, Controller::LinkedTogether, Controller::LinkedTogether));
        const QString personPath = QStringLiteral("/platform/tree/persons/KWAN-NA3");
        // Sends the first local value of a section. It returns false when the cell has no inner
        // button, that is when there is nothing to send, or when no reason sheet opens.
        const auto send = [&](const char *section, const QString &reason) {
            FamilySearchPersonCompareViewSectionRowCellView *local = cell(view, section, 0, false);
            if (!local || !local->innerButton())
                return false;
            QTest::mouseClick(local->innerButton(), Qt::LeftButton);
            return giveReason(sheet->sheet(), reason);
        };

        // The person's own name replaces the service's preferred one.
        QVERIFY(send("names", QStringLiteral("Married name")));
        QTRY_COMPARE(requestsTo(server, "POST", personPath).size(), 1);
        const QJsonObject name = lastBody(server, "POST", personPath)
                                     .value(QLatin1String("persons"))
                                     .toArray()
                                     .first()
                                     .toObject()
                                     .value(QLatin1String("names"))
                                     .toArray()
                                     .first()
                                     .toObject();
        // The id is the one servicePerson gave the name. Sending it back replaces the preferred
        // name and does not add another.
        QCOMPARE(name.value(QLatin1String("id")).toString(), QStringLiteral("KWAN-NA3-N"));
        QVERIFY(name.value(QLatin1String("preferred")).toBool());
        QCOMPARE(name.value(QLatin1String("nameForms"))
                     .toArray()
                     .first()
                     .toObject()
                     .value(QLatin1String("fullText"))
                     .toString(),
            QStringLiteral("Anna Bergström"));
        QCOMPARE(changeMessageOf(name), QStringLiteral("Married name"));
        // The sheet has to settle between two sends, because the next one starts from a newly
        // fetched cell.
        QVERIFY(bothSides(controller, Controller::LinkedTogether, Controller::LinkedTogether));

        QVERIFY(send("gender", QStringLiteral("Baptism record")));
        // The gender goes to the same path as the name, so this is the second request there, and
        // lastBody returns the newer one.
        QTRY_COMPARE(requestsTo(server, "POST", personPath).size(), 2);
        const QJsonObject person =
            lastBody(server, "POST", personPath).value(QLatin1String("persons")).toArray().first().toObject();
        QCOMPARE(person.value(QLatin1String("id")).toString(), QStringLiteral("KWAN-NA3"));
        QCOMPARE(person.value(QLatin1String("gender")).toObject().value(QLatin1String("type")).toString(),
            QStringLiteral("http://gedcomx.org/Female"));
        QCOMPARE(changeMessageOf(person.value(QLatin1String("gender"))), QStringLiteral("Baptism record"));
        // Only the value sent goes: the service keeps the person's other values.
        QVERIFY(!person.contains(QLatin1String("names")) && !person.contains(QLatin1String("facts")));
        QVERIFY(bothSides(controller, Controller::LinkedTogether, Controller::LinkedTogether));

        // Her husband Hans, the husband named first.
        QVERIFY(send("partners", QStringLiteral("Marriage record")));
        const QString relationships = QStringLiteral("/platform/tree/relationships");
        QTRY_COMPARE(requestsTo(server, "POST", relationships).size(), 1);
        const QJsonObject couple = lastBody(server, "POST", relationships)
                                       .value(QLatin1String("relationships"))
                                       .toArray()
                                       .first()
                                       .toObject();
        // Relationships refer to their persons by resourceId. A missing person gives an empty
        // string.
        const auto idOf = [](const QJsonObject &relationship, const char *key) {
            return relationship.value(QLatin1String(key))
                .toObject()
                .value(QLatin1String("resourceId"))
                .toString();
        };
        QCOMPARE(couple.value(QLatin1String("type")).toString(), QStringLiteral("http://gedcomx.org/Couple"));
        // The husband is person1 although the sheet shows the wife, so the order follows the local
        // family and not the person compared.
        QCOMPARE(idOf(couple, "person1"), QStringLiteral("KWHA-NS1"));
        QCOMPARE(idOf(couple, "person2"), QStringLiteral("KWAN-NA3"));
        QCOMPARE(changeMessageOf(couple), QStringLiteral("Marriage record"));
        QVERIFY(bothSides(controller, Controller::LinkedTogether, Controller::LinkedTogether));

        // Their daughter Lise, with both parents as the local family has them.
        QVERIFY(send("children", QStringLiteral("Birth record")));
        const QString childAndParents = QStringLiteral("/platform/tree/child-and-parents-relationships");
        QTRY_COMPARE(requestsTo(server, "POST", childAndParents).size(), 1);
        const QJsonObject family = lastBody(server, "POST", childAndParents)
                                       .value(QLatin1String("childAndParentsRelationships"))
                                       .toArray()
                                       .first()
                                       .toObject();
        // Only Anna is compared, yet the relationship names Hans as well: the second parent comes
        // from the local family that Lise is a child of.
        QCOMPARE(idOf(family, "parent1"), QStringLiteral("KWHA-NS1"));
        QCOMPARE(idOf(family, "parent2"), QStringLiteral("KWAN-NA3"));
        QCOMPARE(idOf(family, "child"), QStringLiteral("KWLI-SE1"));
        QCOMPARE(changeMessageOf(family), QStringLiteral("Birth record"));
        QVERIFY(bothSides(controller, Controller::LinkedTogether, Controller::LinkedTogether));
        // Closed first, because openSheet below looks for a sheet of the same type and must not
        // find this one.
        sheet->close();

        // The tree's George with his wife and son: removing them removes their relationships there.
        QVERIFY(FamilySearchViews::openSheetNamed(FamilySearchViewNames::PersonCompareViewSheetClassName,
            db.window, static_cast<Person *>(nullptr), QStringLiteral("KWCB-HZV"), coordinator, true));
        sheet = openSheet<FamilySearchPersonCompareViewSheet>(db.window);
        view = compareViewOf(sheet);
        QVERIFY(view);
        // There is no local person, so the local column stays empty. Removing values of the
        // service has to work all the same.
        QVERIFY(bothSides(view->controller(), Controller::NoPerson, Controller::Unlinked));
        // The paths carry the ids of the relationships and not of the relatives: one couple, and
        // one child with its parents.
        const struct
        {
            const char *section;
            QString path;
        } removals[] = {{"partners", QStringLiteral("/platform/tree/couple-relationships/MMMX-1CR")},
            {"children", QStringLiteral("/platform/tree/child-and-parents-relationships/MMMP-2CP")}};
        for (const auto &removal : removals) {
            FamilySearchPersonCompareViewSectionRowCellView *relative = cell(view, removal.section, 0, true);
            QVERIFY2(relative && relative->outerButton(), removal.section);
            QTest::mouseClick(relative->outerButton(), Qt::LeftButton);
            QVERIFY(giveReason(sheet->sheet(), QStringLiteral("Not related")));
            QTRY_COMPARE(requestsTo(server, "DELETE", removal.path).size(), 1);
            QCOMPARE(requestsTo(server, "DELETE", removal.path).first().headers.value("x-reason"),
                QByteArray("Not related"));
            // The states do not change through a removal, so the request and its reason are
            // checked first; the next removal then fetches its cell anew.
            QVERIFY(bothSides(view->controller(), Controller::NoPerson, Controller::Unlinked));
        }
    }

    // A place sent to the service is offered as the service's standard places first: the one chosen
    // goes beside the text, Skip sends the text alone.
    void chooseTheStandardPlace()
    {
        // Two places with the same short name, so only the full names tell them apart, and a test
        // can show that the user's choice is sent and not simply the first hit.
        server->setPlaces(QStringLiteral("Drammen"),
            {{QStringLiteral("DR1"), QStringLiteral("Drammen"), QStringLiteral("Drammen, Buskerud, Norway")},
                {QStringLiteral("DR2"), QStringLiteral("Drammen"),
                    QStringLiteral("Drammen, Ontario, Canada")}});
        EditorPaneTestDatabase db(QStringLiteral("LinkedAnna"), [](ManagedObjectContext *context) {
            localAnna(context);
            context->startPerson()->setFamilySearchID(QStringLiteral("KWAN-NA1"));
        });
        QVERIFY(db.window);
        FamilySearchCoordinator *coordinator = db.document->familySearchCoordinator();
        QVERIFY(logInDirectly(coordinator));
        Person *anna = named(db.context(), QStringLiteral("Anna"));
        QVERIFY(FamilySearchViews::openSheetNamed(FamilySearchViewNames::PersonCompareViewSheetClassName,
            db.window, anna, QString(), coordinator, true));
        auto *sheet = openSheet<FamilySearchPersonCompareViewSheet>(db.window);
        FamilySearchPersonCompareView *view = compareViewOf(sheet);
        QVERIFY(view);
        QVERIFY(bothSides(view->controller(), Controller::LinkedTogether, Controller::LinkedTogether));
        // The source references sheet is built: the service's cells offer it.
        QVERIFY(cell(view, "death", 0, true)->secondOuterButton());
        const QString personPath = QStringLiteral("/platform/tree/persons/KWAN-NA1");
        // The place in the newest request to the person. Call it after the request count has been
        // checked, or it may still see the request before.
        const auto sentPlace = [&] {
            return lastBody(server, "POST", personPath)
                .value(QLatin1String("persons"))
                .toArray()
                .first()
                .toObject()
                .value(QLatin1String("facts"))
                .toArray()
                .first()
                .toObject()
                .value(QLatin1String("place"))
                .toObject();
        };
        // Clicks through one send of the birth place: the list of standard places, then the
        // reason. False marks any step that did not turn out as expected, including a list that
        // has not exactly two places or a question that does not name Drammen.
        const auto choose = [&](bool skip) {
            FamilySearchPersonCompareViewSectionRowCellView *place = cell(view, "birth", 1, false);
            if (!place || !place->innerButton())
                return false;
            QTest::mouseClick(place->innerButton(), Qt::LeftButton);
            auto *places = openSheet<FamilySearchSelectPlaceEntrySheet>(sheet->sheet());
            if (!places || places->tableView()->model()->rowCount() != 2
                || !places->questionLabel()->text().contains(QStringLiteral("Drammen")))
                return false;
            keepScreenshot(places->sheet(), QStringLiteral("familysearch-select-place"));
            if (skip) {
                QTest::mouseClick(places->skipButton(), Qt::LeftButton);
            } else {
                // Row 1 is DR2, the Canadian one. Choosing the second entry shows that the
                // selection counts.
                places->tableView()->selectRow(1);
                QTest::mouseClick(places->selectButton(), Qt::LeftButton);
            }
            // The reason is asked for either way, after a place was chosen and after Skip.
            return giveReason(sheet->sheet(), QStringLiteral("Parish register"));
        };

        QVERIFY(choose(false));
        QTRY_COMPARE(requestsTo(server, "POST", personPath).size(), 1);
        const QList<LoopbackHttpServer::Request> searches =
            requestsTo(server, "GET", QStringLiteral("/platform/places/search"));
        QCOMPARE(searches.size(), 1);
        // The place's name is searched as a quoted term, name:"Drammen".
        QCOMPARE(searches.first().query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded),
            QStringLiteral("name:\"Drammen\""));
        QJsonObject place = sentPlace();
        QCOMPARE(place.value(QLatin1String("original")).toString(), QStringLiteral("Drammen"));
        QCOMPARE(place.value(QLatin1String("normalized"))
                     .toArray()
                     .first()
                     .toObject()
                     .value(QLatin1String("value"))
                     .toString(),
            QStringLiteral("Drammen, Ontario, Canada"));
        // Only the end is checked, since the beginning is the address of the service.
        QVERIFY2(place.value(QLatin1String("description"))
                     .toString()
                     .endsWith(QStringLiteral("/platform/places/description/DR2")),
            qPrintable(place.value(QLatin1String("description")).toString()));
        QVERIFY(bothSides(view->controller(), Controller::LinkedTogether, Controller::LinkedTogether));

        QVERIFY(choose(true));
        QTRY_COMPARE(requestsTo(server, "POST", personPath).size(), 2);
        place = sentPlace();
        QCOMPARE(place.value(QLatin1String("original")).toString(), QStringLiteral("Drammen"));
        // After Skip the place has only its text. No standard name or reference may be left over
        // from the choice before.
        QVERIFY(
            !place.contains(QLatin1String("description")) && !place.contains(QLatin1String("normalized")));
        QVERIFY(bothSides(view->controller(), Controller::LinkedTogether, Controller::LinkedTogether));

        // A place search that fails shows why and sends nothing.
        FakeFamilySearchServer::Response broken;
        broken.status = 503;
        broken.contentType = "application/x-fs-v1+json";
        broken.body = R"({"errors":[{"code":503,"message":"The place authority is resting."}]})";
        // This relies on the place being searched again at every send. If the earlier answer for
        // Drammen were reused, the queued failure would never be met.
        server->queueResponse("GET", QStringLiteral("/platform/places/search"), broken);
        // Clicked directly and not through choose, because no list of places is expected to open.
        QTest::mouseClick(cell(view, "birth", 1, false)->innerButton(), Qt::LeftButton);
        auto *failed = waitForVisible<QMessageBox>(QStringLiteral("FamilySearchErrorAlert"));
        QVERIFY(failed);
        QVERIFY(failed->informativeText().contains(QStringLiteral("The place authority is resting.")));
        failed->accept();
        QVERIFY(bothSides(view->controller(), Controller::LinkedTogether, Controller::LinkedTogether));
        // That nothing is sent cannot be waited for, so a request sent by mistake gets a moment to
        // arrive before the count is compared.
        QTest::qWait(50);
        QCOMPARE(requestsTo(server, "POST", personPath).size(), 2);
    }

    // The place's text is searched as written: its own quotes cannot end the search term, and the
    // search's wildcards in it are taken literally.
    void placeSearchTakesTheTextAsWritten()
    {
        // Outer blanks go and inner runs shrink to one, so "  Drammen,   Norway " becomes
        // "Drammen, Norway". Quotes are dropped, which leaves the second case as one harmless
        // term. The wildcards * and ? get a backslash. The percent and ampersand signs must pass
        // unchanged.
        const struct
        {
            QString text;
            QString query;
        } cases[] = {
            {QStringLiteral("  Drammen,   Norway "), QStringLiteral("name:\"Drammen, Norway\"")},
            {QStringLiteral("Oslo\" OR name:\"Bergen"), QStringLiteral("name:\"Oslo OR name:Bergen\"")},
            {QStringLiteral("St. M*ry?"), QStringLiteral("name:\"St. M\\*ry\\?\"")},
            {QStringLiteral("100% Hill & Dale"), QStringLiteral("name:\"100% Hill & Dale\"")},
        };
        for (const auto &c : cases) {
            // The job is not started; only the request it would send is looked at, so no login or
            // server is needed.
            FamilySearchPlaceSearchJob job(nullptr);
            job.setPlaceName(c.text);
            // As the address carries it to the service.
            QUrl address(QStringLiteral("https://127.0.0.1/platform/places/search"));
            address.setQuery(job.request().query);
            // The query is taken in encoded form and decoded once, as a server does. If the & in
            // "Hill & Dale" were not encoded, the item q would end right before it and the
            // comparison would fail.
            QCOMPARE(QUrlQuery(address.query(QUrl::FullyEncoded))
                         .queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded),
                c.query);
        }
    }

    // The service cells offer the person's source references, those of other values dimmed; a
    // person the service deleted closes the comparison once the user has read why.
    void sourceReferencesAndClosing()
    {
        // The registry serves the whole program, so the entry for the sheet is kept aside here and
        // put back after the click. Later slots then find the sheet they expect under this name.
        const ClassRegistry::SavedRegistration saved = ClassRegistry::savedRegistration(
            QLatin1String(FamilySearchViewNames::ManageSourceReferencesViewSheetClassName));
        ClassRegistry::registerClass<StandInSourceReferences, QObject, FamilySearchCoordinator *, int,
            QString, int, Person *>(
            QLatin1String(FamilySearchViewNames::ManageSourceReferencesViewSheetClassName));
        EditorPaneTestDatabase db(QStringLiteral("LinkedAnna"), [](ManagedObjectContext *context) {
            localAnna(context);
            context->startPerson()->setFamilySearchID(QStringLiteral("KWAN-NA1"));
        });
        QVERIFY(db.window);
        FamilySearchCoordinator *coordinator = db.document->familySearchCoordinator();
        QVERIFY(logInDirectly(coordinator));
        Person *anna = named(db.context(), QStringLiteral("Anna"));
        QVERIFY(FamilySearchViews::openSheetNamed(FamilySearchViewNames::PersonCompareViewSheetClassName,
            db.window, anna, QString(), coordinator, true));
        auto *sheet = openSheet<FamilySearchPersonCompareViewSheet>(db.window);
        FamilySearchPersonCompareView *view = compareViewOf(sheet);
        QVERIFY(view);
        QVERIFY(bothSides(view->controller(), Controller::LinkedTogether, Controller::LinkedTogether));
        FamilySearchPersonCompareViewSectionRowCellView *death = cell(view, "death", 0, true);
        QVERIFY(death && death->secondOuterButton());
        // Nothing local offers the service's sources.
        QVERIFY(!cell(view, "death", 0, false)->secondOuterButton());
        QTest::mouseClick(death->secondOuterButton(), Qt::LeftButton);
        ClassRegistry::restoreRegistration(saved);
        QCOMPARE(lastSourcesRequest.familySearchID, QStringLiteral("KWAN-NA1"));
        QCOMPARE(lastSourcesRequest.person, anna);
        // The tags name the values whose sources are dimmed: everything except the death, from
        // whose cell the sheet was asked for.
        QCOMPARE(lastSourcesRequest.tags,
            FamilySearchSourceReferenceTags::All & ~FamilySearchSourceReferenceTags::Death);
        sheet->close();

        FakeFamilySearchServer::Response gone;
        gone.status = 410;
        gone.contentType = "application/x-fs-v1+json";
        gone.body = R"({"errors":[{"code":410,"message":"This person was deleted."}]})";
        // Answers the read of this person with "gone", status 410, which the sheet meets as soon
        // as it opens.
        server->queueResponse("GET", QStringLiteral("/platform/tree/persons/KWGO-NE1"), gone);
        QVERIFY(FamilySearchViews::openSheetNamed(FamilySearchViewNames::PersonCompareViewSheetClassName,
            db.window, static_cast<Person *>(nullptr), QStringLiteral("KWGO-NE1"), coordinator, true));
        // The sheet closes by itself later and may be deleted then. A plain pointer would dangle;
        // this one turns null.
        QPointer<FamilySearchPersonCompareViewSheet> goneSheet =
            openSheet<FamilySearchPersonCompareViewSheet>(db.window);
        QVERIFY(goneSheet);
        auto *refused = waitForVisible<QMessageBox>(QStringLiteral("FamilySearchErrorAlert"));
        QVERIFY(refused);
        QVERIFY(refused->informativeText().contains(QStringLiteral("This person was deleted.")));
        // The sheet must still be there while the message is up. It goes only after the user has
        // accepted the message.
        QVERIFY(goneSheet && goneSheet->isOpen());
        refused->accept();
        QTRY_VERIFY(!goneSheet || !goneSheet->isOpen());
    }

    // A person linked to one person of the tree, compared with another it may duplicate: Reject
    // tells the service the two are not the same, with the reason; a refusal changes nothing.
    void notAMatchOfTwoPersonsOfTheTree()
    {
        EditorPaneTestDatabase db(QStringLiteral("LinkedAnna"), [](ManagedObjectContext *context) {
            localAnna(context);
            context->startPerson()->setFamilySearchID(QStringLiteral("KWAN-NA1"));
        });
        QVERIFY(db.window);
        FamilySearchCoordinator *coordinator = db.document->familySearchCoordinator();
        QVERIFY(logInDirectly(coordinator));
        Person *anna = named(db.context(), QStringLiteral("Anna"));
        // Anna is linked to KWAN-NA1 but compared with KWAN-NA2, so each side is linked to
        // another. Opened with an explicit id, the pair can be rejected as well as merged.
        QVERIFY(FamilySearchViews::openSheetNamed(FamilySearchViewNames::PersonCompareViewSheetClassName,
            db.window, anna, QStringLiteral("KWAN-NA2"), coordinator, true));
        auto *sheet = openSheet<FamilySearchPersonCompareViewSheet>(db.window);
        FamilySearchPersonCompareView *view = compareViewOf(sheet);
        QVERIFY(view);
        Controller *controller = view->controller();
        QVERIFY(bothSides(controller, Controller::LinkedToAnother, Controller::LinkedToAnother));
        QCOMPARE(view->buttonBelowScrollView()->text(), fsText("_FamilySearchPersonCompareView_MergeButton"));
        QVERIFY(view->secondButtonBelowScrollView());
        const QString path = QStringLiteral("/platform/tree/persons/KWAN-NA1/not-a-match");

        FakeFamilySearchServer::Response refusal;
        refusal.status = 409;
        refusal.contentType = "application/x-fs-v1+json";
        refusal.body = R"({"errors":[{"code":409,"message":"These persons are locked."}]})";
        // Only the next request is refused. The second attempt further down gets the server's
        // usual answer.
        server->queueResponse("POST", path, refusal);
        QTest::mouseClick(view->secondButtonBelowScrollView(), Qt::LeftButton);
        // Unlike in rejectAPossibleMatch, both persons are in the tree, so the rejection is sent
        // to the service and needs a reason.
        QVERIFY(giveReason(sheet->sheet(), QStringLiteral("Different parents")));
        auto *refused = waitForVisible<QMessageBox>(QStringLiteral("FamilySearchErrorAlert"));
        QVERIFY(refused);
        QVERIFY(refused->informativeText().contains(QStringLiteral("These persons are locked.")));
        refused->accept();
        QVERIFY(bothSides(controller, Controller::LinkedToAnother, Controller::LinkedToAnother));
        // The database may note the rejection only once the service has accepted it. Noting it at
        // the click would leave it behind after this refusal.
        QVERIFY(anna->knownBadFamilySearchMatchIDList().isEmpty());

        QTest::mouseClick(view->secondButtonBelowScrollView(), Qt::LeftButton);
        QVERIFY(giveReason(sheet->sheet(), QStringLiteral("Different parents")));
        // The refused request is in the log too, so the successful one is the second.
        QTRY_COMPARE(requestsTo(server, "POST", path).size(), 2);
        // The path names the person Anna is linked to; the body names the one she is not.
        const QJsonObject other =
            lastBody(server, "POST", path).value(QLatin1String("persons")).toArray().first().toObject();
        QCOMPARE(other.value(QLatin1String("id")).toString(), QStringLiteral("KWAN-NA2"));
        QCOMPARE(changeMessageOf(other), QStringLiteral("Different parents"));
        QVERIFY(bothSides(controller, Controller::NoPerson, Controller::Unlinked));
        QCOMPARE(anna->knownBadFamilySearchMatchIDList(), QStringList {QStringLiteral("KWAN-NA2")});
        // Rejecting the duplicate leaves her own link alone, although the local side of the sheet
        // is now empty.
        QCOMPARE(anna->familySearchID(), QStringLiteral("KWAN-NA1"));
    }

    // The missing person on either side is created: a local person from the service's (one undo
    // step), and a person of the tree from a local one.
    void createTheMissingPerson()
    {
        EditorPaneTestDatabase db(QStringLiteral("Carl"), [](ManagedObjectContext *context) {
            Person *carl = context->createNewPerson();
            carl->setFirstName(QStringLiteral("Carl"));
            carl->setLastName(QStringLiteral("Olsen"));
            carl->setGender(0);
            carl->setBirthDate(QStringLiteral("1 JAN 1900"));
            context->setStartPerson(carl);
        });
        QVERIFY(db.window);
        FamilySearchCoordinator *coordinator = db.document->familySearchCoordinator();
        QVERIFY(logInDirectly(coordinator));
        // Counted before anything is created, so that the undo below can be checked against it.
        const int persons = int(db.context()->objectsOfEntity(QStringLiteral("Person")).size());

        QVERIFY(FamilySearchViews::openSheetNamed(FamilySearchViewNames::PersonCompareViewSheetClassName,
            db.window, static_cast<Person *>(nullptr), QStringLiteral("KWAN-NA1"), coordinator, true));
        auto *sheet = openSheet<FamilySearchPersonCompareViewSheet>(db.window);
        FamilySearchPersonCompareView *view = compareViewOf(sheet);
        QVERIFY(view);
        QVERIFY(bothSides(view->controller(), Controller::NoPerson, Controller::Unlinked));
        auto *offer = qobject_cast<FamilySearchPersonCompareViewCreateLocalPersonStateOverlayView *>(
            view->localOverlayView());
        QVERIFY(offer);
        // The service's person is there, so only the local column is covered.
        QVERIFY(!view->familySearchOverlayView());
        keepScreenshot(sheet->sheet(), QStringLiteral("familysearch-compare-create-local"));
        QTest::mouseClick(offer->addButton(), Qt::LeftButton);
        // The local person is made during the click, so it can be read at once. It takes over the
        // name, gender, birth and death of the service's Anna and is linked to her.
        Person *created = view->controller()->localPerson();
        QVERIFY(created);
        QCOMPARE(created->fullName(), QStringLiteral("Anna Berg"));
        QCOMPARE(created->gender(), 1);
        QCOMPARE(created->familySearchID(), QStringLiteral("KWAN-NA1"));
        QCOMPARE(created->birthPlace(), QStringLiteral("Oslo, Norway"));
        QVERIFY(!created->deathDate().isEmpty());
        QVERIFY(bothSides(view->controller(), Controller::LinkedTogether, Controller::LinkedTogether));
        QVERIFY(!view->localOverlayView());
        // One undo has to remove the created person again, link and events included.
        db.context()->undoManager()->undo();
        QCOMPARE(int(db.context()->objectsOfEntity(QStringLiteral("Person")).size()), persons);
        sheet->close();

        // The service answers the creation below with the id KWNW-NEW. The person must exist under
        // it, because the sheet reads her counterpart back before both sides count as linked.
        server->addPerson(servicePerson("KWNW-NEW", "Carl", "Olsen", "Male", {}));
        Person *carl = named(db.context(), QStringLiteral("Carl"));
        QVERIFY(FamilySearchViews::openSheetNamed(FamilySearchViewNames::PersonCompareViewSheetClassName,
            db.window, carl, QString(), coordinator, true));
        sheet = openSheet<FamilySearchPersonCompareViewSheet>(db.window);
        view = compareViewOf(sheet);
        QVERIFY(view);
        // Carl is linked to nobody and no service id is given, so it is the service's column that
        // stands empty this time.
        QVERIFY(bothSides(view->controller(), Controller::Unlinked, Controller::NoPerson));
        auto *create = qobject_cast<FamilySearchPersonCompareViewCreateFamilySearchPersonStateOverlayView *>(
            view->familySearchOverlayView());
        QVERIFY(create);
        QTest::mouseClick(create->addButton(), Qt::LeftButton);
        // A new person is posted to the collection, a path without an id. No reason is asked for
        // on the way.
        QTRY_COMPARE(requestsTo(server, "POST", QStringLiteral("/platform/tree/persons")).size(), 1);
        const QJsonObject person = QJsonDocument::fromJson(
            requestsTo(server, "POST", QStringLiteral("/platform/tree/persons")).first().body)
                                       .object()
                                       .value(QLatin1String("persons"))
                                       .toArray()
                                       .first()
                                       .toObject();
        const QByteArray body = QJsonDocument(person).toJson(QJsonDocument::Compact);
        QVERIFY2(body.contains("Carl") && body.contains("Olsen"), body.constData());
        // The local date "1 JAN 1900" has to arrive in the service's formal form, +1900-01-01.
        QVERIFY2(body.contains("http://gedcomx.org/Birth") && body.contains("+1900-01-01"), body.constData());
        // The link is written only when the service's answer with the new id has come back, hence
        // the wait.
        QTRY_COMPARE(carl->familySearchID(), QStringLiteral("KWNW-NEW"));
        QVERIFY(bothSides(view->controller(), Controller::LinkedTogether, Controller::LinkedTogether));
    }

    // The overlay of each side follows its state; an unknown state keeps the overlay there is, and
    // the same kind is kept, not made again.
    void overlaysFollowTheStates()
    {
        // No document or service is used here. The order of the declarations matters: locals are
        // destroyed in reverse, so the view goes before the container it is a child of and before
        // the controller and coordinator it works with.
        ManagedObjectContext context;
        Person *anna = context.createNewPerson();
        FamilySearchCoordinator coordinator(&context);
        SettableStates controller(anna, QString(), &coordinator, nullptr);
        QWidget container;
        container.resize(800, 500);
        FamilySearchPersonCompareView view(&container, &controller);
        view.resize(800, 500);
        struct Step
        {
            int local, remote;
            const char *leftKind, *rightKind;
        };
        // The steps build on each other, so keep their order. At {7, 0} the 7 is no known state,
        // and the left side keeps the "create" from the step before. At {2, -1} the same holds for
        // the right side, which keeps its "create" from state 0.
        const Step steps[] = {
            {1, 1, "spinner", "spinner"},
            {0, 1, "create", "spinner"},
            {7, 0, "create", "create"},
            {2, -1, "none", "create"},
            {1, 4, "spinner", "none"},
        };
        for (const Step &step : steps) {
            controller.local = step.local;
            controller.remote = step.remote;
            // Taken before the rebuild. If the overlay were deleted and made again, this pointer
            // would turn null and the identity check below would fail even though the kind is the
            // same.
            QPointer<BaseFamilySearchPersonCompareViewStateOverlayView> before =
                view.familySearchOverlayView();
            view.rebuild();
            const QString at = QStringLiteral("%1, %2").arg(step.local).arg(step.remote);
            QVERIFY2(!qstrcmp(overlayKind(view.localOverlayView()), step.leftKind), qPrintable(at));
            QVERIFY2(!qstrcmp(overlayKind(view.familySearchOverlayView()), step.rightKind), qPrintable(at));
            if (step.remote == -1)
                QCOMPARE(view.familySearchOverlayView(), before.data());
        }
        // Spinner to no person: the create offer in the same column.
        controller.local = 0;
        view.rebuild();
        QVERIFY(qobject_cast<FamilySearchPersonCompareViewCreateLocalPersonStateOverlayView *>(
            view.localOverlayView()));
        // With a width of 800 the overlay covers 800 / 2 - 16 = 384 pixels from the left edge,
        // over the full height.
        QCOMPARE(view.localOverlayView()->geometry(), QRect(0, 0, 800 / 2 - 16, 500));
    }

    // The bar: Pin (with Reject for a possible match) at (2, 2), Merge at (3, 3), nothing otherwise;
    // its height is 32 and the text's, and everything below moves down by it.
    void messageBarAndLayout()
    {
        ManagedObjectContext context;
        Person *anna = context.createNewPerson();
        anna->setFirstName(QStringLiteral("Anna"));
        FamilySearchCoordinator coordinator(&context);
        SettableStates controller(anna, QStringLiteral("KWAN-NA1"), &coordinator, nullptr);
        QWidget container;
        container.resize(800, 500);
        FamilySearchPersonCompareView view(&container, &controller);
        view.resize(800, 500);
        // A precondition of the first cases: a local person opened together with a service id
        // counts as a possible match.
        QVERIFY(controller.localPersonIsFromRejectableMatch());
        struct Case
        {
            int local, remote;
            bool rejectable;
            const char *first, *second;
        };
        // The cases with a rejectable match must stay in front. Choosing the person again ends
        // that for good in this slot, and nothing sets it back.
        const Case cases[] = {
            {2, 2, true, "_FamilySearchPersonCompareView_PinButton",
                "_FamilySearchPersonCompareView_RejectButton"},
            {3, 3, true, "_FamilySearchPersonCompareView_MergeButton",
                "_FamilySearchPersonCompareView_RejectButton"},
            {3, 3, false, "_FamilySearchPersonCompareView_MergeButton", nullptr},
            {2, 2, false, "_FamilySearchPersonCompareView_PinButton", nullptr},
            {4, 4, false, nullptr, nullptr},
            {2, 3, false, nullptr, nullptr},
        };
        for (const Case &c : cases) {
            controller.local = c.local;
            controller.remote = c.remote;
            if (!c.rejectable) {
                // A person chosen again is no possible match.
                controller.setLocalPerson(nullptr);
                // Going through null first makes this a change of person, although it is the same
                // Anna as before.
                controller.setLocalPerson(anna);
            }
            view.rebuild();
            const QString at = QStringLiteral("%1, %2").arg(c.local).arg(c.remote);
            // The bar exists exactly when the case has a first button.
            QCOMPARE(view.messageBackgroundView() != nullptr, c.first != nullptr);
            if (c.first)
                QCOMPARE(view.buttonBelowScrollView()->text(), fsText(c.first));
            QVERIFY2(
                (view.secondButtonBelowScrollView() != nullptr) == (c.second != nullptr), qPrintable(at));
            // The height of the bar, or 0 without one; the rest of the layout is measured from it.
            // With a text 16 high the bar takes 48, the header lies at 48 and the scroll area at
            // 80 with a height of 420. Without a bar these are 0, 32 and 468.
            const int m = view.messageBackgroundView() ? view.messageBackgroundView()->height() : 0;
            if (m)
                QCOMPARE(m, 32 + view.messageBelowScrollViewTextField()->height());
            QCOMPARE(view.headerView()->geometry(), QRect(0, m, 800, 32));
            QCOMPARE(view.scrollView()->geometry(), QRect(0, m + 32, 800, 500 - m - 32));
        }

        // A long message grows the bar and shrinks the scroll area by as much.
        view.showMessageBelowScrollView(
            QString(300, QLatin1Char('x')).replace(QLatin1Char('x'), QStringLiteral("word ")),
            QStringLiteral("OK"), {});
        // The message is 300 words long and has to wrap. The last case left no bar, so this one
        // was made by the call itself.
        const int tall = view.messageBackgroundView()->height();
        QVERIFY(tall > 32 + QFontMetrics(view.messageBelowScrollViewTextField()->font()).height() * 2);
        QCOMPARE(view.scrollView()->height(), 500 - tall - 32);

        // Sections are 24 and 32 a row; rows split in halves of W/2 - 20, indented 16 a level.
        controller.local = 2;
        controller.remote = 2;
        anna->addAdditionName()->setFirstName(QStringLiteral("Annie"));
        // The additional name was added behind the controller's back. Setting the person anew
        // makes it build the names again.
        controller.setLocalPerson(nullptr);
        controller.setLocalPerson(anna);
        FamilySearchPersonCompareViewSectionView *names = sectionView(&view, QStringLiteral("names"));
        QVERIFY(names);
        QCOMPARE(names->rowViews().size(), 2);
        // Two rows, the name itself and the additional one: 24 + 2 * 32 = 88.
        QCOMPARE(names->height(), 24 + 32 * 2);
        FamilySearchPersonCompareViewSectionRowView *row = names->rowViews().at(1);
        // A row 760 wide has halves of 360. The additional name is one level deep, so its cell
        // starts at 16 and is 344 wide; the name above it starts at 0 and is 360 wide. Both end at
        // 360, because indenting shortens the cell and does not shift its right edge.
        const int half = row->width() / 2 - 20;
        QCOMPARE(row->width(), names->width() - 32);
        QCOMPARE(row->localCellView()->geometry(), QRect(16, 0, half - 16, 32));
        QVERIFY(!row->familySearchCellView()); // the service's person is not read here
        QCOMPARE(names->rowViews().at(0)->localCellView()->geometry(), QRect(0, 0, half, 32));
        // The first section starts one pixel above the content's top edge, and each further one
        // follows 16 below the one before. Names with a height of 88 put the next section at -1 +
        // 88 + 16 = 103.
        int y = -1;
        for (const auto &section : view.sectionViews()) {
            QCOMPARE(section->y(), y);
            y += section->height() + 16;
        }
        // The content is never lower than the scroll area, so a few short sections still fill it.
        // When they need more, the height is where the next section would start, which includes
        // the gap after the last one.
        QCOMPARE(view.scrollViewContentView()->height(), std::max(y, view.scrollView()->height()));
    }
};

KW_TEST_MAIN(TestFamilySearchCompareView)
#include "tst_familysearchcompareview.moc"
