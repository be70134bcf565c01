/*
 * Checks the ancestor chart by building it from a small known pedigree and examining the boxes,
 * lines and texts left in the container. The helpers pick objects out of a container by type or by
 * person, and verifyFinishedLayout holds the geometric rules shared by the full and the incomplete
 * pedigree. Settings reach the generator through its setters or through an options controller and
 * are followed by a build, since the checks read the built objects. Adding the header is a
 * separate call made after the build. The tests count on persons[0] being the chart's person and
 * on the parents of person n being persons 2n and 2n + 1.
 */
#include "tests/support/PedigreeTestData.h"
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Charts/AncestorDiagramGenerator.h"
#include "KinweaveCore/Charts/DiagramGeneratorClass.h"
#include "KinweaveCore/Charts/DiagramObjectsContainer.h"
#include "KinweaveCore/Charts/DiagramPersonBoxObject.h"
#include "KinweaveCore/Charts/DiagramShapeLineObject.h"
#include "KinweaveCore/Charts/DiagramTextObject.h"
#include "KinweaveCore/Controllers/BaseOptionsController.h"
#include "KinweaveCore/Model/Entities/ChildRelation.h"

namespace {
// Options as a pane keeps them.
struct Options : OptionsSavingDelegateProtocol
{
    // A key that is absent yields an invalid QVariant, which the generator meets as an option that
    // was not set.
    QVariantMap values;
    QVariant loadValueForKey(const QString &key) override { return values.value(key); }
    void saveValue(const QVariant &value, const QString &key) override { values.insert(key, value); }
};

QList<DiagramPersonBoxObject *> boxesOf(const DiagramObjectsContainer &container)
{
    // The boxes keep the order they have in the container, and objects of a class derived from the
    // person box are found as well.
    QList<DiagramPersonBoxObject *> boxes;
    for (BaseDiagramObject *object : container.objects()) {
        if (auto *box = qobject_cast<DiagramPersonBoxObject *>(object))
            boxes << box;
    }
    return boxes;
}

QList<DiagramShapeLineObject *> linesOf(const DiagramObjectsContainer &container)
{
    QList<DiagramShapeLineObject *> lines;
    for (BaseDiagramObject *object : container.objects()) {
        if (auto *line = qobject_cast<DiagramShapeLineObject *>(object))
            lines << line;
    }
    return lines;
}

DiagramPersonBoxObject *boxOf(const DiagramObjectsContainer &container, Person *person)
{
    // Returns null for a person without a box. The test with missing ancestors relies on that; the
    // other callers use the result at once and so expect the box to be there.
    for (DiagramPersonBoxObject *box : boxesOf(container)) {
        if (box->person() == person)
            return box;
    }
    return nullptr;
}

QStringList rowsOf(const DiagramPersonBoxObject *box)
{
    // Only the finished texts are compared, so the rows have to match in wording and in order.
    QStringList rows;
    for (const DiagramPersonBoxObject::InfoRow &row : box->eventInfoDictionaries())
        rows << row.text;
    return rows;
}

// No two boxes share any point, and every end of every line lies on the edge of a box.
void verifyFinishedLayout(const DiagramObjectsContainer &container)
{
    // QVERIFY leaves only the function it stands in. A fault found here marks the test as failed,
    // but the calling test goes on with its next line.
    const QList<DiagramPersonBoxObject *> boxes = boxesOf(container);
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        // Starting at i + 1 compares each pair once and keeps a box from being compared with
        // itself.
        for (qsizetype j = i + 1; j < boxes.size(); ++j)
            QVERIFY2(!boxes[i]->frame().intersects(boxes[j]->frame()),
                qPrintable(boxes[i]->name() + QStringLiteral(" overlaps ") + boxes[j]->name()));
    }
    // Only the left and right sides count, because the lines run between columns. A line that
    // ended in the middle of a box's top or bottom would be reported.
    auto onEdgeOfABox = [&boxes](const QPointF &point) {
        for (DiagramPersonBoxObject *box : boxes) {
            const QRectF frame = box->frame();
            const bool onUpright =
                (qAbs(point.x() - frame.left()) < 1e-6 || qAbs(point.x() - frame.right()) < 1e-6)
                && point.y() >= frame.top() && point.y() <= frame.bottom();
            if (onUpright)
                return true;
        }
        return false;
    };
    for (DiagramShapeLineObject *line : linesOf(container)) {
        for (const DiagramShapeLineObjectPoint &end : line->fromPoints() + line->toPoints())
            QVERIFY(onEdgeOfABox(end.point));
        // The route never passes through a box.
        for (const QList<QPointF> &segment : line->segments()) {
            // A segment with n points has n - 1 straight pieces, and a segment with a single point
            // has none to check.
            for (qsizetype i = 1; i < segment.size(); ++i) {
                // A piece drawn leftwards or downwards has a negative width or height, so it is
                // normalised first. A straight piece from (30, 50) to (10, 50) then measures 20 by
                // 0, and an empty rectangle intersects nothing; widening it by 0.1 on each side
                // makes it 20.2 by 0.2. The box is shrunk by 1 so that a line may touch the edge
                // it ends on.
                const QRectF span = QRectF(segment[i - 1], segment[i]).normalized();
                for (DiagramPersonBoxObject *box : boxes)
                    QVERIFY(
                        !box->frame().adjusted(1, 1, -1, -1).intersects(span.adjusted(-0.1, -0.1, 0.1, 0.1)));
            }
        }
    }
}
// The four-generation pedigree with a generator of the chart of its person 1.
struct Pedigree
{
    Pedigree() { generator.setPerson(persons.first()); }
    // An empty message means success, so the result is true when the chart was built.
    bool build() { return generator.buildDiagramInObjectsContainer(&container).isEmpty(); }

