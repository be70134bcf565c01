/*
 * Builds the column models of the large lists of persons, families, sources, to-dos and places.
 * Each list function sets up a Builder with the key paths that affect a row's appearance and the
 * default column, adds its columns one by one and returns the finished shared model. A column says
 * separately what it shows, how its rows are ordered, which changes call for a new order and, if
 * it groups the list, a Sectioning describing the groups. The values themselves are named as key
 * paths in plain strings, so the compiler does not notice a misspelt one. Titles are looked up
 * during building, so a model keeps the wording of that moment.
 */
#include "KinweaveCore/Lists/LargeListColumnTables.h"

#include "KinweaveCore/Lists/SectionedListKeyReader.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"

#include <initializer_list>

namespace {

using Information = SectionedListObjectAttributeInformation;
using C = SortDescriptor::Comparison;

// For texts put in order as a reader expects, such as names, titles and places. Dates, counts and
// flags go through compare() instead.
SortDescriptor localized(const char *key)
{
    return SortDescriptor(QLatin1String(key), true, C::LocalizedCompare);
}
// Orders by the value itself. With "self" in a section order, that value is the section key.
SortDescriptor compare(const char *key)
{
    return SortDescriptor(QLatin1String(key), true, C::Compare);
}
QStringList keys(std::initializer_list<const char *> list)
{
    QStringList result;
    for (const char *k : list)
        result.append(QLatin1String(k));
    return result;
}

// How a column sections the list while it is the sort column.
struct Sectioning
{
    // The value that decides which group an object belongs to. Builder::add() reads it without a
    // null check, so a Sectioning given to a column has to set it.
    const char *sectionKey = nullptr;
    const char *sectionName = nullptr; // the section key when null
    // Null leaves the sections without an image key path.
    const char *sectionImage = nullptr;
    const char *noSectionKey = nullptr; // a key of "CoreSectionedList"
    // The key paths whose change can move an object into another group. Where the section key is
    // computed, these name the data behind it: "gender" for localizedGenderString.
    QStringList resectionOn;
    SortDescriptor sectionOrder = compare("self");
    bool sortSectionsByName = false;
    // A stored key the section key follows from alone: the key is then made once per value of it
    // (a localised text looked up for every object would keep the list's threads waiting on the
    // texts' lock).
    const char *sectionKeyFollowsFrom = nullptr;
};

// Groups by a text that is both key and heading, since sectionName stays null. Without resectionOn
// the key itself is watched, as for lastName; a key computed from other data needs its own list,
// as birthPlace does with "events.assignedPlace.place". An empty list therefore means "watch the
// key", not "watch nothing".
Sectioning byName(const char *key, const char *noSection, QStringList resectionOn = {})
{
    Sectioning s;
    s.sectionKey = key;
    s.noSectionKey = noSection;
    s.resectionOn = resectionOn.isEmpty() ? QStringList {QLatin1String(key)} : resectionOn;
    s.sectionOrder = localized("self");
    return s;
}

// Groups by a decade held as text but orders the groups by its number: as texts "1850" would come
// before "990", by intValue 990 comes first. The argument resectionOn names the date to watch in
// place of the decade text.
Sectioning byDecade(const char *key, const char *noSection, const char *resectionOn)
{
    Sectioning s;
    s.sectionKey = key;
    s.noSectionKey = noSection;
    s.resectionOn = {QLatin1String(resectionOn)};
    s.sectionOrder = compare("self.intValue");
    return s;
}

// Key and heading differ here: the number identifies the group, the string is what it is called.
// The label's title is watched besides the assignment, because renaming a label changes the
// heading while the object keeps the same label.
Sectioning byLabel()
{
    Sectioning s;
    s.sectionKey = "labelsSortingNumber";
    s.sectionName = "labelsSortingString";
    s.sectionImage = "labelImage";
    s.noSectionKey = "_SectionedList_CommonList_Section_By_Label_NoSection";
    s.resectionOn = keys({"labelRelations.label", "labelRelations.label.title"});
    s.sortSectionsByName = true;
    return s;
}

// Collects the columns of one list into one model, in the order of the calls. A Sectioning is
// passed by pointer but only read during the call, its values being copied into the column's
// information, so a local variable of the caller is enough.
class Builder
{
public:
    Builder(const QString &autosaveName, const QStringList &appearance, const char *defaultColumn)
        : m_model(std::make_shared<SectionedMultiColumnListInformation>())
        , m_appearance(appearance)
    {
        // Names a column that does not exist yet: the identifier must match one added afterwards,
        // such as "LastName" in the list of persons.
        m_model->setColumnIdentifierForDefaultColumn(QLatin1String(defaultColumn));
        m_model->setAutosaveName(autosaveName);
    }

