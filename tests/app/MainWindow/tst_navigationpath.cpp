/*
 * Tests the path of pane descriptions and its history without a window, and then the lookups that
 * turn a description into a pane or a model object into a description. A description is a handle
 * to shared data with an identity of its own, and the history stores copies, so many checks
 * compare identities rather than names. The container's index is -1 while the path is live and
 * points at a snapshot while the user walks through history. Leaving the live path stores it
 * first, and a change made from within history drops the snapshots from that index on. Notices
 * counts the signals to show that each change is announced once and a refused move not at all.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/Label.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/PersonFact.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "app/MainWindow/BaseFunctionPaneController.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/FunctionPaneDescriptionsContainer.h"
#include "app/MainWindow/ObjectEditDescriptions.h"
#include "app/MainWindow/UnavailableFunctionPane.h"

namespace {

// A pane class known by name, with class operations of its own.
class NavigationTestPane : public BaseFunctionPaneController
{
    Q_OBJECT
public:
    // Keeps the handle it was built from. As descriptions are equal only to themselves, a test can
    // tell that the pane got this one and not a copy.
    explicit NavigationTestPane(const FunctionPaneDescription &description)
        : BaseFunctionPaneController(description)
        , m_description(description)
    {
    }
    FunctionPaneDescription m_description;

    static QString displayNameWithDescription(const FunctionPaneDescription &description)
    {
        // Reads the attribute from the description passed in, so the title is known before any
        // pane exists.
        return QStringLiteral("Pane of %1").arg(description.localFunctionPaneAttribute("name").toString());
    }
    // Differs on purpose from the answer a plain pane class gives, which is true, so a test can
    // see which of the two was asked.
    static bool canBeDeferedFromMainWindow() { return false; }
};

// A pane class that answers no class operation itself.
class PlainTestPane : public BaseFunctionPaneController
{
    Q_OBJECT
public:
    using BaseFunctionPaneController::BaseFunctionPaneController;
};

// Counts the path's notices and checks that every will-change is followed by its did-change.
struct Notices
{
    // The lambdas hold this object's address, so it must stay where it is and outlive the last
    // change made to the container. Changes made before it is created aren't counted.
    explicit Notices(FunctionPaneDescriptionsContainer *container)
    {
        QObject::connect(container, &FunctionPaneDescriptionsContainer::functionPaneDescriptionsWillChange,
            [this] { ++will; });
        QObject::connect(container, &FunctionPaneDescriptionsContainer::functionPaneDescriptionsDidChange,
            [this] { ++did; });
    }
    int will = 0;
    int did = 0;
    // Both notices as many times as changes, and nothing in between left open.
    bool exactly(int changes) const { return will == changes && did == changes; }
};

// Compares a path by pane names where the identities differ, as they do between a path and its
// snapshot.
QStringList names(const FunctionPaneDescriptionList &list)
{
    QStringList result;
    for (const FunctionPaneDescription &d : list)
        result.append(d.functionPaneName());
    return result;
}

// Gives the length of each snapshot, oldest first. {0, 1, 2} stands for an empty path, then one
// pane, then two.
QList<int> sizes(const QList<FunctionPaneDescriptionList> &history)
{
    QList<int> result;
    for (const FunctionPaneDescriptionList &snapshot : history)
        result.append(int(snapshot.size()));
    return result;
}

} // namespace

// The registered names are the strings the tests put into their descriptions. The classes must be
// complete here.
KW_REGISTER_FUNCTION_PANE(NavigationTestPane)
KW_REGISTER_FUNCTION_PANE(PlainTestPane)

class TestNavigationPath : public QObject
{
    Q_OBJECT

private slots:
    void descriptionsAreEqualOnlyToThemselves()
    {
        ManagedObjectContext context;
        Person *person = context.createNewPerson();
        FunctionPaneDescription description("EditPersonSheetPane", &context);
        description.setLocalFunctionPaneAttribute("personObject", kvcVariant(person));
        QVERIFY(description == description);
        const FunctionPaneDescription sameOne = description; // a second handle, not a copy
        QVERIFY(sameOne == description);

        // A copy has the same name, context and values but a new identifier, and equality goes by
        // the identifier.
        const FunctionPaneDescription copy = description.copy();
        QCOMPARE(copy.functionPaneName(), description.functionPaneName());
        QCOMPARE(copy.managedObjectContext(), &context);
        QCOMPARE(kvcObject(copy.localFunctionPaneAttribute("personObject")), person);
        QVERIFY(copy.uniqueIdentifier() != description.uniqueIdentifier());
        QVERIFY(copy != description);
        // The copy's dictionary is its own; the values are shared.
        copy.localFunctionPaneAttributes().insert("personObject", kvcVariant(context.createNewPerson()));
        // The copy is const and can still be written to, because the attributes live in the data
        // behind the handle.
        copy.setLocalFunctionPaneAttribute("extra", 3);
        QCOMPARE(kvcObject(description.localFunctionPaneAttribute("personObject")), person);
        QVERIFY(!description.localFunctionPaneAttributes().contains("extra"));
        // Writing through one handle is seen through the other.
        sameOne.setLocalFunctionPaneAttribute("extra", 4);
        QCOMPARE(description.localFunctionPaneAttribute("extra").toInt(), 4);
        // None equals only none.
        QVERIFY(FunctionPaneDescription() == FunctionPaneDescription());
        QVERIFY(FunctionPaneDescription() != description);
        // Copying nothing gives nothing, not a new description with an identity.
        QVERIFY(FunctionPaneDescription().copy().isNull());
    }

    void aNewContainerHasNowhereToGo()
    {
        FunctionPaneDescriptionsContainer container;
        Notices notices(&container);
        QVERIFY(!container.canGoBackInHistory());
        QVERIFY(!container.canGoForwardInHistory());
        // Moves that can't be made are called all the same, to show that they return quietly on an
        // empty container.
        container.goBackInHistory();
        container.goForwardInHistory();
        container.jumpToFunctionPaneDescriptionsInHistoryAtIndex(0);
        container.jumpToFunctionPaneDescriptionsInHistory({});
        container.removeLastFunctionPaneDescriptionAndTakeHistorySnapshot(true);
        QVERIFY(container.functionPaneDescriptions().isEmpty());
        QVERIFY(container.functionPaneDescriptionsHistory().isEmpty());
        // -1 means that the path is live, that is, not taken from a snapshot.
        QCOMPARE(container.currentIndexInHistory(), -1);
        QVERIFY(container.allFunctionPaneDescriptionsBeforeCurrentDescription().isEmpty());
        QVERIFY(container.allFunctionPaneDescriptionsAfterCurrentDescription().isEmpty());
        QVERIFY(notices.exactly(0));

        const FunctionPaneDescription root("ChangeLogPane", nullptr);
        // The caller owns the container it gets back, hence the unique_ptr. The root is put in
        // place without a snapshot, so there is nothing to go back to.
        std::unique_ptr<FunctionPaneDescriptionsContainer> own(
            FunctionPaneDescriptionsContainer::containerWithRootFunctionPaneDescription(root));
        QCOMPARE(own->functionPaneDescriptions(), FunctionPaneDescriptionList {root});
        QVERIFY(own->functionPaneDescriptionsHistory().isEmpty());
        QVERIFY(!own->canGoBackInHistory());
    }

    // The path P → P, Q → back → forward → back → append R, step by step.
    void walksBackAndForwardAndLosesTheForwardHistoryOnAChange()
    {
        ManagedObjectContext context;
        // Three descriptions with different names. The marks in the step comments count the
        // copies: P′ is the first copy of P, P″ the second.
        const FunctionPaneDescription P("PlacePane", &context), Q("QuizPane", &context),
            R("ReportPane", &context);
        FunctionPaneDescriptionsContainer container;
        Notices notices(&container);
        // Both are references into the container, so they show its current state after each step
        // and need not be fetched again.
        const auto &history = container.functionPaneDescriptionsHistory();
        const auto &path = container.functionPaneDescriptions();

        // 1. Replacing the empty path records it as an empty snapshot.
        container.replaceFunctionPaneDescriptionsWithFunctionPaneDescriptions({P}, true);
        // A snapshot holds the path as it was before the change, which here was empty.
        QCOMPARE(sizes(history), (QList<int> {0}));
        QCOMPARE(container.currentIndexInHistory(), -1);
        QCOMPARE(path, FunctionPaneDescriptionList {P});
        QVERIFY(notices.exactly(1));

        // 2. Appending records [P′], a copy of P.
        container.addFunctionPaneDescription(Q, true);
        QCOMPARE(sizes(history), (QList<int> {0, 1}));
        // Kept as a handle of its own, because step 6 removes this snapshot from the history and
        // still compares against it.
        const FunctionPaneDescription P1 = history.at(1).at(0);
        QCOMPARE(P1.functionPaneName(), QString("PlacePane"));
        QVERIFY(P1 != P);
        QCOMPARE(path, (FunctionPaneDescriptionList {P, Q}));
        QVERIFY(notices.exactly(2));
        QVERIFY(container.canGoBackInHistory());
        QVERIFY(!container.canGoForwardInHistory());

        // 3. Back from the live path: the live path [P″, Q′] becomes snapshot 2, the path shows 1.
        container.goBackInHistory();
        // Only the live path is added here. Without it, forward could not return to P, Q.
        QCOMPARE(sizes(history), (QList<int> {0, 1, 2}));
        QCOMPARE(container.currentIndexInHistory(), 1);
        QCOMPARE(path, FunctionPaneDescriptionList {P1}); // the snapshot's very description
        const FunctionPaneDescription P2 = history.at(2).at(0), Q1 = history.at(2).at(1);
        QVERIFY(P2 != P && P2 != P1 && Q1 != Q);
        QCOMPARE(names(history.at(2)), (QStringList {"PlacePane", "QuizPane"}));
        QVERIFY(container.canGoForwardInHistory());
        QVERIFY(container.canGoBackInHistory());
        // Index 1 lies between them: snapshot 0 is behind, snapshot 2 ahead.
        QCOMPARE(container.allFunctionPaneDescriptionsBeforeCurrentDescription(), {history.at(0)});
        QCOMPARE(container.allFunctionPaneDescriptionsAfterCurrentDescription(), {history.at(2)});
        QVERIFY(notices.exactly(3));

        // 4. Forward onto the newest snapshot; forward ends there, the index stays.
        container.goForwardInHistory();
        QCOMPARE(container.currentIndexInHistory(), 2);
        QCOMPARE(path, (FunctionPaneDescriptionList {P2, Q1}));
        QVERIFY(!container.canGoForwardInHistory());
        QVERIFY(container.allFunctionPaneDescriptionsAfterCurrentDescription().isEmpty());
        // The list of what lies behind runs backwards from the current index, nearest first: 1,
        // then 0.
        QCOMPARE(container.allFunctionPaneDescriptionsBeforeCurrentDescription(),
            (QList<FunctionPaneDescriptionList> {history.at(1), history.at(0)}));
        QVERIFY(notices.exactly(4));

        // 5. Back again moves the index without a new snapshot.
        container.goBackInHistory();
        QCOMPARE(container.currentIndexInHistory(), 1);
        // The path shown is itself a snapshot already, so storing it again would only add a
        // duplicate.
        QCOMPARE(sizes(history), (QList<int> {0, 1, 2}));
        QCOMPARE(path, FunctionPaneDescriptionList {P1});
        QVERIFY(notices.exactly(5));

        // 6. Appending drops snapshots 1 and 2, records [P‴] and makes the path live again.
        container.addFunctionPaneDescription(R, true);
        // From index 1, snapshots 1 and 2 go and leave only the empty one. A copy of the path
        // shown, one pane, is then recorded, which gives {0, 1} again.
        QCOMPARE(sizes(history), (QList<int> {0, 1}));
        const FunctionPaneDescription P3 = history.at(1).at(0);
        QVERIFY(P3 != P1 && P3 != P);
        QCOMPARE(P3.functionPaneName(), QString("PlacePane"));
        // The path goes on with the description it was showing, P1, while the history has received
        // a copy of it.
        QCOMPARE(path, (FunctionPaneDescriptionList {P1, R}));
        // Live again, so the next step back will store this path first.
        QCOMPARE(container.currentIndexInHistory(), -1);
        QVERIFY(!container.canGoForwardInHistory());
        QVERIFY(container.allFunctionPaneDescriptionsAfterCurrentDescription().isEmpty());
        QVERIFY(container.canGoBackInHistory());
        QVERIFY(notices.exactly(6));
    }

    // Operations with nothing to do change nothing and send no notice.
    void refusedMovesSendNoNotice_data()
    {
        // The steps in "setUp" run first and may change the container. "operation" is the single
        // move that has to be refused.
        QTest::addColumn<QStringList>("setUp");
        QTest::addColumn<QString>("operation");
        // replace and add leave {0, 1}. The first back stores the live path and goes to index 1,
        // the second to 0, and a third has nowhere to go.
        QTest::newRow("back at index 0") << QStringList {"replace", "add", "back", "back"} << "back";
        QTest::newRow("forward at the newest snapshot")
            << QStringList {"replace", "add", "back", "forward"} << "forward";
        // While the path is live there is no index to move on from, even though the history holds
        // two snapshots.
        QTest::newRow("forward while live") << QStringList {"replace", "add"} << "forward";
        // There is a pane in the path, but replacing without a snapshot left the history empty.
        QTest::newRow("back without history") << QStringList {"replace without snapshot"} << "back";
        QTest::newRow("jump below the history") << QStringList {"replace", "add"} << "jump -1";
        // replace and add make two snapshots, with indices 0 and 1, so 2 is the first one out of
        // range.
        QTest::newRow("jump past the history") << QStringList {"replace", "add"} << "jump 2";
        QTest::newRow("jump to a list not in the history")
            << QStringList {"replace", "add"} << "jump foreign";
        // The root pane stays: removing it would leave an empty path.
        QTest::newRow("remove the only pane") << QStringList {"replace"} << "remove";
        QTest::newRow("replace the last of an empty path") << QStringList {} << "replace last";
    }

    void refusedMovesSendNoNotice()
    {
        QFETCH(QStringList, setUp);
        QFETCH(QString, operation);
        FunctionPaneDescriptionsContainer container;
        for (const QString &step : setUp) {
            if (step == "replace")
                container.replaceFunctionPaneDescriptionsWithFunctionPaneDescriptions(
                    {FunctionPaneDescription("A", nullptr)}, true);
            else if (step == "replace without snapshot")
                container.replaceFunctionPaneDescriptionsWithFunctionPaneDescriptions(
                    {FunctionPaneDescription("A", nullptr)}, false);
            else if (step == "add")
                container.addFunctionPaneDescription(FunctionPaneDescription("B", nullptr), true);
            else if (step == "back")
                container.goBackInHistory();
            else if (step == "forward")
                container.goForwardInHistory();
        }
        // Copies of the lists, not references, so they keep the state before the operation for the
        // comparisons at the end.
        const FunctionPaneDescriptionList path = container.functionPaneDescriptions();
        const QList<FunctionPaneDescriptionList> history = container.functionPaneDescriptionsHistory();
        const int index = container.currentIndexInHistory();
        // Created after the setup steps, whose own notices must not count.
        Notices notices(&container);

        if (operation == "back") {
            container.goBackInHistory();
        } else if (operation == "forward") {
            container.goForwardInHistory();
        } else if (operation.startsWith("jump ")) {
            // Cuts off the five characters of "jump ". "jump -1" leaves "-1", which toInt() turns
            // into the index.
            const QString where = operation.mid(5);
            if (where == "foreign")
                container.jumpToFunctionPaneDescriptionsInHistory({FunctionPaneDescription("A", nullptr)});
            else
                container.jumpToFunctionPaneDescriptionsInHistoryAtIndex(where.toInt());
        } else if (operation == "remove") {
            container.removeLastFunctionPaneDescriptionAndTakeHistorySnapshot(true);
        } else if (operation == "replace last") {
            // Expects the warning as well as hiding it: Qt Test fails the row if the message
            // doesn't come.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot replace the last pane"));
            container.replaceFunctionPaneWithFunctionPaneDescription(
                FunctionPaneDescription("C", nullptr), true);
        }
        QVERIFY(notices.exactly(0));
        QCOMPARE(container.functionPaneDescriptions(), path);
        QCOMPARE(container.functionPaneDescriptionsHistory(), history);
        QCOMPARE(container.currentIndexInHistory(), index);
    }

    void backFromTheFirstReplacementEmptiesThePath()
    {
        FunctionPaneDescriptionsContainer container;
        const FunctionPaneDescription P("A", nullptr);
        container.replaceFunctionPaneDescriptionsWithFunctionPaneDescriptions({P}, true);
        // Snapshot 0 is the empty path from before the replacement, and that counts as a place to
        // go back to.
        QVERIFY(container.canGoBackInHistory());
        container.goBackInHistory();
        QVERIFY(container.functionPaneDescriptions().isEmpty());
        QCOMPARE(container.currentIndexInHistory(), 0);
        QVERIFY(container.allFunctionPaneDescriptionsBeforeCurrentDescription().isEmpty());
        // Forward returns to the path as it was, through a copy of it.
        container.goForwardInHistory();
        // Going back stored the live path as snapshot 1. Forward shows that snapshot, so the name
        // is the same and the identity is not.
        QCOMPARE(names(container.functionPaneDescriptions()), QStringList {"A"});
        QVERIFY(container.functionPaneDescriptions().first() != P);
    }

    void jumpingWhileLiveRecordsTheLivePathFirst()
    {
        FunctionPaneDescriptionsContainer container;
        container.replaceFunctionPaneDescriptionsWithFunctionPaneDescriptions(
            {FunctionPaneDescription("A", nullptr)}, true);
        container.addFunctionPaneDescription(FunctionPaneDescription("B", nullptr), true);
        container.addFunctionPaneDescription(FunctionPaneDescription("C", nullptr), true);
        // Each change stored the path before it: empty, A, then A and B. The live path A, B, C is
        // not in the history yet.
        QCOMPARE(sizes(container.functionPaneDescriptionsHistory()), (QList<int> {0, 1, 2}));
        // The back menu lists the snapshots newest first; choosing one jumps to it.
        const QList<FunctionPaneDescriptionList> back =
            container.allFunctionPaneDescriptionsBeforeCurrentDescription();
        QCOMPARE(sizes(back), (QList<int> {2, 1, 0}));
        Notices notices(&container);
        // Newest first, entry 1 is the path with A alone, which is snapshot 1 in the history. The
        // list is found by its descriptions, so it has to come from this container.
        container.jumpToFunctionPaneDescriptionsInHistory(back.at(1));
        QVERIFY(notices.exactly(1));
        QCOMPARE(container.currentIndexInHistory(), 1);
        QCOMPARE(names(container.functionPaneDescriptions()), QStringList {"A"});
        // The live path [A, B, C] was appended, so forward reaches it.
        QCOMPARE(sizes(container.functionPaneDescriptionsHistory()), (QList<int> {0, 1, 2, 3}));
        // What lies ahead is listed oldest first, so in both lists the entry nearest to the
        // current index comes first.
        QCOMPARE(sizes(container.allFunctionPaneDescriptionsAfterCurrentDescription()), (QList<int> {2, 3}));
        container.jumpToFunctionPaneDescriptionsInHistoryAtIndex(3);
        QCOMPARE(names(container.functionPaneDescriptions()), (QStringList {"A", "B", "C"}));
        // A jump from history records nothing.
        QCOMPARE(container.functionPaneDescriptionsHistory().size(), 4);
    }

    void removingAndReplacingTheLastPane()
    {
        FunctionPaneDescriptionsContainer container;
        // Replaced without a snapshot, so the history is empty and the only entry found later
        // comes from the replacement below.
        container.replaceFunctionPaneDescriptionsWithFunctionPaneDescriptions(
            {FunctionPaneDescription("A", nullptr), FunctionPaneDescription("B", nullptr)}, false);
        Notices notices(&container);
        container.replaceFunctionPaneWithFunctionPaneDescription(FunctionPaneDescription("C", nullptr), true);
        QCOMPARE(names(container.functionPaneDescriptions()), (QStringList {"A", "C"}));
        // The snapshot holds the path before the replacement, with B still at its end.
        QCOMPARE(names(container.functionPaneDescriptionsHistory().last()), (QStringList {"A", "B"}));
        container.removeLastFunctionPaneDescriptionAndTakeHistorySnapshot(false);
        QCOMPARE(names(container.functionPaneDescriptions()), QStringList {"A"});
        // Removing with false stores nothing, so A, C can't be reached by going back.
        QCOMPARE(container.functionPaneDescriptionsHistory().size(), 1);
        QVERIFY(notices.exactly(2));
    }

    // A pane that changes its own parameters in place snapshots first, so back shows the old ones.
    void aPaneChangingItsParametersKeepsTheOldOnesReachable()
    {
        FunctionPaneDescriptionsContainer container;
        const FunctionPaneDescription editor("EditPersonSheetPane", nullptr);
        editor.setLocalFunctionPaneAttribute("name", "Ada");
        container.replaceFunctionPaneDescriptionsWithFunctionPaneDescriptions({editor}, false);
        // Must come before the change below. The snapshot's copies have attributes of their own,
        // so the new name doesn't reach them; taken afterwards, it would hold "Grace" and "Ada"
        // would be lost.
        container.takeHistorySnapshotOfCurrentFunctionPaneDescriptions();
        container.functionPaneDescriptions().last().setLocalFunctionPaneAttribute("name", "Grace");
        // Stores the live path with "Grace" as snapshot 1 and shows snapshot 0.
        container.goBackInHistory();
        QCOMPARE(container.functionPaneDescriptions().last().localFunctionPaneAttribute("name").toString(),
            QString("Ada"));
        // The shown description is snapshot 0's own; the next change drops that snapshot and the
        // later one before recording the path, so the history holds only what the user saw.
        container.functionPaneDescriptions().last().setLocalFunctionPaneAttribute("name", "Lovelace");
        container.addFunctionPaneDescription(FunctionPaneDescription("Other", nullptr), true);
        // From index 0 both snapshots are dropped, and one copy of the path shown, now named
        // "Lovelace", is recorded.
        QCOMPARE(container.functionPaneDescriptionsHistory().size(), 1);
        QCOMPARE(container.functionPaneDescriptionsHistory()
                     .last()
                     .last()
                     .localFunctionPaneAttribute("name")
                     .toString(),
            QString("Lovelace"));
        container.goForwardInHistory(); // nothing ahead any more
        QCOMPARE(container.currentIndexInHistory(), -1);
    }

    void modelObjectsNameTheirEditors_data()
    {
        // An empty paneName marks an entity without an editor of its own; key then has no meaning.
        QTest::addColumn<QString>("entity");
        QTest::addColumn<QString>("paneName");
        QTest::addColumn<QString>("key");
        QTest::newRow("person") << "Person"
                                << "EditPersonSheetPane"
                                << "personObject";
        QTest::newRow("family") << "Family"
                                << "EditFamilySheetPane"
                                << "familyObject";
        QTest::newRow("place") << "Place"
                               << "EditPlaceSheetPane"
                               << "placeObject";
        QTest::newRow("source") << "Source"
                                << "EditSourceSheetPane"
                                << "sourceObject";
        QTest::newRow("to-do") << "ToDo"
                               << "EditToDoSheetPane"
                               << "toDoObject";
        QTest::newRow("person event") << "PersonEvent"
                                      << "EditPersonEventSheetPane"
                                      << "personEventObject";
        QTest::newRow("person fact") << "PersonFact"
                                     << "EditPersonFactSheetPane"
                                     << "personFactObject";
        QTest::newRow("family event") << "FamilyEvent"
                                      << "EditFamilyEventSheetPane"
                                      << "familyEventObject";
        // The media kinds differ in their panes but share one key, so a media pane finds its
        // object under the same name whatever its kind.
        QTest::newRow("picture") << "MediaPicture"
                                 << "EditPictureMediaSheetPane"
                                 << "mediaObject";
        QTest::newRow("pdf") << "MediaPDF"
                             << "EditPDFMediaSheetPane"
                             << "mediaObject";
        QTest::newRow("link") << "MediaURL"
                              << "EditURLMediaSheetPane"
                              << "mediaObject";
        QTest::newRow("video") << "MediaVideo"
                               << "EditVideoMediaSheetPane"
                               << "mediaObject";
        QTest::newRow("sound") << "MediaAudio"
                               << "EditAudioMediaSheetPane"
                               << "mediaObject";
        // From here on the entities have no editor, and asking for one must give a null
        // description and not one with an empty name.
        QTest::newRow("label") << "Label"
                               << ""
                               << "";
        QTest::newRow("note") << "Note"
                              << ""
                              << "";
        QTest::newRow("repository") << "SourceRepository"
                                    << ""
                                    << "";
        QTest::newRow("citation") << "SourceRelation"
                                  << ""
                                  << "";
    }

    void modelObjectsNameTheirEditors()
    {
        QFETCH(QString, entity);
        QFETCH(QString, paneName);
        QFETCH(QString, key);
        ManagedObjectContext context;
        // Made from the entity's name, so one test body serves the whole table.
        ManagedObject *object = context.insertNewObject(entity);
        QVERIFY(object);
        const FunctionPaneDescription description =
            ObjectEditDescriptions::objectEditFunctionPaneDescription(object);
        if (paneName.isEmpty()) {
            QVERIFY(description.isNull());
            return;
        }
        QCOMPARE(description.functionPaneName(), paneName);
        QCOMPARE(description.managedObjectContext(), &context);
        // Exactly one attribute: nothing else may travel along with the object.
        QCOMPARE(description.localFunctionPaneAttributes().keys(), QStringList {key});
        QCOMPARE(kvcObject(description.localFunctionPaneAttribute(key)), object);
        // Each call makes a new description.
        QVERIFY(ObjectEditDescriptions::objectEditFunctionPaneDescription(object) != description);
    }

    void eventsAndFactsAreEditedInTheirOwnersEditors()
    {
        ManagedObjectContext context;
        Person *person = context.createNewPerson();
        Family *family = context.createNewFamily();
        auto *birth = context.insertNew<PersonEvent>("PersonEvent");
        birth->setToOne("person", person);
        auto *fact = context.insertNew<PersonFact>("PersonFact");
        fact->setToOne("person", person);
        auto *marriage = context.insertNew<FamilyEvent>("FamilyEvent");
        marriage->setToOne("family", family);
        // Left without a person on purpose: an event without an owner has nothing to edit.
        auto *orphan = context.insertNew<PersonEvent>("PersonEvent");
        Place *place = context.createNewPlace();

        QCOMPARE(ObjectEditDescriptions::objectToEditForObject(birth), person);
        QCOMPARE(ObjectEditDescriptions::objectToEditForObject(fact), person);
        QCOMPARE(ObjectEditDescriptions::objectToEditForObject(marriage), family);
        // An object that isn't part of another one is its own answer.
        QCOMPARE(ObjectEditDescriptions::objectToEditForObject(place), place);
        QVERIFY(!ObjectEditDescriptions::objectToEditForObject(orphan));
        QVERIFY(!ObjectEditDescriptions::objectToEditForObject(nullptr));
        // The two calls in the order an edit request needs them: first from the event to its
        // owner, then from the owner to its editor.
        const FunctionPaneDescription editor = ObjectEditDescriptions::objectEditFunctionPaneDescription(
            ObjectEditDescriptions::objectToEditForObject(birth));
        QCOMPARE(editor.functionPaneName(), QString("EditPersonSheetPane"));
    }

    void paneClassesAreFoundByName()
    {
        const FunctionPaneDescription description("NavigationTestPane", nullptr);
        description.setLocalFunctionPaneAttribute("name", "Ada");
        // Gives an object through which the static functions of the class named in the description
        // can be asked without making a pane.
        const std::unique_ptr<FunctionPaneClass> paneClass =
            FunctionPaneClass::functionPaneClassForDescription(description);
        QVERIFY(paneClass);
        QCOMPARE(paneClass->className(), QString("NavigationTestPane"));
        QVERIFY(!paneClass->canBeDeferedFromMainWindow());
        // NavigationTestPane doesn't define this one, so the answer is the one it has from the
        // base class.
        QVERIFY(paneClass->isPaneValidForFunctionPaneDescription(description));
        QCOMPARE(FunctionPaneClass::displayTitle(description), QString("Pane of Ada"));
        // The caller owns the new pane.
        std::unique_ptr<BaseFunctionPaneController> pane(
            FunctionPaneClass::functionPaneForDescription(description));
        auto *testPane = qobject_cast<NavigationTestPane *>(pane.get());
        QVERIFY(testPane);
        QVERIFY(testPane->m_description == description);

        // A class that answers nothing itself gets the answers of every pane class.
        const FunctionPaneDescription plain("PlainTestPane", nullptr);
        // The fallback text is what a user would see for a pane class without a title function of
        // its own.
        QCOMPARE(FunctionPaneClass::displayTitle(plain), QString("No Display Name has been set"));
        QVERIFY(FunctionPaneClass::displayIcon(plain).isNull());
        const std::unique_ptr<FunctionPaneClass> plainClass =
            FunctionPaneClass::functionPaneClassForDescription(plain);
        QVERIFY(plainClass->canBeDeferedFromMainWindow());
        QVERIFY(!plainClass->displayLoadingScreenPriorToOpen());
        QVERIFY(!plainClass->supportsHandoff());
    }

    // A pane name no class is registered for stands for a function not built yet: its page says so,
    // titled as the function bar names the function. A description without a name has nothing.
    void aPaneNameWithoutAClassYieldsThePageSayingItIsNotAvailable()
    {
        const FunctionPaneDescription description("NotBuiltYetPane", nullptr);
        // Anchored at both ends, because an unanchored pattern would also accept a longer message
        // that merely contains this text.
        const QRegularExpression message("^No Function Pane for Pane Name NotBuiltYetPane$");
        // One call covers one message, so it is repeated before each of the three lookups. Each of
        // them has to warn.
        QTest::ignoreMessage(QtWarningMsg, message);
        QVERIFY(FunctionPaneClass::functionPaneClassForDescription(description));
        QTest::ignoreMessage(QtWarningMsg, message);
        std::unique_ptr<BaseFunctionPaneController> pane(
            FunctionPaneClass::functionPaneForDescription(description));
        QVERIFY(qobject_cast<UnavailableFunctionPane *>(pane.get()));
        QTest::ignoreMessage(QtWarningMsg, message);
        const QString title = FunctionPaneClass::displayTitle(description);
        // Compared with the function that makes the title rather than with fixed text, so this
        // holds whatever wording it uses.
        QCOMPARE(title, UnavailableFunctionPane::functionTitleForPaneName(QStringLiteral("NotBuiltYetPane")));
        QVERIFY(!title.isEmpty());
        // Without a name the result is null and not the page for unavailable functions, so callers
        // have to check it.
        QVERIFY(
            !FunctionPaneClass::functionPaneClassForDescription(FunctionPaneDescription(QString(), nullptr)));
    }
};

// The moc output included below needs the classes above it, since they are defined in this source
// file and not in a header.
KW_TEST_MAIN(TestNavigationPath)
#include "tst_navigationpath.moc"
