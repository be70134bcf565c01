/*
 * Builds the ready-made sectionings for lists of persons, families, places, sources, to-dos, media
 * and described objects, and answers section keys, names and images from them. The static factory
 * picks a builder by entity name; the builders compose shared objects from small helpers for
 * initials, decades and plain values, then give their whole list one set of appearance keys. In
 * use, an object goes through the stored key function, and the resulting key then yields the
 * section's name and image. A null or empty key stands for the section without a name throughout.
 */
#include "KinweaveCore/Lists/SectionedListObjectAttributeInformation.h"

#include "KinweaveCore/Lists/SectionedListKeyReader.h"
#include "KinweaveCore/Model/Entities/ToDo.h"
#include "KinweaveCore/Model/ListDisplayKeys.h"
#include "KinweaveCore/Model/ManagedObject.h"
#include "KinweaveCore/Model/StringFolding.h"
#include "platform/Localization.h"

#include <array>

namespace {

using Information = SectionedListObjectAttributeInformation;
using Pointer = SectionedListObjectAttributeInformationPointer;
using C = SortDescriptor::Comparison;

// Looks the text up at the moment of the call, so a sectioning's own name is fixed when it is
// built, while section names are looked up later, when they are asked for.
QString text(const char *key)
{
    return L("CoreSectionedList", key);
}

// Serves the name and image key paths, which are read from a section's first object alone, so it
// does without the remembered index of SectionedListKeyReader. The dot decides: "man.lastName" is
// walked as a path, "title" is read as a plain key.
QVariant valueAt(const ManagedObject *object, const QString &keyPath)
{
    return keyPath.contains(QLatin1Char('.')) ? object->valueForKeyPath(keyPath)
                                              : object->valueForKey(keyPath);
}

// The first letter of a text as the section of an alphabetical list: its base letter in capitals
// ("Öberg" and "Oakes" share "O"), "#" for texts that begin with anything else.
QVariant initialOf(const QVariant &value)
{
    // Blanks go first, so "  Oakes" lands in "O", and a text of nothing but blanks gives a null
    // key and the nameless section, not "#".
    const QString string = value.toString().trimmed();
    if (string.isEmpty())
        return QVariant();
    // Most names begin with a plain letter: one shared text per letter.
    const char16_t first = string.at(0).unicode();
    if (first < 128) {
        // Filled once on first use. C++ guards the initialisation of a local static against
        // concurrent callers, which matters because key functions may run on several threads. Both
        // 'o' and 'O' map to "O", while '7' and '-' map to "#".
        static const auto letters = [] {
            std::array<QVariant, 128> table;
            for (int c = 0; c < 128; ++c)
                table[size_t(c)] = QChar(c).isLetter() ? QVariant(QString(QChar(c).toUpper()))
                                                       : QVariant(QStringLiteral("#"));
            return table;
        }();
        return letters[first];
    }
    // A character beyond U+FFFF takes two UTF-16 units. Both are kept when the first is a high
    // surrogate, because folding half a pair would work on invalid text.
    const QString folded =
        StringFolding::fold(QStringView(string).left(string.at(0).isHighSurrogate() ? 2 : 1),
            StringFolding::CaseInsensitive | StringFolding::DiacriticInsensitive);
    // The emptiness test has to come before at(0), as folding may leave nothing. A result that
    // still begins with a surrogate is no letter to QChar and goes to "#".
    if (folded.isEmpty() || !folded.at(0).isLetter())
        return QStringLiteral("#");
    // Capitals match the keys of the table above; without them "Ö", folded to "o", would open a
    // section of its own beside "O".
    return folded.left(1).toUpper();
}

// The key is the decade's first year as an int, which lets sections be ordered by number. A
// missing value, or one that does not convert to a valid date, gives a null key.
QVariant decadeOf(const QVariant &value)
{
    const QDateTime date = value.toDateTime();
    if (!date.isValid())
        return QVariant();
    const int year = date.date().year();
    // Integer division rounds towards zero and would put the years -9 to 9 into one decade, so
    // negative years are rounded away from zero. 1987 gives 198 * 10 = 1980; -5 gives -(14 / 10) *
    // 10 = -10; -11 gives -(20 / 10) * 10 = -20.
    return year >= 0 ? (year / 10) * 10 : -(((-year) + 9) / 10) * 10;
}

// Passes the first and last year to the text: 1980 becomes 1980 and 1989, and -10 becomes -10 and
// -1, the same ranges decadeOf rounds into.
QString decadeName(const QVariant &key)
{
    const int decade = key.toInt();
    return Localization::format(text("_SectionedList_DecadeSectionName"), {decade, decade + 9});
}

// For texts that are shown to the user; dates, numbers and codes go through compare() instead.
SortDescriptor localized(const char *key, bool ascending = true)
{
    return SortDescriptor(QLatin1String(key), ascending, C::LocalizedCompare);
}
SortDescriptor compare(const char *key, bool ascending = true)
{
    return SortDescriptor(QLatin1String(key), ascending, C::Compare);
}

QStringList keys(std::initializer_list<const char *> list)
{
    QStringList result;
    for (const char *k : list)
        result.append(QLatin1String(k));
    return result;
}

// The section key is an initial and not the stored text, so this uses a key function and leaves
// sectionKeyIsTrimmedValue false. Sections keep the localised order on "self" that the constructor
// sets.
Pointer alphabetical(const char *nameKey, const char *sectionKeyPath, QList<SortDescriptor> sorting,
    const QStringList &sortingKeys, const char *noNameKey)
{
    auto information = std::make_shared<Information>(text(nameKey));
    const QString path = QLatin1String(sectionKeyPath);
    // The reader is captured by value, so a copy of the function carries its own remembered entity
    // and index. Capturing it by reference would dangle after the return and share that cache
    // between threads.
    information->setSectionKeyFunction([reader = SectionedListKeyReader(path)](
                                           const ManagedObject *o) { return initialOf(reader.read(o)); });
    // Names the path the function reads. It is hidden inside the lambda, so the two must be kept
    // in step by hand for a change of the value to move the object.
    information->setKeyPathsAffectingSectioning({path});
    information->setSortDescriptorsForObjects(sorting);
    information->setKeyPathsAffectingSortingOfObjects(sortingKeys);
    information->setNoSectionNameKey(QLatin1String(noNameKey));
    return information;
}

Pointer byDecade(const char *nameKey, const char *dateKeyPath, QList<SortDescriptor> sorting,
    const QStringList &sortingKeys, const char *noNameKey)
{
    auto information = std::make_shared<Information>(text(nameKey));
    const QString path = QLatin1String(dateKeyPath);
    information->setSectionKeyFunction(
        [reader = SectionedListKeyReader(path)](const ManagedObject *o) { return decadeOf(reader.read(o)); });
    information->setSectionNameFunction(decadeName);
    // Keys are ints here, so they are compared as values in place of the constructor's localised
    // order.
    information->setSortDescriptorsForSections({compare("self")});
    information->setKeyPathsAffectingSectioning({path});
    information->setSortDescriptorsForObjects(sorting);
    information->setKeyPathsAffectingSortingOfObjects(sortingKeys);
    // Stored as a key, not as text: sectionNameForKey looks it up when an object has no valid
    // date.
    information->setNoSectionNameKey(QLatin1String(noNameKey));
    return information;
}

// Sections by the text at a key path itself (countries, authors).
Pointer byValue(const char *nameKey, const char *keyPath, QList<SortDescriptor> sorting,
    const QStringList &sortingKeys, const char *noNameKey)
{
    auto information = std::make_shared<Information>(text(nameKey));
    // Setting a path instead of a function marks the key as the trimmed stored value. With no name
    // path or name function set, the key itself is shown as the section's name.
    information->setKeyPathToSectionKey(QLatin1String(keyPath));
    information->setKeyPathsAffectingSectioning({QLatin1String(keyPath)});
    information->setSortDescriptorsForObjects(sorting);
    information->setKeyPathsAffectingSortingOfObjects(sortingKeys);
    information->setNoSectionNameKey(QLatin1String(noNameKey));
    return information;
}

// The order of the appends is the order of the returned list. The separator flags mark the birth
// decade and gender entries as the start of a new group in the menu.
SectionedListObjectAttributeInformations personInformations()
{
    const QStringList appearance = keys({"fullNameWithAllConfiguredAdditionalNames", "cached_fullName",
        "cached_birthDate", "gender", "labelImage", "familySearchID", "bestThumbnailImage"});
    const QList<SortDescriptor> byLastName = {
        localized("lastName"), localized("firstName"), compare("cached_birthDateAsDate")};
    const QStringList byLastNameKeys = keys({"lastName", "firstName", "cached_birthDateAsDate"});
    SectionedListObjectAttributeInformations list;
    list.append(alphabetical("_SectionedList_Sectioning_LastName", "lastName", byLastName, byLastNameKeys,
        "_SectionedList_NoLastName"));
    // Shares the key list of the last-name sectioning: the same three keys decide the order,
    // though the descriptors weigh them differently.
    list.append(alphabetical("_SectionedList_Sectioning_FirstName", "firstName",
        {localized("firstName"), localized("lastName"), compare("cached_birthDateAsDate")}, byLastNameKeys,
        "_SectionedList_NoFirstName"));
    // Gets no section key, so hasSections() is false and the list is ordered by full name without
    // sections.
    auto plain = std::make_shared<Information>(text("_SectionedList_Sectioning_FullName"));
    plain->setSortDescriptorsForObjects(
        {localized("cached_fullNameForSorting"), compare("cached_birthDateAsDate")});
    plain->setKeyPathsAffectingSortingOfObjects(
        keys({"cached_fullNameForSorting", "cached_birthDateAsDate"}));
    list.append(plain);
    auto birth = byDecade("_SectionedList_Sectioning_BirthDecade", "cached_birthDateAsDate",
        {compare("cached_birthDateAsDate"), localized("cached_fullNameForSorting")},
        keys({"cached_birthDateAsDate", "cached_fullNameForSorting"}), "_SectionedList_NoBirthDate");
    birth->setPrependSeparatorInSectioningMenu(true);
    list.append(birth);
    list.append(byDecade("_SectionedList_Sectioning_DeathDecade", "cached_deathDateAsDate",
        {compare("cached_deathDateAsDate"), localized("cached_fullNameForSorting")},
        keys({"cached_deathDateAsDate", "cached_fullNameForSorting"}), "_SectionedList_NoDeathDate"));
    auto gender = std::make_shared<Information>(text("_SectionedList_Sectioning_Gender"));
    gender->setKeyPathToSectionKey(QStringLiteral("gender"));
    gender->setSortDescriptorsForSections({compare("self")});
    // A null key does not arrive here, because sectionNameForKey answers for it first; otherwise
    // toInt() would turn it into 0 and name it male. Codes other than 0 and 1 share the unknown
    // name but remain separate keys.
    gender->setSectionNameFunction([](const QVariant &key) {
        switch (key.toInt()) {
        case 0:
            return text("_SectionedList_Gender_Male");
        case 1:
            return text("_SectionedList_Gender_Female");
        default:
            return text("_SectionedList_Gender_Unknown");
        }
    });
    gender->setSectionImageFunction(
        [](const QVariant &key) { return ListDisplayKeys::genderIcon(key.toInt()); });
    gender->setKeyPathsAffectingSectioning({QStringLiteral("gender")});
    gender->setSortDescriptorsForObjects(byLastName);
    gender->setKeyPathsAffectingSortingOfObjects(byLastNameKeys);
    gender->setPrependSeparatorInSectioningMenu(true);
    list.append(gender);
    // Runs after the last append so that no sectioning is left without appearance keys. as_const
    // keeps the loop from detaching the list; the objects behind the pointers can still be
    // changed.
    for (const Pointer &information : std::as_const(list))
        information->setKeyPathsAffectingAppearance(appearance);
    return list;
}

SectionedListObjectAttributeInformations familyInformations()
{
    const QStringList appearance = keys({"man", "woman", "man.fullName", "woman.fullName", "man.gender",
        "woman.gender", "firstMarriageDate", "stringWithAllChildNamesSortedByBirthDate", "labelImage"});
    SectionedListObjectAttributeInformations list;
    // Families go by the husband's last name, or the wife's when he has none.
    auto byName = std::make_shared<Information>(text("_SectionedList_Sectioning_FamilyName"));
    // With no last name for the man and "Berg" for the woman the key is "B"; with neither,
    // initialOf returns null and the no-family-name text applies. A missing man is treated like a
    // man without a last name.
    byName->setSectionKeyFunction([](const ManagedObject *o) {
        const QVariant man = o->valueForKeyPath(QStringLiteral("man.lastName"));
        return initialOf(
            man.toString().trimmed().isEmpty() ? o->valueForKeyPath(QStringLiteral("woman.lastName")) : man);
    });
    // Lists the relationships as well as the names behind them, so that exchanging a partner can
    // move the family just as a renamed partner does.
    byName->setKeyPathsAffectingSectioning(keys({"man", "woman", "man.lastName", "woman.lastName"}));
    byName->setSortDescriptorsForObjects({localized("man.lastName"), localized("man.firstName"),
        localized("woman.lastName"), localized("woman.firstName"), compare("cached_marriageDateAsDate")});
    byName->setKeyPathsAffectingSortingOfObjects(keys({"man", "woman", "man.lastName", "man.firstName",
        "woman.lastName", "woman.firstName", "cached_marriageDateAsDate"}));
    byName->setNoSectionNameKey(QStringLiteral("_SectionedList_NoFamilyName"));
    list.append(byName);
    auto marriage = byDecade("_SectionedList_Sectioning_MarriageDecade", "cached_marriageDateAsDate",
        {compare("cached_marriageDateAsDate"), localized("familyName")},
        keys({"cached_marriageDateAsDate", "familyName"}), "_SectionedList_NoMarriageDate");
    marriage->setPrependSeparatorInSectioningMenu(true);
    list.append(marriage);
    auto children = std::make_shared<Information>(text("_SectionedList_Sectioning_NumberOfChildren"));
    children->setKeyPathToSectionKey(QStringLiteral("numberOfChildren"));
    // Compared as values, so that 10 children come after 2. A count of 0 is a key like the others,
    // since its text "0" is not empty, and gets a named section.
    children->setSortDescriptorsForSections({compare("self")});
    children->setSectionNameFunction([](const QVariant &key) {
        return Localization::format(text("_SectionedList_ChildrenSectionName"), {key.toInt()});
    });
    children->setKeyPathsAffectingSectioning({QStringLiteral("numberOfChildren")});
    children->setSortDescriptorsForObjects({localized("familyName")});
    children->setKeyPathsAffectingSortingOfObjects({QStringLiteral("familyName")});
    list.append(children);
    for (const Pointer &information : std::as_const(list))
        information->setKeyPathsAffectingAppearance(appearance);
    return list;
}

SectionedListObjectAttributeInformations placeInformations()
{
    const QStringList appearance =
        keys({"place", "locationStringWithoutPlaceName", "hasCoordinateIcon", "hasMediaIcon", "labelImage"});
    // Used by all four place sectionings, so places keep the same order inside a section whichever
    // grouping is chosen.
    const QList<SortDescriptor> byName = {
        localized("place"), localized("county"), localized("state"), localized("country")};
    const QStringList byNameKeys = keys({"place", "county", "state", "country"});
    SectionedListObjectAttributeInformations list;
    list.append(alphabetical(
        "_SectionedList_Sectioning_PlaceName", "place", byName, byNameKeys, "_SectionedList_NoPlaceName"));
    auto country = byValue(
        "_SectionedList_Sectioning_Country", "country", byName, byNameKeys, "_SectionedList_NoCountry");
    country->setPrependSeparatorInSectioningMenu(true);
    list.append(country);
    list.append(
        byValue("_SectionedList_Sectioning_State", "state", byName, byNameKeys, "_SectionedList_NoState"));
    auto coordinate = std::make_shared<Information>(text("_SectionedList_Sectioning_Coordinate"));
    coordinate->setKeyPathToSectionKey(QStringLiteral("hasCoordinate"));
    // Descending, which puts true before false: places with a coordinate come first.
    coordinate->setSortDescriptorsForSections({compare("self", false)});
    // False is a real key with the text "false", so places without a coordinate are named here and
    // not by the fallback for empty keys.
    coordinate->setSectionNameFunction([](const QVariant &key) {
        return key.toBool() ? text("_SectionedList_WithCoordinate")
                            : text("_SectionedList_WithoutCoordinate");
    });
    coordinate->setKeyPathsAffectingSectioning({QStringLiteral("hasCoordinate")});
    coordinate->setSortDescriptorsForObjects(byName);
    coordinate->setKeyPathsAffectingSortingOfObjects(byNameKeys);
    list.append(coordinate);
    for (const Pointer &information : std::as_const(list))
        information->setKeyPathsAffectingAppearance(appearance);
    return list;
}

SectionedListObjectAttributeInformations sourceInformations()
{
    const QStringList appearance = keys({"title", "date", "author", "labelImage", "objectIcon"});
    SectionedListObjectAttributeInformations list;
    list.append(alphabetical("_SectionedList_Sectioning_Title", "title", {localized("title")},
        {QStringLiteral("title")}, "_SectionedList_NoTitle"));
    // The author is the section, so inside it the title alone decides the order.
    auto author = byValue("_SectionedList_Sectioning_Author", "author", {localized("title")},
        {QStringLiteral("title")}, "_SectionedList_NoAuthor");
    author->setPrependSeparatorInSectioningMenu(true);
    list.append(author);
    for (const Pointer &information : std::as_const(list))
        information->setKeyPathsAffectingAppearance(appearance);
    return list;
}

SectionedListObjectAttributeInformations toDoInformations()
{
    const QStringList appearance = keys({"title", "dueDate", "statusIcon", "priorityIcon"});
    SectionedListObjectAttributeInformations list;
    list.append(alphabetical("_SectionedList_Sectioning_Title", "title", {localized("title")},
        {QStringLiteral("title")}, "_SectionedList_NoTitle"));
    // Builds a sectioning on a small integer code. The name and image functions are captured by
    // value because the returned object outlives this call.
    const auto coded = [](const char *nameKey, const char *key, std::function<QString(int)> name,
                           std::function<QImage(int)> image) {
        auto information = std::make_shared<Information>(text(nameKey));
        information->setKeyPathToSectionKey(QLatin1String(key));
        // Status codes ascend, from open (0) to done (2); priority alone descends, so high (2)
        // comes before normal (1) and low (0).
        information->setSortDescriptorsForSections(
            {compare("self", QLatin1String(key) != QLatin1String("priority"))});
        information->setSectionNameFunction([name](const QVariant &k) { return name(k.toInt()); });
        information->setSectionImageFunction([image](const QVariant &k) { return image(k.toInt()); });
        information->setKeyPathsAffectingSectioning({QLatin1String(key)});
        information->setSortDescriptorsForObjects({localized("title")});
        information->setKeyPathsAffectingSortingOfObjects({QStringLiteral("title")});
        return information;
    };
    auto status = coded(
        "_SectionedList_Sectioning_Status", "status",
        [](int code) {
            static const char *const names[] = {"_SectionedList_Status_Open",
                "_SectionedList_Status_InProgress", "_SectionedList_Status_Done"};
            // The range test guards the array access. A code without a name, such as 5, is shown
            // as "5". A longer name table needs the bound 3 raised with it.
            return code >= 0 && code < 3 ? text(names[code]) : QString::number(code);
        },
        ListDisplayKeys::statusIcon);
    status->setPrependSeparatorInSectioningMenu(true);
    list.append(status);
    list.append(coded(
        "_SectionedList_Sectioning_Priority", "priority",
        [](int code) {
            static const char *const names[] = {"_SectionedList_Priority_Low",
                "_SectionedList_Priority_Normal", "_SectionedList_Priority_High"};
            return code >= 0 && code < 3 ? text(names[code]) : QString::number(code);
        },
        ListDisplayKeys::priorityIcon));
    for (const Pointer &information : std::as_const(list))
        information->setKeyPathsAffectingAppearance(appearance);
    return list;
}

// The flag chooses the title key, the appearance keys and the first sectioning's name; the
// grouping by kind is the same for both variants.
SectionedListObjectAttributeInformations describedInformations(bool media)
{
    const char *titleKey = media ? "title" : "objectDescription";
    const QStringList appearance = media ? keys({"title", "icon", "labelImage"})
                                         : keys({"objectDescription", "objectDescriptionDate", "objectIcon"});
    SectionedListObjectAttributeInformations list;
    list.append(
        alphabetical(media ? "_SectionedList_Sectioning_Title" : "_SectionedList_Sectioning_Description",
            titleKey, {localized(titleKey)}, {QLatin1String(titleKey)}, "_SectionedList_NoTitle"));
    auto kind = std::make_shared<Information>(text("_SectionedList_Sectioning_Kind"));
    // The key is the entity's name, taken from the object itself and not from a key path, so no
    // sectioning key paths are set.
    kind->setSectionKeyFunction([](const ManagedObject *o) { return QVariant(o->entityName()); });
    // Appends the entity name to a prefix: "Source" looks up "_SectionedList_Kind_Source". A new
    // entity in such a list needs a text under its own key.
    kind->setSectionNameFunction([](const QVariant &key) {
        return Localization::text(
            QStringLiteral("CoreSectionedList"), QStringLiteral("_SectionedList_Kind_") + key.toString());
    });
    // The keys are internal entity names, whose order need not agree with the localised names on
    // display, so the sections are ordered by what is shown.
    kind->setSortSectionsByName(true);
    kind->setSortDescriptorsForObjects({localized(titleKey)});
    kind->setKeyPathsAffectingSortingOfObjects({QLatin1String(titleKey)});
    kind->setPrependSeparatorInSectioningMenu(true);
    list.append(kind);
    for (const Pointer &information : std::as_const(list))
        information->setKeyPathsAffectingAppearance(appearance);
    return list;
}

} // namespace

