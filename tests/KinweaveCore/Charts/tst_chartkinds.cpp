/*
 * Checks the chart generators by running them over generated and hand-made families and reading
 * the objects they leave in a container. The tree-like kinds share one data-driven test: its rows
 * carry factory functions, and faultsOfChart applies the same geometric rules to what each of them
 * builds. The fan, timeline, statistics, name and relationship charts have rules of their own and
 * so tests of their own. Two closing tests work across kinds, sending built charts through the
 * archive and back, and creating generators from their class names. As a rule a test fills a
 * context, sets up a generator and builds before it looks at objects.
 */
#include "tests/support/GeneratedFamilyTestData.h"
#include "tests/support/PedigreeTestData.h"
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Charts/AncestorDiagramGenerator.h"
#include "KinweaveCore/Charts/DescendantDiagramGenerator.h"
#include "KinweaveCore/Charts/DiagramBarChartObject.h"
#include "KinweaveCore/Charts/DiagramGeneratorClass.h"
#include "KinweaveCore/Charts/DiagramGridObject.h"
#include "KinweaveCore/Charts/DiagramObjectsContainer.h"
#include "KinweaveCore/Charts/DiagramObjectsContainerArchive.h"
#include "KinweaveCore/Charts/DiagramShapeLineObject.h"
#include "KinweaveCore/Charts/DiagramTextObject.h"
#include "KinweaveCore/Charts/DoubleAncestorDiagramGenerator.h"
#include "KinweaveCore/Charts/FanDiagramGenerator.h"
#include "KinweaveCore/Charts/FanDiagramPersonObject.h"
#include "KinweaveCore/Charts/FractalAncestorDiagramGenerator.h"
#include "KinweaveCore/Charts/GenogramDiagramGenerator.h"
#include "KinweaveCore/Charts/GenogramDiagramPersonObject.h"
#include "KinweaveCore/Charts/HourglassDiagramGenerator.h"
#include "KinweaveCore/Charts/NameDistributionDiagramGenerator.h"
#include "KinweaveCore/Charts/RelationshipDiagramGenerator.h"
#include "KinweaveCore/Charts/StatisticsDiagramGenerator.h"
#include "KinweaveCore/Charts/TimelineDiagramGenerator.h"
#include "KinweaveCore/Charts/TimelineDiagramPersonObject.h"
#include "KinweaveCore/Charts/TreeDiagramBox.h"
#include "KinweaveCore/Charts/TreeDiagramGenerator.h"

#include "platform/Localization.h"

#include <QtMath>

#include <functional>
#include <memory>
#include <vector>

namespace {
// What the overlap check treats as a box: a person's object or a badge standing in for one.
bool isBox(BaseDiagramObject *object)
{
    // A badge that has a person stands in for that person's box and must keep clear of the others.
    // A badge without one sits on the corner of a box, where it would be reported as an overlap if
    // it counted.
    if (auto *badge = qobject_cast<TreeDiagramBranchLinkNumberBadge *>(object))
        return badge->person() != nullptr;
    return qobject_cast<DiagramPersonBoxObject *>(object)
        || qobject_cast<GenogramDiagramPersonObject *>(object);
}

QList<BaseDiagramObject *> boxesOf(const DiagramObjectsContainer &container)
{
    // The list holds base pointers because the kinds of box differ from chart to chart; the frame
    // and the person are available on the base class.
    QList<BaseDiagramObject *> boxes;
    for (BaseDiagramObject *object : container.objects()) {
        if (isBox(object))
            boxes << object;
    }
    return boxes;
}

// Empty when no two boxes overlap and every end of every line lies on the edge of a box.
QString faultsOfChart(const DiagramObjectsContainer &container)
{
    // Returns the first fault as text instead of a bool. The tests compare the result with an
    // empty string, so a failure prints what is wrong and where.
    const QList<BaseDiagramObject *> boxes = boxesOf(container);
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        for (qsizetype j = i + 1; j < boxes.size(); ++j) {
            // The overlap must exceed 0.01 in both directions to count. Neighbours that share an
            // edge have an overlap of zero width, and rounding may make it 0.005 by 40, which
            // still passes.
            const QRectF overlap = boxes[i]->frame().intersected(boxes[j]->frame());
            if (overlap.width() > 0.01 && overlap.height() > 0.01)
                return QStringLiteral("boxes overlap: %1 and %2")
                    .arg(boxes[i]->person() ? boxes[i]->person()->fullName() : QString(),
                        boxes[j]->person() ? boxes[j]->person()->fullName() : QString());
        }
    }
    auto onABox = [&boxes](const QPointF &point) {
        for (BaseDiagramObject *box : boxes) {
            const QRectF frame = box->frame();
            // Without this test a point far off would count as long as it was in line with a side:
            // at the same x as the left edge but 500 units away, its distance to that edge line is
            // 0.
            if (!frame.adjusted(-0.5, -0.5, 0.5, 0.5).contains(point))
                continue;
            // The distance to the nearest of the four sides. A point 10 units inside a large box
            // passes the test above but fails here, since a line has to end at the edge and not
            // within the box.
            const double edge =
                std::min({std::abs(point.x() - frame.left()), std::abs(point.x() - frame.right()),
                    std::abs(point.y() - frame.top()), std::abs(point.y() - frame.bottom())});
            if (edge <= 0.5)
                return true;
        }
        return false;
    };
    for (BaseDiagramObject *object : container.objects()) {
        auto *line = qobject_cast<DiagramShapeLineObject *>(object);
        if (!line)
            continue;
        // Goes through both lists by address, so that neither is copied and a line with several
        // ends on one side has them all checked.
        for (const QList<DiagramShapeLineObjectPoint> *points : {&line->fromPoints(), &line->toPoints()}) {
            for (const DiagramShapeLineObjectPoint &point : *points) {
                if (!onABox(point.point))
                    return QStringLiteral("a line ends off every box at (%1, %2)")
                        .arg(point.point.x())
                        .arg(point.point.y());
            }
        }
    }
    return QString();
}

