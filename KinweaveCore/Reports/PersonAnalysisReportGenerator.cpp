/*
 * Counts persons by one property at a time, such as surname, birth decade or age at death, and
 * shows the groups as a table, or sums up all of them in an overview of figures. The data mode
 * decides which: buildReportElements() writes the title and then calls either addOverview() or
 * groups() followed by addGroups(). Both buildReportElements() and groups() fetch the persons
 * through analysedPersons(), so that the total and the groups rest on the same selection. A mode's
 * number is also its index into the table of title keys, so a new mode needs a title at the
 * matching place and a case in groups().
 */
#include "KinweaveCore/Reports/PersonAnalysisReportGenerator.h"

#include "KinweaveCore/Controllers/BaseOptionsController.h"
#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/Dates/LocalizationManager.h"
#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/PersonFact.h"
#include "KinweaveCore/Model/ModelConstants.h"
#include "KinweaveCore/Reports/ReportElementsBuilder.h"
#include "KinweaveCore/Reports/ReportGeneratorClass.h"
#include "KinweaveCore/Reports/ReportTableElement.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

KW_REGISTER_REPORT_GENERATOR(PersonAnalysisReportGenerator)

namespace {
namespace P = PersonAnalysisReportKeys;
using R = ReportTextRole;
using Mode = PersonAnalysisReportGenerator::DataMode;

// The key of each mode's title, in the order of the enumeration.
constexpr const char *modeTitleKeys[] = {
    "_Output_PersonAnalysisReport_Mode_Overview",
    "_Output_PersonAnalysisReport_Mode_FirstNames",
    "_Output_PersonAnalysisReport_Mode_LastNames",
    "_Output_PersonAnalysisReport_Mode_Genders",
    "_Output_PersonAnalysisReport_Mode_BirthDecades",
    "_Output_PersonAnalysisReport_Mode_BirthMonths",
    "_Output_PersonAnalysisReport_Mode_DeathDecades",
    "_Output_PersonAnalysisReport_Mode_AgesAtDeath",
    "_Output_PersonAnalysisReport_Mode_NumberOfChildren",
    "_Output_PersonAnalysisReport_Mode_Occupations",
    "_Output_PersonAnalysisReport_Mode_BirthPlaces",
    "_Output_PersonAnalysisReport_Mode_DeathPlaces",
};
// The upper limit for the range checks below, taken from the table so that the two cannot drift
// apart.
constexpr int modeCount = int(std::size(modeTitleKeys));

// Groups without a value ("unknown") sort after every other.
constexpr qint64 unknownOrder = std::numeric_limits<qint64>::max();
// Ages at death are counted in bands of ten years up to this age, and together beyond it.
constexpr int lastAgeBand = 100;

// The first given name: "Anna Maria" counts as Anna.
QString firstGivenName(const Person *person)
{
    // Simplifying first removes leading blanks and turns tabs into spaces; otherwise " Anna" would
    // be cut at position 0 and give an empty name.
    const QString name = person->firstName().simplified();
    const qsizetype space = name.indexOf(QLatin1Char(' '));
    return space < 0 ? name : name.left(space);
}

// Returns 0 for a missing date. That can serve as "no year" because QDate knows no year 0: the
// year before 1 is -1.
int yearOf(const QDateTime &date)
{
    return date.isValid() ? date.date().year() : 0;
}

// Takes the first occupation with a text, in the order of facts(), and ignores later ones, so a
// person with several occupations is still counted once. The type is matched by its identifier,
// not by a displayed name. The result is empty when there is none, which groups() files under
// "unknown".
QString occupationOf(const Person *person)
{
    for (const PersonFact *fact : person->facts()) {
        const ConclusionType *type = fact->conclusionType();
        if (type && type->identifier() == QLatin1String("_PersonFact_Occupation")
            && !fact->value().trimmed().isEmpty())
            return fact->value().simplified();
    }
    return QString();
}
} // namespace