    // A text column; an empty title key gives an icon column with the icon instead.
    void text(const char *identifier, const QString &title, const char *shows, int width, int minWidth,
        int maxWidth, QList<SortDescriptor> order, QStringList resortOn,
        const Sectioning *sectioning = nullptr, bool separator = false)
    {
        add(identifier, title, QString(), shows,
            QLatin1String(ListsKeys::SectionedMultiColumnListTextCellView), width, minWidth, maxWidth,
            std::move(order), std::move(resortOn), sectioning, separator);
    }
    // Width, minimum and maximum are all 24, which keeps an icon column at one size. The title
    // stays empty and the icon takes its place in the header.
    void icon(const char *identifier, const char *iconName, const char *shows, QList<SortDescriptor> order,
        QStringList resortOn, const Sectioning *sectioning = nullptr)
    {
        add(identifier, QString(), QLatin1String(iconName), shows,
            QLatin1String(ListsKeys::SectionedMultiColumnListImageCellView), 24, 24, 24, std::move(order),
            std::move(resortOn), sectioning, false);
    }
    // Hands out the builder's own model, not a copy; columns added after this call would appear in
    // it too.
    SectionedMultiColumnListInformationPointer model() const { return m_model; }

private:
    void add(const char *identifier, const QString &title, const QString &iconName, const char *shows,
        const QString &cellClass, int width, int minWidth, int maxWidth, QList<SortDescriptor> order,
        QStringList resortOn, const Sectioning *sectioning, bool separator)
    {
        auto information = std::make_shared<Information>(QLatin1String(identifier));
        information->setKeyPathsAffectingAppearance(m_appearance);
        information->setPrependSeparatorInSectioningMenu(separator);
        // A column without a Sectioning still orders the list but gets none of the settings for
        // groups.
        if (sectioning) {
            if (sectioning->noSectionKey)
                information->setNoSectionNameKey(QLatin1String(sectioning->noSectionKey));
            // Set even when a function supplies the key below. That function reads this same key
            // path for each new value, so both ways give the same key.
            information->setKeyPathToSectionKey(QLatin1String(sectioning->sectionKey));
            if (sectioning->sectionKeyFollowsFrom)
                information->setSectionKeyFunction(
                    [key = QString::fromLatin1(sectioning->sectionKey),
                        source = SectionedListKeyReader(QLatin1String(sectioning->sectionKeyFollowsFrom)),
                        made = QHash<QString, QVariant>()](const ManagedObject *o) mutable {
                        // Each copy keeps its own keys, so copies may work on several threads.
                        const QString value = source.read(o).toString();
                        // With three different values among ten thousand objects, valueForKey runs
                        // three times for each copy of the function and the hash answers the rest.
                        // The first object with a value answers for all later ones, so the section
                        // key must depend on nothing but sectionKeyFollowsFrom; otherwise objects
                        // would land in the group of an unrelated one.
                        auto it = made.constFind(value);
                        if (it == made.cend())
                            it = made.insert(value, o->valueForKey(key));
                        return *it;
                    });
            information->setKeyPathToSectionName(
                QLatin1String(sectioning->sectionName ? sectioning->sectionName : sectioning->sectionKey));
            if (sectioning->sectionImage)
                information->setKeyPathToSectionImage(QLatin1String(sectioning->sectionImage));
            information->setKeyPathsAffectingSectioning(sectioning->resectionOn);
            information->setSortSectionsByName(sectioning->sortSectionsByName);
            information->setSortDescriptorsForSections({sectioning->sectionOrder});
        }
        information->setSortDescriptorsForObjects(order);
        // Has to cover everything the order depends on, tie-breakers included. LastName orders by
        // last name, then first name, and so lists both.
        information->setKeyPathsAffectingSortingOfObjects(resortOn);
        // The identifier is the same one the information was made with, which ties the two
        // together.
        m_model->addColumnInformationForColumnWithIdentifier(QLatin1String(identifier), information, title,
            iconName, QLatin1String(shows), cellClass, width, minWidth, maxWidth);
    }

