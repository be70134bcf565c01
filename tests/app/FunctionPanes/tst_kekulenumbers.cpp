/*
 * Checks how ancestors get their Kekule numbers from one person, and how those numbers are cleared
 * and undone. A table of cases builds a small family in a Pedigree, runs the generator for the
 * person the builder returns and compares the whole map of names to numbers, so a stray number
 * fails as surely as a missing one. Two more tests call the generator directly, for the upper end
 * of the 64-bit range and for its steps of undo. Each case has its own context, so no number
 * carries over to the next.
 */
#include "tests/support/TestSupport.h"

#include "app/FunctionPanes/Edit/KekuleNumbers/KekuleNumberGenerator.h"

#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/UndoManager.h"

#include <QHash>

#include <functional>

namespace {

// A small pedigree by first names: "child" has the families of parents listed for it.
struct Pedigree
{
    ManagedObjectContext context;
    // Entries are not taken out when a person is deleted, which is why numbers() asks isAlive()
    // before reading one.
    QHash<QString, Person *> persons;

    Person *person(const QString &name)
    {
        // The index operator inserts a null pointer for an unknown name, and the reference writes
        // the new person into that same slot, so one name stands for one person throughout a case.
        Person *&p = persons[name];
        if (!p) {
            p = context.createNewPerson();
            p->setFirstName(name);
        }
        return p;
    }
    Family *parents(const QString &child, const QString &father, const QString &mother)
    {
        // A second call for the same child adds another family instead of changing the first,
        // which is how a case gives someone two sets of parents.
        Family *family = context.createNewFamily();
        // An empty name leaves that side of the family unset and creates nobody.
        if (!father.isEmpty())
            family->setMan(person(father));
        if (!mother.isEmpty())
            family->setWoman(person(mother));
        family->addChildToFamily(person(child));
        return family;
    }
    // Every numbered person with its number.
    QMap<QString, qint64> numbers() const
    {
        QMap<QString, qint64> result;
        for (auto it = persons.cbegin(); it != persons.cend(); ++it)
            if (it.value()->isAlive() && it.value()->hasKekule())
                result.insert(it.key(), it.value()->kekule());
        return result;
    }
};

using Build = std::function<Person *(Pedigree &)>;
using Numbers = QMap<QString, qint64>;

} // namespace

class TestKekuleNumbers : public QObject
{
    Q_OBJECT

private slots:
    void numbering_data()
    {
        // The builder travels as a column, so a family is made only when numbering() runs the row
        // with its own Pedigree.
        QTest::addColumn<Build>("build");
        QTest::addColumn<Numbers>("expected");

        QTest::newRow("no parents: only the person, earlier numbers gone") << Build([](Pedigree &p) {
            // Nothing links "old" to "root", so its 7 goes only if the generator clears the whole
            // context and not just the ancestors.
            p.person(QStringLiteral("old"))->setKekule(7);
            return p.person(QStringLiteral("root"));
        }) << Numbers {{QStringLiteral("root"), 1}};

        // A father gets twice the child's number and a mother one more: f with 2 gives 4 and 5, m
        // with 3 gives 6 and 7.
        QTest::newRow("grandparents 4 to 7")
            << Build([](Pedigree &p) {
                   p.parents(QStringLiteral("root"), QStringLiteral("f"), QStringLiteral("m"));
                   p.parents(QStringLiteral("f"), QStringLiteral("ff"), QStringLiteral("fm"));
                   p.parents(QStringLiteral("m"), QStringLiteral("mf"), QStringLiteral("mm"));
                   return p.person(QStringLiteral("root"));
               })
            << Numbers {{QStringLiteral("root"), 1}, {QStringLiteral("f"), 2}, {QStringLiteral("m"), 3},
                   {QStringLiteral("ff"), 4}, {QStringLiteral("fm"), 5}, {QStringLiteral("mf"), 6},
                   {QStringLiteral("mm"), 7}};

        // The father's mother is also the mother's mother: she keeps 5 from the father's line, and her
        // father is not numbered again through the mother's.
        QTest::newRow("a grandmother reached twice keeps 5")
            << Build([](Pedigree &p) {
                   p.parents(QStringLiteral("root"), QStringLiteral("f"), QStringLiteral("m"));
                   p.parents(QStringLiteral("f"), QStringLiteral("ff"), QStringLiteral("g"));
                   p.parents(QStringLiteral("m"), QStringLiteral("mf"), QStringLiteral("g"));
                   // Through f she would be 2 * 2 + 1 = 5, through m 3 * 2 + 1 = 7. Her father
                   // tells which one was passed on: 10 comes from 5, while 14 would come from 7.
                   p.parents(QStringLiteral("g"), QStringLiteral("gf"), QString());
                   return p.person(QStringLiteral("root"));
               })
            << Numbers {{QStringLiteral("root"), 1}, {QStringLiteral("f"), 2}, {QStringLiteral("m"), 3},
                   {QStringLiteral("ff"), 4}, {QStringLiteral("g"), 5}, {QStringLiteral("gf"), 10},
                   {QStringLiteral("mf"), 6}};

        QTest::newRow("two parent families both get 2 and 3")
            << Build([](Pedigree &p) {
                   p.parents(
                       QStringLiteral("root"), QStringLiteral("birthFather"), QStringLiteral("birthMother"));
                   p.parents(QStringLiteral("root"), QStringLiteral("adoptiveFather"),
                       QStringLiteral("adoptiveMother"));
                   // The grandfather hangs on the second family, so his 4 shows that its line is
                   // followed upwards too.
                   p.parents(QStringLiteral("adoptiveFather"), QStringLiteral("grandfather"), QString());
                   return p.person(QStringLiteral("root"));
               })
            << Numbers {{QStringLiteral("root"), 1}, {QStringLiteral("birthFather"), 2},
                   {QStringLiteral("birthMother"), 3}, {QStringLiteral("adoptiveFather"), 2},
                   {QStringLiteral("adoptiveMother"), 3}, {QStringLiteral("grandfather"), 4}};

        // Looping data ends with the person numbered first.
        QTest::newRow("a loop ends") << Build([](Pedigree &p) {
            p.parents(QStringLiteral("root"), QStringLiteral("f"), QString());
            // As the father of f, root would get 2 * 2 = 4, but the 1 it already has stays and the
            // climb stops there.
            p.parents(QStringLiteral("f"), QStringLiteral("root"), QString());
            return p.person(QStringLiteral("root"));
        }) << Numbers {{QStringLiteral("root"), 1}, {QStringLiteral("f"), 2}};

        QTest::newRow("without a person only clearing") << Build([](Pedigree &p) {
            p.parents(QStringLiteral("root"), QStringLiteral("f"), QString());
            p.person(QStringLiteral("f"))->setKekule(2);
            return nullptr;
        }) << Numbers {};
    }