    // The tests unpack this struct with structured bindings, which go by position: context,
    // persons, generator, container. Reordering or inserting a member would bind the wrong names.
    // The order also lets the persons be created in a living context and destroys the container
    // and the generator before it.
    ManagedObjectContext context;
    QList<Person *> persons = fillFourGenerationPedigree(&context);
    AncestorDiagramGenerator generator {&context};
    DiagramObjectsContainer container;
};
} // namespace

class TestAncestorDiagramGenerator : public QObject
{
    Q_OBJECT
private slots:
    void init() { Localization::reset(); }
    void fourGenerationsMakeAFinishedPedigree();
    void generationsOptionLimitsTheColumns_data();
    void generationsOptionLimitsTheColumns();
    void missingAncestorsLeaveNoGapsAndNoOverlaps();
    void boxesShowTheChosenEvents();
    void theHeaderSitsAboveTheChart();
    void theChartSpeaksItsLanguage();
    void noPersonIsAReadableError();
    void theClassAnswersBeforeAGeneratorExists();
};

void TestAncestorDiagramGenerator::fourGenerationsMakeAFinishedPedigree()
{
    Pedigree chart;
    auto &[context, persons, generator, container] = chart;
    QVERIFY(chart.build());

    // Four full generations are 1 + 2 + 4 + 8 = 15 boxes. There is one line for each child with
    // its couple, 1 + 2 + 4 = 7.
    QCOMPARE(boxesOf(container).size(), 15);
    QCOMPARE(linesOf(container).size(), 7);
    QCOMPARE(generator.rootObject(), boxOf(container, persons.first()));
    verifyFinishedLayout(container);
    // A column per generation, left to right; a father above his wife, a child between them.
    for (int n = 1; n <= 7; ++n) {
        // The list counts from zero while the pedigree counts from one, so person n is persons[n -
        // 1], the father 2n is persons[2n - 1] and the mother 2n + 1 is persons[2n]. For n = 3
        // these are persons[2], persons[5] and persons[6]. Persons 8 to 15 are the last column and
        // have no parents to compare.
        const QRectF child = boxOf(container, persons[n - 1])->frame();
        const QRectF father = boxOf(container, persons[2 * n - 1])->frame();
        const QRectF mother = boxOf(container, persons[2 * n])->frame();
        QCOMPARE(father.left(), mother.left());
        QVERIFY(father.left() > child.right());
        // The greater y is the higher place on the chart, so this puts the father above.
        QVERIFY(father.center().y() > mother.center().y());
        QCOMPARE(child.center().y(), (father.center().y() + mother.center().y()) / 2);
    }
    // A rebuild replaces the chart.
    QVERIFY(generator.buildDiagramInObjectsContainer(&container).isEmpty());
    // 15 boxes and 7 lines; a build that added to the old chart would leave 44 objects.
    QCOMPARE(container.objects().size(), 22);
}