    SectionedMultiColumnListInformationPointer m_model;
    QStringList m_appearance;
};

// Column titles come from "CoreCommon" and are resolved here, whereas the names for objects
// without a group are passed on as keys.
QString title(const char *key)
{
    return L("CoreCommon", key);
}

// The columns of labels, media, notes and citations at the front of the lists.
void addMarkColumns(Builder &b, const SortDescriptor &labelOrder, const char *labelResort, bool citations)
{
    // Within one label the rows follow labelOrder, so labelResort must name the key that
    // labelOrder sorts by, as cached_fullName does for persons.
    const Sectioning label = byLabel();
    b.icon("Label", "LabelTableHeader", "labelImage", {labelOrder}, {QLatin1String(labelResort)}, &label);
    b.icon("HasMedia", "HasMediaTableHeader", "hasMediaIcon", {compare("hasMedia")}, keys({"hasMedia"}));
    b.icon("HasNote", "HasNoteTableHeader", "hasNoteIcon", {compare("hasNote")}, keys({"hasNote"}));
    // Left out for the list of sources, which passes false.
    if (citations)
        b.icon("HasSource", "HasSourceTableHeader", "hasSourcesIcon", {compare("hasSources")},
            keys({"hasSources"}));
}

} // namespace

SectionedMultiColumnListInformationPointer LargeListColumnTables::personList(const QString &autosaveName)
{
    Builder b(autosaveName,
        keys({"cached_birthDate", "cached_fullName", "mediaRelations.order", "labelRelations.label",
            "gender"}),
        "LastName");
    // Serves both as the order inside groups whose members share a value, such as gender or birth
    // place, and as the tie-breaker for equal dates.
    const SortDescriptor byFullName = localized("cached_fullName");
    const QStringList fullName = keys({"cached_fullName"});
    addMarkColumns(b, byFullName, "cached_fullName", true);
    b.icon("HasCoordinate", "HasCoordinateTableHeader", "hasCoordinatesImage",
        {compare("hasEventsWithoutCoordinate")}, keys({"hasEventsWithoutCoordinate"}));
    // Groups by the translated word but watches the stored gender, from which the word follows.
    // This is the one Sectioning that uses sectionKeyFollowsFrom, so the word is looked up once
    // per gender rather than once per person. No name is set for persons without a group.
    Sectioning gender;
    gender.sectionKey = "localizedGenderString";
    gender.sectionImage = "genderIcon";
    gender.resectionOn = keys({"gender"});
    gender.sectionKeyFollowsFrom = "gender";
    b.icon("Gender", "GenderTableHeader", "genderIcon", {byFullName}, fullName, &gender);
    const Sectioning firstName =
        byName("firstName", "_SectionedList_PersonList_Section_By_FirstName_NoSection");
    b.text("FirstName", title("_Common_FirstName"), "firstName", 200, 100, 700,
        {localized("firstName"), localized("lastName")}, keys({"lastName", "firstName"}), &firstName);
    const Sectioning lastName = byName("lastName", "_SectionedList_PersonList_Section_By_LastName_NoSection");
    b.text("LastName", title("_Common_LastName"), "lastName", 200, 100, 700,
        {localized("lastName"), localized("firstName")}, keys({"lastName", "firstName"}), &lastName);
    // The date columns share one pattern: the cell shows the date's text, the rows are ordered by
    // the matching AsDate value, and the groups are decades watched through that same value.
    const Sectioning birth = byDecade("birthDateDecadeString",
        "_SectionedList_PersonList_Section_By_BirthDate_NoSection", "cached_birthDateAsDate");
    // The final true puts a separator before this column in the sectioning menu, so the dates
    // start a block of their own; BirthPlace does the same for the places.
    b.text("BirthDate", title("_Common_BirthDate"), "cached_birthDate", 100, 100, 200,
        {compare("cached_birthDateAsDate"), byFullName}, keys({"cached_birthDateAsDate", "cached_fullName"}),
        &birth, true);
    const Sectioning christening = byDecade("christeningDateDecadeString",
        "_SectionedList_PersonList_Section_By_ChristeningDate_NoSection", "cached_christeningDateAsDate");
    b.text("ChristeningDate", title("_Common_ChristeningDate"), "cached_christeningDate", 100, 100, 200,
        {compare("cached_christeningDateAsDate"), byFullName},
        keys({"cached_christeningDateAsDate", "cached_fullName"}), &christening);
    const Sectioning death = byDecade("deathDateDecadeString",
        "_SectionedList_PersonList_Section_By_DeathDate_NoSection", "cached_deathDateAsDate");
    b.text("DeathDate", title("_Common_DeathDate"), "cached_deathDate", 100, 100, 200,
        {compare("cached_deathDateAsDate"), byFullName}, keys({"cached_deathDateAsDate", "cached_fullName"}),
        &death);
    // The place belongs to an event, not to the person, so the watched key path runs through the
    // events.
    const Sectioning birthPlace = byName("birthPlace",
        "_SectionedList_PersonList_Section_By_BirthPlace_NoSection", keys({"events.assignedPlace.place"}));
    b.text("BirthPlace", title("_Common_BirthPlace"), "birthPlace", 200, 100, 600, {byFullName}, fullName,
        &birthPlace, true);
    const Sectioning deathPlace = byName("deathPlace",
        "_SectionedList_PersonList_Section_By_DeathPlace_NoSection", keys({"events.assignedPlace.place"}));
    b.text("DeathPlace", title("_Common_DeathPlace"), "deathPlace", 200, 100, 600, {byFullName}, fullName,
        &deathPlace);
    b.text("KekuleNumber", title("_Common_Kekule"), "kekule", 50, 50, 100, {compare("kekule")},
        keys({"kekule"}));
    // The cell's text includes an icon, so the order uses the age itself. Either date can change
    // that age, hence both are watched.
    b.text("Age", title("_Common_Age"), "attributedAgeStringWithIcon", 75, 75, 100,
        {compare("getPersonAgeIfBirthAndDeathEventPresent")}, keys({"cached_deathDate", "cached_birthDate"}));
    b.text("FamilyCount", title("_Common_Families"), "familiesWithPersonCount", 50, 50, 100,
        {compare("familiesWithPersonCount")}, {});
    return b.model();
}

