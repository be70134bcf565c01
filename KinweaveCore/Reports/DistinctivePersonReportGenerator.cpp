/*
 * Gathers candidates for nine rankings in one pass over the persons in scope, then sorts and cuts
 * each ranking to the number of entries set. lists() does that work: a person yields entries for
 * life, birth, children, partners and age as a parent, and a family yields one entry for the
 * marriage. An entry carries a numeric value for ordering and a separate text for display.
 * buildReportElements() calls lists() and turns each non-empty ranking into a heading and a table.
 */
#include "KinweaveCore/Reports/DistinctivePersonReportGenerator.h"

#include "KinweaveCore/Controllers/BaseOptionsController.h"
#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/Dates/LocalizationManager.h"
#include "KinweaveCore/Model/DeniedDivorce.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ModelConstants.h"
#include "KinweaveCore/Reports/ReportElementsBuilder.h"
#include "KinweaveCore/Reports/ReportGeneratorClass.h"
#include "KinweaveCore/Reports/ReportTableElement.h"

#include <QSet>

#include <algorithm>

KW_REGISTER_REPORT_GENERATOR(DistinctivePersonReportGenerator)

namespace {
namespace D = DistinctivePersonReportKeys;
using R = ReportTextRole;
using Generator = DistinctivePersonReportGenerator;

// Indexed by Category, so the order here must match the enumerators in the header. A category
// added or moved in one place alone would put the wrong title over a list.
constexpr const char *listTitleKeys[] = {
    "_Output_DistinctivePersonReport_LongestLives",
    "_Output_DistinctivePersonReport_ShortestLives",
    "_Output_DistinctivePersonReport_EarliestBorn",
    "_Output_DistinctivePersonReport_LatestBorn",
    "_Output_DistinctivePersonReport_MostChildren",
    "_Output_DistinctivePersonReport_MostPartners",
    "_Output_DistinctivePersonReport_LongestMarriages",
    "_Output_DistinctivePersonReport_YoungestParents",
    "_Output_DistinctivePersonReport_OldestParents",
};

// Where a marriage ended: the divorce, or the first death of a partner; invalid when none is known.
QDate endOfMarriage(const Family *family)
{
    // Stays invalid until the first valid date arrives; after that an earlier date replaces it.
    // With a divorce in 1880 and deaths in 1875 and 1890, the result is 1875.
    QDate end;
    const auto consider = [&end](const QDateTime &date) {
        if (date.isValid() && (!end.isValid() || date.date() < end))
            end = date.date();
    };
    if (const FamilyEvent *divorce = DeniedDivorce::divorceOf(family))
        consider(divorce->dateAsDate());
    for (const Person *partner : {family->man(), family->woman()}) {
        if (partner)
            consider(partner->deathDateAsDate());
    }
    return end;
}
} // namespace

DistinctivePersonReportGenerator::DistinctivePersonReportGenerator(
    ManagedObjectContext *context, QObject *parent)
    : BaseListReportGenerator(context, parent)
{
}

QString DistinctivePersonReportGenerator::reportName() const
{
    return localizedText(reportNameKey);
}

void DistinctivePersonReportGenerator::configureWithOptionsController(BaseOptionsController *controller)
{
    BaseListReportGenerator::configureWithOptionsController(controller);
    readOptionProperties(controller, {D::NumberOfEntriesOption});
}

void DistinctivePersonReportGenerator::setNumberOfEntriesPerCategory(int count)
{
    // A count of 0 becomes 1 and 500 becomes 100, so the cut in lists() works with a positive
    // limit.
    m_numberOfEntries = std::clamp(count, 1, maximumNumberOfEntries);
}

