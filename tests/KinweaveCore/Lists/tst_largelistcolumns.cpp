/*
 * Checks the column definitions of the five large record lists and the derived model values those
 * columns show, sort and group by. The table test flattens a column model into text lines and
 * compares them with literal expectations. The other tests build records in a fresh context,
 * process the pending changes and then read values by key or through a sectioned list controller.
 * The list tests go one step further: they change a record or the sort direction and look at the
 * sections again. Display settings live in the shared user defaults, outside the context, so they
 * have to be reset separately.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Lists/LargeListColumnTables.h"
#include "KinweaveCore/Lists/SectionedListController.h"
#include "KinweaveCore/Model/ColumnDisplayKeys.h"
#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Coordinate.h"
#include "KinweaveCore/Model/Entities/Label.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Model/Entities/ToDo.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ModelConstants.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"

namespace {

using Table = SectionedMultiColumnListInformationPointer (*)(const QString &);

// A column as one line: identifier, shown key path, widths, cell kind, section key ("-" for none),
// the first object sort key and the separator mark.
QString describe(const SectionedMultiColumnListInformation &model, const QString &identifier)
{
    // Fetched once for the section key, sort key and separator mark; the widths, shown key path
    // and cell class are asked from the model by identifier instead.
    const auto information = model.objectAttributeInformationForColumnWithIdentifier(identifier);
    const QString cell = model.tableCellViewClassNameForColumnWithIdentifier(identifier)
            == QLatin1String(ListsKeys::SectionedMultiColumnListImageCellView)
        ? QStringLiteral("image")
        : QStringLiteral("text");
    // The dash keeps the number of fields constant, so a column without sections still reads
    // unambiguously: "KekuleNumber kekule 50/50/100 text - kekule" has no section key and sorts by
    // kekule.
    const QString section = information->keyPathToSectionKey().isEmpty() ? QStringLiteral("-")
                                                                         : information->keyPathToSectionKey();
    // Only the first descriptor goes into the line. Further ones are not compared by key;
    // columnTables() checks just that they ascend.
    const QString order = information->sortDescriptorsForObjects().isEmpty()
        ? QStringLiteral("-")
        : information->sortDescriptorsForObjects().first().key();
    // The widths come out as default/minimum/maximum. Each single-value arg() fills the lowest
    // place marker still left, so the order of these calls decides which number lands where. The
    // last marker has no space before it because the separator text brings its own, which keeps
    // lines without a separator free of a trailing blank.
    return QStringLiteral("%1 %2 %3/%4/%5 %6 %7 %8%9")
        .arg(identifier, model.keyPathToDisplayForColumnWithIdentifier(identifier))
        .arg(model.columnDefaultWidthForColumnWithIdentifier(identifier))
        .arg(model.columnMinWidthForColumnWithIdentifier(identifier))
        .arg(model.columnMaxWidthForColumnWithIdentifier(identifier))
        .arg(cell, section, order,
            information->prependSeparatorInSectioningMenu() ? QStringLiteral(" |") : QString());
}

} // namespace

// Qt Test runs the private slots as tests, except that a slot ending in _data supplies the rows
// for its namesake. init() and cleanup() run around every test function and, where there are rows,
// around every single row, so no records carry over from one row to the next.
class TestLargeListColumns : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void columnTables_data();
    void columnTables();
    void partnerHeadersFollowTheSetting();
    void decadeStrings_data();
    void decadeStrings();
    void derivedKeysFollowTheirSources();
    void decadesSortByNumberWithUndatedLast();
    void nameSectionsJoinTextsThatDifferInBlanks();
    void genderSectionsFollowTheGender();
    void placeNamesFollowTheLocationSetting();

private:
    // Owned by the fixture: created in init(), deleted in cleanup(). Records made through it are
    // used as plain pointers and belong to the running test only. List controllers are locals of
    // the test functions, so they are gone before the context is deleted.
    ManagedObjectContext *m_context = nullptr;
};

// The standard conclusion types are put in place before a test creates its first record.
void TestLargeListColumns::init()
{
    m_context = new ManagedObjectContext;
    ConclusionType::addOrUpdateStandardConclusionTypes(m_context, false);
}

// Runs even when a check has failed and left the test function early. That is why the partner
// label setting is removed here and not at the end of the test that changes it: otherwise its
// value could leak into the next test that reads the family headers.
void TestLargeListColumns::cleanup()
{
    delete m_context;
    m_context = nullptr;
    UserDefaults::standardUserDefaults()->removeObjectForKey(
        QLatin1String(ListsKeys::familyMemberLabelDisplayStyle));
}

void TestLargeListColumns::columnTables_data()
{
    // A function pointer travels as void * because that type is already known to Qt's meta type
    // system, so no registration is needed. The cast switches off the compiler's signature check:
    // a function listed here must have exactly the signature of Table, since columnTables() casts
    // it back and calls it.
    QTest::addColumn<void *>("table");
    QTest::addColumn<QString>("defaultColumn");
    // The sequence of these lines matters as much as their text, as they are compared with the
    // columns in the model's display order.
    QTest::addColumn<QStringList>("columns");
    // One list per table, not per column: every column of the table is expected to name these same
    // key paths.
    QTest::addColumn<QStringList>("appearance");

    // The date columns use three different keys. BirthDate shows cached_birthDate, groups by
    // birthDateDecadeString and sorts by cached_birthDateAsDate, so the shown text never decides
    // the order. Where the line ends in " |", the sectioning menu gets a separator before that
    // column.
    QTest::newRow("persons") << reinterpret_cast<void *>(&LargeListColumnTables::personList)
                             << QStringLiteral("LastName")
                             << QStringList {
                                    "Label labelImage 24/24/24 image labelsSortingNumber cached_fullName",
                                    "HasMedia hasMediaIcon 24/24/24 image - hasMedia",
                                    "HasNote hasNoteIcon 24/24/24 image - hasNote",
                                    "HasSource hasSourcesIcon 24/24/24 image - hasSources",
                                    "HasCoordinate hasCoordinatesImage 24/24/24 image - hasEventsWithoutCoordinate",
                                    "Gender genderIcon 24/24/24 image localizedGenderString cached_fullName",
                                    "FirstName firstName 200/100/700 text firstName firstName",
                                    "LastName lastName 200/100/700 text lastName lastName",
                                    "BirthDate cached_birthDate 100/100/200 text birthDateDecadeString "
                                    "cached_birthDateAsDate |",
                                    "ChristeningDate cached_christeningDate 100/100/200 text "
                                    "christeningDateDecadeString cached_christeningDateAsDate",
                                    "DeathDate cached_deathDate 100/100/200 text deathDateDecadeString "
                                    "cached_deathDateAsDate",
                                    "BirthPlace birthPlace 200/100/600 text birthPlace cached_fullName |",
                                    "DeathPlace deathPlace 200/100/600 text deathPlace cached_fullName",
                                    "KekuleNumber kekule 50/50/100 text - kekule",
                                    "Age attributedAgeStringWithIcon 75/75/100 text - "
                                    "getPersonAgeIfBirthAndDeathEventPresent",
                                    "FamilyCount familiesWithPersonCount 50/50/100 text - familiesWithPersonCount",
                                }
                             << QStringList {"cached_birthDate", "cached_fullName", "mediaRelations.order",
                                    "labelRelations.label", "gender"};
    // What is shown and what is sorted differ here too: Children displays the names but sorts by
    // numberOfChildren, and both partner columns sort by familyName while grouping by the
    // partner's last name. The partner header titles are not part of these lines;
    // partnerHeadersFollowTheSetting() covers them.
    QTest::newRow("families") << reinterpret_cast<void *>(&LargeListColumnTables::familyList)
                              << QStringLiteral("ManName")
                              << QStringList {
                                     "Label labelImage 24/24/24 image labelsSortingNumber familyName",
                                     "HasMedia hasMediaIcon 24/24/24 image - hasMedia",
                                     "HasNote hasNoteIcon 24/24/24 image - hasNote",
                                     "HasSource hasSourcesIcon 24/24/24 image - hasSources",
                                     "HasCoordinate hasCoordinatesImage 24/24/24 image - hasEventsWithoutCoordinate",
                                     "ManName man.fullName 200/100/700 text man.lastName familyName",
                                     "WomanName woman.fullName 200/100/700 text woman.lastName familyName",
                                     "Children stringWithAllChildNamesSortedByBirthDate 300/100/700 text - "
                                     "numberOfChildren",
                                     "MarriageDate cached_marriageDate 200/100/300 text marriageDateDecadeString "
                                     "cached_marriageDateAsDate |",
                                     "MarriagePlace marriagePlace 200/100/700 text marriagePlace familyName",
                                 }
                              << QStringList {"man.cached_fullName", "woman.cached_fullName", "cached_marriageDate",
                                     "childRelations", "mediaRelations.order", "labelRelations"};
    // dateDecadeString and dateAsDate are derived from the source's date text;
    // derivedKeysFollowTheirSources() checks their values.
    QTest::newRow("sources") << reinterpret_cast<void *>(&LargeListColumnTables::sourceList)
                             << QStringLiteral("Title")
                             << QStringList {
                                    "Label labelImage 24/24/24 image labelsSortingNumber title",
                                    "HasMedia hasMediaIcon 24/24/24 image - hasMedia",
                                    "HasNote hasNoteIcon 24/24/24 image - hasNote",
                                    "Title title 200/100/1400 text - title",
                                    "Date date 200/100/300 text dateDecadeString dateAsDate",
                                    "Place place 200/100/500 text place title",
                                    "Abbreviation abbreviation 200/100/300 text - abbreviation",
                                    "EntriesAssignedToThisSource objectsCountAsNumber 100/100/200 text - objectsCount",
                                }
                             << QStringList {"title", "labelRelations.label", "mediaRelations.order"};
    // The one table without a Label column, so the label checks at the end of columnTables() are
    // skipped for it.
    QTest::newRow("to-dos") << reinterpret_cast<void *>(&LargeListColumnTables::toDoList) << QStringLiteral("Title")
                            << QStringList {
                                   "Status statusIcon 24/24/24 image localizedToDoStatus title",
                                   "Priority priorityIcon 24/24/24 image localizedToDoPriority title",
                                   "Title title 200/100/1400 text - title",
                                   "Date dueDate 200/100/500 text - dueDateAsDate",
                                   "Type localizedToDoType 200/100/500 text - localizedToDoType |",
                                   "EntriesAssignedToThisToDo objectsInToDoString 100/100/200 text - "
                                   "objectsInToDoCount |",
                               }
                            << QStringList {"status", "title", "priority", "dueDate"};
    // The location columns group by the next larger area: Place by county, County by state, State
    // by country. Country is the largest and has no sections. EventsAtThisPlace is the only column
    // here whose minimum width, 50, lies below its default of 100 while the maximum lies above it
    // at 200.
    QTest::newRow("places") << reinterpret_cast<void *>(&LargeListColumnTables::placeList) << QStringLiteral("Place")
                            << QStringList {
                                   "Label labelImage 24/24/24 image labelsSortingNumber place",
                                   "HasMedia hasMediaIcon 24/24/24 image - hasMedia",
                                   "HasNote hasNoteIcon 24/24/24 image - hasNote",
                                   "HasSource hasSourcesIcon 24/24/24 image - hasSources",
                                   "HasCoordinate hasCoordinateIcon 24/24/24 image - hasCoordinate",
                                   "Place place 200/100/1400 text county place",
                                   "County county 200/100/700 text state county",
                                   "State state 200/100/700 text country state",
                                   "Country country 200/100/700 text - country",
                                   "EventsAtThisPlace objectsCountString 100/50/200 text eventsAtThisPlaceSectionKey "
                                   "objectsCount |",
                               }
                            << QStringList {"place", "labelRelations.label", "mediaRelations.order"};
}

void TestLargeListColumns::columnTables()
{
    QFETCH(void *, table);
    QFETCH(QString, defaultColumn);
    QFETCH(QStringList, columns);
    QFETCH(QStringList, appearance);
    // Casts back to the type the pointer had before it was stored, which is what makes the call
    // valid. The name passed in is arbitrary; it only has to come back as the autosave name.
    const auto model = reinterpret_cast<Table>(table)(QStringLiteral("SomeWidgetTableView"));
    QVERIFY(model);
    QCOMPARE(model->autosaveName(), QStringLiteral("SomeWidgetTableView"));
    QCOMPARE(model->columnIdentifierForDefaultColumn(), defaultColumn);
    QStringList described;
    for (const QString &identifier : model->columnOrder()) {
        described.append(describe(*model, identifier));
        const auto information = model->objectAttributeInformationForColumnWithIdentifier(identifier);
        QCOMPARE(information->keyPathsAffectingAppearance(), appearance);
        // Every sort descriptor ascending; icon columns have an icon and no title, text columns the reverse.
        for (const SortDescriptor &d : information->sortDescriptorsForObjects())
            QVERIFY(d.ascending());
        // An empty title marks an icon column, and both header checks are then tied to that. With
        // an empty title, icon is true and neither the icon nor its name may be empty; with a
        // title, both must be. A column with both a title and an icon, or with neither, fails.
        const bool icon = model->columnHeaderTitleForColumnWithIdentifier(identifier).isEmpty();
        QCOMPARE(model->columnHeaderIconForColumnWithIdentifier(identifier).isNull(), !icon);
        QCOMPARE(model->columnHeaderIconNameForColumnWithIdentifier(identifier).isEmpty(), !icon);
        // A sectioning column names the group of objects without a key with a real text.
        if (information->hasSections()) {
            // Gender is the only sectioned column that may leave this key empty. If it does name
            // one, the text lookup below applies to it as well.
            QVERIFY2(!information->noSectionNameKey().isEmpty() || identifier == QLatin1String("Gender"),
                qPrintable(identifier));
            // Looking the key up catches a misspelt or untranslated one, which would pass the
            // check for emptiness.
            if (!information->noSectionNameKey().isEmpty())
                QVERIFY2(Localization::hasText(
                             QStringLiteral("CoreSectionedList"), information->noSectionNameKey()),
                    qPrintable(information->noSectionNameKey()));
        }
    }
    // Compared as a whole after the loop, so a missing, extra or misplaced column fails as well as
    // a wrong field. A column left out of columnOrder() shows up here as a missing line.
    QCOMPARE(described, columns);
    // The label column is the same in every list that has one.
    if (model->hasColumnWithIdentifier(QStringLiteral("Label"))) {
        // Label groups are keyed by labelsSortingNumber but named and ordered by the readable
        // text.
        const auto label = model->objectAttributeInformationForColumnWithIdentifier(QStringLiteral("Label"));
        QCOMPARE(label->keyPathToSectionName(), QStringLiteral("labelsSortingString"));
        QCOMPARE(label->keyPathToSectionImage(), QStringLiteral("labelImage"));
        QVERIFY(label->sortSectionsByName());
        // Both paths are needed: the first covers adding or removing a label, the second a changed
        // title, which alters the group's name and place although the record keeps the same
        // labels.
        QCOMPARE(label->keyPathsAffectingSectioning(),
            QStringList({"labelRelations.label", "labelRelations.label.title"}));
    }
}

// The titles are read from a newly built family table on every call of headers(), so the test
// shows what a table built after the change contains, not that an existing one updates itself.
void TestLargeListColumns::partnerHeadersFollowTheSetting()
{
    UserDefaults *defaults = UserDefaults::standardUserDefaults();
    const auto headers = [] {
        const auto model = LargeListColumnTables::familyList(QStringLiteral("T"));
        return QStringList {model->columnHeaderTitleForColumnWithIdentifier(QStringLiteral("ManName")),
            model->columnHeaderTitleForColumnWithIdentifier(QStringLiteral("WomanName"))};
    };
    const QStringList roles = {L("CoreCommon", "_Common_Man"), L("CoreCommon", "_Common_Woman")};
    const QStringList partners = {L("CoreCommon", "_Common_Partner1"), L("CoreCommon", "_Common_Partner2")};
    // Without this, two equal sets of texts would let every comparison below pass whatever the
    // setting does.
    QVERIFY(roles != partners);
    // With no value stored, the headers must read as for style 0, which is stored explicitly at
    // the end.
    QCOMPARE(headers(), roles);
    // The negative value makes sure that the partner texts are not tied to the styles 1 and 2
    // alone.
    for (const int style : {1, 2, -1}) {
        defaults->setIntegerForKey(style, QLatin1String(ListsKeys::familyMemberLabelDisplayStyle));
        QCOMPARE(headers(), partners);
    }
    defaults->setIntegerForKey(0, QLatin1String(ListsKeys::familyMemberLabelDisplayStyle));
    QCOMPARE(headers(), roles);
}

// A decade is named by its first year, so 1960 and 1969 both give "1960", the two borders of one
// group. The year 995 gives "990" without a leading zero, which is why decades cannot be ordered
// as text. Missing and unreadable dates give no decade.
void TestLargeListColumns::decadeStrings_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("decade");
    QTest::newRow("plain") << "12 MAR 1957"
                           << "1950";
    QTest::newRow("first of a decade") << "1960"
                                       << "1960";
    QTest::newRow("last of a decade") << "31 DEC 1969"
                                      << "1960";
    QTest::newRow("three digits") << "995"
                                  << "990";
    QTest::newRow("none") << ""
                          << "";
    QTest::newRow("not a date") << "sometime"
                                << "";
}

void TestLargeListColumns::decadeStrings()
{
    QFETCH(QString, date);
    QFETCH(QString, decade);
    Person *person = m_context->createNewPerson();
    person->setBirthDate(date);
    m_context->processPendingChanges();
    // toString() turns an invalid value into an empty string, so the last two rows accept either
    // no value or an empty text.
    QCOMPARE(person->valueForKey(QStringLiteral("birthDateDecadeString")).toString(), decade);
}

void TestLargeListColumns::derivedKeysFollowTheirSources()
{
    Person *person = m_context->createNewPerson();
    person->setBirthDate(QStringLiteral("1901"));
    Place *place = m_context->createNewPlace();
    place->setPlace(QStringLiteral("Hamburg"));
    // The birth date is set before this lookup because the returned event is used at once, so a
    // birth event must exist by then.
    person->firstEventWithIdentifier(QLatin1String(ModelKeys::PersonEventBirthIdentifier))
        ->setAssignedPlace(place);
    Source *source = m_context->createNewSource();
    source->setDate(QStringLiteral("1 JAN 1888"));
    ToDo *toDo = m_context->createNewToDo();
    toDo->setDueDate(QStringLiteral("2 FEB 2020"));
    toDo->addObjectsToToDo({person, place});
    m_context->processPendingChanges();

    // The birth event has a place, but that place has no coordinate yet. This is the starting
    // state for the change further down.
    QCOMPARE(person->valueForKey(QStringLiteral("hasEventsWithoutCoordinate")).toBool(), true);
    QVERIFY(!person->valueForKey(QStringLiteral("hasCoordinatesImage")).value<QImage>().isNull());
    QCOMPARE(source->valueForKey(QStringLiteral("dateAsDate")).toDateTime().date(), QDate(1888, 1, 1));
    QCOMPARE(source->valueForKey(QStringLiteral("dateDecadeString")).toString(), QStringLiteral("1880"));
    QCOMPARE(toDo->valueForKey(QStringLiteral("dueDateAsDate")).toDateTime().date(), QDate(2020, 2, 2));
    // The two objects are of different kinds, a person and a place, and both count. The number is
    // the sort key and the text is what the column shows.
    QCOMPARE(toDo->valueForKey(QStringLiteral("objectsInToDoCount")).toInt(), 2);
    QCOMPARE(toDo->valueForKey(QStringLiteral("objectsInToDoString")).toString(), QStringLiteral("2"));
    // The one event is the person's birth, linked through its assigned place.
    QCOMPARE(place->valueForKey(QStringLiteral("eventsAtThisPlaceSectionKey")).toInt(), 1);
    // A record without labels has no value at all, not a zero, so it cannot be taken for a member
    // of some numbered label group.
    QVERIFY(!person->valueForKey(QStringLiteral("labelsSortingNumber")).isValid());

    // Two records with the same labels share a label group, whatever order the labels came in.
    auto *research = m_context->insertNew<Label>();
    research->setTitle(QStringLiteral("Research"));
    auto *done = m_context->insertNew<Label>();
    done->setTitle(QStringLiteral("Done"));
    // The person gets Research first and the place gets Done first, while the source gets only
    // Done. The first two must end up with the same number and the source with a different one.
    person->addLabel(research);
    person->addLabel(done);
    place->addLabel(done);
    place->addLabel(research);
    source->addLabel(done);
    m_context->processPendingChanges();
    const QVariant both = person->valueForKey(QStringLiteral("labelsSortingNumber"));
    QVERIFY(both.isValid());
    QCOMPARE(place->valueForKey(QStringLiteral("labelsSortingNumber")), both);
    QVERIFY(source->valueForKey(QStringLiteral("labelsSortingNumber")) != both);
    // The names come in alphabetical order, although Research was added to this person first.
    QCOMPARE(person->valueForKey(QStringLiteral("labelsSortingString")).toString(),
        QStringLiteral("Done, Research"));

    // A list sorted by the coordinate column moves the person once its place gets a coordinate.
    SectionedListController list(m_context, QStringLiteral("Person"),
        LargeListColumnTables::personList(QStringLiteral("T"))->objectAttributeInformations());
    auto coordinate = m_context->insertNew<Coordinate>();
    place->setCoordinate(coordinate);
    m_context->processPendingChanges();
    // The coordinate was set on the place, not on the person. The person's value has to follow
    // through its birth event and the assigned place.
    QCOMPARE(person->valueForKey(QStringLiteral("hasEventsWithoutCoordinate")).toBool(), false);
    // The label group text follows a renamed label.
    done->setTitle(QStringLiteral("Finished"));
    m_context->processPendingChanges();
    // "Finished" also sorts before "Research", so this checks the new title and not a change of
    // order.
    QCOMPARE(person->valueForKey(QStringLiteral("labelsSortingString")).toString(),
        QStringLiteral("Finished, Research"));
}

void TestLargeListColumns::decadesSortByNumberWithUndatedLast()
{
    const auto model = LargeListColumnTables::personList(QStringLiteral("T"));
    // 1957 and 1950 fall into one decade, so six persons make five sections, counting the one for
    // the empty date. As text, "990" would come after "2000"; the expected order holds only if
    // decades compare as numbers.
    for (const char *date : {"1957", "995", "2001", "", "1950", "1803"}) {
        Person *person = m_context->createNewPerson();
        person->setLastName(QLatin1String(date));
        person->setBirthDate(QLatin1String(date));
    }
    m_context->processPendingChanges();
    SectionedListController list(m_context, QStringLiteral("Person"), model->objectAttributeInformations());
    list.setCurrentObjectAttributeInformation(
        model->objectAttributeInformationForColumnWithIdentifier(QStringLiteral("BirthDate")));
    QStringList sections;
    for (int s = 0; s < list.numberOfSections(); ++s)
        sections.append(list.sectionAtIndex(s)->sectionName());
    const QString none = L("CoreSectionedList", "_SectionedList_PersonList_Section_By_BirthDate_NoSection");
    QCOMPARE(sections, QStringList({"990", "1800", "1950", "2000", none}));
    // Reversing turns round the dated sections only. The section without a date stays last in both
    // directions.
    list.setUseReversedSorting(true);
    sections.clear();
    for (int s = 0; s < list.numberOfSections(); ++s)
        sections.append(list.sectionAtIndex(s)->sectionName());
    QCOMPARE(sections, QStringList({"2000", "1950", "1800", "990", none}));
}

void TestLargeListColumns::nameSectionsJoinTextsThatDifferInBlanks()
{
    // More persons than one piece of the parallel key reading holds, so runs of one name cross a
    // piece's border; blanks around a name, an empty name and none at all.
    const QStringList names = {QStringLiteral("Berg"), QStringLiteral(" Berg "), QStringLiteral("Berg  "),
        QStringLiteral("Holm"), QStringLiteral(" Holm"), QString(), QStringLiteral("  ")};
    // Counted by trimmed name. 9000 persons over seven names leave a remainder of five, so the
    // first five names occur 1286 times and the last two 1285 times: Berg 3858, Holm 2572, no name
    // 2570. A null and an empty QString are equal as keys, so the last two names share one count.
    QHash<QString, int> expected;
    for (int i = 0; i < 9000; ++i) {
        Person *person = m_context->createNewPerson();
        const QString &name = names[i % names.size()];
        // For the null entry the setter is not called at all, which separates a person who never
        // had a last name from one whose name is blanks. Both must land in the same section.
        if (!name.isNull())
            person->setLastName(name);
        person->setFirstName(QString::number(i));
        ++expected[name.trimmed()];
    }
    m_context->processPendingChanges();
    const auto model = LargeListColumnTables::personList(QStringLiteral("T"));
    SectionedListController list(m_context, QStringLiteral("Person"), model->objectAttributeInformations());
    list.setCurrentObjectAttributeInformation(
        model->objectAttributeInformationForColumnWithIdentifier(QStringLiteral("LastName")));
    // The group without a name comes last, though an empty text would sort first.
    QCOMPARE(list.sectionKeys(), QStringList({"Berg", "Holm", QString()}));
    for (int s = 0; s < list.numberOfSections(); ++s) {
        const SectionedListSection *section = list.sectionAtIndex(s);
        QCOMPARE(section->numberOfObjects(), expected.value(list.sectionKeys()[s]));
        // Named by the text its persons share, not by the blanks of whichever comes first.
        if (!list.sectionKeys()[s].isEmpty())
            QCOMPARE(section->sectionName(), list.sectionKeys()[s]);
        // Checks the members and not just the counts, so persons swapped between two sections
        // would be noticed. The cast is valid because the list is built for the Person entity.
        for (int row = 0; row < section->numberOfObjects(); ++row)
            QCOMPARE(
                static_cast<Person *>(section->objects()[row])->lastName().trimmed(), list.sectionKeys()[s]);
    }
    // Right after the build, a person is found where it is shown, and a renamed one moves.
    auto *moved = static_cast<Person *>(list.sectionAtIndex(1)->objects().first());
    // Section 1 is Holm, so its first object must be found at row 0 there.
    QCOMPARE(list.indexPathForObject(moved), SectionedListIndexPath(1, 0));
    moved->setLastName(QStringLiteral("Berg"));
    m_context->processPendingChanges();
    // Berg goes from 3858 to 3859 and Holm from 2572 to 2571. Holm keeps members, so the section
    // indexes stay the same and can be used without looking them up again.
    QCOMPARE(list.sectionAtIndex(0)->numberOfObjects(), expected.value(QStringLiteral("Berg")) + 1);
    QCOMPARE(list.sectionAtIndex(1)->numberOfObjects(), expected.value(QStringLiteral("Holm")) - 1);
    // Only the section is checked, as the row depends on how the person sorts among the others
    // named Berg.
    QCOMPARE(list.indexPathForObject(moved).section(), 0);
}

void TestLargeListColumns::genderSectionsFollowTheGender()
{
    QList<Person *> persons;
    for (int i = 0; i < 5000; ++i) {
        persons.append(m_context->createNewPerson());
        persons.last()->setLastName(QString::number(i));
        // Cycles through the values 0, 1 and 2, giving 1667, 1667 and 1666 persons, so the first
        // three persons represent one gender each.
        persons.last()->setGender(i % 3);
    }
    m_context->processPendingChanges();
    const auto model = LargeListColumnTables::personList(QStringLiteral("T"));
    SectionedListController list(m_context, QStringLiteral("Person"), model->objectAttributeInformations());
    list.setCurrentObjectAttributeInformation(
        model->objectAttributeInformationForColumnWithIdentifier(QStringLiteral("Gender")));
    QStringList expected;
    for (Person *person : {persons[0], persons[1], persons[2]})
        expected.append(person->valueForKey(QStringLiteral("localizedGenderString")).toString());
    // The section texts depend on the interface language, so the expected order is worked out with
    // a locale-aware comparison instead of being written down.
    std::sort(expected.begin(), expected.end(),
        [](const QString &a, const QString &b) { return QString::localeAwareCompare(a, b) < 0; });
    QCOMPARE(list.sectionKeys(), expected);
    for (int s = 0; s < list.numberOfSections(); ++s) {
        for (ManagedObject *o : list.sectionAtIndex(s)->objects())
            QCOMPARE(o->valueForKey(QStringLiteral("localizedGenderString")).toString(), expected[s]);
    }
    // A changed gender moves the person to its new section.
    const QString female = persons[1]->valueForKey(QStringLiteral("localizedGenderString")).toString();
    // The first person had gender 0 and now shares the value of the second. Enough persons with
    // gender 0 remain to keep that section, so the positions in expected still match the list.
    persons[0]->setGender(1);
    m_context->processPendingChanges();
    QCOMPARE(list.indexPathForObject(persons[0]).section(), int(expected.indexOf(female)));
}

void TestLargeListColumns::placeNamesFollowTheLocationSetting()
{
    Place *place = m_context->createNewPlace();
    place->setPlace(QStringLiteral("Lund"));
    place->setCountry(QStringLiteral("Sweden"));
    Person *person = m_context->createNewPerson();
    // The typed text only gives the person a birth place to start with. Once a place record is
    // assigned to the event, birthPlace() must return that record's name and no longer "x".
    person->setBirthPlace(QStringLiteral("x"));
    person->firstEventWithIdentifier(QLatin1String(ModelKeys::PersonEventBirthIdentifier))
        ->setAssignedPlace(place);
    m_context->processPendingChanges();
    UserDefaults *defaults = UserDefaults::standardUserDefaults();
    const QString key = QLatin1String(ModelKeys::ShowCompleteLocationStringUserDefaultsKey);
    const QString complete = place->completeLocationString();
    // The country must show in the complete form. If both forms were equal, the checks below could
    // not tell the settings apart.
    QVERIFY(complete != QStringLiteral("Lund"));
    // With nothing stored for the setting, the complete form is expected.
    QCOMPARE(person->birthPlace(), complete);
    // Each change of the setting shows at once, and the lists read it the same way.
    defaults->setBoolForKey(false, key);
    // Read without processing pending changes in between: changing the setting alters no record,
    // so the new form must not wait for that step.
    QCOMPARE(person->birthPlace(), QStringLiteral("Lund"));
    defaults->setBoolForKey(true, key);
    QCOMPARE(person->birthPlace(), complete);
    // Switched off once more so that removing the key has a visible effect. Coming straight from
    // true, the complete form would show whether or not the removal worked.
    defaults->setBoolForKey(false, key);
    defaults->removeObjectForKey(key);
    QCOMPARE(person->birthPlace(), complete);
}

// The test class carries Q_OBJECT inside a .cpp, so its generated moc code has to be included
// below, after the class is defined.
KW_TEST_MAIN(TestLargeListColumns)
#include "tst_largelistcolumns.moc"