PersonAnalysisReportGenerator::PersonAnalysisReportGenerator(ManagedObjectContext *context, QObject *parent)
    : BaseListReportGenerator(context, parent)
{
}

QString PersonAnalysisReportGenerator::reportName() const
{
    return localizedText(reportNameKey);
}

void PersonAnalysisReportGenerator::configureWithOptionsController(BaseOptionsController *controller)
{
    BaseListReportGenerator::configureWithOptionsController(controller);
    readOptionProperties(controller, {P::DataModeOption, P::OnlyShowCountsOption});
}

// The entries without a value stand between blocks of related modes: the overview, names and
// gender, dates and children, occupations and places. A caller must check an entry before using it
// as a mode.
QList<std::optional<int>> PersonAnalysisReportGenerator::allDataModes()
{
    return {Overview, std::nullopt, FirstNames, LastNames, Genders, std::nullopt, BirthDecades, BirthMonths,
        DeathDecades, AgesAtDeath, NumberOfChildren, std::nullopt, Occupations, BirthPlaces, DeathPlaces};
}

// Gives an empty string for a number outside the table. Without a localization manager the title
// comes in the default localization, so a caller needs no report at hand.
QString PersonAnalysisReportGenerator::titleOfDataMode(
    int mode, const LocalizationManager *localizationManager)
{
    if (mode < 0 || mode >= modeCount)
        return QString();
    const QString key = QString::fromLatin1(modeTitleKeys[mode]);
    if (localizationManager)
        return localizationManager->localizedString(key);
    return LocalizationManager::localizationManagerForIdentifier(
        LocalizationManager::defaultLocalizationIdentifier())
        ->localizedString(key);
}

// Also false for numbers that are no mode. addGroups() asks this before it follows the option to
// leave out the names.
bool PersonAnalysisReportGenerator::canOnlyShowCountOfObjectsForDataMode(int mode)
{
    // The overview is made of figures only.
    return mode > Overview && mode < modeCount;
}

// analysedPersons() asks this to choose how it fetches the persons.
bool PersonAnalysisReportGenerator::canHidePrivateInfoForDataMode(int mode)
{
    // The overview's totals tell nothing about one person.
    return mode > Overview && mode < modeCount;
}

void PersonAnalysisReportGenerator::setDataMode(int mode)
{
    // A number out of range is ignored and the previous mode stays, which keeps m_dataMode usable
    // as an index and in the switch of groups().
    if (mode >= 0 && mode < modeCount)
        m_dataMode = mode;
}

QList<Person *> PersonAnalysisReportGenerator::analysedPersons() const
{
    if (canHidePrivateInfoForDataMode(m_dataMode))
        return objectsToListAs<Person>(QStringLiteral("Person"));
    return objectsToListAs<Person>(QStringLiteral("Person"), false);
}