QList<DistinctivePersonReportGenerator::List> DistinctivePersonReportGenerator::lists() const
{
    const QList<Person *> persons = objectsToListAs<Person>(QStringLiteral("Person"));
    const auto age = [](double years) {
        return DateParser::stringFromAge(float(years));
    };
    // Lives and births each feed two rankings, one from either end. Parents need two lists, as the
    // child who gives the lowest age may differ from the one who gives the highest.
    QList<Entry> lives;
    QList<Entry> births;
    QList<Entry> children;
    QList<Entry> partners;
    QList<Entry> marriages;
    QList<Entry> youngestParents;
    QList<Entry> oldestParents;
    // A family is met once for each partner in scope; this set keeps its marriage from being
    // listed twice.
    QSet<const Family *> families;
    for (Person *person : persons) {
        const QString name = nameOf(person);
        // A negative result stands for no usable age, and the person is then left out of both
        // lists of lives.
        const double lifeYears = person->getPersonAgeIfBirthAndDeathEventPresent();
        if (lifeYears >= 0)
            lives << Entry {person, name, age(lifeYears), lifeYears};
        // The seconds since 1970 serve for ordering alone and are negative for earlier births,
        // which still sort correctly. The figure shown comes from the date as recorded.
        const QDateTime born = person->birthDateAsDate();
        if (born.isValid())
            births << Entry {
                person, name, dateString(person->birthDate().trimmed()), double(born.toSecsSinceEpoch())};
        qsizetype childCount = 0;
        qsizetype partnerCount = 0;
        // The value -1 marks that no child with a usable age has been found yet; real ages start
        // at 0.
        Entry youngest {person, name, QString(), -1};
        Entry oldest {person, name, QString(), -1};
        for (Family *family : person->familiesWithPersonAsParent()) {
            if (!family->isAlive())
                continue;
            // Counts families in which this person has a partner. A family without one still adds
            // its children below.
            if (family->partnerForPerson(person))
                ++partnerCount;
            for (Person *child : family->allChildsInFamily()) {
                // Counted before the checks on dates and privacy, so a child without a birth date
                // or hidden as private still adds to the number of children.
                ++childCount;
                const QDateTime childBorn = child->birthDateAsDate();
                // The figure names the child.
                if (!born.isValid() || !childBorn.isValid() || isHiddenAsPrivate(child))
                    continue;
                const double years = DateParser::yearsAfterDate(born.date(), childBorn.date());
                // Written as a negation so that NaN is turned away along with negative ages; a
                // plain test for less than zero would let NaN through and upset the sorting.
                if (!(years >= 0))
                    continue;
                const QString figure = localizationManager()->localizedStringWithFormat(
                    QStringLiteral("_Output_DistinctivePersonReport_AgeAtBirthOf"), age(years),
                    nameOf(child));
                // The comparisons are strict, so on equal ages the first child met stays named.
                // For ages 22, 31 and 22, youngest keeps the first child and oldest takes the
                // second.
                if (youngest.value < 0 || years < youngest.value) {
                    youngest.value = years;
                    youngest.figure = figure;
                }
                if (oldest.value < 0 || years > oldest.value) {
                    oldest.value = years;
                    oldest.figure = figure;
                }
            }
            // Stands after the loop over the children because children and partners are counted
            // for both parents, while the marriage is taken once. The jump skips just the
            // marriage.
            if (families.contains(family) || isHiddenAsPrivate(family))
                continue;
            families.insert(family);
            const QDateTime married = family->marriageDateAsDate();
            // Without a known end the length cannot be told, so a marriage with neither a divorce
            // date nor a death date is left out.
            const QDate end = endOfMarriage(family);
            if (!married.isValid() || !end.isValid())
                continue;
            const double years = DateParser::yearsAfterDate(married.date(), end);
            if (!(years >= 0))
                continue;
            // The object here is the family, not a person; buildReportElements() tells the two
            // apart by type when it fills the last column.
            marriages << Entry {family, namesOfPartners(family), age(years), years};
        }
        if (childCount > 0)
            children << Entry {person, name,
                countText(childCount, "_Output_PersonAnalysisReport_OneChild",
                    "_Output_PersonAnalysisReport_Children"),
                double(childCount)};
        if (partnerCount > 0)
            partners << Entry {person, name,
                countText(partnerCount, "_Output_DistinctivePersonReport_OnePartner",
                    "_Output_DistinctivePersonReport_Partners"),
                double(partnerCount)};
        // The first usable child sets both entries, so testing one is enough for both.
        if (youngest.value >= 0) {
            youngestParents << youngest;
            oldestParents << oldest;
        }
    }

    // Takes its list by value, since lives and births are each ranked twice and must stay whole
    // for the second call.
    const auto top = [this](QList<Entry> entries, bool descending) {
        // Equal figures by name, so the lists do not change from one generation to the next.
        const auto before = [descending](const Entry &a, const Entry &b) {
            if (a.value != b.value)
                return descending ? a.value > b.value : a.value < b.value;
            return QString::localeAwareCompare(a.name, b.name) < 0;
        };
        // Partial sorting needs its middle position inside the list: with 3 entries and a limit of
        // 5 the count is 3, and an empty list gives 0.
        const qsizetype count = std::min<qsizetype>(m_numberOfEntries, entries.size());
        // Puts just the first entries in order and leaves the rest unordered, so the list has to
        // be cut right after.
        std::partial_sort(entries.begin(), entries.begin() + count, entries.end(), before);
        entries.resize(count);
        return entries;
    };
    // The order of these pairs is the order of the report. True ranks the largest value first, so
    // births with true start with the latest.
    const QList<QPair<Category, QList<Entry>>> all {
        {LongestLives, top(lives, true)},
        {ShortestLives, top(lives, false)},
        {EarliestBorn, top(births, false)},
        {LatestBorn, top(births, true)},
        {MostChildren, top(children, true)},
        {MostPartners, top(partners, true)},
        {LongestMarriages, top(marriages, true)},
        {YoungestParents, top(youngestParents, false)},
        {OldestParents, top(oldestParents, true)},
    };
    QList<List> result;
    // The title is looked up by category rather than by position, so leaving out an empty list
    // does not shift the titles after it.
    for (const auto &[category, entries] : all) {
        if (!entries.isEmpty())
            result << List {category, localizedText(listTitleKeys[category]), entries};
    }
    return result;
}

