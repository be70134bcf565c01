/*
 * Checks how stored filter sets pick persons out of a small family, how they survive saving and
 * damage, and how a list follows them. Table rows describe filters as plain class, type and
 * values; the fixture turns them into a saved Scope, and selections are mostly compared as sorted
 * first names, so object order does not matter. Filters exist both as editable objects and as
 * stored data: an edit reaches the selection once saveChanges has written it. The list tests
 * change objects, call processPendingChanges and then read the list again, in that order.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Lists/SectionedListController.h"
#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Label.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/Entities/Scope.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ModelConstants.h"
#include "KinweaveCore/Model/Scopes/ScopeFilters.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// One filter as a table row gives it: class, type and the values that differ from the defaults.
struct FilterSpec
{
    // The class alone does not settle which filter is meant: the flag class serves both
    // "bookmarked" and "private", told apart by type.
    QString filterClass;
    QString type;
    // Only the keys named here overwrite the new filter's selection. A key left out keeps what
    // filterOfClass put there, so a label row without "match" tests the default match.
    QVariantMap values;
};
using FilterSpecs = QList<FilterSpec>;

// A small family over three generations, a stranger, a label and a place:
//   Gustav ∞ Greta → Hans (bookmarked, born 1880 in Berlin)
//   Hans ∞ Ilse → Klara (private, born 1910 in Berlin, labelled), Karl (no events)
//   Anna Müller (born 1912, labelled)
struct Fixture
{
    // Later steps lean on earlier ones: birth dates must be set before a birth event can be looked
    // up for its type or given a place, and families need their persons first.
    explicit Fixture(ManagedObjectContext *c)
        : context(c)
    {
        // The standard types come before any date is set, because the birth event of Hans is asked
        // for its conclusion type further down.
        ConclusionType::addOrUpdateStandardConclusionTypes(context, false);
        const auto person = [this](const char *first, const char *last, Gender gender) {
            Person *p = context->createNewPerson();
            p->setFirstName(QString::fromUtf8(first));
            // Read as UTF-8, since Latin-1 would turn the ü of "Müller" into two characters and
            // the accent row could not match.
            p->setLastName(QString::fromUtf8(last));
            p->setGender(int(gender));
            return p;
        };
        Person *gustav = person("Gustav", "Berg", Gender::Male);
        Person *greta = person("Greta", "Berg", Gender::Female);
        hans = person("Hans", "Berg", Gender::Male);
        Person *ilse = person("Ilse", "Kohl", Gender::Female);
        klara = person("Klara", "Berg", Gender::Female);
        Person *karl = person("Karl", "Berg", Gender::Male);
        anna = person("Anna", "Müller", Gender::Female);
        gustavID = gustav->uniqueID();
        Family *first = context->createNewFamily();
        first->setMan(gustav);
        first->setWoman(greta);
        first->addChildToFamily(hans);
        Family *second = context->createNewFamily();
        second->setMan(hans);
        second->setWoman(ilse);
        second->addChildToFamily(klara);
        second->addChildToFamily(karl);
        // The two flags sit on different persons, so a flag filter that mixed up its types would
        // give the wrong names.
        hans->setIsBookmarked(true);
        klara->setIsPrivate(true);
        // These four dates are also what gives persons their events: Greta, Ilse and Karl stay
        // without any. The years are spread so that a start of 1870 drops only Gustav, and 1900 to
        // 1920 keeps only Klara and Anna.
        gustav->setBirthDate(QStringLiteral("1850"));
        hans->setBirthDate(QStringLiteral("1880"));
        klara->setBirthDate(QStringLiteral("1910"));
        anna->setBirthDate(QStringLiteral("1912"));
        birthTypeID = hans->firstEventWithIdentifier(QLatin1String(ModelKeys::PersonEventBirthIdentifier))
                          ->conclusionType()
                          ->uniqueID();
        Place *berlin = context->createNewPlace();
        berlin->setPlace(QStringLiteral("Berlin"));
        berlinID = berlin->uniqueID();
        // Gustav and Anna keep a birth without a place, so the event place row shows that the
        // place decides and not merely having an event.
        for (Person *p : {hans, klara})
            p->firstEventWithIdentifier(QLatin1String(ModelKeys::PersonEventBirthIdentifier))
                ->setAssignedPlace(berlin);
        label = context->insertNew<Label>();
        label->setTitle(QStringLiteral("Research"));
        labelID = label->uniqueID();
        klara->addLabel(label);
        anna->addLabel(label);
        context->processPendingChanges();
    }

    // Placeholders in table values stand for the fixture's identifiers.
    QVariant resolve(const QVariant &value) const
    {
        // The whole text has to match a placeholder. Anything else, such as "female" or
        // "no-such-label", falls through and is returned as the original variant.
        const QString text = value.toString();
        if (text == QLatin1String("$gustav"))
            return gustavID;
        if (text == QLatin1String("$klara"))
            return klara->uniqueID();
        if (text == QLatin1String("$berlin"))
            return berlinID;
        if (text == QLatin1String("$label"))
            return labelID;
        if (text == QLatin1String("$birth"))
            return birthTypeID;
        return value;
    }

    // Returns a saved Scope for persons, or null as soon as one class and type pair is refused;
    // the scope then stays in the context unsaved. The order of the specs ends up reversed, as
    // each goes in at index 0: gender, relative, name is stored as name, relative, gender.
    Scope *makeScope(const FilterSpecs &specs) const
    {
        auto *scope = context->insertNew<Scope>();
        // Set before any filter is asked for, because filterOfClass answers by entity: a scope for
        // "Place" refuses the gender filter.
        scope->setScopeEntity(QStringLiteral("Person"));
        // Editors insert new filters at the front.
        for (const FilterSpec &spec : specs) {
            ScopeFilterPointer filter = scope->filterOfClass(spec.filterClass, spec.type);
            if (!filter)
                return nullptr;
            for (auto it = spec.values.cbegin(); it != spec.values.cend(); ++it)
                filter->selectionDictionary().insert(it.key(), resolve(it.value()));
            // filterOfClass only makes the filter; this insert is what puts it into the scope.
            scope->scopeFilters().insert(0, filter);
        }
        // Without this the filters would remain open edits and objectsInScope would select as if
        // there were none.
        scope->saveChanges();
        return scope;
    }

    // Borrowed, not owned: the fixture deletes neither the context nor the objects made through
    // it.
    ManagedObjectContext *context;
    Person *hans = nullptr;
    Person *klara = nullptr;
    Person *anna = nullptr;
    Label *label = nullptr;
    // Filters refer to objects by identifier rather than by pointer, so these are what resolve
    // puts in place of the $ placeholders.
    QString gustavID, berlinID, labelID, birthTypeID;
};

// Sorts the names so that results compare equal whatever order the objects came in. Objects that
// are not persons are skipped, and two persons with the same first name give two entries.
QStringList firstNames(const QList<ManagedObject *> &objects)
{
    QStringList names;
    for (ManagedObject *o : objects)
        if (auto *p = dynamic_cast<Person *>(o))
            names.append(p->firstName());
    names.sort();
    return names;
}

// Takes the list by value so that a braced list can be passed in and sorted in place. Expected
// lists go through it because QCOMPARE compares element by element with the sorted output of
// firstNames.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// Has to be kept in step with the seven persons the fixture creates, since several tests use it as
// the unfiltered result.
const QStringList everybody = sorted({"Gustav", "Greta", "Hans", "Ilse", "Klara", "Karl", "Anna"});

// Values are read as UTF-8 and may hold accented letters, while class, type and keys are read as
// Latin-1. Each value is stored as a string, and a key given twice keeps the later one. Without
// values the filter runs on its defaults.
FilterSpec F(const char *filterClass, const char *type,
    std::initializer_list<std::pair<const char *, const char *>> values = {})
{
    QVariantMap map;
    for (const auto &[key, value] : values)
        map.insert(QString::fromLatin1(key), QString::fromUtf8(value));
    return {QString::fromLatin1(filterClass), QString::fromLatin1(type), map};
}

// Counts the warnings about unreadable scope filters.
int unreadableWarnings = 0;
// Holds the handler that was installed before countingHandler and gets the messages that one does
// not count.
QtMessageHandler previousHandler = nullptr;
// Counts and swallows matching warnings, so the expected ones do not clutter the test output.
// Other messages, including the same text at another severity, go on to the earlier handler
// uncounted.
void countingHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.contains(QLatin1String("could not be read"))) {
        ++unreadableWarnings;
        return;
    }
    previousHandler(type, context, message);
}

} // namespace

// Lets the list travel inside a QVariant, which the table column and QFETCH need. It has to stand
// at global scope, outside the unnamed namespace above.
Q_DECLARE_METATYPE(FilterSpecs)

class TestScopes : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls the slot ending in _data first to fill the table, then runs the slot of the
    // same name once per row.
    void filtersSelectPersons_data();
    void filtersSelectPersons();
    void scopesSurviveSaveAndReopen();
    void damagedFiltersReadAsNone_data();
    void damagedFiltersReadAsNone();
    void unknownFiltersAreRefused();
    void editsStayUnsavedUntilSaved();
    void listFollowsItsScopeAndTheObjects();
    void defaultScopesAndRemovingAll();
};

// The rows keep two cases apart: a filter with nothing filled in lets everybody through, as with
// blank text, while a value that leads nowhere, such as a missing label or a bound that is no
// date, selects nobody.
void TestScopes::filtersSelectPersons_data()
{
    namespace C = ScopeFilterClass;
    QTest::addColumn<FilterSpecs>("filters");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("no filters") << FilterSpecs {} << everybody;
    // "MULLER" meets the last name Müller once case and umlaut are set aside; the result is listed
    // by first name. No match key is given, so this also covers the default way of matching.
    QTest::newRow("name contains, ignoring case and accents")
        << FilterSpecs {F(C::Text, "name", {{"text", "MULLER"}})} << QStringList {"Anna"};
    QTest::newRow("name begins with")
        << FilterSpecs {F(C::Text, "name", {{"match", "beginsWith"}, {"text", "g"}})}
        << sorted({"Greta", "Gustav"});
    // Drops the five persons named Berg and leaves Anna Müller and Ilse Kohl.
    QTest::newRow("name does not contain")
        << FilterSpecs {F(C::Text, "name", {{"match", "doesNotContain"}, {"text", "berg"}})}
        << sorted({"Anna", "Ilse"});
    // Text made only of spaces counts as empty here, though no name contains two spaces in a row.
    QTest::newRow("empty text selects everybody")
        << FilterSpecs {F(C::Text, "name", {{"text", "  "}})} << everybody;
    QTest::newRow("women") << FilterSpecs {F(C::Gender, "gender", {{"gender", "female"}})}
                           << sorted({"Anna", "Greta", "Ilse", "Klara"});
    QTest::newRow("label") << FilterSpecs {F(C::Label, "label", {{"label", "$label"}})}
                           << sorted({"Anna", "Klara"});
    QTest::newRow("not the label") << FilterSpecs {F(
        C::Label, "label", {{"match", "hasNotLabel"}, {"label", "$label"}})}
                                   << sorted({"Gustav", "Greta", "Hans", "Ilse", "Karl"});
    QTest::newRow("a label that is gone labels nobody")
        << FilterSpecs {F(C::Label, "label", {{"label", "no-such-label"}})} << QStringList {};
    // The births of 1850 and 1880 lie before the range, those of 1910 and 1912 inside it.
    QTest::newRow("birth in a date range") << FilterSpecs {F(
        C::Event, "personEvent", {{"eventType", "$birth"}, {"fromDate", "1900"}, {"toDate", "1920"}})}
                                           << sorted({"Anna", "Klara"});
    // Without an event type any event counts, and without an end date the range is open upwards:
    // 1880, 1910 and 1912 pass, 1850 does not.
    QTest::newRow("any event, open range from")
        << FilterSpecs {F(C::Event, "personEvent", {{"fromDate", "1870"}})}
        << sorted({"Anna", "Hans", "Klara"});
    QTest::newRow("any event at all")
        << FilterSpecs {F(C::Event, "personEvent")} << sorted({"Anna", "Gustav", "Hans", "Klara"});
    QTest::newRow("a bound that is no date selects nobody")
        << FilterSpecs {F(C::Event, "personEvent", {{"fromDate", "not a date"}})} << QStringList {};
    // No relation is given, so the default applies, and it climbs more than one generation:
    // Klara's parents Hans and Ilse, then Hans's parents Gustav and Greta. Klara herself is left
    // out.
    QTest::newRow("ancestors") << FilterSpecs {F(C::Relative, "relative", {{"person", "$klara"}})}
                               << sorted({"Greta", "Gustav", "Hans", "Ilse"});
    // Runs through both families, from Gustav to Hans and on to Klara and Karl. Ilse only married
    // in and is no descendant.
    QTest::newRow("descendants") << FilterSpecs {F(
        C::Relative, "relative", {{"relation", "descendantOf"}, {"person", "$gustav"}})}
                                 << sorted({"Hans", "Karl", "Klara"});
    QTest::newRow("event at a place")
        << FilterSpecs {F(C::EventPlace, "eventPlace", {{"place", "$berlin"}})} << sorted({"Hans", "Klara"});
    QTest::newRow("bookmarked") << FilterSpecs {F(C::Flag, "bookmarked")} << QStringList {"Hans"};
    QTest::newRow("not private") << FilterSpecs {F(C::Flag, "private", {{"match", "isNotSet"}})}
                                 << sorted({"Anna", "Gustav", "Greta", "Hans", "Ilse", "Karl"});
    // Filters are combined with "and": of the four women, only Anna and Klara carry the label.
    QTest::newRow("two filters: women with the label") << FilterSpecs {
        F(C::Gender, "gender", {{"gender", "female"}}),
        F(C::Label, "label", {{"label", "$label"}})} << sorted({"Anna", "Klara"});
    // The descendants are Hans, Karl and Klara. Hans's birth in 1880 is too early and Karl has no
    // event at all, which leaves Klara.
    QTest::newRow("two filters: Gustav's descendants born after 1900") << FilterSpecs {
        F(C::Relative, "relative", {{"relation", "descendantOf"}, {"person", "$gustav"}}),
        F(C::Event, "personEvent", {{"fromDate", "1900"}})} << QStringList {"Klara"};
}

void TestScopes::filtersSelectPersons()
{
    QFETCH(FilterSpecs, filters);
    QFETCH(QStringList, expected);
    ManagedObjectContext context;
    Fixture fixture(&context);
    Scope *scope = fixture.makeScope(filters);
    // A null scope means the row names a filter that persons do not offer; stopping here keeps the
    // next line from using it.
    QVERIFY(scope);
    QCOMPARE(firstNames(scope->objectsInScope()), expected);
}

// Saves a scope into a package, lets the controller go and opens the same path again, so that the
// filters have to come back from the stored file.
void TestScopes::scopesSurviveSaveAndReopen()
{
    // The folder and the package in it are deleted when this object goes out of scope.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Scopes.kwvpkg"));
    // The only link between the two halves of the test; pointers from the first context are not
    // used after its controller is removed.
    QString scopeID;
    // Each filter has work to do: Klara's ancestors are Greta, Gustav, Hans and Ilse, the women
    // among them Greta and Ilse, and leaving out "kohl" removes Ilse.
    const FilterSpecs specs {F(ScopeFilterClass::Gender, "gender", {{"gender", "female"}}),
        F(ScopeFilterClass::Relative, "relative", {{"person", "$klara"}}),
        F(ScopeFilterClass::Text, "name", {{"match", "doesNotContain"}, {"text", "kohl"}})};
    {
        CoreDataPackageController *package =
            CoreDataPackageController::getOrCreatePackageControllerForURL(path);
        QVERIFY(package->open());
        Fixture fixture(package->managedObjectContext());
        Scope *scope = fixture.makeScope(specs);
        scope->setScopeName(QStringLiteral("Klara's mothers"));
        scopeID = scope->uniqueID();
        QCOMPARE(firstNames(scope->objectsInScope()), QStringList {"Greta"});
        // The stored form is the documented JSON, readable without this program.
        const QJsonObject stored = QJsonDocument::fromJson(scope->scopeFiltersData()).object();
        QCOMPARE(stored.value(QStringLiteral("format")).toString(), QStringLiteral("KinweaveScopeFilters"));
        QCOMPARE(stored.value(QStringLiteral("filters")).toArray().size(), 3);
        QVERIFY(package->save());
        // If the first controller were kept, the second request for this path could hand it back
        // still open, and nothing would be read from disk.
        CoreDataPackageController::removePackageController(package);
    }
    CoreDataPackageController *package = CoreDataPackageController::getOrCreatePackageControllerForURL(path);
    QVERIFY(package->open());
    auto *scope = dynamic_cast<Scope *>(
        package->managedObjectContext()->objectForUniqueID(scopeID, QStringLiteral("Scope")));
    QVERIFY(scope);
    QCOMPARE(scope->scopeName(), QStringLiteral("Klara's mothers"));
    QCOMPARE(scope->scopeFilters().size(), 3);
    // Newest first, as the editor inserted them.
    QCOMPARE(scope->scopeFilters().first()->filterClass(), QString::fromLatin1(ScopeFilterClass::Text));
    QCOMPARE(firstNames(scope->objectsInScope()), QStringList {"Greta"});
    QVERIFY(scope->scopeDescription().contains(QLatin1String("female")));
    CoreDataPackageController::removePackageController(package);
}

// One bad part makes the whole value unreadable. The later rows are well-formed JSON with the
// right format name, so parsing is not enough to refuse them: version, offered choices, value
// types and component keys have to be checked too.
void TestScopes::damagedFiltersReadAsNone_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("not JSON") << QByteArray("{\"format\": \"KinweaveScopeFil");
    QTest::newRow("an object archive") << QByteArray("bplist00\xd4\x01\x02\x03\x04\x05\x06", 14);
    // An empty filter list would select everybody even if it were accepted, so in this row and the
    // next only the expected warning shows that the data was refused.
    QTest::newRow("another format") << QByteArray(R"({"format": "Other", "version": 1, "filters": []})");
    QTest::newRow("a later version") << QByteArray(
        R"({"format": "KinweaveScopeFilters", "version": 2, "filters": []})");
    QTest::newRow("a choice that is not offered") << QByteArray(
        R"({"format": "KinweaveScopeFilters", "version": 1, "filters": [)"
        R"({"class": "ScopeGenderFilter", "type": "gender", "values": {"gender": "neither"}}]})");
    QTest::newRow("a number for a text")
        << QByteArray(R"({"format": "KinweaveScopeFilters", "version": 1, "filters": [)"
                      R"({"class": "ScopeTextFilter", "type": "name", "values": {"text": 12}}]})");
    // A key the filter does not know is refused, not ignored, although the text filter itself
    // would be valid without it.
    QTest::newRow("an unknown component") << QByteArray(
        R"({"format": "KinweaveScopeFilters", "version": 1, "filters": [)"
        R"({"class": "ScopeTextFilter", "type": "name", "values": {"predicate": "TRUEPREDICATE"}}]})");
}

void TestScopes::damagedFiltersReadAsNone()
{
    QFETCH(QByteArray, data);
    ManagedObjectContext context;
    Fixture fixture(&context);
    auto *scope = context.insertNew<Scope>();
    scope->setScopeEntity(QStringLiteral("Person"));
    scope->setScopeFiltersData(data);
    // The counter outlives a single row, so it starts again from zero each time.
    unreadableWarnings = 0;
    previousHandler = qInstallMessageHandler(countingHandler);
    const qsizetype filters = scope->scopeFilters().size();
    const QStringList selected = firstNames(scope->objectsInScope());
    // The result is not needed. This is one more read of the same damaged data, and together with
    // the two above it may give only one warning.
    scope->scopeDescription();
    // Restored before the first QCOMPARE, because a failing check returns from the slot and would
    // leave the counting handler installed. That is why the results are kept in locals until here.
    qInstallMessageHandler(previousHandler);
    QCOMPARE(filters, 0);
    QCOMPARE(selected, everybody);
    QCOMPARE(unreadableWarnings, 1);
    // The damaged value is kept as it was until the user saves new filters.
    QCOMPARE(scope->scopeFiltersData(), data);
}

void TestScopes::unknownFiltersAreRefused()
{
    ManagedObjectContext context;
    Fixture fixture(&context);
    auto *places = context.insertNew<Scope>();
    places->setScopeEntity(QStringLiteral("Place"));
    // The gender filter exists for persons, so this refusal comes from the scope's entity. Refusal
    // means a null pointer.
    QVERIFY(!places->filterOfClass(QString::fromLatin1(ScopeFilterClass::Gender), QStringLiteral("gender")));
    QVERIFY(!places->filterOfClass(QStringLiteral("NoSuchFilter"), QStringLiteral("x")));
    // What the menu offers can be made, and is new: not in the scope yet.
    for (const ScopeAvailableFilter &offer : places->availableFilters()) {
        ScopeFilterPointer filter = places->filterOfClass(offer.filterClass, offer.type);
        // The message names the offer, since a failure inside the loop would not show which one it
        // was.
        QVERIFY2(filter, qPrintable(offer.filterClass + QLatin1Char(' ') + offer.type));
        QCOMPARE(filter->scope(), places);
        QVERIFY(!filter->filterComponentKeys().isEmpty());
    }
    QVERIFY(places->scopeFilters().isEmpty());
}

void TestScopes::editsStayUnsavedUntilSaved()
{
    ManagedObjectContext context;
    Fixture fixture(&context);
    Scope *scope = fixture.makeScope({F(ScopeFilterClass::Gender, "gender", {{"gender", "male"}})});
    const QByteArray saved = scope->scopeFiltersData();
    ScopeFilterPointer label =
        scope->filterOfClass(QString::fromLatin1(ScopeFilterClass::Label), QStringLiteral("label"));
    label->selectionDictionary().insert(QStringLiteral("label"), fixture.labelID);
    // Were this filter already in force, the result below would be empty: only Klara and Anna
    // carry the label, and neither is male.
    scope->scopeFilters().insert(0, label);
    // An edit still open does not narrow the lists.
    QCOMPARE(firstNames(scope->objectsInScope()), sorted({"Gustav", "Hans", "Karl"}));
    scope->discardUnsavedChanges();
    QCOMPARE(scope->scopeFilters().size(), 1);
    QCOMPARE(scope->scopeFiltersData(), saved);
    // A second filter read from the same data, a separate object that compares equal by content.
    // The edit that follows changes the scope's own filter only, so the two must then differ.
    ScopeFilterPointer copy = Scope::filtersFromData(saved, QStringLiteral("Person")).first();
    QVERIFY(copy->isEqual(*scope->scopeFilters().first()));
    scope->scopeFilters().first()->selectionDictionary().insert(
        QStringLiteral("gender"), QStringLiteral("female"));
    QVERIFY(!copy->isEqual(*scope->scopeFilters().first()));
    scope->saveChanges();
    QCOMPARE(firstNames(scope->objectsInScope()), sorted({"Anna", "Greta", "Ilse", "Klara"}));
    // Undoing the save puts the old value back: the filters nobody edits since follow it.
    scope->setScopeFiltersData(saved);
    QCOMPARE(scope->scopeFilters().first()->selectedString(QStringLiteral("gender")), QStringLiteral("male"));
    QVERIFY(scope->scopeDescription().contains(QLatin1String("male")));
}

// Walks one controller through changes to objects, filters and the scope itself. Nothing asks the
// list to reload: after processPendingChanges it must already be right.
void TestScopes::listFollowsItsScopeAndTheObjects()
{
    ManagedObjectContext context;
    Fixture fixture(&context);
    Scope *scope = fixture.makeScope({F(ScopeFilterClass::Label, "label", {{"label", "$label"}})});
    context.processPendingChanges();
    SectionedListController controller(&context, QStringLiteral("Person"), {});
    // The list is read through objectsWhenNotUsingSections, so sections are turned off first.
    controller.setShouldUseSections(false);
    const auto listed = [&controller] {
        return firstNames(controller.objectsWhenNotUsingSections());
    };
    QCOMPARE(listed(), everybody);
    controller.setScope(scope);
    QCOMPARE(listed(), sorted({"Anna", "Klara"}));
    // A change the scope looks at through a relationship.
    fixture.hans->addLabel(fixture.label);
    context.processPendingChanges();
    QCOMPARE(listed(), sorted({"Anna", "Hans", "Klara"}));
    // A new person who passes, and one who does not.
    Person *newcomer = context.createNewPerson();
    newcomer->setFirstName(QStringLiteral("Nora"));
    newcomer->addLabel(fixture.label);
    context.createNewPerson()->setFirstName(QStringLiteral("Otto"));
    context.processPendingChanges();
    QCOMPARE(listed(), sorted({"Anna", "Hans", "Klara", "Nora"}));
    // Saving changed filters narrows the list at once.
    ScopeFilterPointer women =
        scope->filterOfClass(QString::fromLatin1(ScopeFilterClass::Gender), QStringLiteral("gender"));
    // The filter is used with its default choice, which has to be female for the result below.
    // Hans drops out as a man and Nora because her gender was not set.
    scope->scopeFilters().insert(0, women);
    scope->saveChanges();
    context.processPendingChanges();
    QCOMPARE(listed(), sorted({"Anna", "Klara"}));
    // Deleting the label empties the scope; deleting the scope shows everyone again.
    context.deleteObject(fixture.label);
    context.processPendingChanges();
    // The saved filter still holds the identifier of the deleted label, and an identifier with no
    // label behind it selects nobody, as in the table row above.
    QCOMPARE(listed(), QStringList {});
    context.deleteObject(scope);
    context.processPendingChanges();
    QVERIFY(!controller.scope());
    // The seven persons of the fixture plus Nora and Otto make nine.
    QCOMPARE(listed().size(), everybody.size() + 2);
    // Done while the context the controller works on still exists.
    controller.teardown();
}

void TestScopes::defaultScopesAndRemovingAll()
{
    ManagedObjectContext context;
    Fixture fixture(&context);
    Scope::addDefaultScopesInManagedObjectContext(&context);
    context.processPendingChanges();
    SectionedListController controller(&context, QStringLiteral("Person"), {});
    QStringList names;
    for (Scope *scope : controller.availableScopes()) {
        names.append(scope->scopeNameToDisplay());
        QVERIFY(!scope->scopeFilters().isEmpty());
    }
    QVERIFY(names.contains(QLatin1String("Women")));
    // Found by its stored name, while the names collected above are the displayed ones; for this
    // scope both are expected to read "Women".
    Scope *women = nullptr;
    for (Scope *scope : controller.availableScopes())
        if (scope->scopeName() == QLatin1String("Women"))
            women = scope;
    QVERIFY(women);
    QCOMPARE(firstNames(women->objectsInScope()), sorted({"Anna", "Greta", "Ilse", "Klara"}));
    Scope::removeAllScopesInManagedObjectContext(&context);
    context.processPendingChanges();
    // Looks at the context and not at the controller, so scopes for other entities than persons
    // must be gone as well.
    QVERIFY(context.objectsOfEntity(QStringLiteral("Scope")).isEmpty());
    controller.teardown();
}

// The moc file has to be included below because the Q_OBJECT class is declared in a .cpp and not
// in a header.
KW_TEST_MAIN(TestScopes)
#include "tst_scopes.moc"