// Puts each person into exactly one group of the current mode, then sorts the groups and the
// persons within them. Since nobody is left out or counted twice, the group sizes add up to the
// number of persons, on which the shares in addGroups() depend. The overview has no groups and
// gets an empty list.
QList<PersonAnalysisReportGenerator::Group> PersonAnalysisReportGenerator::groups() const
{
    if (m_dataMode == Overview)
        return {};
    const QList<Person *> persons = analysedPersons();
    const QString unknown = localizedText("_Output_PersonAnalysisReport_Unknown");
    // Maps the case-folded value to the group's position in the list. The positions hold only
    // until the list is sorted below.
    QHash<QString, qsizetype> indexOfValue;
    QList<Group> groups;
    // Files a person under a value, opening the group when the value is new. An empty value goes
    // to the "unknown" group whatever order is passed, which is why the cases below can pass 0
    // with it. For example "Berlin" followed by "BERLIN" gives one group of two, shown as
    // "Berlin".
    const auto add = [&](Person *person, const QString &value, qint64 order) {
        // Names and places are grouped without regard to case; the first spelling met is shown.
        const QString key = value.isEmpty() ? QString() : value.toCaseFolded();
        auto found = indexOfValue.constFind(key);
        if (found == indexOfValue.cend()) {
            found = indexOfValue.insert(key, groups.size());
            groups.append(
                Group {value.isEmpty() ? unknown : value, {}, value.isEmpty() ? unknownOrder : order});
        }
        // The group is reached by its position because appending may move the list's elements in
        // memory.
        groups[found.value()].persons << person;
    };
    const QLocale locale = localizationManager()->locale();
    for (Person *person : persons) {
        switch (m_dataMode) {
        case FirstNames:
            add(person, firstGivenName(person), 0);
            break;
        case LastNames:
            add(person, person->lastName().simplified(), 0);
            break;
        case Genders: {
            // A gender other than male or female leaves the key null, so the person joins the
            // "unknown" group.
            const int gender = person->gender();
            const char *key = gender == int(Gender::Male) ? "_Output_Report_Male"
                : gender == int(Gender::Female)           ? "_Output_Report_Female"
                                                          : nullptr;
            add(person, key ? localizedText(key) : QString(), gender);
            break;
        }
        case BirthDecades:
        case DeathDecades: {
            const int year =
                yearOf(m_dataMode == BirthDecades ? person->birthDateAsDate() : person->deathDateAsDate());
            if (year == 0) {
                add(person, QString(), 0);
                break;
            }
            // Rounding down, not toward zero, keeps years before 1 in the right decade: 1987 gives
            // 1980–1989, and -44 gives -50 to -41, where integer division would have started at
            // -40.
            const int decade = int(std::floor(year / 10.0)) * 10;
            add(person, QStringLiteral("%1–%2").arg(decade).arg(decade + 9), decade);
            break;
        }
        case BirthMonths: {
            const QDateTime birth = person->birthDateAsDate();
            // A QDateTime has a month even if the record gives just a year, so the written date is
            // parsed again to see whether a month was stated. Without this check, persons with a
            // bare year would be counted under a month nobody recorded.
            const GenealogicalDate date = DateParser::genealogicalDateFromString(person->birthDate());
            if (!birth.isValid() || !date.first().hasMonth()) {
                add(person, QString(), 0);
                break;
            }
            const int month = birth.date().month();
            add(person, locale.standaloneMonthName(month, QLocale::LongFormat), month);
            break;
        }
        case AgesAtDeath: {
            const double age = person->getPersonAgeIfBirthAndDeathEventPresent();
            // Written as a negation so that a NaN is caught along with negative ages.
            if (!(age >= 0)) {
                add(person, QString(), 0);
                break;
            }
            // The integer division drops the last digit: 47.8 becomes 47, then 4, then 40, for the
            // band 40 to 49. An age of 104 gives 100, and 112 gives 110, which is cut to 100; both
            // share the open last band, whose text takes one number instead of two.
            const int band = std::min(lastAgeBand, int(age) / 10 * 10);
            add(person,
                band >= lastAgeBand ? localizationManager()->localizedStringWithFormat(
                    QStringLiteral("_Output_PersonAnalysisReport_AgeAndMore"), QString::number(band))
                                    : localizationManager()->localizedStringWithFormat(
                                        QStringLiteral("_Output_PersonAnalysisReport_AgeBand"),
                                        QString::number(band), QString::number(band + 9)),
                band);
            break;
        }
        case NumberOfChildren: {
            // Children are summed over all families in which the person is a parent. Someone
            // without a family has 0 and joins the "no children" group, which sorts first and is
            // distinct from "unknown".
            qsizetype children = 0;
            for (const Family *family : person->familiesWithPersonAsParent())
                children += family->numberOfChildren();
            add(person,
                children == 0 ? localizedText("_Output_PersonAnalysisReport_NoChildren")
                              : countText(children, "_Output_PersonAnalysisReport_OneChild",
                                  "_Output_PersonAnalysisReport_Children"),
                children);
            break;
        }
        case Occupations:
            add(person, occupationOf(person), 0);
            break;
        case BirthPlaces:
            add(person, person->birthPlace().simplified(), 0);
            break;
        case DeathPlaces:
            add(person, person->deathPlace().simplified(), 0);
            break;
        default:
            break;
        }
    }
    // These modes have a natural sequence, so their rows follow the order value; the other modes
    // pass 0 for it and are sorted by frequency.
    const bool ordered = m_dataMode == Genders || m_dataMode == BirthDecades || m_dataMode == BirthMonths
        || m_dataMode == DeathDecades || m_dataMode == AgesAtDeath || m_dataMode == NumberOfChildren;
    std::sort(groups.begin(), groups.end(), [ordered](const Group &a, const Group &b) {
        // When just one of the two is "unknown", the other goes first, however many persons the
        // unknown group holds.
        if ((a.order == unknownOrder) != (b.order == unknownOrder))
            return b.order == unknownOrder;
        if (ordered && a.order != b.order)
            return a.order < b.order;
        // Names and places: the most frequent first, then alphabetically.
        if (!ordered && a.persons.size() != b.persons.size())
            return a.persons.size() > b.persons.size();
        return QString::localeAwareCompare(a.value, b.value) < 0;
    });
    for (Group &group : groups) {
        // Sorted by the sorting form of the name, while addGroups() displays the text of nameOf().
        std::sort(group.persons.begin(), group.persons.end(), [](const Person *a, const Person *b) {
            return QString::localeAwareCompare(a->fullNameForSorting(), b->fullNameForSorting()) < 0;
        });
    }
    return groups;
}