SectionedMultiColumnListInformationPointer LargeListColumnTables::familyList(const QString &autosaveName)
{
    Builder b(autosaveName,
        keys({"man.cached_fullName", "woman.cached_fullName", "cached_marriageDate", "childRelations",
            "mediaRelations.order", "labelRelations"}),
        "ManName");
    const SortDescriptor byFamilyName = localized("familyName");
    const QStringList familyName = keys({"familyName"});
    addMarkColumns(b, byFamilyName, "familyName", true);
    b.icon("HasCoordinate", "HasCoordinateTableHeader", "hasCoordinatesImage",
        {compare("hasEventsWithoutCoordinate")}, keys({"hasEventsWithoutCoordinate"}));
    // Read once per model: any value but 0 titles the two columns as partners instead of man and
    // woman. The identifiers stay ManName and WomanName either way, and a model already built
    // keeps its titles when the setting changes.
    const bool partners = UserDefaults::standardUserDefaults()->integerForKey(
                              QLatin1String(ListsKeys::familyMemberLabelDisplayStyle))
        != 0;
    const Sectioning man =
        byName("man.lastName", "_SectionedList_FamilyList_Section_By_Man_LastName_NoSection");
    b.text("ManName", title(partners ? "_Common_Partner1" : "_Common_Man"), "man.fullName", 200, 100, 700,
        {byFamilyName}, familyName, &man);
    const Sectioning woman =
        byName("woman.lastName", "_SectionedList_FamilyList_Section_By_Woman_LastName_NoSection");
    b.text("WomanName", title(partners ? "_Common_Partner2" : "_Common_Woman"), "woman.fullName", 200, 100,
        700, {byFamilyName}, familyName, &woman);
    // Shows the children's names but orders by their number: a family with two children comes
    // before one with ten, whatever they are called.
    b.text("Children", title("_Common_Children"), "stringWithAllChildNamesSortedByBirthDate", 300, 100, 700,
        {compare("numberOfChildren")}, keys({"childRelations"}));
    const Sectioning marriage = byDecade("marriageDateDecadeString",
        "_SectionedList_FamilyList_Section_By_MarriageDate_NoSection", "cached_marriageDateAsDate");
    b.text("MarriageDate", title("_Common_MarriageDate"), "cached_marriageDate", 200, 100, 300,
        {compare("cached_marriageDateAsDate"), byFamilyName},
        keys({"cached_marriageDateAsDate", "familyName"}), &marriage, true);
    const Sectioning marriagePlace = byName("marriagePlace",
        "_SectionedList_FamilyList_Section_By_MarriagePlace_NoSection", keys({"events.assignedPlace.place"}));
    b.text("MarriagePlace", title("_Common_MarriagePlace"), "marriagePlace", 200, 100, 700, {byFamilyName},
        familyName, &marriagePlace);
    return b.model();
}

