/*
 * Checks the small timeline of one person and the closest relatives by laying it out at a given
 * width and reading back its rows, titles, marks and scale. The first test builds a family with
 * known gaps in the dates and follows it from row order through bar positions to what a click
 * finds. The second covers a person without dates and a layout without a person. Geometry is read
 * only after layOutForWidth.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/InteractiveTree/MiniTimelineLayout.h"
#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

namespace {

// Gender 0 is used for men and 1 for women here. An empty date is not set at all, so the person
// has no such event instead of one with an empty date.
Person *person(ManagedObjectContext &context, const char *first, int gender, const QString &birth,
    const QString &death = QString())
{
    Person *p = context.createNewPerson();
    p->setFirstName(QLatin1String(first));
    p->setGender(gender);
    if (!birth.isEmpty())
        p->setBirthDate(birth);
    if (!death.isEmpty())
        p->setDeathDate(death);
    return p;
}

} // namespace

class TestMiniTimelineLayout : public QObject
{
    Q_OBJECT

private slots:
    // Rows: the person, then parents, partners, brothers and sisters and children (each by birth)
    // under their titles; unknown ends stay open; a click finds an event mark before its row.
    void rowsMarksAndHits()
    {
        ManagedObjectContext context;
        // The residence event below looks up its type by identifier, so the standard types have to
        // exist first.
        ConclusionType::addOrUpdateStandardConclusionTypes(&context, false);
        Person *root = person(context, "Anna", 1, QStringLiteral("1850"), QStringLiteral("1920"));
        Person *father = person(context, "Karl", 0, QStringLiteral("1820"), QStringLiteral("1880"));
        // Eva has a death but no birth year, which makes the open start checked in row 2.
        Person *mother = person(context, "Eva", 1, QString(), QStringLiteral("1890"));
        // Olof has a birth but no death year, which makes the open end checked in row 4.
        Person *brother = person(context, "Olof", 0, QStringLiteral("1848"));
        Person *husband = person(context, "Per", 0, QStringLiteral("1845"), QStringLiteral("1910"));
        Person *late = person(context, "Ebba", 1, QStringLiteral("1885"));
        Person *early = person(context, "Sven", 0, QStringLiteral("1875"), QStringLiteral("1940"));
        Person *undated = person(context, "Moa", 1, QString());
        Family *parents = context.createNewFamily();
        parents->setMan(father);
        parents->setWoman(mother);
        parents->addChildToFamily(brother);
        parents->addChildToFamily(root);
        Family *own = context.createNewFamily();
        own->setMan(husband);
        own->setWoman(root);
        // The children are added out of order on purpose: 1885, 1875 and undated have to come out
        // as 1875, 1885 and undated.
        for (Person *child : {late, early, undated})
            own->addChildToFamily(child);
        PersonEvent *residence = root->createNewPersonEvent();
        residence->setConclusionType(
            context.findConclusionTypeForIdentifier(QStringLiteral("_PersonEvent_Residence")));
        residence->setDate(QStringLiteral("1880"));
        context.processPendingChanges();

        MiniTimelineLayout layout(root, root->allDirectlyRelatedPersons());
        layout.layOutForWidth(500);
        QList<Person *> order;
        QList<int> roles;
        for (const MiniTimelineLayout::Row &row : layout.rows()) {
            order.append(row.person);
            roles.append(row.role);
        }
        // The indexes used further down rest on this order: 2 is the mother, 4 the brother, 5 the
        // elder child and the last one the undated child.
        QCOMPARE(order, (QList<Person *> {root, father, mother, husband, brother, early, late, undated}));
        QCOMPARE(roles, (QList<int> {0, 1, 1, 2, 3, 4, 4, 4}));
        QCOMPARE(layout.sectionTitles().size(), 4);
        // Four titles, seven rows and the person's own row under the scale.
        const qreal expected = 2 * MiniTimelineLayout::margin + MiniTimelineLayout::axisHeight
            + MiniTimelineLayout::rootRowHeight + 4 * MiniTimelineLayout::sectionTitleHeight
            + 7 * MiniTimelineLayout::rowHeight;
        QCOMPARE(layout.requiredHeightForWidth(500), expected);
        // Width stretches the years only, so a wider view must not ask for another height.
        QCOMPARE(layout.requiredHeightForWidth(900), expected);
        // The father's birth in 1820 is the earliest date of all, and the latest is a child's
        // death in 1940. The end may lie later, so only a lower bound is asked for.
        QCOMPARE(layout.firstYear(), 1820);
        QVERIFY(layout.lastYear() >= 1940);

        const MiniTimelineLayout::Row &motherRow = layout.rows().at(2);
        QVERIFY(motherRow.openStart && !motherRow.openEnd);
        QVERIFY(layout.rows().at(4).openEnd);
        // Without any date there is nothing to span, yet the person keeps a row.
        QVERIFY(layout.rows().last().barRect.isEmpty());
        // A bar spans its years on the scale.
        const QRectF rootBar = layout.rows().first().barRect;
        QCOMPARE(rootBar.left(), layout.xForYear(1850));
        QCOMPARE(rootBar.right(), layout.xForYear(1920));

        // Only the root's own events get marks; those of the relatives would make more than three.
        QCOMPARE(layout.markers().size(), 3); // birth, death, residence
        const MiniTimelineLayout::Marker *mark = nullptr;
        for (const MiniTimelineLayout::Marker &m : layout.markers())
            if (m.event == residence)
                mark = &m;
        // The loop leaves the pointer null when the event has no mark, so this stands before its
        // first use.
        QVERIFY(mark);
        // A click slightly off the centre still finds the mark, although the root's bar lies there
        // too.
        QCOMPARE(layout.objectAtPoint(mark->center + QPointF(2, 2)), residence);
        // A third along the bar is about 1873, clear of the marks at 1850, 1880 and 1920. The
        // point is 12 below the bar's middle but still in the row, so the person is found.
        QCOMPARE(
            layout.objectAtPoint(QPointF(rootBar.left() + rootBar.width() / 3, rootBar.center().y() + 12)),
            root);
        QCOMPARE(layout.objectAtPoint(layout.rows().at(5).labelRect.center()), early);
        // Titles answer no clicks, and neither does the strip at the top edge in the next check.
        QCOMPARE(layout.objectAtPoint(layout.sectionTitles().first().rect.center()), nullptr);
        QCOMPARE(layout.objectAtPoint(QPointF(250, 3)), nullptr);
    }

    // With no year to go by, the scale still has to span at least a hundred years and carry ticks,
    // so nothing is divided by an empty range.
    void withoutAnyDate()
    {
        ManagedObjectContext context;
        Person *root = person(context, "Anna", 1, QString());
        MiniTimelineLayout layout(root, {});
        layout.layOutForWidth(300);
        QCOMPARE(layout.rows().size(), 1);
        QVERIFY(layout.rows().first().barRect.isEmpty());
        QCOMPARE(layout.lastYear() - layout.firstYear() >= 100, true);
        QVERIFY(!layout.ticks().isEmpty());
        // Without a root there are no rows, even though a relative is given.
        MiniTimelineLayout none(nullptr, {root});
        none.layOutForWidth(300);
        QVERIFY(none.rows().isEmpty());
        QCOMPARE(none.objectAtPoint(QPointF(20, 20)), nullptr);
    }
};

KW_TEST_MAIN(TestMiniTimelineLayout)
#include "tst_minitimelinelayout.moc"
