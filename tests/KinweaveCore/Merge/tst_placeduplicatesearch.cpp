/*
 * Checks how places that may be one place are found, scored, marked and merged, and that the merge
 * can be taken back. One table-driven test gives the search two places and asks whether the second
 * is found, by name, state, country and distance. The longer test hangs events, a citation, a
 * picture and a coordinate on three places, merges them into a fourth and follows each of these
 * through the merge and its undo. The search is used in a fixed order: construct it with the place
 * to keep, generate results, mark rows, then execute.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Merge/PlaceDuplicateSearch.h"
#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Coordinate.h"
#include "KinweaveCore/Model/Entities/MediaPicture.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Model/Entities/SourceRelation.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/UndoManager.h"

#include <QTest>

namespace {
Place *makePlace(
    ManagedObjectContext &context, const char *place, const char *state = "", const char *country = "")
{
    Place *made = context.createNewPlace();
    made->setPlace(QString::fromUtf8(place));
    made->setState(QString::fromUtf8(state));
    made->setCountry(QString::fromUtf8(country));
    return made;
}

// createCoordinate answers the coordinate a place already has, so calling this twice for one place
// moves it instead of adding a second one.
void setCoordinate(Place *place, double latitude, double longitude)
{
    Coordinate *coordinate = place->createCoordinate();
    coordinate->setLatitude(latitude);
    coordinate->setLongitude(longitude);
}
} // namespace

// Places that may be one place, and their merge.
class TestPlaceDuplicateSearch : public QObject
{
    Q_OBJECT

private slots:
    void scores_data()
    {
        QTest::addColumn<QStringList>("a");
        QTest::addColumn<QStringList>("b");
        // Coordinates of b relative to a's at 39.8 N, 89.6 W: none, near, far.
        QTest::addColumn<int>("coordinates");
        QTest::addColumn<bool>("found");
        // The order place, state, country is what scores() relies on when it reads indexes 0, 1
        // and 2.
        const auto parts = [](const char *place, const char *state, const char *country) {
            return QStringList {
                QString::fromUtf8(place), QString::fromUtf8(state), QString::fromUtf8(country)};
        };
        // Illinois has to match IL, and a country given on one side only must not rule the pair
        // out.
        QTest::newRow("state written out and abbreviated")
            << parts("Springfield", "Illinois", "") << parts("Springfield", "IL", "USA") << 0 << true;
        QTest::newRow("all in one field")
            << parts("Springfield, Illinois", "", "") << parts("Springfield, IL, USA", "", "") << 0 << true;
        QTest::newRow("near coordinates")
            << parts("Springfield", "", "") << parts("Springfeld", "", "") << 1 << true;
        // All the texts agree here; the distance alone has to keep the pair apart.
        QTest::newRow("same name far apart")
            << parts("Springfield", "Illinois", "") << parts("Springfield", "Illinois", "") << 2 << false;
        QTest::newRow("another place")
            << parts("Springfield", "Illinois", "") << parts("Chicago", "Illinois", "") << 0 << false;
    }
    void scores()
    {
        QFETCH(QStringList, a);
        QFETCH(QStringList, b);
        QFETCH(int, coordinates);
        QFETCH(bool, found);
        ManagedObjectContext context;
        Place *searched = makePlace(context, a[0].toUtf8(), a[1].toUtf8(), a[2].toUtf8());
        Place *other = makePlace(context, b[0].toUtf8(), b[1].toUtf8(), b[2].toUtf8());
        if (coordinates) {
            setCoordinate(searched, 39.8, -89.6);
            // Case 1 puts the other place 0.01 degrees away each way, about 1.4 km; case 2 puts it
            // 2.6 degrees south and 3.7 west, more than 400 km off.
            setCoordinate(other, coordinates == 1 ? 39.81 : 37.2, coordinates == 1 ? -89.61 : -93.3);
        }
        context.processPendingChanges();
        PlaceDuplicateSearch search(searched);
        const QList<PlaceDuplicateSearchResult> results = search.generateResults();
        QCOMPARE(!results.isEmpty(), found);
        if (found) {
            QCOMPARE(results.first().place, other);
            QCOMPARE(results.first().hasCoordinate, coordinates != 0);
        }
    }

    void aPlaceAddedByHandIsListedAtItsScoreAndMergedWithTheOthers()
    {
        ManagedObjectContext context;
        // Events are looked up below by the identifier of their type, so the standard types must
        // exist first.
        ConclusionType::addOrUpdateStandardConclusionTypes(&context, false);
        Place *kept = makePlace(context, "Springfield", "Illinois");
        Place *abbreviated = makePlace(context, "Springfield", "IL", "USA");
        Place *nearby = makePlace(context, "Springfeld");
        Place *byHand = makePlace(context, "Sangamon County");
        // Only this place gets a coordinate, so a coordinate on the kept place after the merge can
        // have come from nowhere else.
        setCoordinate(nearby, 39.8, -89.6);
        Person *ann = context.createNewPerson();
        ann->setBirthDate(QStringLiteral("1850"));
        ann->firstEventWithIdentifier(QStringLiteral("_PersonEvent_Birth"))->setAssignedPlace(abbreviated);
        Person *ben = context.createNewPerson();
        ben->setDeathDate(QStringLiteral("1900"));
        ben->firstEventWithIdentifier(QStringLiteral("_PersonEvent_Death"))->setAssignedPlace(byHand);
        auto *source = context.insertNew<Source>();
        SourceRelation *citation = source->addObjectToSource(nearby);
        auto *picture = context.insertNew<MediaPicture>();
        abbreviated->addMedia(picture);
        context.processPendingChanges();
        QCoreApplication::processEvents();
        // The setup's undo group is closed before the count is taken; otherwise the merge could
        // join it and the comparison with undoSteps + 1 would fail.
        const int undoSteps = context.undoManager()->undoCount();

        PlaceDuplicateSearch search(kept);
        search.generateResults();
        QCOMPARE(search.results().size(), qsizetype(2));
        QCOMPARE(search.results()[0].place, abbreviated);
        QCOMPARE(search.results()[1].place, nearby);
        search.addUserSelectedPlaceToResults(byHand);
        // Its name does not agree: it scores nothing and comes last, marked.
        QCOMPARE(search.results().size(), qsizetype(3));
        QCOMPARE(search.results()[2].place, byHand);
        QVERIFY(search.results()[2].selectedForMerge && search.results()[2].addedByUser);
        // The place being kept cannot be merged into itself, so adding it leaves the list at
        // three.
        search.addUserSelectedPlaceToResults(kept);
        QCOMPARE(search.results().size(), qsizetype(3));
        search.setSelectedForMerge(0, true);
        search.setSelectedForMerge(1, true);

        QVERIFY(search.executeMergeForSelectedPlaces());
        context.processPendingChanges();
        QVERIFY(!abbreviated->isAlive() && !nearby->isAlive() && !byHand->isAlive());
        // Ann's birth came from the abbreviated place and Ben's death from the one added by hand,
        // which makes two.
        QCOMPARE(kept->events().size(), qsizetype(2));
        QCOMPARE(kept->sourceRelations(), QList<SourceRelation *> {citation});
        QCOMPARE(kept->allMedia(), QList<BaseMedia *> {picture});
        // The kept place had no country and takes the one from the abbreviated place.
        QCOMPARE(kept->country(), QStringLiteral("USA"));
        QVERIFY(kept->hasCoordinate());
        QCOMPARE(context.undoManager()->undoCount(), undoSteps + 1);

        context.undoManager()->undo();
        context.processPendingChanges();
        // The pointers are the ones from before the merge: undo revives the same objects rather
        // than making new ones.
        QVERIFY(abbreviated->isAlive() && nearby->isAlive() && byHand->isAlive());
        QVERIFY(kept->events().isEmpty());
        QCOMPARE(abbreviated->events().size(), qsizetype(1));
        QCOMPARE(byHand->events().size(), qsizetype(1));
        QCOMPARE(nearby->sourceRelations(), QList<SourceRelation *> {citation});
        QVERIFY(!kept->hasCoordinate());
        QCOMPARE(kept->country(), QString());
    }

    void nothingMarkedMergesNothing()
    {
        ManagedObjectContext context;
        Place *kept = makePlace(context, "Springfield", "Illinois");
        Place *other = makePlace(context, "Springfield", "IL");
        PlaceDuplicateSearch search(kept);
        search.generateResults();
        // Generated results start unmarked, so the merge finds nothing to do and answers false.
        QVERIFY(!search.executeMergeForSelectedPlaces());
        QVERIFY(other->isAlive());
    }
};

KW_TEST_MAIN(TestPlaceDuplicateSearch)
#include "tst_placeduplicatesearch.moc"