void TestAncestorDiagramGenerator::generationsOptionLimitsTheColumns_data()
{
    // The column is a QVariant so that a row can hold an invalid value for an option nobody has
    // set.
    QTest::addColumn<QVariant>("generations");
    QTest::addColumn<int>("boxes");
    QTest::newRow("unset: five, all four there") << QVariant() << 15;
    // Three columns hold 1 + 2 + 4 = 7 boxes. The row below asks for one column, and the last asks
    // for -4, which is raised to one and not taken as an error.
    QTest::newRow("three") << QVariant(3) << 7;
    QTest::newRow("one: the person alone") << QVariant(1) << 1;
    QTest::newRow("below one is one") << QVariant(-4) << 1;
}

void TestAncestorDiagramGenerator::generationsOptionLimitsTheColumns()
{
    QFETCH(QVariant, generations);
    ManagedObjectContext context;
    const QList<Person *> persons = fillFourGenerationPedigree(&context);
    AncestorDiagramGenerator generator(&context);
    Options options;
    // The unset row leaves the key out altogether instead of storing an invalid value under it.
    if (generations.isValid())
        options.values.insert(
            QString::fromLatin1(AncestorDiagramGeneratorKeys::GenerationsOption), generations);
    BaseOptionsController controller(&generator, &context);
    controller.setOptionsSavingDelegate(&options);
    // The options are read at this call, so it has to come after the delegate is set and before
    // the chart is built.
    generator.configureWithOptionsController(&controller);
    generator.setPerson(persons.first());
    DiagramObjectsContainer container;
    QVERIFY(generator.buildDiagramInObjectsContainer(&container).isEmpty());
    QTEST(int(boxesOf(container).size()), "boxes");
    // A full pedigree has one box more than twice its lines, and whole-number division drops the
    // odd one: 15 / 2 = 7, 7 / 2 = 3, 1 / 2 = 0.
    QCOMPARE(linesOf(container).size(), boxesOf(container).size() / 2);
}

void TestAncestorDiagramGenerator::missingAncestorsLeaveNoGapsAndNoOverlaps()
{
    ManagedObjectContext context;
    QList<Person *> persons = fillFourGenerationPedigree(&context);
    // The mother's side stops at her father; a single parent on the father's side; and a
    // step-family the father also belongs to as a child must not replace his own parents.
    persons[6]->familiesWithPersonAsChild().first()->removePersonFromFamily(persons[6]);
    // persons[4] is person 5, so taking the woman from the family she was born into removes person
    // 11 from the chart and leaves person 10 as a lone parent. The line before it cut person 7 off
    // from persons 14 and 15.
    persons[4]->familiesWithPersonAsChild().first()->setWoman(nullptr);
    Family *step = context.createNewFamily();
    // persons[14] was cut off from the chart just above. Heading the step-family is the one way
    // left for this person to come back in, so a missing box shows that the step relation was not
    // followed.
    step->setMan(persons[14]);
    step->addChildToFamily(persons[1])->setType(int(ChildRelationType::Step));
    context.processPendingChanges();

    AncestorDiagramGenerator generator(&context);
    generator.setPerson(persons.first());
    DiagramObjectsContainer container;
    QVERIFY(generator.buildDiagramInObjectsContainer(&container).isEmpty());
    // Persons 14 and 15 and 11 are gone.
    QCOMPARE(boxesOf(container).size(), 12);
    QVERIFY(
        !boxOf(container, persons[13]) && !boxOf(container, persons[14]) && !boxOf(container, persons[10]));
    // The lone parent's line goes through the same rules, so it too has to end on the side of a
    // box at both ends.
    verifyFinishedLayout(container);
    // Walter's parents are still Henry and Agnes.
    const QRectF walter = boxOf(container, persons[1])->frame();
    QVERIFY(boxOf(container, persons[3])->frame().left() > walter.right());
    // A lone parent's box lines up with the child's.
    QCOMPARE(boxOf(container, persons[9])->frame().center().y(),
        boxOf(container, persons[4])->frame().center().y());
}

