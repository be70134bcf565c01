/*
 * Checks the 3D family tree's controller without any real view: which persons it gathers, where it
 * lays out their cards and joints, and how it reacts to the mouse, options and deletions. Most
 * tests build a synthetic family whose generations are known in advance, call rebuildForPerson and
 * compare the scene with that knowledge. A recording delegate stands in for the window, supplying
 * the bounds and noting the reports. Cards are found again through objectForPerson after a change,
 * as a rebuild may replace them.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Drawing/CommonColorsHelper.h"
#include "KinweaveCore/Geo/VirtualTreeController.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/MediaPicture.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include <QBuffer>
#include <QSet>

namespace {

// Gender 0 is used for men, 1 for women and 2 for neither; the colour and picking tests rely on
// the first two.
Person *person(ManagedObjectContext &context, const QString &name, int gender)
{
    Person *p = context.createNewPerson();
    p->setFirstName(name);
    p->setGender(gender);
    return p;
}

// The children are added in list order, after both parents are set.
Family *family(
    ManagedObjectContext &context, Person *man, Person *woman, const QList<Person *> &children = {})
{
    Family *f = context.createNewFamily();
    f->setMan(man);
    f->setWoman(woman);
    for (Person *child : children)
        f->addChildToFamily(child);
    return f;
}

// A family around a root, each person with the generation it has relative to the root: `up`
// generations of ancestor couples, each with one more child; `down` generations of descendants,
// two children each, every descendant with a partner; and one stranger, connected to no one.
struct Generated
{
    Person *root = nullptr;
    Person *stranger = nullptr;
    QHash<Person *, int> generation;
    // The farthest generation from the root on the way to the person (a grandparent's sister is
    // reached through the great-grandparents).
    QHash<Person *, int> reach;
};

// Both loops work generation by generation: level holds the persons to continue from and doubles
// each round. Each of them adds three new persons, so 4 up and 4 down give 45 + 45 and the root,
// 91 in all. The stranger is created last and kept out of both hashes, so expected sets built from
// them leave it out.
Generated generatedFamily(ManagedObjectContext &context, int up, int down)
{
    Generated g;
    g.root = person(context, QStringLiteral("Root"), 0);
    g.generation[g.root] = 0;
    QList<Person *> level {g.root};
    for (int n = 1; n <= up; ++n) {
        QList<Person *> next;
        for (Person *child : std::as_const(level)) {
            Person *father = person(context, QStringLiteral("F%1").arg(n), 0);
            Person *mother = person(context, QStringLiteral("M%1").arg(n), 1);
            Person *sibling = person(context, QStringLiteral("S%1").arg(n), 2);
            family(context, father, mother, {child, sibling});
            g.generation[father] = g.generation[mother] = -n;
            // The sibling belongs to the child's generation but is reached through the parents.
            // For n = 2 that is an uncle or aunt: generation -1, reach 2.
            g.generation[sibling] = -n + 1;
            g.reach[father] = g.reach[mother] = g.reach[sibling] = n;
            next << father << mother;
        }
        level = next;
    }
    level = {g.root};
    for (int n = 1; n <= down; ++n) {
        QList<Person *> next;
        for (Person *parent : std::as_const(level)) {
            // The partner gets the other gender, so that each couple has one man and one woman for
            // the two roles. Partners are created together with the children, which leaves the
            // last generation without them.
            Person *partner = person(context, QStringLiteral("P%1").arg(n), parent->gender() == 0 ? 1 : 0);
            Person *a = person(context, QStringLiteral("D%1a").arg(n), 0);
            Person *b = person(context, QStringLiteral("D%1b").arg(n), 1);
            if (parent->gender() == 0)
                family(context, parent, partner, {a, b});
            else
                family(context, partner, parent, {a, b});
            // A partner belongs to the parent's generation and needs no further step, so reach and
            // generation are both n - 1. The root's own partner gets 0.
            g.generation[partner] = n - 1;
            g.generation[a] = g.generation[b] = n;
            g.reach[partner] = n - 1;
            g.reach[a] = g.reach[b] = n;
            next << a << b;
        }
        level = next;
    }
    g.stranger = person(context, QStringLiteral("Stranger"), 1);
    return g;
}

// A set hides a person shown twice, so a test that cares about duplicates has to compare the
// number of objects as well.
QSet<Person *> personsIn(const VirtualTreeController &controller)
{
    QSet<Person *> persons;
    for (const auto &object : controller.personObjects())
        persons.insert(object->representedPerson());
    return persons;
}

// Plays both delegate roles at once, so one object can be registered for either or both. It offers
// no window, layer or OpenGL context, which means these tests get by without drawing.
// doubleClicked is only compared as a pointer and belongs to the controller's scene.
struct RecordingDelegate : VirtualTreeControllerDelegateProtocol, VirtualTreeControllerViewDelegateProtocol
{
    int selectionReports = 0;
    QList<double> scales;
    int starts = 0, stops = 0;
    VirtualTreeObject *doubleClicked = nullptr;
    // Fixed, so that projected points do not depend on a screen.
    QRectF bounds {0, 0, 1000, 700};

    void mainOpenGLViewDidChangeSelection() override { ++selectionReports; }
    void virtualTreeControllerDidChangeScaleTo(VirtualTreeController *, double scale) override
    {
        scales << scale;
    }
    QRectF hiDPiBounds() const override { return bounds; }
    DrawingLayer *rootLayerFromView() const override { return nullptr; }
    bool makeOpenGLContextCurrent() override { return false; }
    QObject *getWindow() const override { return nullptr; }
    void didStartAnimation() override { ++starts; }
    void didStopAnimation() override { ++stops; }
    void didDoubleClickTreeObject(VirtualTreeObject *object) override { doubleClicked = object; }
};

} // namespace

class VirtualTreeControllerTest : public QObject
{
    Q_OBJECT

private slots:
    void collectModesGatherTheirGenerations_data()
    {
        // limit is the greatest reach a person may have to be shown in that mode; 1000 lies beyond
        // the generated family and so excludes no one.
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("limit");
        QTest::newRow("everyone connected") << 0 << 1000;
        QTest::newRow("two generations") << 1 << 2;
        QTest::newRow("three generations") << 2 << 3;
    }
    void collectModesGatherTheirGenerations()
    {
        QFETCH(int, mode);
        QFETCH(int, limit);
        ManagedObjectContext context;
        // Four generations each way are more than either limited mode may collect, so each limit
        // really cuts something off.
        const Generated g = generatedFamily(context, 4, 4);
        VirtualTreeController controller(&context);
        controller.setCollectMode(mode);
        controller.rebuildForPerson(g.root);
        QSet<Person *> expected;
        // The root has no entry in reach, and value() then gives 0, so it is always expected. A
        // limit of 2 leaves 1 + 9 ancestors and siblings + 13 descendants and partners = 23
        // persons, a limit of 3 leaves 51, and no limit leaves all 91.
        for (auto it = g.generation.cbegin(); it != g.generation.cend(); ++it)
            if (g.reach.value(it.key()) <= limit)
                expected.insert(it.key());
        QCOMPARE(personsIn(controller), expected);
        QVERIFY(!personsIn(controller).contains(g.stranger));
        // Each person in its generation's layer, older ones above.
        for (const auto &object : controller.personObjects()) {
            // Ancestors have negative generations and y points up, so the parents at -1 sit one
            // layer height above the root at 0.
            QCOMPARE(object->relativeGeneration, g.generation.value(object->representedPerson()));
            QCOMPARE(object->position.y(),
                float(-object->relativeGeneration * VirtualTreeController::layerHeight));
        }
        // The root is selected and looked at, the top layer is absolute generation 0.
        QCOMPARE(controller.selectedObject(), controller.objectForPerson(g.root));
        QCOMPARE(controller.selectedObject()->treeObjectType(), int(VirtualTreeObject::RootPersonType));
        QCOMPARE(controller.focus(), controller.objectForPerson(g.root)->position);
        // One tree, since everybody collected is connected to the root.
        QCOMPARE(controller.disjunctTrees().size(), size_t(1));
        const VirtualTreeDisjunctTree *tree = controller.disjunctTrees().front().get();
        // The family reaches 4 generations each way, so the smaller of that and the limit decides.
        QCOMPARE(tree->minRelativeGeneration, -std::min(limit, 4));
        QCOMPARE(tree->maxRelativeGeneration, std::min(limit, 4));
        // Absolute generations count down from the top layer: with the top at -2 the root, at 0,
        // gets 2.
        QCOMPARE(controller.objectForPerson(g.root)->absoluteGeneration(), std::min(limit, 4));
    }

    void cardsOfALayerDoNotOverlapAndJointsSitUnderTheirParents()
    {
        ManagedObjectContext context;
        const Generated g = generatedFamily(context, 3, 3);
        VirtualTreeController controller(&context);
        controller.rebuildForPerson(g.root);
        // Grouped by generation, because only cards of the same layer share a height and could run
        // into each other.
        QHash<int, QList<const VirtualTreePersonObject *>> layers;
        for (const auto &object : controller.personObjects())
            layers[object->relativeGeneration] << object.get();
        // Compares each pair of a layer once. Two cards are apart when their centres are at least
        // the sum of their half widths away from each other; cards that just touch are allowed.
        for (const auto &layer : std::as_const(layers))
            for (qsizetype i = 0; i < layer.size(); ++i)
                for (qsizetype j = i + 1; j < layer.size(); ++j)
                    QVERIFY2(std::abs(layer[i]->position.x() - layer[j]->position.x())
                            >= layer[i]->halfSize.x() + layer[j]->halfSize.x(),
                        qPrintable(layer[i]->representedPerson()->fullName() + QStringLiteral(" / ")
                            + layer[j]->representedPerson()->fullName()));
        // One joint per family, half a layer below its parents, between them; lines to each member.
        QCOMPARE(controller.familyObjects().size(), size_t(context.allFamiliesInContext().size()));
        for (const auto &joint : controller.familyObjects()) {
            Family *f = joint->representedFamily();
            auto *man = controller.objectForPerson(f->man());
            auto *woman = controller.objectForPerson(f->woman());
            // A card missing for either parent must stop the test here, before the pointers are
            // used.
            QVERIFY(man && woman);
            QCOMPARE(joint->position.y(), float(man->position.y() - VirtualTreeController::layerHeight / 2));
            QCOMPARE(joint->position.x(), (man->position.x() + woman->position.x()) / 2);
        }
        // Two parents and two children in every family here.
        QCOMPARE(controller.connections().size(), controller.familyObjects().size() * 4);
    }

    // Cousins who marry: the great-grandparents are reached along both lines and shown once.
    void aPedigreeCollapseIsShownOnce()
    {
        ManagedObjectContext context;
        Person *root = person(context, QStringLiteral("Root"), 0);
        Person *father = person(context, QStringLiteral("Father"), 0);
        Person *mother = person(context, QStringLiteral("Mother"), 1);
        Person *a = person(context, QStringLiteral("A"), 0), *b = person(context, QStringLiteral("B"), 1);
        Person *c = person(context, QStringLiteral("C"), 1), *d = person(context, QStringLiteral("D"), 0);
        Person *g1 = person(context, QStringLiteral("G1"), 0), *g2 = person(context, QStringLiteral("G2"), 1);
        // The father descends from a and b, the mother from d and c, and a and c are both children
        // of g1 and g2. That gives the root two paths to the same couple.
        family(context, father, mother, {root});
        family(context, a, b, {father});
        family(context, d, c, {mother});
        Family *shared = family(context, g1, g2, {a, c});
        VirtualTreeController controller(&context);
        controller.rebuildForPerson(root);
        // The number of objects and the number of different persons must both be 9; a
        // great-grandparent shown once per path would raise only the first.
        QCOMPARE(controller.personObjects().size(), size_t(9));
        QCOMPARE(personsIn(controller).size(), 9);
        // Root 0, father -1, a -2, g1 -3; the path through the mother has the same length.
        QCOMPARE(controller.objectForPerson(g1)->relativeGeneration, -3);
        QCOMPARE(std::count_if(controller.familyObjects().cbegin(), controller.familyObjects().cend(),
                     [shared](const auto &joint) { return joint->representedFamily() == shared; }),
            1);
        // Lineage: the father's side and the mother's side; the shared couple belongs to the first found.
        QCOMPARE(controller.objectForPerson(a)->lineage, -1);
        QCOMPARE(controller.objectForPerson(d)->lineage, 1);
    }

    void aRayThroughACardsProjectedCentrePicksThatPerson_data()
    {
        QTest::addColumn<double>("xRot");
        QTest::addColumn<double>("yRot");
        QTest::addColumn<double>("scale");
        QTest::newRow("as it starts") << -20.0 << 12.0 << 1.0;
        QTest::newRow("turned and tilted") << 65.0 << -40.0 << 1.0;
        QTest::newRow("zoomed in") << 10.0 << 5.0 << 2.5;
    }
    void aRayThroughACardsProjectedCentrePicksThatPerson()
    {
        QFETCH(double, xRot);
        QFETCH(double, yRot);
        QFETCH(double, scale);
        ManagedObjectContext context;
        const Generated g = generatedFamily(context, 2, 2);
        VirtualTreeController controller(&context);
        RecordingDelegate view;
        // Set before anything is projected, since the points are compared with the bounds this
        // view hands out.
        controller.setVirtualTreeControllerViewDelegate(&view);
        controller.rebuildForPerson(g.root);
        // Turned after the rebuild, so that each row's angles and scale are the ones in force when
        // the points are projected.
        controller.setXRot(xRot);
        controller.setYRot(yRot);
        controller.setMouseScale(scale);
        int checked = 0;
        for (const auto &object : controller.personObjects()) {
            // The front face's centre: the card itself, not one behind it.
            const QPointF centre =
                controller.projectedPoint(object->position + QVector3D(0, 0, object->halfSize.z()));
            // Cards whose centre falls outside the view are left out, which happens more readily
            // when zoomed in.
            if (!view.bounds.contains(centre))
                continue;
            ++checked;
            // The way there and back: projectedPoint takes a scene position to the view, and
            // objectAt must lead from that point to the same card.
            VirtualTreeObject *picked = controller.objectAt(centre);
            QVERIFY2(picked == object.get(), qPrintable(object->representedPerson()->fullName()));
        }
        // Without this the test would pass with every card outside the view.
        QVERIFY(checked >= 5);
        // Far above every layer there is nothing.
        QCOMPARE(controller.objectAt(controller.projectedPoint(QVector3D(0, 40, 0))), nullptr);
    }

    void aClickSelectsFliesAndReportsADragDoesNot()
    {
        ManagedObjectContext context;
        const Generated g = generatedFamily(context, 2, 1);
        VirtualTreeController controller(&context);
        RecordingDelegate delegate;
        controller.setVirtualTreeControllerViewDelegate(&delegate);
        controller.setVirtualTreeControllerDelegate(&delegate);
        controller.rebuildForPerson(g.root);
        // Whichever parent comes first; the test needs a card other than the root's, which is
        // selected already.
        Person *father = g.root->allParents().value(0);
        VirtualTreePersonObject *target = controller.objectForPerson(father);
        const QPointF at =
            controller.projectedPoint(target->position + QVector3D(0, 0, target->halfSize.z()));

        // Press, move by 40 and release elsewhere: a drag, which turns the scene and selects
        // nothing.
        controller.downAt(at);
        controller.movedTo(at + QPointF(40, 0), QPointF(40, 0));
        controller.upAt(at + QPointF(40, 0));
        // Still 0 although the rebuild has selected the root: that first selection is not
        // reported.
        QCOMPARE(delegate.selectionReports, 0);
        // A turn of 0.4 degrees per unit moved: -20 + 40 * 0.4 = -4.
        QCOMPARE(controller.xRot(), -20 + 40 * 0.4);

        // The point was projected at the starting angle, so the drag's turn has to be undone
        // before it meets the card again.
        controller.setXRot(-20);
        controller.downAt(at);
        controller.upAt(at);
        QCOMPARE(controller.selectedObject(), target);
        QCOMPARE(delegate.selectionReports, 1);
        // The selection changes at once, while the camera needs time steps to get there.
        QVERIFY(controller.isAnimating());
        QCOMPARE(delegate.starts, 1);
        // Up to 40 steps of 0.02 cover 0.8 seconds of flight. The cap ends the loop even if the
        // animation would not finish, and the check below then fails.
        for (int i = 0; i < 40 && controller.isAnimating(); ++i)
            controller.handleWithTimeDelta(0.02);
        QVERIFY(!controller.isAnimating());
        QCOMPARE(delegate.stops, 1);
        // The flight must end exactly at the card and not just near it.
        QCOMPARE(controller.focus(), target->position);

        // A double click on a card asks the view to open it; on empty space, nothing.
        const QPointF now =
            controller.projectedPoint(target->position + QVector3D(0, 0, target->halfSize.z()));
        // Uses a newly projected point, because the flight has moved the focus and with it the
        // card's place in the view.
        controller.doubleClickUpAt(now);
        QCOMPARE(delegate.doubleClicked, target);
        // Cleared so that the check below cannot pass or fail on the result of the first double
        // click.
        delegate.doubleClicked = nullptr;
        controller.doubleClickUpAt(controller.projectedPoint(QVector3D(0, 40, 0)));
        QCOMPARE(delegate.doubleClicked, nullptr);
    }

    void theScaleStaysInItsRangeAndIsReportedWhenItChanges()
    {
        ManagedObjectContext context;
        VirtualTreeController controller(&context);
        RecordingDelegate delegate;
        controller.setVirtualTreeControllerDelegate(&delegate);
        // Multiplies the current scale, which starts at 1, so the result is 1.1.
        controller.scaleBy(1.1);
        QCOMPARE(controller.mouseScale(), 1.1);
        controller.setMouseScale(1000);
        QCOMPARE(controller.mouseScale(), controller.maxScale());
        // The same value again is no change and must not be reported.
        controller.setMouseScale(1000);
        controller.setMouseScale(-3);
        QCOMPARE(controller.mouseScale(), controller.minScale());
        // Five calls give three reports, each with the value after limiting: 1000 arrives as the
        // maximum and -3 as the minimum.
        QCOMPARE(delegate.scales, (QList<double> {1.1, controller.maxScale(), controller.minScale()}));
        // The tilt is held just short of 90 degrees.
        controller.setYRot(200);
        QCOMPARE(controller.yRot(), 89.0);
    }

    void optionsColourTheCards()
    {
        ManagedObjectContext context;
        const Generated g = generatedFamily(context, 1, 1);
        // Set before the rebuild, yet it has no effect on the size until the option below is
        // switched on.
        g.root->setIsBookmarked(true);
        VirtualTreeController controller(&context);
        controller.rebuildForPerson(g.root);
        // Picks the mother by gender, as the order of the parents is not assumed.
        Person *mother = g.root->allParents().value(0)->gender() == 1 ? g.root->allParents().value(0)
                                                                      : g.root->allParents().value(1);
        QCOMPARE(controller.objectForPerson(mother)->color, CommonColorsHelper::womanColor());
        QCOMPARE(controller.objectForPerson(g.root)->color, CommonColorsHelper::manColor());
        // Kept as a number and not as a pointer to the card, so it survives the option change as
        // the value to compare with.
        const float width = controller.objectForPerson(g.root)->halfSize.x();
        controller.setEnlargeBookmarkedPersons(true);
        QCOMPARE(controller.objectForPerson(g.root)->halfSize.x(), width * 1.5f);
        controller.setPersonColorRepresentation(1);
        // The level counts from the top layer, so the mother has 0 and the root below her 1.
        // Gender no longer plays a part.
        QCOMPARE(controller.objectForPerson(mother)->color, CommonColorsHelper::colorForHierarchicalLevel(0));
        QCOMPARE(controller.objectForPerson(g.root)->color, CommonColorsHelper::colorForHierarchicalLevel(1));
        // The selection stays on its person through a rebuild.
        QCOMPARE(controller.selectedObject(), controller.objectForPerson(g.root));
    }

    // A card shows its person's first picture; bytes that are no picture leave the card plain.
    void picturesGoOnTheCardsWhenTheyCanBeRead()
    {
        ManagedObjectContext context;
        const Generated g = generatedFamily(context, 1, 0);
        Person *father = g.root->allParents().value(0);
        // Larger than 128 on both sides, so the picture has to be scaled down, and of a single
        // colour, so that scaling cannot change the pixel checked later.
        QImage photo(300, 200, QImage::Format_RGB32);
        photo.fill(QColor(10, 200, 30));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // PNG keeps colours exactly, which allows the comparison with the original colour below.
        photo.save(&buffer, "PNG");
        g.root->createNewMediaPicture(png);
        father->createNewMediaPicture(QByteArray("no picture at all"));
        VirtualTreeController controller(&context);
        controller.rebuildForPerson(g.root);
        QVERIFY(controller.objectForPerson(g.root)->picture.isNull()); // only when asked for
        // Takes effect on the existing scene; no further rebuild is asked for here.
        controller.setViewPersonPictures(true);
        const QImage shown = controller.objectForPerson(g.root)->picture;
        QVERIFY(!shown.isNull());
        QVERIFY(shown.width() <= 128 && shown.height() <= 128);
        QCOMPARE(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(10, 200, 30));
        // The father's bytes cannot be decoded. His card stays in the scene, only without a
        // picture.
        QVERIFY(controller.objectForPerson(father)->picture.isNull());
        QCOMPARE(controller.personObjects().size(), size_t(4)); // root, parents, sister
    }

    void aDeletedRootMovesTheSceneToTheStartPerson()
    {
        ManagedObjectContext context;
        const Generated g = generatedFamily(context, 1, 1);
        Person *father = g.root->allParents().value(0);
        // The start person is who the scene falls back to, so it must be someone other than the
        // root that is about to go.
        context.setStartPerson(father);
        VirtualTreeController controller(&context);
        RecordingDelegate delegate;
        controller.setVirtualTreeControllerDelegate(&delegate);
        controller.rebuildForPerson(g.root);
        context.deleteObject(g.root);
        context.processPendingChanges();
        // The controller may follow the deletion only when the event loop runs, so this waits for
        // it instead of checking at once.
        QTRY_COMPARE(controller.rootPerson(), father);
        // The deleted person serves only as an address to compare; it must not be dereferenced any
        // more.
        QVERIFY(!personsIn(controller).contains(g.root));
        QCOMPARE(controller.selectedObject(), controller.objectForPerson(father));
        // Unlike the first rebuild, this change of selection is reported. How often is left open.
        QVERIFY(delegate.selectionReports >= 1);
    }
};

KW_TEST_MAIN(VirtualTreeControllerTest)
#include "tst_virtualtreecontroller.moc"