using Make = std::function<TreeDiagramGenerator *(ManagedObjectContext *)>;

// Gives back a factory, because a generator needs a context and the data rows are made before
// there is one. The setup function is copied into it, since the factory is called after the
// function that made the row has returned. The caller owns the generator; without a setup function
// it keeps its defaults.
template<class Generator>
Make make(std::function<void(Generator *)> setUp = {})
{
    return [setUp](ManagedObjectContext *context) {
        auto *generator = new Generator(context);
        if (setUp)
            setUp(generator);
        return generator;
    };
}
} // namespace

class TestChartKinds : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test and before each data row, so no run inherits a language from another.
    void init() { Localization::reset(); }

    void treeLikeChartsPlaceEveryBoxApartAndJoinLinesToBoxes_data()
    {
        QTest::addColumn<Make>("make");
        QTest::addColumn<int>("seed");
        const QList<std::pair<const char *, Make>> kinds = {
            {"tree", make<TreeDiagramGenerator>([](auto *g) {
                 g->setAncestorGenerations(5);
                 g->setDescendantGenerations(3);
             })},
            {"hourglass", make<HourglassDiagramGenerator>([](auto *g) { g->setParentGenerations(5); })},
            {"descendants", make<DescendantDiagramGenerator>([](auto *g) { g->setGenerations(6); })},
            {"double ancestors", make<DoubleAncestorDiagramGenerator>([](auto *g) { g->setGenerations(6); })},
            {"ancestors", make<AncestorDiagramGenerator>([](auto *g) { g->setGenerations(6); })},
            {"genogram", make<GenogramDiagramGenerator>()},
            {"relationship", make<RelationshipDiagramGenerator>()},
        };
        // Seven kinds with three seeds each make 21 rows, named like "tree 3", so a failing layout
        // can be traced to its kind and family.
        for (const auto &[name, maker] : kinds) {
            for (int seed : {3, 11, 29})
                QTest::addRow("%s %d", name, seed) << maker << seed;
        }
        // The modes come from the generator's own list, so a mode added there is tested without a
        // change here. The seven modes bring the rows to 28. The mode is captured by value because
        // the loop variable is gone when the factory runs.
        for (int mode : FractalAncestorDiagramGenerator::allAvailableAlignModeEnumNumbers()) {
            QTest::addRow("fractal mode %d", mode) << make<FractalAncestorDiagramGenerator>([mode](auto *g) {
                g->setAlignMode(mode);
                g->setGenerations(7);
            }) << 5;
        }
    }

    void treeLikeChartsPlaceEveryBoxApartAndJoinLinesToBoxes()
    {
        QFETCH(Make, make);
        QFETCH(int, seed);
        ManagedObjectContext context;
        const GeneratedFamily family = fillGeneratedFamily(&context, quint32(seed));
        // Each row gets a generator of its own, owned here and destroyed before the context it
        // reads from.
        std::unique_ptr<TreeDiagramGenerator> generator(make(&context));
        // The start person is the common case. The two kinds that need something else are adjusted
        // just after it, so those lines have to follow this one.
        generator->setPerson(family.start);
        // The relationship chart runs from the start person to a founder.
        if (auto *relationship = qobject_cast<RelationshipDiagramGenerator *>(generator.get()))
            relationship->setTargetPerson(family.generations.first().first());
        // The descendant chart starts at the top.
        if (qobject_cast<DescendantDiagramGenerator *>(generator.get()))
            generator->setPerson(family.generations.first().first());
        DiagramObjectsContainer container;
        QVERIFY(generator->buildDiagramInObjectsContainer(&container).isEmpty());
        // An empty chart has no faults either. Asking for more than four boxes keeps the check
        // below from passing on a chart that drew next to nothing.
        QVERIFY(boxesOf(container).size() > 4);
        QVERIFY(generator->rootObject());
        QCOMPARE(faultsOfChart(container), QString());
    }

    void theTreeShowsEveryoneOnceAndLinksTheRepeatedBranch()
    {
        ManagedObjectContext context;
        const GeneratedFamily family = fillGeneratedFamily(&context, 3);
        // The rest of the test needs a family in which cousins had children together. If the
        // generated data changed, this line would say so before the badge checks fail.
        QVERIFY(family.cousins);
        TreeDiagramGenerator generator(&context);
        generator.setPerson(family.start);
        // Four generations of ancestors reach far enough to meet the cousins' shared grandparents
        // along both lines.
        generator.setAncestorGenerations(4);
        DiagramObjectsContainer container;
        QVERIFY(generator.buildDiagramInObjectsContainer(&container).isEmpty());
        QSet<Person *> shown;
        QList<TreeDiagramBranchLinkNumberBadge *> standIns;
        QList<TreeDiagramBranchLinkNumberBadge *> corners;
        for (BaseDiagramObject *object : container.objects()) {
            if (auto *box = qobject_cast<TreeDiagramBox *>(object)) {
                QVERIFY2(!shown.contains(box->person()), qPrintable(box->person()->fullName()));
                shown.insert(box->person());
            } else if (auto *badge = qobject_cast<TreeDiagramBranchLinkNumberBadge *>(object)) {
                (badge->person() ? standIns : corners) << badge;
            }
        }
        // The cousins' shared grandparents are met twice: a stand-in for each, leading to the box,
        // whose corner badge has the same number and leads back.
        QVERIFY(!standIns.isEmpty());
        for (TreeDiagramBranchLinkNumberBadge *standIn : std::as_const(standIns)) {
            // The target has to be a full box. Were it another badge, the cast would give null and
            // the next line would fail.
            auto *box = qobject_cast<TreeDiagramBox *>(standIn->nextBoxToFocus());
            QVERIFY(box);
            QCOMPARE(box->person(), standIn->person());
            const QList<TreeDiagramBranchLinkNumberBadge *> onBox = box->separateBranchesLinkNumberBadges();
            QCOMPARE(onBox.size(), 1);
            QCOMPARE(onBox.first()->number(), standIn->number());
            QVERIFY(corners.contains(onBox.first()));
            // The corner badge lies over its box, which is the reason isBox leaves badges without
            // a person out of the overlap check.
            QVERIFY(onBox.first()->frame().intersects(box->frame()));
        }
        QVERIFY(qobject_cast<TreeDiagramBox *>(generator.rootObject()));
        QCOMPARE(generator.rootObject()->person(), family.start);
    }

    void theFanSplitsEachRingBetweenTheParents()
    {
        ManagedObjectContext context;
        const QList<Person *> pedigree = fillFourGenerationPedigree(&context);
        FanDiagramGenerator generator(&context);
        generator.setPerson(pedigree.first());
        // Half a circle makes the angles easy to follow: 0 degrees is at the right end and 180 at
        // the left.
        generator.setFanAngle(180);
        DiagramObjectsContainer container;
        QVERIFY(generator.buildDiagramInObjectsContainer(&container).isEmpty());
        QList<FanDiagramPersonObject *> segments;
        for (BaseDiagramObject *object : container.objects()) {
            if (auto *segment = qobject_cast<FanDiagramPersonObject *>(object))
                segments << segment;
        }
        // One person in the centre and 2, 4 and 8 in the rings around it.
        QCOMPARE(segments.size(), 15);
        for (FanDiagramPersonObject *segment : std::as_const(segments)) {
            const int g = segment->generation();
            // The centre is a full piece that starts at radius 0, so the rules for dividing a ring
            // do not apply to it.
            if (g == 0) {
                QCOMPARE(segment->innerRadius(), 0.0);
                continue;
            }
            // Each generation halves the share: 90 degrees for a parent, 45 for a grandparent,
            // 22.5 for a great-grandparent.
            QCOMPARE(segment->spanAngle(), 180.0 / (1 << g));
            QVERIFY(
                segment->startAngle() >= -1e-9 && segment->startAngle() + segment->spanAngle() <= 180 + 1e-9);
            // The father's side is on the left: persons 2, 4, 8 … stand at the far left.
            const Person *person = segment->person();
            // The line of fathers touches the left end in each ring: 90 to 180, then 135 to 180,
            // then 157.5 to 180. The start angles differ, so the test compares where the segments
            // end.
            if (person == pedigree[1] || person == pedigree[3] || person == pedigree[7])
                QCOMPARE(segment->startAngle() + segment->spanAngle(), 180.0);
        }
        // No two segments share ground: same ring, different angles; different rings, different radii.
        for (qsizetype i = 0; i < segments.size(); ++i) {
            for (qsizetype j = i + 1; j < segments.size(); ++j) {
                const FanDiagramPersonObject *a = segments[i];
                const FanDiagramPersonObject *b = segments[j];
                // Segments of different rings may lie at the same angle, so the radii have to keep
                // them apart. Within a ring the radii are shared and the angles do it. Touching is
                // allowed in both cases, with 1e-9 for rounding.
                if (a->generation() != b->generation()) {
                    QVERIFY(a->outerRadius() <= b->innerRadius() + 1e-9
                        || b->outerRadius() <= a->innerRadius() + 1e-9);
                } else {
                    QVERIFY(a->startAngle() + a->spanAngle() <= b->startAngle() + 1e-9
                        || b->startAngle() + b->spanAngle() <= a->startAngle() + 1e-9);
                }
            }
        }
        // A press finds the segment under it, not its neighbour in the bounding box.
        FanDiagramPersonObject *outer = segments.last();
        // Half the angle and half the thickness of the ring give a point well inside the segment,
        // away from the borders where rounding could decide.
        const double middle = qDegreesToRadians(outer->startAngle() + outer->spanAngle() / 2);
        const double radius = (outer->innerRadius() + outer->outerRadius()) / 2;
        const QPointF inside =
            outer->centre() + QPointF(radius * std::cos(middle), radius * std::sin(middle));
        // Object space starts at the upper left corner of the frame with y growing downwards,
        // while the chart's y grows upwards. In that system bottom() is the highest y of the
        // frame, so a frame at (40, 100) that is 60 high turns the chart point (50, 150) into (10,
        // 10).
        const QRectF frame = outer->frame();
        QVERIFY(
            outer->containsPointInObjectSpace(QPointF(inside.x() - frame.x(), frame.bottom() - inside.y())));
        // The corner of the bounding box lies outside the slanted, curved piece, so a press there
        // must not hit it. A frame narrower than one unit is exempt, as its corner and its segment
        // can hardly be told apart.
        QVERIFY(!outer->containsPointInObjectSpace(QPointF(0, 0)) || frame.width() < 1);
    }

    void theFractalGeneratorOffersItsModesInOrderAndClampsOthers()
    {
        // Compares the order as well as the content, since the list is what a choice of modes is
        // made from.
        QCOMPARE(FractalAncestorDiagramGenerator::allAvailableAlignModeEnumNumbers(),
            (QList<int> {0, 1, 2, 3, 4, 5, 6}));
        for (int mode : FractalAncestorDiagramGenerator::allAvailableAlignModeEnumNumbers())
            QVERIFY(!FractalAncestorDiagramGenerator::localizedTitleForAlignMode(mode).isEmpty());
        // 7 is the first number past the list, and it gets an empty title instead of one borrowed
        // from a neighbour.
        QVERIFY(FractalAncestorDiagramGenerator::localizedTitleForAlignMode(7).isEmpty());
        ManagedObjectContext context;
        FractalAncestorDiagramGenerator generator(&context);
        // A number that is too high is lowered to the last mode, 6, and not ignored.
        generator.setAlignMode(42);
        QCOMPARE(generator.alignMode(), 6);
    }

    void theTimelinePacksLivesIntoRowsOverItsGrid()
    {
        ManagedObjectContext context;
        const QList<Person *> pedigree = fillFourGenerationPedigree(&context);
        // One person without dates is left out; one known only by death starts where it is guessed.
        Person *undated = context.createNewPerson();
        undated->setFirstName(QStringLiteral("Undated"));
        Person *late = context.createNewPerson();
        late->setFirstName(QStringLiteral("Late"));
        // The death date is the single date this person has, so the start of the bar has to be
        // worked out from it.
        late->setDeathDate(QStringLiteral("1900"));
        context.processPendingChanges();
        TimelineDiagramGenerator generator(&context);
        // Fixes the present, so that the bar of a living person ends in the same year on whatever
        // day the test runs.
        generator.setCurrentYear(2026);
        DiagramObjectsContainer container;
        QVERIFY(generator.buildDiagramInObjectsContainer(&container).isEmpty());
        QList<TimelineDiagramPersonObject *> bars;
        QList<DiagramGridObject *> grid;
        for (BaseDiagramObject *object : container.objects()) {
            if (auto *bar = qobject_cast<TimelineDiagramPersonObject *>(object))
                bars << bar;
            if (auto *piece = qobject_cast<DiagramGridObject *>(object))
                grid << piece;
        }
        // The 15 persons of the pedigree and the one known by death alone; the undated person gets
        // no bar.
        QCOMPARE(bars.size(), 16);
        for (qsizetype i = 0; i < bars.size(); ++i) {
            QVERIFY(bars[i]->person() != undated);
            if (bars[i]->person() == late) {
                // The start is the year of death less the guessed length of a life, and it is
                // marked as an estimate so that it can be told from a known birth.
                QCOMPARE(bars[i]->firstYear(), 1900 - TimelineDiagramGenerator::guessedLifeYears);
                QVERIFY(bars[i]->startIsEstimated());
            }
            // Person 1, born 1960 and alive, runs to the current year.
            if (bars[i]->person() == pedigree.first())
                QCOMPARE(bars[i]->lastYear(), 2026);
            for (qsizetype j = i + 1; j < bars.size(); ++j)
                QVERIFY(!bars[i]->frame().intersects(bars[j]->frame()));
        }
        // The grid answers the year under a point; outside it, none.
        QVERIFY(!grid.isEmpty());
        // The grid comes in several pieces, and a piece that does not hold the point answers with
        // nothing. The loop keeps the first year it gets.
        std::optional<int> year;
        for (DiagramGridObject *piece : std::as_const(grid)) {
            // 1850.5 is the middle of the year 1850, so a tiny rounding error in the position
            // cannot push the answer into a neighbouring year.
            if (!year)
                year = TimelineDiagramGenerator::yearOfGridObjectAtChartPoint(
                    piece, QPointF(piece->xOfYear(1850.5), piece->frame().center().y()));
        }
        QCOMPARE(year, std::optional<int>(1850));
        QCOMPARE(TimelineDiagramGenerator::yearOfGridObjectAtChartPoint(grid.first(), QPointF(-1e6, 0)),
            std::nullopt);
        // An object that is not part of the grid has no year to give, even at a point in its own
        // centre.
        QCOMPARE(TimelineDiagramGenerator::yearOfGridObjectAtChartPoint(
                     bars.first(), bars.first()->frame().center()),
            std::nullopt);
    }

    void theNameDistributionCountsTheMostFrequentNames()
    {
        ManagedObjectContext context;
        fillFourGenerationPedigree(&context);
        NameDistributionDiagramGenerator generator(&context);
        // Cuts the list after three names, which is what the size check below goes by.
        generator.setNumberOfNames(3);
        const QList<std::pair<QString, int>> last = generator.mostFrequentLastNames();
        QCOMPARE(last.size(), 3);
        // The names are ordered by how often they occur, so Hartley with 4 bearers comes before
        // Brandt with 3.
        QCOMPARE(last.first(), std::make_pair(QStringLiteral("Hartley"), 4));
        QCOMPARE(last.at(1), std::make_pair(QStringLiteral("Brandt"), 3));
        DiagramObjectsContainer container;
        QVERIFY(generator.buildDiagramInObjectsContainer(&container).isEmpty());
        QCOMPARE(container.objects().size(), 2);
    }

    void everyStatisticHasANameADescriptionAndValues()
    {
        ManagedObjectContext context;
        fillGeneratedFamily(&context, 3);
        StatisticsDiagramGenerator generator(&context);
        // The types come from the generator itself, so a new statistic has to bring a name, a
        // description and values for this test to pass.
        for (int type : StatisticsDiagramGenerator::allAvailableTypes()) {
            QVERIFY(!StatisticsDiagramGenerator::nameOfStatisticType(type).isEmpty());
            QVERIFY(!StatisticsDiagramGenerator::longDescriptionOfStatisticType(type).isEmpty());
            // Single bars may be empty, but not all of them: the sum must be above zero for the
            // generated family.
            double total = 0;
            for (const DiagramBarChartObject::Entry &entry : generator.entriesOfType(type))
                total += entry.value;
            QVERIFY2(total > 0, qPrintable(StatisticsDiagramGenerator::nameOfStatisticType(type)));
        }
        // Men and women add up to everyone; an unknown type draws an empty chart.
        double everyone = 0;
        for (const DiagramBarChartObject::Entry &entry :
            generator.entriesOfType(StatisticsDiagramGenerator::MenAndWomenType))
            everyone += entry.value;
        // The bars together have to count each person once. Someone left out or counted twice
        // would show as a different sum.
        QCOMPARE(int(everyone), int(context.allPersonsInContext().size()));
        QVERIFY(StatisticsDiagramGenerator::nameOfStatisticType(99).isEmpty());
        // An unknown type is no error: the build returns an empty message and leaves one object in
        // the container.
        generator.setType(99);
        DiagramObjectsContainer container;
        QVERIFY(generator.buildDiagramInObjectsContainer(&container).isEmpty());
        QCOMPARE(container.objects().size(), 1);
    }

    void birthMonthsCountOnlyDatesThatNameTheirMonth()
    {
        ManagedObjectContext context;
        // Bar (from 1) each birth date should count in; 0 where the date names no month.
        const std::pair<const char *, int> births[] = {{"3 JAN 1850", 1}, {"JAN 1851", 1}, {"12 MAR 1852", 3},
            {"1853", 0}, {"ABT 1854", 0}, {"BET 1855 AND 1860", 0}, {"EST 1856", 0}, {"ABT MAR 1857", 0},
            {"BEF 1858", 0}, {"(in the spring)", 0}, {"31 DEC 1859", 12}};
        // Filled from the same table as the persons, so a date added there needs no second edit.
        // The table as it stands gives two for January, one each for March and December, and zero
        // for the other nine months.
        int expected[12] = {};
        for (const auto &[date, month] : births) {
            Person *person = context.createNewPerson();
            person->setBirthDate(QString::fromLatin1(date));
            // A zero marks a date that must not be counted. ABT MAR 1857 is one of them although
            // it contains a month, because the date is only approximate. The check also keeps the
            // index from becoming -1.
            if (month)
                ++expected[month - 1];
        }
        StatisticsDiagramGenerator generator(&context);
        const QList<DiagramBarChartObject::Entry> entries =
            generator.entriesOfType(StatisticsDiagramGenerator::BirthMonthsType);
        // The list has a bar for each month, including those without births, so a bar's position
        // is its month.
        QCOMPARE(entries.size(), 12);
        // The loop also checks the empty months, so a date counted under the wrong month fails in
        // two places.
        for (int m = 0; m < 12; ++m)
            QCOMPARE(int(entries.at(m).value), expected[m]);
    }

    void theRelationshipChartNamesAndDrawsTheChain()
    {
        // A couple, their two sons, a grandchild through each, a great-grandchild through each: the
        // great-grandchildren are second cousins.
        ManagedObjectContext context;
        // Gender 0 is used for the men and 1 for the women; the words father, mother, son and
        // daughter in the labels below follow from it.
        auto person = [&context](const char *name, int gender) {
            Person *made = context.createNewPerson();
            made->setFirstName(QString::fromLatin1(name));
            made->setGender(gender);
            return made;
        };
        // Either parent may be null. The families below with a single parent leave one way up from
        // each child, so the chain expected there is the only one through those generations.
        auto family = [&context](Person *man, Person *woman, const QList<Person *> &children) {
            Family *made = context.createNewFamily();
            made->setMan(man);
            made->setWoman(woman);
            for (Person *child : children)
                made->addChildToFamily(child);
        };
        Person *anton = person("Anton", 0);
        Person *alma = person("Alma", 1);
        Person *bruno = person("Bruno", 0);
        Person *carl = person("Carl", 0);
        Person *dora = person("Dora", 1);
        Person *emil = person("Emil", 0);
        Person *frida = person("Frida", 1);
        Person *greta = person("Greta", 1);
        // Anton and Alma are the one couple in the data and the place where the two branches meet.
        // The chain goes through Anton, as the second father among the labels shows.
        family(anton, alma, {bruno, carl});
        family(bruno, nullptr, {dora});
        family(carl, nullptr, {emil});
        family(nullptr, dora, {frida});
        family(emil, nullptr, {greta});
        context.processPendingChanges();
        RelationshipDiagramGenerator generator(&context);
        generator.setStartPerson(frida);
        generator.setTargetPerson(greta);
        DiagramObjectsContainer container;
        QVERIFY(generator.buildDiagramInObjectsContainer(&container).isEmpty());
        // Looks for the words within the name and ignores case, so that additions around them do
        // not matter.
        QVERIFY2(generator.kinshipName().contains(QStringLiteral("second cousin"), Qt::CaseInsensitive),
            qPrintable(generator.kinshipName()));
        // Three up, three down: seven boxes, each step labelled with what the next person is.
        QCOMPARE(boxesOf(container).size(), 7);
        // The length counts steps and not persons: seven people in a row are six steps apart.
        QCOMPARE(generator.relationshipPath().length(), 6);
        QStringList labels;
        QString heading;
        for (BaseDiagramObject *object : container.objects()) {
            if (auto *text = qobject_cast<DiagramTextObject *>(object)) {
                // The heading is a text object like the labels and is told apart by its wording,
                // so that it does not end up among the six steps.
                if (text->text() == generator.kinshipName())
                    heading = text->text();
                else
                    labels << text->text();
            }
        }
        // Read from Frida: her mother Dora, Dora's father Bruno, his father Anton, then Anton's
        // son Carl, Carl's son Emil and his daughter Greta. The labels have to be in the container
        // in this order.
        QCOMPARE(labels, (QStringList {"mother", "father", "father", "son", "son", "daughter"}));
        QVERIFY(!heading.isEmpty());
        QCOMPARE(faultsOfChart(container), QString());
    }

    void theShortestChainCrossesMarriages()
    {
        ManagedObjectContext context;
        const QList<Person *> pedigree = fillFourGenerationPedigree(&context);
        // Person 5's father to person 6's mother: up, partner, down, and so on; the breadth-first
        // chain is never longer than the kinship path.
        const RelationshipPath chain = RelationshipDiagramGenerator::shortestChain(pedigree[9], pedigree[13]);
        QVERIFY(chain.found);
        QCOMPARE(chain.steps.last().person, pedigree[13]);
        // Crossing the marriage of pedigree[1] and pedigree[2] takes five steps: from index 9 to
        // 4, 1, 2, 6 and 13. Going through their child pedigree[0] instead takes six, the upper
        // limit here.
        QVERIFY(chain.length() <= 6);
        // A person without a family cannot be reached. The search has to end and say that it found
        // nothing.
        Person *stranger = context.createNewPerson();
        QVERIFY(!RelationshipDiagramGenerator::shortestChain(pedigree[0], stranger).found);
    }

    void everyNewKindOfObjectSurvivesTheArchive()
    {
        ManagedObjectContext context;
        const GeneratedFamily family = fillGeneratedFamily(&context, 3);
        // Holds the different kinds through their base class and destroys them before the context
        // they read from.
        std::vector<std::unique_ptr<BaseDiagramGenerator>> generators;
        generators.emplace_back(new FanDiagramGenerator(&context));
        generators.emplace_back(new GenogramDiagramGenerator(&context));
        auto *tree = new TreeDiagramGenerator(&context);
        // Deep enough to meet the cousins' shared grandparents twice, which gives branch badges.
        tree->setAncestorGenerations(4);
        generators.emplace_back(tree);
        auto *timeline = new TimelineDiagramGenerator(&context);
        timeline->setCurrentYear(2026);
        generators.emplace_back(timeline);
        generators.emplace_back(new StatisticsDiagramGenerator(&context));
        // These three collect what the loop actually met. The checks after the loop use them to
        // make sure that the special cases occurred and were not passed over in silence.
        QSet<QString> kindsSeen;
        bool elbowYSeen = false;
        int badgesLinked = 0;
        for (auto &generator : generators) {
            // The timeline and the statistics are drawn from the whole context and need no start
            // person.
            if (auto *treeLike = qobject_cast<TreeDiagramGenerator *>(generator.get()))
                treeLike->setPerson(family.start);
            // Each chart is archived whole: lines name the boxes they join by their number on it.
            DiagramObjectsContainer written;
            QVERIFY(generator->buildDiagramInObjectsContainer(&written).isEmpty());
            // The context is handed over for reading because the archive refers to persons, who
            // are then looked up in the database again.
            std::unique_ptr<DiagramObjectsContainer> read(DiagramObjectsContainerArchive::containerFromData(
                DiagramObjectsContainerArchive::dataOfContainer(&written), &context));
            QVERIFY(read);
            const QList<BaseDiagramObject *> before = written.objects();
            const QList<BaseDiagramObject *> after = read->objects();
            // The objects have to come back in the same number and order, since everything below
            // compares them by position.
            QCOMPARE(after.size(), before.size());
            for (qsizetype i = 0; i < before.size(); ++i) {
                // The record is what the archive writes for an object. Comparing the records of
                // both sides covers all that is stored without a comparison written for each kind.
                const QCborMap record = DiagramObjectsContainerArchive::recordOfObject(before[i]);
                QCOMPARE(DiagramObjectsContainerArchive::recordOfObject(after[i]), record);
                kindsSeen.insert(QString::fromLatin1(before[i]->metaObject()->className()));
                // Only some lines have an elbow with a y of its own. At least one such line must
                // be read back, or the field would go untested.
                if (auto *line = qobject_cast<DiagramShapeLineObject *>(after[i]))
                    elbowYSeen = elbowYSeen || line->elbowY().has_value();
                // The persons come back from the database, not as names alone.
                if (auto *segment = qobject_cast<FanDiagramPersonObject *>(after[i]))
                    QCOMPARE(segment->person(), qobject_cast<FanDiagramPersonObject *>(before[i])->person());
                if (auto *bar = qobject_cast<TimelineDiagramPersonObject *>(after[i]))
                    QCOMPARE(bar->person(), qobject_cast<TimelineDiagramPersonObject *>(before[i])->person());
                if (auto *person = qobject_cast<GenogramDiagramPersonObject *>(after[i]))
                    QCOMPARE(
                        person->person(), qobject_cast<GenogramDiagramPersonObject *>(before[i])->person());
                // A badge leads where it led, found again by its number; a stand-in stands for its
                // person again.
                if (auto *badge = qobject_cast<TreeDiagramBranchLinkNumberBadge *>(before[i])) {
                    auto *readBadge = qobject_cast<TreeDiagramBranchLinkNumberBadge *>(after[i]);
                    // Must come before the comparison below: if neither badge led anywhere, two
                    // null pointers would count as equal.
                    QVERIFY(badge->nextBoxToFocus());
                    // The two charts hold different objects, so pointers cannot be compared across
                    // them and the position is used instead. If the badge led to the object at
                    // position 12, the one read back has to lead to position 12 of the new list. A
                    // target outside the chart has position -1, for which value() gives null.
                    QCOMPARE(
                        readBadge->nextBoxToFocus(), after.value(before.indexOf(badge->nextBoxToFocus())));
                    QCOMPARE(readBadge->person(), badge->person());
                    ++badgesLinked;
                }
            }
        }
        // Fails by name for a kind that none of the charts produced, as its trip through the
        // archive would not have been tested.
        for (const char *kind :
            {"FanDiagramPersonObject", "GenogramDiagramPersonObject", "TimelineDiagramPersonObject",
                "DiagramGridObject", "DiagramBarChartObject", "TreeDiagramBranchLinkNumberBadge"})
            QVERIFY2(kindsSeen.contains(QString::fromLatin1(kind)), kind);
        QVERIFY(elbowYSeen);
        QVERIFY(badgesLinked >= 2);
    }

    void everyKindIsKnownByName_data()
    {
        QTest::addColumn<QString>("name");
        // The ancestor chart is not listed because its own test creates it by name.
        for (const char *name : {"TreeDiagramGenerator", "HourglassDiagramGenerator",
                 "DoubleAncestorDiagramGenerator", "DescendantDiagramGenerator", "FanDiagramGenerator",
                 "GenogramDiagramGenerator", "FractalAncestorDiagramGenerator", "TimelineDiagramGenerator",
                 "NameDistributionDiagramGenerator", "RelationshipDiagramGenerator",
                 "StatisticsDiagramGenerator"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void everyKindIsKnownByName()
    {
        QFETCH(QString, name);
        std::unique_ptr<DiagramGeneratorClass> generatorClass =
            DiagramGeneratorClass::generatorClassNamed(name);
        QVERIFY(generatorClass);
        ManagedObjectContext context;
        std::unique_ptr<BaseDiagramGenerator> generator(generatorClass->createGenerator(&context));
        // The name looked up and the name of the class created must be the same, so that a name
        // taken from a generator finds the same kind again.
        QCOMPARE(QString::fromLatin1(generator->metaObject()->className()), name);
        // The class and an instance name the chart alike.
        QVERIFY(!generatorClass->diagramName().isEmpty());
        // Translation keys begin with an underscore, so a name that starts with one would be a key
        // without a translation.
        QVERIFY(!generatorClass->diagramName().startsWith(QLatin1Char('_')));
        QCOMPARE(generator->diagramName(), generatorClass->diagramName());
    }
};

KW_TEST_MAIN(TestChartKinds)
#include "tst_chartkinds.moc"