void TestAncestorDiagramGenerator::boxesShowTheChosenEvents()
{
    Pedigree chart;
    auto &[context, persons, generator, container] = chart;
    // The language is set outright because the short forms b., d. and m. compared below belong to
    // English.
    generator.setLocalizationIdentifier(QStringLiteral("en"));
    QVERIFY(chart.build());
    // The standard events: no residence; the parents' marriage in the father's box only.
    QCOMPARE(rowsOf(boxOf(container, persons[0])), QStringList {QStringLiteral("b. 1 MAR 1959, Millbrook")});
    // The marriage row appears with the husband, persons[1], and is absent from the wife,
    // persons[2], whose single row is her birth.
    QCOMPARE(rowsOf(boxOf(container, persons[1])),
        QStringList({QStringLiteral("b. 2 MAR 1930, Millbrook"), QStringLiteral("m. JUN 1958")}));
    QCOMPARE(rowsOf(boxOf(container, persons[2])), QStringList {QStringLiteral("b. 3 MAR 1932, Millbrook")});
    // The rows are birth, death, marriage, so the marriage of 1930 stands below the death of 1973:
    // they go by kind of event and not by date.
    QCOMPARE(rowsOf(boxOf(container, persons[3])),
        QStringList({QStringLiteral("b. 4 MAR 1903, Millbrook"), QStringLiteral("d. 1973"),
            QStringLiteral("m. JUN 1930")}));
    // Every box takes the height of the fullest.
    const double height = boxOf(container, persons[3])->frame().height();
    for (DiagramPersonBoxObject *box : boxesOf(container))
        QCOMPARE(box->frame().height(), height);

    // The list replaces the standard events instead of adding to them: after the next build the
    // birth row is gone, and persons[1] is left with no rows at all.
    generator.setEnabledEventIdentifiers({QStringLiteral("_PersonEvent_Residence")});
    QVERIFY(generator.buildDiagramInObjectsContainer(&container).isEmpty());
    QCOMPARE(rowsOf(boxOf(container, persons[0])), QStringList {QStringLiteral("Residence: 1990")});
    QVERIFY(rowsOf(boxOf(container, persons[1])).isEmpty());
}

void TestAncestorDiagramGenerator::theHeaderSitsAboveTheChart()
{
    Pedigree chart;
    auto &[context, persons, generator, container] = chart;
    generator.setHeaderTitle(QStringLiteral("Ancestor Chart Emma Hartley"));
    generator.setShowHeaderDate(true);
    QVERIFY(chart.build());
    // Has to be taken before the header is added, since the bounds of all objects would then
    // include the header itself.
    const QRectF bounds = container.boundsForAllObjects();
    generator.addTitleToDiagramObjectsContainer(&container);
    QList<DiagramTextObject *> texts;
    for (BaseDiagramObject *object : container.objects()) {
        if (auto *text = qobject_cast<DiagramTextObject *>(object))
            texts << text;
    }
    QCOMPARE(texts.size(), 2);
    // The date is added to the container first and the title second, although the title stands
    // higher on the chart.
    const DiagramTextObject *date = texts.at(0);
    const DiagramTextObject *title = texts.at(1);
    QCOMPARE(title->text(), QStringLiteral("Ancestor Chart Emma Hartley"));
    // Only the year is looked for, so the check does not depend on how the date is written out.
    QVERIFY(date->text().contains(QString::number(QDate::currentDate().year())));
    // y grows upwards: the title above the date above the chart, both centred over it.
    QVERIFY(date->frame().y() > bounds.y() + bounds.height());
    // With y growing upwards, y is a frame's lower edge and y + height its upper one. A date at
    // 100 that is 20 high leaves the title to start at 120 or above.
    QVERIFY(title->frame().y() >= date->frame().y() + date->frame().height());
    QCOMPARE(title->frame().center().x(), bounds.center().x());

    generator.setShowHeaderTitle(false);
    generator.setShowHeaderDate(false);
    // The build clears the header of the earlier chart along with the rest. With both parts
    // switched off the header call then adds nothing, and the count stays at 15 boxes and 7 lines.
    QVERIFY(generator.buildDiagramInObjectsContainer(&container).isEmpty());
    generator.addTitleToDiagramObjectsContainer(&container);
    QCOMPARE(container.objects().size(), 22);
}