ReportElementList PersonAnalysisReportGenerator::buildReportElements(Message *)
{
    const QString entity = QStringLiteral("Person");
    const QList<Person *> persons = analysedPersons();
    // Leaves before a builder exists, so an empty selection gets the notice instead of a title
    // above an empty table.
    if (persons.isEmpty())
        return nothingToListReport(entity);
    ReportElementsBuilder builder(style(), localizationManager());
    addListTitle(builder,
        titleOfDataMode(m_dataMode, localizationManager().get()) + QStringLiteral(" · ")
            + countText(persons.size(), "_Output_ListReport_OnePerson", "_Output_ListReport_Persons"),
        entity);
    if (m_dataMode == Overview)
        addOverview(builder, persons);
    else
        addGroups(builder, groups(), persons.size());
    return builder.takeElements();
}

// Writes one row per group with its value, count and share, and the linked names unless just the
// counts are wanted. total is the number of all persons analysed, including those in the "unknown"
// group.
void PersonAnalysisReportGenerator::addGroups(
    ReportElementsBuilder &builder, const QList<Group> &groups, qsizetype total) const
{
    const bool names = !(m_onlyShowCounts && canOnlyShowCountOfObjectsForDataMode(m_dataMode));
    QStringList headers {titleOfDataMode(m_dataMode, localizationManager().get()),
        localizedText("_Output_PersonAnalysisReport_Count"),
        localizedText("_Output_PersonAnalysisReport_Share")};
    QList<qreal> widths {3, 1.1, 1.1};
    // The names column must be added to headers, widths and cells under the same condition, or the
    // rows no longer match the table.
    if (names) {
        headers << localizedText("_Output_ListReport_Persons_Header");
        widths << 7;
    }
    std::shared_ptr<ReportTableElement> table = builder.addTable(headers, widths);
    const QLocale locale = localizationManager()->locale();
    for (const Group &group : groups) {
        const qsizetype count = group.persons.size();
        // With 3 of 8 persons the share reads 37.5 in the locale's notation. The lower limit of 1
        // rules out a division by zero.
        QList<ReportRichText> cells {builder.text(group.value, R::TableBody),
            builder.text(locale.toString(count), R::TableBody),
            builder.text(
                locale.toString(100.0 * double(count) / double(std::max<qsizetype>(1, total)), 'f', 1)
                    + QStringLiteral(" %"),
                R::TableBody)};
        if (names) {
            ReportRichText list;
            for (qsizetype i = 0; i < group.persons.size(); ++i) {
                if (i > 0)
                    list.append(QStringLiteral(", "), builder.look(R::TableBody));
                const Person *person = group.persons.at(i);
                list.append(builder.linkText(nameOf(person), person, R::TableBody));
            }
            cells << list;
        }
        builder.addTableRow(table.get(), cells);
    }
}

