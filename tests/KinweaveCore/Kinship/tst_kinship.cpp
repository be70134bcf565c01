/*
 * Checks how two persons of a family tree are related and which English name that relationship
 * gets. Fixture builds a small tree inside a ManagedObjectContext; RelationshipCalculator turns
 * two of its persons into a RelationshipPath, and KinshipNames turns that path, or bare generation
 * counts, into text. names() runs this chain once for every row of names_data(), while the other
 * tests look at the path itself, at damaged trees and at counts given directly. Each test that
 * needs a tree builds its own Fixture, so a person removed or a loop added in one test does not
 * reach the next.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Kinship/KinshipNames.h"
#include "KinweaveCore/Kinship/RelationshipCalculator.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

namespace {

// Five generations of one family and their partners:
//
//   Adam + Eve ─┬─ Ben + Beth ─┬─ Carl + Cora ─┬─ Dan ─── Ed
//               │              │               └─ Dina
//               │              └─ Cleo
//               └─ Bob + Bea ──── Cid ─────────── Dirk ── Emma ── Finn
//   Adam + Lisa ── Hal (half-brother of Ben and Bob)
//   Cora + Otto ── Tom (Cora's son from another marriage)
struct Fixture
{
    ManagedObjectContext context;
    // Plain pointers to persons created through context, keyed by first name. First names must
    // therefore be unique in the fixture: a second "Ben" would replace the first one here.
    QHash<QString, Person *> persons;

    // An unknown name gives nullptr, not an error, so a misspelt name in a test reaches the
    // calculator as a null person.
    Person *p(const char *name) const { return persons.value(QLatin1String(name)); }
    Person *add(const char *name, int gender)
    {
        Person *person = context.createNewPerson();
        person->setFirstName(QLatin1String(name));
        person->setGender(gender);
        persons.insert(QLatin1String(name), person);
        return person;
    }
    void family(const char *man, const char *woman, const QStringList &children)
    {
        // A null man or woman gives a family with one parent, as for Dirk, whose only parent is
        // Cid. Persons are looked up by name, so they must have been added before.
        Family *f = context.createNewFamily();
        f->setMan(man ? p(man) : nullptr);
        f->setWoman(woman ? p(woman) : nullptr);
        for (const QString &child : children)
            f->addChildToFamily(persons.value(child));
    }

    // All persons come first because family() finds them by name. Gender 0 is used for the men and
    // 1 for the women. Zed is put into no family and so serves as the unrelated person.
    Fixture()
    {
        for (const char *m :
            {"Adam", "Ben", "Bob", "Carl", "Cid", "Dan", "Dirk", "Ed", "Finn", "Hal", "Otto", "Tom", "Zed"})
            add(m, 0);
        for (const char *f : {"Eve", "Beth", "Bea", "Cora", "Cleo", "Dina", "Emma", "Lisa"})
            add(f, 1);
        family("Adam", "Eve", {QStringLiteral("Ben"), QStringLiteral("Bob")});
        family("Adam", "Lisa", {QStringLiteral("Hal")});
        family("Ben", "Beth", {QStringLiteral("Carl"), QStringLiteral("Cleo")});
        family("Bob", "Bea", {QStringLiteral("Cid")});
        family("Carl", "Cora", {QStringLiteral("Dan"), QStringLiteral("Dina")});
        family("Otto", "Cora", {QStringLiteral("Tom")});
        family("Cid", nullptr, {QStringLiteral("Dirk")});
        family("Dan", nullptr, {QStringLiteral("Ed")});
        family("Dirk", nullptr, {QStringLiteral("Emma")});
        family(nullptr, "Emma", {QStringLiteral("Finn")});
    }
};

} // namespace

class TestKinship : public QObject
{
    Q_OBJECT

private slots:
    // Each row reads "what is 'to' for 'from'": Carl and Ben give "Father" because Ben is Carl's
    // father. An empty name means that no relationship is named.
    void names_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("name");
        QTest::newRow("father") << "Carl"
                                << "Ben"
                                << "Father";
        QTest::newRow("mother") << "Dan"
                                << "Cora"
                                << "Mother";
        QTest::newRow("great-grandfather") << "Dan"
                                           << "Adam"
                                           << "Great-grandfather";
        // Finn goes up through Emma, Dirk, Cid and Bob to Eve, five generations. Two of them are
        // used up by "grandmother", which leaves 3 greats.
        QTest::newRow("counted greats") << "Finn"
                                        << "Eve"
                                        << "3× great-grandmother";
        QTest::newRow("grandson") << "Ben"
                                  << "Dan"
                                  << "Grandson";
        QTest::newRow("sister") << "Carl"
                                << "Cleo"
                                << "Sister";
        // Ben and Hal share Adam but have different mothers, Eve and Lisa.
        QTest::newRow("half-brother") << "Ben"
                                      << "Hal"
                                      << "Half-brother";
        QTest::newRow("aunt") << "Dan"
                              << "Cleo"
                              << "Aunt";
        QTest::newRow("great-uncle") << "Dan"
                                     << "Bob"
                                     << "Great-uncle";
        QTest::newRow("niece") << "Cleo"
                               << "Dina"
                               << "Niece";
        QTest::newRow("first cousin") << "Carl"
                                      << "Cid"
                                      << "First cousin";
        QTest::newRow("second cousin") << "Dan"
                                       << "Dirk"
                                       << "Second cousin";
        // Ed is 4 generations below Adam and Dirk 3. The shorter side less one gives the degree, 3
        // - 1 = 2, and the difference, 4 - 3 = 1, gives "once removed".
        QTest::newRow("second cousin once removed") << "Ed"
                                                    << "Dirk"
                                                    << "Second cousin once removed";
        // Carl is 2 below Adam and Emma 4, so the degree is 2 - 1 = 1 and the removal 4 - 2 = 2.
        QTest::newRow("first cousin twice removed") << "Carl"
                                                    << "Emma"
                                                    << "First cousin twice removed";
        QTest::newRow("wife") << "Carl"
                              << "Cora"
                              << "Wife";
        QTest::newRow("father-in-law") << "Cora"
                                       << "Ben"
                                       << "Father-in-law";
        QTest::newRow("daughter-in-law") << "Ben"
                                         << "Cora"
                                         << "Daughter-in-law";
        QTest::newRow("sister-in-law") << "Cora"
                                       << "Cleo"
                                       << "Sister-in-law";
        QTest::newRow("stepson") << "Carl"
                                 << "Tom"
                                 << "Stepson";
        QTest::newRow("stepfather") << "Tom"
                                    << "Carl"
                                    << "Stepfather";
        QTest::newRow("grandmother") << "Dan"
                                     << "Beth"
                                     << "Grandmother";
        // Cleo reaches Otto through her brother Carl, his wife Cora and her other husband: two
        // marriages on the way, which gets no name. The next row has just one marriage, that of
        // Carl's uncle Bob, and is named.
        QTest::newRow("two marriages away") << "Cleo"
                                            << "Otto"
                                            << "";
        QTest::newRow("aunt's partner") << "Carl"
                                        << "Bea"
                                        << "Aunt by marriage";
        QTest::newRow("mother's other husband") << "Dan"
                                                << "Otto"
                                                << "Stepfather";
        QTest::newRow("not related") << "Dan"
                                     << "Zed"
                                     << "";
        QTest::newRow("same person") << "Dan"
                                     << "Dan"
                                     << "";
    }
    void names()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        Fixture f;
        const RelationshipPath path =
            RelationshipCalculator::findRelationship(f.persons.value(from), f.persons.value(to));
        // QTEST compares with the "name" column of the current row, so that column needs no
        // QFETCH.
        QTEST(KinshipNames::nameOfRelationship(path), "name");
    }

    // The path names every person on the way, up to the common ancestor and down again.
    void pathThroughTheCommonAncestor()
    {
        Fixture f;
        const RelationshipPath path = RelationshipCalculator::findRelationship(f.p("Dan"), f.p("Dirk"));
        QVERIFY(path.found);
        QCOMPARE(path.commonAncestor, f.p("Adam"));
        // Dan, Carl, Ben, Adam makes three steps up; Bob, Cid, Dirk three down. The steps leave
        // out Dan himself, so there are six of them.
        QCOMPARE(path.generationsUp, 3);
        QCOMPARE(path.generationsDown, 3);
        QStringList names;
        for (const RelationshipStep &step : path.steps)
            names.append(QStringLiteral("%1%2").arg(
                step.kind == RelationshipStep::Parent ? "↑" : "↓", step.person->firstName()));
        // Through Adam, not Eve: both are common ancestors, the first found wins.
        QCOMPARE(names.join(QLatin1Char(' ')), QStringLiteral("↑Carl ↑Ben ↑Adam ↓Bob ↓Cid ↓Dirk"));
        // The path runs through Adam alone, yet it is not a half relationship, since Ben and Bob
        // also share Eve.
        QVERIFY(!path.isHalf);

        // One calculator answers for many persons from one origin, as the tree asks.
        RelationshipCalculator fromDan(f.p("Dan"));
        QCOMPARE(KinshipNames::nameOfRelationship(fromDan.relationshipTo(f.p("Ed"))), QStringLiteral("Son"));
        QCOMPARE(
            KinshipNames::nameOfRelationship(fromDan.relationshipTo(f.p("Dina"))), QStringLiteral("Sister"));
    }

    // Damaged data: a person entered as an ancestor of itself, and a deleted relative.
    void loopsAndDeletedPersons()
    {
        Fixture f;
        // Ed descends from Adam through Ben, Carl and Dan, so making him Adam's father closes a
        // circle. A search going up from Carl would never run out of parents and has to stop by
        // itself, still finding the cousin two up and two down.
        f.family("Ed", nullptr, {QStringLiteral("Adam")});
        const RelationshipPath path = RelationshipCalculator::findRelationship(f.p("Carl"), f.p("Cid"));
        QCOMPARE(KinshipNames::nameOfRelationship(path), QStringLiteral("First cousin"));
        // The hash keeps its pointer to Cid, so the next check passes the removed person himself.
        // The one after it starts at Dirk, who loses his only link to Adam's family with Cid.
        f.context.removePerson(f.p("Cid"));
        QVERIFY(!RelationshipCalculator::findRelationship(f.p("Carl"), f.p("Cid")).found);
        QVERIFY(!RelationshipCalculator::findRelationship(f.p("Dirk"), f.p("Carl")).found);
    }

    void neutralAndCountedNames_data()
    {
        QTest::addColumn<int>("up");
        QTest::addColumn<int>("down");
        QTest::addColumn<int>("gender");
        QTest::addColumn<QString>("name");
        QTest::newRow("parent") << 1 << 0 << 2 << "Parent";
        QTest::newRow("great-great-grandchild") << 0 << 4 << 1 << "Great-great-granddaughter";
        // Here "nephew" stands for 2 generations down and "grandnephew" for 3, so 6 leave 3
        // greats. For the aunt in the next row 6 up less 2 leave 4. Two greats are still written
        // out, as in "Great-great-granddaughter"; three are counted.
        QTest::newRow("counted grandnephew") << 1 << 6 << 0 << "3× great-grandnephew";
        QTest::newRow("counted great-uncle") << 6 << 1 << 1 << "4× great-aunt";
        QTest::newRow("tenth cousin") << 11 << 11 << 0 << "Tenth cousin";
        // The degree is 12 - 1 = 11 and the removal 15 - 12 = 3. Tenth is still a word, while 11th
        // is a numeral, just as "twice" gives way to "3 times".
        QTest::newRow("eleventh cousin three times removed")
            << 12 << 15 << 0 << "11th cousin 3 times removed";
        QTest::newRow("nobody") << 0 << 0 << 0 << "";
    }
    void neutralAndCountedNames()
    {
        QFETCH(int, up);
        QFETCH(int, down);
        QFETCH(int, gender);
        QTEST(KinshipNames::nameOfBloodRelationship(up, down, gender), "name");
    }

    // Positive numbers are generations of ancestors, negative ones descendants, and 0, the
    // person's own generation, has no name. Generation 6 less the 2 of "grandparents" gives 4
    // greats.
    void generationNames()
    {
        QCOMPARE(KinshipNames::nameOfGeneration(0), QString());
        QCOMPARE(KinshipNames::nameOfGeneration(2), QStringLiteral("Grandparents"));
        QCOMPARE(KinshipNames::nameOfGeneration(-1), QStringLiteral("Children"));
        QCOMPARE(KinshipNames::nameOfGeneration(6), QStringLiteral("4× great-grandparents"));
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
KW_TEST_MAIN(TestKinship)
#include "tst_kinship.moc"