SectionedMultiColumnListInformationPointer LargeListColumnTables::sourceList(const QString &autosaveName)
{
    Builder b(autosaveName, keys({"title", "labelRelations.label", "mediaRelations.order"}), "Title");
    const SortDescriptor byTitle = localized("title");
    addMarkColumns(b, byTitle, "title", false);
    b.text("Title", title("_Common_Title"), "title", 200, 100, 1400, {byTitle}, keys({"title"}));
    // Both the decade and the order by dateAsDate are refreshed through "date", the value the cell
    // shows.
    Sectioning date =
        byDecade("dateDecadeString", "_SectionedList_SourceList_Section_By_Date_NoSection", "date");
    b.text(
        "Date", title("_Common_Date"), "date", 200, 100, 300, {compare("dateAsDate")}, keys({"date"}), &date);
    const Sectioning place = byName("place", "_SectionedList_SourceList_Section_By_Place_NoSection");
    b.text("Place", title("_Common_Place"), "place", 200, 100, 500, {byTitle}, keys({"title"}), &place);
    b.text("Abbreviation", title("_Common_Abbreviation"), "abbreviation", 200, 100, 300,
        {localized("abbreviation")}, keys({"abbreviation"}));
    b.text("EntriesAssignedToThisSource", title("_Common_Assigned_Entries"), "objectsCountAsNumber", 100, 100,
        200, {compare("objectsCount")}, keys({"objectsCount"}));
    return b.model();
}