ReportElementList DistinctivePersonReportGenerator::buildReportElements(Message *)
{
    const QString entity = QStringLiteral("Person");
    const QList<List> all = lists();
    if (all.isEmpty())
        return nothingToListReport(entity);
    ReportElementsBuilder builder(style(), localizationManager());
    // The count in the title covers all persons in scope, not just those who reach a list.
    addListTitle(builder,
        countText(objectsToList(entity).size(), "_Output_ListReport_OnePerson", "_Output_ListReport_Persons"),
        entity);
    for (const List &list : all) {
        builder.addHeading(list.title);
        const bool couples = list.category == LongestMarriages;
        // The lists by birth show the birth as their figure, and the death beside it.
        const bool byBirth = list.category == EarliestBorn || list.category == LatestBorn;
        // Headings, widths and the cells of the rows below must agree in number and order: four
        // each.
        std::shared_ptr<ReportTableElement> table = builder.addTable(
            {QStringLiteral("#"),
                localizedText(couples ? "_Output_DistinctivePersonReport_Couple" : "_Output_Report_Name"),
                localizedText("_Output_DistinctivePersonReport_Figure"),
                localizedText(couples ? "_Output_DistinctivePersonReport_Married"
                        : byBirth     ? "_Output_Report_Died"
                                      : "_Output_Report_Born")},
            {0.6, 4, 4, 2.4});
        for (qsizetype i = 0; i < list.entries.size(); ++i) {
            const Entry &entry = list.entries.at(i);
            QString when;
            // The type of the object decides which date is shown, so no separate flag is needed in
            // the entry.
            if (auto *person = dynamic_cast<const Person *>(entry.object))
                when = dateString((byBirth ? person->deathDate() : person->birthDate()).trimmed());
            else if (auto *family = dynamic_cast<const Family *>(entry.object))
                when = dateString(family->marriageDate().trimmed());
            // The rank is the position in the list, so two persons with equal figures get
            // following numbers, not a shared one.
            builder.addTableRow(table.get(),
                {builder.text(QString::number(i + 1), R::TableBody),
                    builder.linkText(entry.name, entry.object, R::TableBody),
                    builder.text(entry.figure, R::TableBody), builder.text(when, R::TableBody)});
        }
    }
    return builder.takeElements();
}