// A new object has no section key function and so no sections; the default order below takes
// effect once one is set.
SectionedListObjectAttributeInformation::SectionedListObjectAttributeInformation(const QString &name)
    : m_name(name)
    , m_sectionSort(
          {SortDescriptor(QStringLiteral("self"), true, SortDescriptor::Comparison::LocalizedCompare)})
{
}

// Builds new objects on each call, so changing one returned sectioning does not affect those
// handed out earlier. The comparison is exact, case included, and an unknown name gives an empty
// list.
SectionedListObjectAttributeInformations
SectionedListObjectAttributeInformation::defaultAttributeInformationsForEntityName(const QString &entityName)
{
    if (entityName == QLatin1String("Person"))
        return personInformations();
    if (entityName == QLatin1String("Family"))
        return familyInformations();
    if (entityName == QLatin1String("Place"))
        return placeInformations();
    if (entityName == QLatin1String("Source"))
        return sourceInformations();
    if (entityName == QLatin1String("ToDo"))
        return toDoInformations();
    if (entityName == QLatin1String("BaseMedia"))
        return describedInformations(true);
    if (entityName == QLatin1String("BaseObject") || entityName == QLatin1String("MediaContainer")
        || entityName == QLatin1String("SourceContainer"))
        return describedInformations(false);
    return {};
}