void TestAncestorDiagramGenerator::theChartSpeaksItsLanguage()
{
    Pedigree chart;
    auto &[context, persons, generator, container] = chart;
    generator.setLocalizationIdentifier(QStringLiteral("de"));
    QVERIFY(chart.build());
    QCOMPARE(generator.diagramName(), QStringLiteral("Vorfahrentafel"));
    // Only the prefix is translated so far. The date keeps its stored form with MAR until
    // reformatting is switched on below, which turns 2 MAR 1930 into 2 März 1930 and JUN 1958 into
    // Juni 1958.
    QCOMPARE(
        rowsOf(boxOf(container, persons[0])), QStringList {QStringLiteral("geb. 1 MAR 1959, Millbrook")});
    generator.setShouldReformatAllDatesToLocalized(true);
    QVERIFY(generator.buildDiagramInObjectsContainer(&container).isEmpty());
    QCOMPARE(rowsOf(boxOf(container, persons[1])),
        QStringList({QStringLiteral("geb. 2 März 1930, Millbrook"), QStringLiteral("verh. Juni 1958")}));
}

void TestAncestorDiagramGenerator::noPersonIsAReadableError()
{
    Pedigree chart;
    auto &[context, persons, generator, container] = chart;
    // A chart is built first so that the container and the root object have something to lose. The
    // failing build has to empty both and not leave the old chart standing.
    QVERIFY(chart.build());
    generator.setPerson(nullptr);
    const Message error = generator.buildDiagramInObjectsContainer(&container);
    QVERIFY(!error.isEmpty());
    QVERIFY(error.text() != error.key());
    QVERIFY(container.objects().isEmpty());
    QCOMPARE(generator.rootObject(), nullptr);
    // A person deleted from the database counts as none.
    generator.setPerson(persons.first());
    // The generator still holds the person at this point, so the next build has to notice the
    // deletion by itself.
    context.deleteObject(persons.first());
    QVERIFY(!generator.buildDiagramInObjectsContainer(&container).isEmpty());
}

void TestAncestorDiagramGenerator::theClassAnswersBeforeAGeneratorExists()
{
    std::unique_ptr<DiagramGeneratorClass> generatorClass =
        DiagramGeneratorClass::generatorClassNamed(QStringLiteral("AncestorDiagramGenerator"));
    QVERIFY(generatorClass);
    QVERIFY(generatorClass->supportsBackdrop());
    QVERIFY(generatorClass->supportsLocalization());
    QVERIFY(!generatorClass->diagramName().isEmpty());
    ManagedObjectContext context;
    // The context is declared before the generator, so the generator this pointer owns is
    // destroyed first.
    std::unique_ptr<BaseDiagramGenerator> generator(generatorClass->createGenerator(&context));
    QVERIFY(qobject_cast<AncestorDiagramGenerator *>(generator.get()));
    // The generator works on the very context it was created with, compared by address.
    QCOMPARE(generator->managedObjectContext(), &context);
}

KW_TEST_MAIN(TestAncestorDiagramGenerator)
#include "tst_ancestordiagramgenerator.moc"