    void numbering()
    {
        QFETCH(Build, build);
        QFETCH(Numbers, expected);
        Pedigree pedigree;
        Person *root = build(pedigree);
        KekuleNumberGenerator(&pedigree.context).generateKekuleNumberForPerson(root);
        QCOMPARE(pedigree.numbers(), expected);
    }

    // Generation 63 is the last: a person numbered 2^62 or more gives no number to the parents, one
    // just below still does.
    void numbersStopWhereTheyWouldNotFit()
    {
        Pedigree p;
        Family *high = p.parents(QStringLiteral("high"), QStringLiteral("f"), QStringLiteral("m"));
        KekuleNumberGenerator generator(&p.context);
        // The second argument is the child's number. Twice 2^62 is 2^63, one more than a qint64
        // holds.
        generator.generateKekuleNumberForFamily(high, qint64(1) << 62);
        QVERIFY(!p.person(QStringLiteral("f"))->hasKekule());
        QVERIFY(!p.person(QStringLiteral("m"))->hasKekule());
        const qint64 last = KekuleNumberGenerator::largestNumberWithParents;
        // The limit is 2^62 - 1: the father gets 2^63 - 2 and the mother 2^63 - 1, exactly the
        // largest qint64.
        generator.generateKekuleNumberForFamily(high, last);
        QCOMPARE(p.person(QStringLiteral("f"))->kekule(), last * 2);
        QCOMPARE(p.person(QStringLiteral("m"))->kekule(), std::numeric_limits<qint64>::max());
    }

    // Numbering is one step of undo, which brings the earlier numbers back; clearing is one too.
    void undoRestoresTheOldNumbers()
    {
        Pedigree p;
        p.parents(QStringLiteral("root"), QStringLiteral("f"), QStringLiteral("m"));
        Person *other = p.person(QStringLiteral("other"));
        other->setKekule(42);
        // The set-up is processed and its undo actions dropped, so whatever can be undone below
        // comes from the generator.
        p.context.processPendingChanges();
        UndoManager *undo = p.context.undoManager();
        undo->removeAllActions();

        KekuleNumberGenerator(&p.context).generateKekuleNumberForPerson(p.person(QStringLiteral("root")));
        QCOMPARE(p.numbers(),
            (Numbers {{QStringLiteral("root"), 1}, {QStringLiteral("f"), 2}, {QStringLiteral("m"), 3}}));
        undo->undo();
        QCOMPARE(p.numbers(), (Numbers {{QStringLiteral("other"), 42}}));
        // One undo took back both the clearing of 42 and the new numbers. A step still waiting
        // here would mean they were recorded apart.
        QVERIFY(!undo->canUndo());

        // The result is the count of persons cleared, here just "other".
        QCOMPARE(KekuleNumberGenerator(&p.context).resetKekuleNumbers(), 1);
        QVERIFY(p.numbers().isEmpty());
        // Nothing to clear changes nothing.
        QCOMPARE(KekuleNumberGenerator(&p.context).resetKekuleNumbers(), 0);
        // This undo must reach the clearing that removed 42. Had the empty second reset left a
        // step of its own, 42 would still be missing afterwards.
        undo->undo();
        QCOMPARE(p.numbers(), (Numbers {{QStringLiteral("other"), 42}}));
    }
};

KW_TEST_MAIN(TestKekuleNumbers)
#include "tst_kekulenumbers.moc"