void SectionedListObjectAttributeInformation::setKeyPathToSectionKey(const QString &keyPath)
{
    m_sectionKeyPath = keyPath;
    // Tells lists that they may compare stored texts in place of calling the function, so it must
    // match what the lambda below returns. setSectionKeyFunction clears it again.
    m_sectionKeyIsTrimmedValue = !keyPath.isEmpty();
    if (keyPath.isEmpty()) {
        // An empty path turns sectioning off and also drops a function that was set through
        // setSectionKeyFunction.
        m_sectionKey = nullptr;
        return;
    }
    m_sectionKey = [reader = SectionedListKeyReader(keyPath)](const ManagedObject *o) {
        const QVariant value = reader.read(o);
        // Texts that differ only in blanks around them share a section.
        if (value.typeId() == QMetaType::QString)
            return QVariant(value.toString().trimmed());
        // Numbers, booleans and dates keep their type, which the value comparisons and the toInt()
        // calls in the name functions rely on.
        return value;
    };
}

// Tests the object here because the key functions use it without a check. A null key comes back
// both when there are no sections and when the object has no value.
QVariant SectionedListObjectAttributeInformation::sectionKeyForObject(const ManagedObject *object) const
{
    return m_sectionKey && object ? m_sectionKey(object) : QVariant();
}