SectionedMultiColumnListInformationPointer LargeListColumnTables::toDoList(const QString &autosaveName)
{
    Builder b(autosaveName, keys({"status", "title", "priority", "dueDate"}), "Title");
    const SortDescriptor byTitle = localized("title");
    // Groups by the translated status while watching the stored one. The groups come in the order
    // of their wording, because byName() sorts them as localized texts; the priority below works
    // the same way.
    Sectioning status = byName(
        "localizedToDoStatus", "_SectionedList_ToDoList_Section_By_Status_NoSection", keys({"status"}));
    // Has to be added by hand, as byName() sets no section image.
    status.sectionImage = "statusIcon";
    b.icon("Status", "ToDoStatusTableHeader", "statusIcon", {byTitle}, keys({"title"}), &status);
    Sectioning priority = byName(
        "localizedToDoPriority", "_SectionedList_ToDoList_Section_By_Priority_NoSection", keys({"priority"}));
    priority.sectionImage = "priorityIcon";
    b.icon("Priority", "ToDoPriorityTableHeader", "priorityIcon", {byTitle}, keys({"title"}), &priority);
    b.text("Title", title("_Common_Title"), "title", 200, 100, 1400, {byTitle}, keys({"title"}));
    b.text("Date", title("_Common_Date"), "dueDate", 200, 100, 500, {compare("dueDateAsDate")},
        keys({"dueDate"}));
    // The nullptr is there only to reach the separator argument; this column does not group the
    // list.
    b.text("Type", title("_Common_Type"), "localizedToDoType", 200, 100, 500, {compare("localizedToDoType")},
        keys({"localizedToDoType"}), nullptr, true);
    // Ordered by how many records the to-do names; a list of records has no order of its own.
    b.text("EntriesAssignedToThisToDo", title("_Common_Assigned_Entries"), "objectsInToDoString", 100, 100,
        200, {compare("objectsInToDoCount")}, keys({"objectsInToDoCount"}), nullptr, true);
    return b.model();
}

SectionedMultiColumnListInformationPointer LargeListColumnTables::placeList(const QString &autosaveName)
{
    Builder b(autosaveName, keys({"place", "labelRelations.label", "mediaRelations.order"}), "Place");
    const SortDescriptor byPlace = localized("place");
    addMarkColumns(b, byPlace, "place", true);
    // The flag is refreshed through "coordinate", which decides it; "place" is watched for the
    // second sort key.
    b.icon("HasCoordinate", "HasCoordinateTableHeader", "hasCoordinateIcon",
        {compare("hasCoordinate"), byPlace}, keys({"coordinate", "place"}));
    // Each part of a place name is grouped by the next larger one.
    const Sectioning county = byName("county", "_SectionedList_PlaceList_Section_By_County_NoSection");
    b.text("Place", title("_Common_Place"), "place", 200, 100, 1400, {byPlace}, keys({"place"}), &county);
    const Sectioning state = byName("state", "_SectionedList_PlaceList_Section_By_State_NoSection");
    b.text("County", title("_Common_County"), "county", 200, 100, 700, {localized("county")},
        keys({"county"}), &state);
    const Sectioning country = byName("country", "_SectionedList_PlaceList_Section_By_Country_NoSection");
    b.text("State", title("_Common_State"), "state", 200, 100, 700, {localized("state")}, keys({"state"}),
        &country);
    // The largest part of a place name, so there is nothing above it to group by.
    b.text("Country", title("_Common_Country"), "country", 200, 100, 700, {localized("country")},
        keys({"country"}));
    // Grouped by the number of events, fewest first; places without events have their own group.
    Sectioning events;
    // The key puts the groups in order and the separate name is only their heading, so the wording
    // of the heading does not affect the order.
    events.sectionKey = "eventsAtThisPlaceSectionKey";
    events.sectionName = "eventsAtThisPlaceSectionName";
    events.noSectionKey = "_SectionedList_PlaceList_Section_By_EventsCount_NoSection";
    events.resectionOn = keys({"events"});
    events.sectionOrder = compare("self");
    b.text("EventsAtThisPlace", title("_Common_EventsAtThisPlace"), "objectsCountString", 100, 50, 200,
        {compare("objectsCount")}, keys({"objectsCount"}), &events, true);
    return b.model();
}
