/*
 * Checks where RelativeCreation puts new and existing persons in families, and which last name,
 * age text and title name a person ends up with. Each test builds its own ManagedObjectContext,
 * adds persons through the helper below, lets the context process its pending changes and then
 * compares the places people hold in the resulting families. The family tests run as one story, so
 * a later step depends on the families that earlier steps left behind. The user defaults are the
 * state shared between tests, and they are reset before each one.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Model/Entities/AdditionalName.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ModelConstants.h"
#include "KinweaveCore/Model/ObjectsChangeObserver.h"
#include "KinweaveCore/Model/RelativeCreation.h"

#include "platform/UserDefaults.h"

using Relative = RelativeCreation::Relative;
// Makes the enum known to Qt's meta type system, through which addColumn and QFETCH pass the
// values of the data table. The macro specialises a template at global scope, so it can't move
// into the anonymous namespace below.
Q_DECLARE_METATYPE(RelativeCreation::Relative)

namespace {
// Gender is passed as the raw number: in the tests below a person of 0 takes the man's place in a
// family and one of 1 the woman's. The changes are left pending, so a test that needs them settled
// calls processPendingChanges() after its last person.
Person *person(ManagedObjectContext &context, const QString &first, const QString &last, int gender)
{
    Person *p = context.createNewPerson();
    p->setFirstName(first);
    p->setLastName(last);
    p->setGender(gender);
    return p;
}

// Turns a place in a family into the word used by the data table, so that a failed comparison
// prints "man" or "child" instead of a pointer. Persons are matched by identity, and the first
// match wins in the order man, woman, child.
QString slotOf(const Family *family, const Person *p)
{
    if (family->man() == p)
        return QStringLiteral("man");
    if (family->woman() == p)
        return QStringLiteral("woman");
    // The list holds non-const pointers, so contains() can't take a const one. The cast only
    // serves the lookup; nothing is changed through it.
    if (family->allChildsInFamily().contains(const_cast<Person *>(p)))
        return QStringLiteral("child");
    return QStringLiteral("none");
}
} // namespace

class TestRelatives : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and before each row of a data table. Removing
    // the stored values keeps a setting that one test switches off, as namesFollowTheSettings()
    // does, from changing the names another test expects.
    void init()
    {
        for (const char *key : {ModelKeys::AutomaticallyAddLastNamesToInsertedChildrenAndParentsKey,
                 ModelKeys::AutomaticallyAddLastNamesToInsertedPartnersKey,
                 ModelKeys::personAdditionalNamePreferenceConfigurationUserDefaultsKey})
            UserDefaults::standardUserDefaults()->removeObjectForKey(QLatin1String(key));
    }

    // Each row names the relative to create, the gender of the anchor, the gender the new person
    // must get, the places both must hold in the family, and the last name the new person starts
    // with.
    void aNewRelativeJoinsItsFamily_data()
    {
        QTest::addColumn<Relative>("relative");
        QTest::addColumn<int>("anchorGender");
        QTest::addColumn<int>("gender");
        QTest::addColumn<QString>("anchorSlot");
        QTest::addColumn<QString>("newSlot");
        QTest::addColumn<QString>("lastName");
        // The anchor, Kim Smith, has no family yet: every relative gets a new one.
        QTest::newRow("father") << Relative::Father << 0 << 0 << "child"
                                << "man"
                                << "Smith";
        // Unlike the father, a new mother starts without a last name: the anchor's name is not
        // assumed to be hers.
        QTest::newRow("mother") << Relative::Mother << 0 << 1 << "child"
                                << "woman"
                                << "";
        QTest::newRow("brother") << Relative::Brother << 1 << 0 << "child"
                                 << "child"
                                 << "Smith";
        QTest::newRow("sister") << Relative::Sister << 0 << 1 << "child"
                                << "child"
                                << "Smith";
        // The anchor's gender decides her place as a parent, while the child gets gender 2, as
        // nothing tells which it should be.
        QTest::newRow("child of a woman") << Relative::Child << 1 << 2 << "woman"
                                          << "child"
                                          << "Smith";
        QTest::newRow("partner of a man") << Relative::Partner << 0 << 1 << "man"
                                          << "woman"
                                          << "Smith";
        QTest::newRow("partner of a woman") << Relative::Partner << 1 << 0 << "woman"
                                            << "man"
                                            << "Smith";
        // An anchor of gender 2 is put in the man's place, so the new partner becomes the woman
        // with gender 1, just as for an anchor of gender 0.
        QTest::newRow("partner of gender 2") << Relative::Partner << 2 << 1 << "man"
                                             << "woman"
                                             << "Smith";
    }

    void aNewRelativeJoinsItsFamily()
    {
        QFETCH(Relative, relative);
        QFETCH(int, anchorGender);
        QFETCH(int, gender);
        QFETCH(QString, anchorSlot);
        QFETCH(QString, newSlot);
        QFETCH(QString, lastName);
        ManagedObjectContext context;
        Person *kim = person(context, QStringLiteral("Kim"), QStringLiteral("Smith"), anchorGender);
        context.processPendingChanges();
        const RelativeCreation::Result result = RelativeCreation::createRelative(kim, relative);
        // QVERIFY leaves the test function when it fails, so the lines below can use both pointers
        // without a check of their own.
        QVERIFY(result.person && result.family);
        QCOMPARE(result.person->gender(), gender);
        QCOMPARE(slotOf(result.family, kim), anchorSlot);
        QCOMPARE(slotOf(result.family, result.person), newSlot);
        QCOMPARE(result.person->lastName(), lastName);
        // Two persons and one family are the anchor, the relative and the family joining them. A
        // higher count would mean that the call made a helper person or a second family on the
        // way.
        QCOMPARE(context.personCountInContext(), 2);
        QCOMPARE(context.familyCountInContext(), 1);
    }

    // Follows one person, Kim, through a growing set of families. The order matters: the father
    // must fill the last free parent place before the mother is asked for, and both marriages must
    // exist before the child is added.
    void familiesWithRoomAreReused()
    {
        ManagedObjectContext context;
        Person *kim = person(context, QStringLiteral("Kim"), QStringLiteral("Smith"), 0);
        Person *ann = person(context, QStringLiteral("Ann"), QStringLiteral("Jones"), 1);
        Family *parents = context.createNewFamily();
        parents->setWoman(ann);
        parents->addChildToFamily(kim);
        context.processPendingChanges();

        // A father joins the family that has only a mother.
        RelativeCreation::Result father = RelativeCreation::createRelative(kim, Relative::Father);
        QCOMPARE(father.family, parents);
        // Ann keeps the woman's place and the new father takes the free one beside her, so the
        // family is now full for the next step.
        QCOMPARE(parents->man(), father.person);
        // A mother now finds no room there: the new one gets a family of her own with Kim.
        RelativeCreation::Result mother = RelativeCreation::createRelative(kim, Relative::Mother);
        QVERIFY(mother.family != parents);
        QCOMPARE(mother.family->woman(), mother.person);
        QVERIFY(mother.family->allChildsInFamily().contains(kim));
        // The full family must stay as it was: the new mother may not push Ann out of her place.
        QCOMPARE(parents->woman(), ann);

        // A partner for a family whose places are taken lands in a new family with Kim.
        Family *marriage = context.createNewFamily();
        // Kim and Eve fill both places, so this family has no room left when it is handed to
        // createRelative() below as the wanted one.
        marriage->setMan(kim);
        marriage->setWoman(person(context, QStringLiteral("Eve"), QString(), 1));
        context.processPendingChanges();
        RelativeCreation::Result second = RelativeCreation::createRelative(kim, Relative::Partner, marriage);
        QVERIFY(second.family && second.family != marriage);
        QCOMPARE(second.family->man(), kim);
        QCOMPARE(second.family->woman(), second.person);
        // Eve and the new partner: the second marriage adds to the first and does not replace it.
        QCOMPARE(kim->allPartners().size(), qsizetype(2));
        // Children go to the last family as a partner; the family's own additions fill its places.
        RelativeCreation::Result child = RelativeCreation::createRelative(kim, Relative::Child);
        QCOMPARE(child.family, kim->familiesWithPersonAsParent().last());
        // The child was not given a name here; Smith comes from Kim, the parent in the man's
        // place.
        QCOMPARE(child.person->lastName(), QStringLiteral("Smith"));
        // The flag true asks for the woman's place. Eve holds it in this family, so the call
        // returns null instead of replacing her.
        QVERIFY(!RelativeCreation::createPartnerInFamily(marriage, true));
        Family *empty = context.createNewFamily();
        // In an empty family the same call succeeds, and the place asked for also sets the gender:
        // the woman's place gives 1.
        Person *woman = RelativeCreation::createPartnerInFamily(empty, true);
        QVERIFY(woman && empty->woman() == woman && woman->gender() == 1);
        // A child can be added to a family at any time, as children have no single place that
        // could be taken. Its gender is 2, the same as for a child made through createRelative().
        Person *baby = RelativeCreation::createChildInFamily(empty);
        QVERIFY(baby && empty->allChildsInFamily().contains(baby) && baby->gender() == 2);

        // Nothing is made for a person that has gone.
        context.removePerson(ann);
        // The removal is processed first, so the call below meets a person who is already gone,
        // not one whose removal is still pending.
        context.processPendingChanges();
        QVERIFY(!RelativeCreation::createRelative(ann, Relative::Child).person);
    }

    // Does with persons that already exist what the tests above do with new ones.
    // addExistingRelative() returns just the family, because the caller already has the person,
    // and null when it refuses.
    void existingPersonsTakeTheSamePlaces()
    {
        ManagedObjectContext context;
        Person *kim = person(context, QStringLiteral("Kim"), QStringLiteral("Smith"), 1);
        Person *lee = person(context, QStringLiteral("Lee"), QStringLiteral("Brown"), 0);
        Person *max = person(context, QStringLiteral("Max"), QStringLiteral("Grey"), 0);
        context.processPendingChanges();
        // A chosen partner fills the free place and keeps its own name and gender.
        Family *first = RelativeCreation::addExistingRelative(kim, Relative::Partner, lee);
        QVERIFY(first);
        QCOMPARE(first->woman(), kim);
        QCOMPARE(first->man(), lee);
        QCOMPARE(lee->lastName(), QStringLiteral("Brown"));
        // Into a family whose places are taken, the couple gets a family of its own.
        Family *second = RelativeCreation::addExistingRelative(kim, Relative::Partner, max, first);
        QVERIFY(second && second != first);
        // Kim is the woman in the new family too, so Max gets the man's place there, while Lee
        // keeps his in the first family.
        QCOMPARE(second->man(), max);
        QCOMPARE(first->man(), lee);
        // A father goes where the new family of Kim as a child has room.
        Family *parents = RelativeCreation::addExistingRelative(kim, Relative::Father, max);
        // Max already is Kim's partner. That does not stop the call: the same person can be
        // partner in one family and father in another.
        QVERIFY(parents && parents->allChildsInFamily().contains(kim));
        QCOMPARE(parents->man(), max);
        // Nobody becomes a relative of themselves, and nothing is made for it.
        const int families = context.familyCountInContext();
        QVERIFY(!RelativeCreation::addExistingRelative(kim, Relative::Child, kim));
        QCOMPARE(context.familyCountInContext(), families);
        // A new family of one partner, for a relative that joins none of the others.
        Family *own = RelativeCreation::newFamilyWithPartner(lee);
        // The partner's gender picks the place: Lee has gender 0 and becomes the man, and the
        // woman's place stays free for a later addition.
        QVERIFY(own && own->man() == lee && !own->woman());
    }

    // The two settings work separately. With only the one for partners off, a new partner has no
    // last name but a new child still gets Smith; once the other is off as well, the next child
    // has none either.
    void namesFollowTheSettings()
    {
        ManagedObjectContext context;
        Person *kim = person(context, QStringLiteral("Kim"), QStringLiteral("Smith"), 0);
        context.processPendingChanges();
        // The value comes before the key in this call.
        UserDefaults::standardUserDefaults()->setBoolForKey(
            false, QLatin1String(ModelKeys::AutomaticallyAddLastNamesToInsertedPartnersKey));
        QVERIFY(RelativeCreation::createRelative(kim, Relative::Partner).person->lastName().isEmpty());
        QCOMPARE(RelativeCreation::createRelative(kim, Relative::Child).person->lastName(),
            QStringLiteral("Smith"));
        UserDefaults::standardUserDefaults()->setBoolForKey(
            false, QLatin1String(ModelKeys::AutomaticallyAddLastNamesToInsertedChildrenAndParentsKey));
        QVERIFY(RelativeCreation::createRelative(kim, Relative::Child).person->lastName().isEmpty());
        // A name the relative already has stays.
        Person *named = person(context, QStringLiteral("Lee"), QStringLiteral("Brown"), 0);
        named->autoAssignNameFromFamilyRelationsForRole(0);
        QCOMPARE(named->lastName(), QStringLiteral("Brown"));
    }

    // The column "age" is the short form, "exact" the one split into years, months and days. The
    // split form stays empty unless both dates are known to the day.
    void agesAsTheTitleShowsThem_data()
    {
        QTest::addColumn<QString>("birth");
        QTest::addColumn<QString>("death");
        QTest::addColumn<QString>("age");
        QTest::addColumn<QString>("exact");
        QTest::newRow("years only") << "1900"
                                    << "1942"
                                    << "42 years"
                                    << "";
        // Counted in steps: 3 MAR 1900 to 3 MAR 1942 is 42 years, to 3 JUN another 3 months, and
        // to 8 JUN another 5 days.
        QTest::newRow("exact days") << "3 MAR 1900"
                                    << "8 JUN 1942"
                                    << "42 years"
                                    << "42 years, 3 months, 5 days";
        // A count of one needs the singular in all three units.
        QTest::newRow("one of each") << "1 JAN 1900"
                                     << "2 FEB 1901"
                                     << "1 year"
                                     << "1 year, 1 month, 1 day";
        // An approximate birth date still gives whole years, but no split into months and days.
        QTest::newRow("about") << "ABT 3 MAR 1900"
                               << "8 JUN 1942"
                               << "42 years"
                               << "";
        // An age of zero is a known age and reads "0 days" in both forms, in contrast to the next
        // row, where a missing birth date leaves both empty.
        QTest::newRow("same day") << "3 MAR 1900"
                                  << "3 MAR 1900"
                                  << "0 days"
                                  << "0 days";
        QTest::newRow("no birth") << ""
                                  << "8 JUN 1942"
                                  << ""
                                  << "";
    }

    void agesAsTheTitleShowsThem()
    {
        QFETCH(QString, birth);
        QFETCH(QString, death);
        QFETCH(QString, age);
        QFETCH(QString, exact);
        ManagedObjectContext context;
        Person *p = person(context, QStringLiteral("Kim"), QString(), 0);
        // Without a birth date the setter is not called at all, so the person has none, rather
        // than one set from an empty text.
        if (!birth.isEmpty())
            p->setBirthDate(birth);
        p->setDeathDate(death);
        context.processPendingChanges();
        QCOMPARE(p->displayPersonAge(), age);
        QCOMPARE(p->displayPersonAgeWithSeparateYearMonthAndDay(), exact);
    }

    void theTitleNameFollowsTheAncestorNumber()
    {
        // Married names beside the name, as the program's setting is at first.
        UserDefaults::standardUserDefaults()->setIntegerForKey(
            1, QLatin1String(ModelKeys::personAdditionalNamePreferenceConfigurationUserDefaultsKey));
        ManagedObjectContext context;
        Person *p = person(context, QStringLiteral("Kim"), QStringLiteral("Smith"), 1);
        // Type 3 together with the preference value 1 set above is what makes Jones appear in
        // parentheses after the name.
        AdditionalName *married = p->addAdditionName();
        married->setType(3);
        married->setLastName(QStringLiteral("Jones"));
        context.processPendingChanges();
        QCOMPARE(p->fullNameWithAllConfiguredAdditionalNamesAndKekule(), QStringLiteral("Kim Smith (Jones)"));
        // The observer's callback holds a reference to this counter, so it must be declared before
        // the observer and outlive it.
        int changes = 0;
        ObjectsChangeObserver observer(
            &context, [&](ManagedObject *, const QString &) { ++changes; }, nullptr);
        observer.setObjectsToObserve(
            {p}, {QStringLiteral("fullNameWithAllConfiguredAdditionalNamesAndKekule")});
        // Only the number is changed, yet the observed key is the full title. The change must
        // therefore be passed on to the title that is built from it, or views showing it would
        // keep the old text.
        p->setKekule(7);
        context.processPendingChanges();
        // Waits in the event loop until the count is reached, so the test also holds when the
        // notification comes only after processPendingChanges() has returned.
        QTRY_COMPARE(changes, 1);
        QCOMPARE(
            p->valueForKey(QStringLiteral("fullNameWithAllConfiguredAdditionalNamesAndKekule")).toString(),
            QStringLiteral("Kim Smith (Jones) (7)"));
        // The additional names: their text, their type's text, and when one counts as empty.
        QCOMPARE(married->typeString(), AdditionalName::typeStringForType(3));
        QVERIFY(!married->typeString().isEmpty());
        // A number outside the known types gives an empty text instead of failing.
        QVERIFY(AdditionalName::typeStringForType(11).isEmpty());
        QCOMPARE(AdditionalName::allTypes().size(), qsizetype(11));
        // Blanks alone do not count as a name, so the entry is empty even though its last name has
        // two characters.
        married->setLastName(QStringLiteral("  "));
        QVERIFY(married->isEmpty());
    }
};

// The include after this line brings in the meta object code. A Q_OBJECT class defined in a source
// file needs it there, after the full class definition.
KW_TEST_MAIN(TestRelatives)
#include "tst_relatives.moc"
