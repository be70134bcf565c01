/*
 * Drives an EditEventPlaceController from typed names and coordinates through a commit, then
 * checks the events and places as well as the controller. The Fixture supplies the places and two
 * events, and Delegates answers the controller's questions and carries out its assignments, so a
 * committed place reaches the event only through that class. Each test creates the controller on
 * the event's current place, sets the UI delegate, enters names, commits and then reads the
 * result. Whether a question comes up depends on how many places match and whether another event
 * uses the place.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Controllers/EditEventPlaceController.h"
#include "KinweaveCore/Model/Entities/Coordinate.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include <QTest>

#include <optional>

namespace {

using Names = EditEventPlaceController::Names;

// Plays both delegates as the event editors do: an assignment becomes the event's place; a question
// is recorded and answered with the given choice at once, or left open.
class Delegates : public EditEventPlaceControllerUIDelegate, public EditEventPlaceControllerAssignDelegate
{
public:
    // The event is kept as a plain pointer and written on each assignment, so it has to outlive
    // this object.
    explicit Delegates(Event *event)
        : m_event(event)
    {
    }
    // Must be set before the commit, because the question is answered from inside the delegate
    // call. While it is empty, a question stays open and the commit stays unfinished.
    std::optional<int> answer;
    QStringList lastChoices;
    int questions = 0;
    int displayReports = 0;
    QList<Place *> assignments;
    // Holds the completion of a question left open. Nothing here clears it, so a test that expects
    // another open question resets it first.
    std::function<void(int)> openQuestion;

    void editEventPlaceControllerDidChangePlaceNameComponentsAndCoordinatesToDisplay(
        EditEventPlaceController *) override
    {
        ++displayReports;
    }
    void editEventPlaceControllerWantsToAskQuestionWithTitle(const QString &, const QString &,
        const QStringList &choices, std::function<void(int)> completion) override
    {
        // Counted and recorded before the answer is given, since the completion runs the rest of
        // the commit before it returns.
        ++questions;
        lastChoices = choices;
        if (answer)
            completion(*answer);
        else
            openQuestion = completion;
    }
    void editEventPlaceControllerWantsToAssignPlace(EditEventPlaceController *, Place *place) override
    {
        // The place may be null: committing blank names takes the event's place away.
        assignments.append(place);
        m_event->setAssignedPlace(place);
    }

private:
    Event *m_event;
};

// The names come in the order place, county, state, country, and namesOf returns them in the same
// order so the two can be compared. Nothing is looked up first, so calling this twice with the
// same names gives two places.
Place *makePlace(ManagedObjectContext &context, const Names &names)
{
    Place *place = context.createNewPlace();
    place->setPlace(names[0]);
    place->setCounty(names[1]);
    place->setState(names[2]);
    place->setCountry(names[3]);
    return place;
}

Names namesOf(const Place *place)
{
    return {place->place(), place->county(), place->state(), place->country()};
}

// A small database: London shared by two events, a village with umlauts, a town of its own event, and
// two places of one name.
struct Fixture
{
    // Only the other event gets a place here. London becomes shared once a test assigns it to the
    // first event as well, and that is what makes a rename ask a question.
    Fixture()
    {
        Person *person = context.createNewPerson();
        event = person->createNewPersonEvent();
        other = person->createNewPersonEvent();
        places[QStringLiteral("london")] = makePlace(context, {"London", "", "", "England"});
        places[QStringLiteral("muller")] = makePlace(context, {"Müllerdorf", "", "Bayern", "Deutschland"});
        places[QStringLiteral("solo")] = makePlace(context, {"Soloville", "", "", ""});
        places[QStringLiteral("springfieldA")] =
            makePlace(context, {"Springfield", "Sangamon", "Illinois", "USA"});
        // Same four names as the place before it, so typing them matches two places and forces a
        // choice: answer 0 or 1 picks one of them, 2 cancels.
        places[QStringLiteral("springfieldB")] =
            makePlace(context, {"Springfield", "Sangamon", "Illinois", "USA"});
        other->setAssignedPlace(places.value(QStringLiteral("london")));
    }
    int placeCount() const { return context.placeCountInContext(); }

    ManagedObjectContext context;
    Event *event = nullptr;
    Event *other = nullptr;
    // Looking up an unknown or empty key gives a null pointer, which the tests use to start an
    // event without a place.
    QHash<QString, Place *> places;
};

} // namespace

class TestEditEventPlaceController : public QObject
{
    Q_OBJECT
private slots:
    void matching_data();
    void matching();
    void coordinates_data();
    void coordinates();
    void completionRunsOnceAndNeverAfterTeardown();
    void matchingStaysOnePassOverManyPlaces();
};

// The answer is the index of the chosen button. For a shared place 0 renames it for all events, 1
// makes a separate place for this event and 2 cancels; for several matches 0 and 1 pick a place
// and 2 cancels.
void TestEditEventPlaceController::matching_data()
{
    QTest::addColumn<QString>("startPlace"); // key of the event's place, or empty
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<int>("answer"); // -1: no question expected
    QTest::addColumn<QString>("expectedPlace"); // key of the assigned place, "new", or empty for none
    QTest::addColumn<int>("newPlaces");
    QTest::addColumn<QStringList>("londonAfter"); // London's names afterwards
    QTest::addColumn<QStringList>("otherEventPlace"); // the names of the other event's place

    const QStringList london {"London", "", "", "England"};
    QTest::newRow("exact") << QString() << london << -1 << "london" << 0 << london << london;
    QTest::newRow("other case and accents")
        << QString() << QStringList {"MULLERDORF", "", "bayern", "deutschland"} << -1 << "muller" << 0
        << london << london;
    // All four names have to agree. An empty county is a value of its own and not a wildcard, so
    // London with Middlesex does not match London without a county.
    QTest::newRow("extra county is another place")
        << QString() << QStringList {"London", "Middlesex", "", "England"} << -1 << "new" << 1 << london
        << london;
    QTest::newRow("shared place renamed for all")
        << "london" << QStringList {"Londinium", "", "", "England"} << 0 << "london" << 0
        << QStringList {"Londinium", "", "", "England"} << QStringList {"Londinium", "", "", "England"};
    QTest::newRow("shared place renamed for this event")
        << "london" << QStringList {"Londinium", "", "", "England"} << 1 << "new" << 1 << london << london;
    QTest::newRow("shared place rename cancelled")
        << "london" << QStringList {"Londinium", "", "", "England"} << 2 << "london" << 0 << london << london;
    // LONDON and London match as names, but storing the new spelling would change the text the
    // other event shows, so it is treated like any rename.
    QTest::newRow("case correction of a shared place asks too")
        << "london" << QStringList {"LONDON", "", "", "England"} << 0 << "london" << 0
        << QStringList {"LONDON", "", "", "England"} << QStringList {"LONDON", "", "", "England"};
    // No other event uses Soloville, so the same place object takes the new name and the place
    // count stays the same.
    QTest::newRow("own place renamed without a question")
        << "solo" << QStringList {"Soloton", "", "", ""} << -1 << "solo" << 0 << london << london;
    // The event moves over to the existing London. Renaming Soloville instead would leave two
    // places with London's names.
    QTest::newRow("typing an existing place's names leaves the own one alone")
        << "solo" << london << -1 << "london" << 0 << london << london;
    QTest::newRow("no match") << QString() << QStringList {"Atlantis", "", "", ""} << -1 << "new" << 1
                              << london << london;
    QTest::newRow("several matches, the second chosen")
        << QString() << QStringList {"springfield", "sangamon", "illinois", "usa"} << 1 << "springfieldB" << 0
        << london << london;
    QTest::newRow("several matches, cancelled")
        << QString() << QStringList {"Springfield", "Sangamon", "Illinois", "USA"} << 2 << QString() << 0
        << london << london;
    // A name of one space counts as blank. Only the link from the event goes; London stays in the
    // database with its names, and the other event keeps it.
    QTest::newRow("no names take the place away")
        << "london" << QStringList {"", " ", "", ""} << -1 << QString() << 0 << london << london;
}

// Runs one row: sets the starting place, types the names, commits, and compares the event, the
// place count, the untouched places and the controller's own display with the row.
void TestEditEventPlaceController::matching()
{
    QFETCH(QString, startPlace);
    QFETCH(QStringList, typed);
    QFETCH(int, answer);
    QFETCH(QString, expectedPlace);
    QFETCH(int, newPlaces);
    QFETCH(QStringList, londonAfter);
    QFETCH(QStringList, otherEventPlace);

    Fixture fixture;
    Place *start = fixture.places.value(startPlace);
    fixture.event->setAssignedPlace(start);
    const int before = fixture.placeCount();
    // Read before the commit, because the commit may rename this very place.
    const QString soloName = fixture.places.value(QStringLiteral("solo"))->place();
    Delegates delegates(fixture.event);
    // With -1 the answer stays unset. A question that should not come up would then remain open,
    // and the completion count below would be 0 instead of 1.
    if (answer >= 0)
        delegates.answer = answer;
    // Declared after the fixture and the delegates, so it is destroyed before the event, context
    // and delegates it was given.
    EditEventPlaceController controller(start, fixture.event, &fixture.context, &delegates);
    controller.setUiDelegate(&delegates);
    controller.setCurrentPlaceNameComponentsWithPlaceName(typed[0], typed[1], typed[2], typed[3]);
    int completions = 0;
    controller.commitCurrentPlaceNamesToDatabaseWithCompletionHandler([&] { ++completions; });

    // Checked straight after the call with no event loop in between: with an immediate answer, the
    // whole commit finishes before the call returns.
    QCOMPARE(completions, 1);
    QCOMPARE(delegates.questions, answer >= 0 ? 1 : 0);
    if (answer >= 0)
        QCOMPARE(delegates.lastChoices.size(), 3);
    QCOMPARE(fixture.placeCount(), before + newPlaces);
    Place *assigned = fixture.event->assignedPlace();
    if (expectedPlace.isEmpty()) {
        QVERIFY(!assigned);
    } else if (expectedPlace == QLatin1String("new")) {
        QVERIFY(assigned);
        // The place must be none of the fixture's objects. Comparing names alone would not tell a
        // new place from a renamed one.
        QVERIFY(!fixture.places.values().contains(assigned));
        QCOMPARE(namesOf(assigned), (Names {typed[0], typed[1], typed[2], typed[3]}));
    } else {
        QCOMPARE(assigned, fixture.places.value(expectedPlace));
    }
    // The controller stands for what was assigned, and shows its names.
    QCOMPARE(controller.assignedPlaceToDisplay(), assigned);
    QCOMPARE(controller.placeNameToDisplay(), assigned ? assigned->place() : QString());
    const Names expectedLondon {londonAfter[0], londonAfter[1], londonAfter[2], londonAfter[3]};
    QCOMPARE(namesOf(fixture.places.value(QStringLiteral("london"))), expectedLondon);
    QCOMPARE(namesOf(fixture.other->assignedPlace()),
        (Names {otherEventPlace[0], otherEventPlace[1], otherEventPlace[2], otherEventPlace[3]}));
    // A matched place keeps its own spelling.
    QCOMPARE(fixture.places.value(QStringLiteral("muller"))->place(), QStringLiteral("Müllerdorf"));
    // This is the one row that may write to Soloville; in the others its name has to be the one
    // read before the commit.
    if (QByteArray(QTest::currentDataTag()) == "own place renamed without a question")
        QCOMPARE(fixture.places.value(QStringLiteral("solo"))->place(), QStringLiteral("Soloton"));
    else
        QCOMPARE(fixture.places.value(QStringLiteral("solo"))->place(), soloName);
    // Answer 2 is the cancel button in both kinds of question. A commit that asked nothing does
    // not count as cancelled.
    QCOMPARE(controller.lastCommitWasCancelled(), answer == 2);
}

void TestEditEventPlaceController::coordinates_data()
{
    // Kept apart from the numbers, because 0.0 and 0.0 is a real position and must not be taken
    // for a missing coordinate.
    QTest::addColumn<bool>("given");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::newRow("on the equator and the prime meridian") << true << 0.0 << 0.0;
    QTest::newRow("none") << false << 0.0 << 0.0;
    QTest::newRow("London") << true << 51.5 << -0.1;
}

void TestEditEventPlaceController::coordinates()
{
    QFETCH(bool, given);
    QFETCH(double, latitude);
    QFETCH(double, longitude);

    Fixture fixture;
    Delegates delegates(fixture.event);
    EditEventPlaceController controller(nullptr, fixture.event, &fixture.context, &delegates);
    controller.setUiDelegate(&delegates);
    QVERIFY(!controller.latitudeCoordinateToDisplay());
    controller.setCurrentPlaceNameComponentsWithPlaceName(
        QStringLiteral("Null Island"), QString(), QString(), QString());
    // Set before the commit, which writes the names and the coordinate to the new place together.
    if (given)
        controller.setLatitutdeCoordinate(latitude, longitude);
    // An empty completion handler is accepted.
    controller.commitCurrentPlaceNamesToDatabaseWithCompletionHandler({});

    Place *place = fixture.event->assignedPlace();
    QVERIFY(place);
    QCOMPARE(place->hasCoordinate(), given);
    QCOMPARE(controller.latitudeCoordinateToDisplay().has_value(), given);
    QCOMPARE(controller.longitudeCoordinateToDisplay().has_value(), given);
    if (given) {
        QCOMPARE(place->coordinate()->latitude(), latitude);
        QCOMPARE(place->coordinate()->longitude(), longitude);
        QCOMPARE(*controller.latitudeCoordinateToDisplay(), latitude);
        QCOMPARE(*controller.longitudeCoordinateToDisplay(), longitude);
    }

    // A fresh controller for the place shows the stored coordinate the same way.
    EditEventPlaceController again(place, fixture.event, &fixture.context, &delegates);
    QCOMPARE(again.latitudeCoordinateToDisplay().has_value(), given);
    if (given)
        QCOMPARE(*again.longitudeCoordinateToDisplay(), longitude);
    // A value that is no coordinate is refused and changes nothing.
    again.setLatitutdeCoordinate(91.0, 0.0);
    again.setLatitutdeCoordinate(qQNaN(), 0.0);
    QCOMPARE(again.latitudeCoordinateToDisplay().has_value(), given);
}

// Leaves the question open to check the time between asking and answering: a second commit, a
// repeated answer, and an answer that arrives after the controller is gone.
void TestEditEventPlaceController::completionRunsOnceAndNeverAfterTeardown()
{
    Fixture fixture;
    Place *london = fixture.places.value(QStringLiteral("london"));
    fixture.event->setAssignedPlace(london);
    Delegates delegates(fixture.event);
    // Created on the heap so that it can be deleted while a question is still open.
    auto *controller = new EditEventPlaceController(london, fixture.event, &fixture.context, &delegates);
    controller->setUiDelegate(&delegates);
    controller->setCurrentPlaceNameComponentsWithPlaceName(
        QStringLiteral("Londinium"), QString(), QString(), QStringLiteral("England"));
    int first = 0;
    int second = 0;
    controller->commitCurrentPlaceNamesToDatabaseWithCompletionHandler([&] { ++first; });
    QVERIFY(controller->isCommitting());
    QVERIFY(delegates.openQuestion);
    // A second commit while the question is open joins it: no second question.
    controller->commitCurrentPlaceNamesToDatabaseWithCompletionHandler([&] { ++second; });
    QCOMPARE(delegates.questions, 1);
    QCOMPARE(first + second, 0);
    std::function<void(int)> answer = delegates.openQuestion;
    // The first answer gives this event its own Londinium and finishes both waiting commits. The
    // second one would rename London for all events, so London's unchanged name shows that it was
    // ignored.
    answer(1);
    answer(0);
    QCOMPARE(first, 1);
    QCOMPARE(second, 1);
    QCOMPARE(london->place(), QStringLiteral("London"));
    QVERIFY(fixture.event->assignedPlace() != london);

    // Torn down while asking: the late answer writes nothing and runs nothing.
    delegates.openQuestion = nullptr;
    Place *own = fixture.event->assignedPlace();
    // The new place belongs to one event only and would be renamed without a question. Sharing it
    // makes the next commit ask.
    fixture.other->setAssignedPlace(own);
    controller->setCurrentPlaceNameComponentsWithPlaceName(
        QStringLiteral("Elsewhere"), QString(), QString(), QString());
    int third = 0;
    controller->commitCurrentPlaceNamesToDatabaseWithCompletionHandler([&] { ++third; });
    QVERIFY(delegates.openQuestion);
    controller->teardown();
    delete controller;
    // Choice 0 would rename the shared place and run the handler if the controller still acted on
    // it. The callback therefore has to stay callable after the controller is deleted.
    delegates.openQuestion(0);
    QCOMPARE(third, 0);
    QCOMPARE(own->place(), QStringLiteral("Londinium"));
}

void TestEditEventPlaceController::matchingStaysOnePassOverManyPlaces()
{
    // Twenty thousand places, one of them the one typed in another spelling: found among them all.
    ManagedObjectContext context;
    for (int i = 0; i < 20000; ++i)
        makePlace(
            context, {QStringLiteral("Town %1").arg(i), QStringLiteral("County %1").arg(i % 50), "", "Land"});
    Place *wanted = makePlace(context, {"Zürich", "", "", "Schweiz"});
    // A static call that needs only the context, so no event, delegate or controller is set up.
    // Case and the umlaut are ignored, and the result must hold that one place and nothing else.
    const QList<Place *> found =
        EditEventPlaceController::placesMatchingNames(&context, {"ZURICH", "", "", "schweiz"});
    QCOMPARE(found, QList<Place *> {wanted});
}

KW_TEST_MAIN(TestEditEventPlaceController)
#include "tst_editeventplacecontroller.moc"