QString SectionedListObjectAttributeInformation::sectionNameForKey(
    const QVariant &key, const ManagedObject *firstObject) const
{
    // Comes before the name sources below, so name functions need not handle missing keys. Without
    // a text key the section simply has an empty name.
    if (kvcIsNil(key) || key.toString().isEmpty())
        return m_noSectionNameKey.isEmpty() ? QString()
                                            : L(QStringLiteral("CoreSectionedList"), m_noSectionNameKey);
    // A section named by the text it groups shows that text, the same whichever of its objects
    // comes first (and without reading it again for each of thousands of sections).
    if (m_sectionKeyIsTrimmedValue && m_sectionNameKeyPath == m_sectionKeyPath
        && key.typeId() == QMetaType::QString)
        return key.toString();
    // A key path wins over the name function, but it needs an object to read from; with a null
    // firstObject the function or the key's own text answers.
    if (!m_sectionNameKeyPath.isEmpty() && firstObject)
        return valueAt(firstObject, m_sectionNameKeyPath).toString();
    if (m_sectionName)
        return m_sectionName(key);
    return key.toString();
}

QImage SectionedListObjectAttributeInformation::sectionImageForKey(
    const QVariant &key, const ManagedObject *firstObject) const
{
    // Unlike the name, the image is read from the first object even when the key is nil, so the
    // nameless section can show one too.
    if (!m_sectionImageKeyPath.isEmpty() && firstObject)
        return valueAt(firstObject, m_sectionImageKeyPath).value<QImage>();
    // The nil test keeps image functions from reading a missing key as code 0 through toInt() and
    // showing, for example, the icon of gender 0.
    if (m_sectionImage && !kvcIsNil(key))
        return m_sectionImage(key);
    return QImage();
}