// Gathers all figures in one pass over the persons. Each figure counts for itself: persons of
// another gender appear in neither the men nor the women, so those two may add up to less than the
// total.
void PersonAnalysisReportGenerator::addOverview(
    ReportElementsBuilder &builder, const QList<Person *> &persons) const
{
    qsizetype men = 0;
    qsizetype women = 0;
    qsizetype living = 0;
    qsizetype withBirth = 0;
    qsizetype withDeath = 0;
    qsizetype privatePersons = 0;
    double ageSum = 0;
    qsizetype ages = 0;
    // 0 means that no birth year has been met yet, in keeping with yearOf(); the first year found
    // sets both limits.
    int earliest = 0;
    int latest = 0;
    QSet<QString> surnames;
    for (const Person *person : persons) {
        if (person->gender() == int(Gender::Male))
            ++men;
        else if (person->gender() == int(Gender::Female))
            ++women;
        if (person->isLiving())
            ++living;
        if (person->isPrivate())
            ++privatePersons;
        const int born = yearOf(person->birthDateAsDate());
        if (born != 0) {
            ++withBirth;
            earliest = earliest == 0 ? born : std::min(earliest, born);
            latest = latest == 0 ? born : std::max(latest, born);
        }
        if (person->deathDateAsDate().isValid())
            ++withDeath;
        const double age = person->getPersonAgeIfBirthAndDeathEventPresent();
        // Only persons with a usable age enter the average, so it is divided by their number and
        // not by that of all persons.
        if (age >= 0) {
            ageSum += age;
            ++ages;
        }
        // Folded like the values in groups(), so "Meyer" and "MEYER" are one surname here as well.
        // Persons without a surname add nothing.
        if (!person->lastName().trimmed().isEmpty())
            surnames.insert(person->lastName().simplified().toCaseFolded());
    }
    const QLocale locale = localizationManager()->locale();
    const auto number = [&](qsizetype n) {
        return builder.text(locale.toString(n), R::TableBody);
    };
    QList<QPair<QString, ReportRichText>> rows {
        {localizedText("_Output_PersonAnalysisReport_Persons"), number(persons.size())},
        {localizedText("_Output_Report_Male"), number(men)},
        {localizedText("_Output_Report_Female"), number(women)},
        {localizedText("_Output_PersonAnalysisReport_Living"), number(living)},
        {localizedText("_Output_PersonAnalysisReport_WithBirthDate"), number(withBirth)},
        {localizedText("_Output_PersonAnalysisReport_WithDeathDate"), number(withDeath)},
        {localizedText("_Output_PersonAnalysisReport_Surnames"), number(surnames.size())},
        {localizedText("_Output_PersonAnalysisReport_Private"), number(privatePersons)},
    };
    // The last two rows appear only if there is something to show: without a birth year the range
    // would read 0–0, and without an age the average would divide by zero.
    if (earliest != 0)
        rows << qMakePair(localizedText("_Output_PersonAnalysisReport_BirthYears"),
            builder.text(QStringLiteral("%1–%2").arg(earliest).arg(latest), R::TableBody));
    if (ages > 0)
        rows << qMakePair(localizedText("_Output_PersonAnalysisReport_AverageAge"),
            builder.text(DateParser::stringFromAge(float(ageSum / double(ages))), R::TableBody));
    builder.addDetailsTable(rows);
}
