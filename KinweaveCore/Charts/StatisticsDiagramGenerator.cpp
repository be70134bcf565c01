/*
 * Turns the persons and families of a database into one bar or pie chart, drawn by a single
 * DiagramBarChartObject. Options set the type and chart style first; building then asks
 * entriesOfType() for pairs of label and value, counted in a way of their own for each type, and
 * hands them to the chart. Counts gathered in a QMap come out in ascending key order, so ages,
 * decades and centuries need no sorting. An unknown type or a missing context gives no entries,
 * and the chart is still built, only empty.
 */
#include "KinweaveCore/Charts/StatisticsDiagramGenerator.h"

#include "KinweaveCore/Charts/DiagramGeneratorClass.h"
#include "KinweaveCore/Charts/DiagramGeneratorOptions.h"
#include "KinweaveCore/Charts/DiagramObjectsContainer.h"
#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/Localization.h"

#include <QDate>
#include <QHash>
#include <QLocale>
#include <QMap>

#include <algorithm>
#include <cmath>

KW_REGISTER_DIAGRAM_GENERATOR(StatisticsDiagramGenerator)

namespace {
// The month a date names outright (Gregorian), or 0: a year alone, an approximated or ranged date
// ("ABT 1850", "BET 1850 AND 1860") and a phrase say nothing of the month.
// "D MON YYYY", the form most stored dates have, read without the parser: the parser gives the
// same month for it, and reading every birth of a large tree through it is what makes the chart slow.
int monthOfPlainGedcomDate(const QString &text)
{
    // Three kinds of result must stay apart: 1 to 12 is the month, 0 settles that no month is
    // known, and −1 says the text has another form, so that knownMonth() must ask the parser.
    // Months match in capitals only: "12 Mar 1850" gives −1.
    static const char months[] = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
    const qsizetype size = text.size();
    qsizetype i = 0;
    int day = 0;
    while (i < size && i < 2 && text.at(i).isDigit())
        day = day * 10 + text.at(i++).digitValue();
    // A year alone names no month.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); }))
        return 0;
    // In "12 MAR 1850" i is 2, the spaces stand at 2 and 6, the month fills 3 to 5 and the year
    // starts at 7. The length is tested before the characters are read, so short text is not read
    // past its end. "MAR 1850" has no leading digit and goes to the parser.
    if (i == 0 || i + 4 >= size || text.at(i) != QLatin1Char(' ') || text.at(i + 4) != QLatin1Char(' '))
        return -1;
    int month = 0;
    for (int m = 0; m < 12 && month == 0; ++m) {
        if (text.at(i + 1) == QLatin1Char(months[3 * m]) && text.at(i + 2) == QLatin1Char(months[3 * m + 1])
            && text.at(i + 3) == QLatin1Char(months[3 * m + 2]))
            month = m + 1;
    }
    const qsizetype yearStart = i + 5;
    // The rest must be a year of three or four digits and nothing more: "3 MAR 850" is read here,
    // while "3 MAR 1699/00" is left to the parser.
    if (month == 0 || size - yearStart < 3 || size - yearStart > 4)
        return -1;
    int year = 0;
    for (qsizetype j = yearStart; j < size; ++j) {
        if (!text.at(j).isDigit())
            return -1;
        year = year * 10 + text.at(j).digitValue();
    }
    // A day the month does not have is no month known.
    return QDate::isValid(year, month, day) ? month : 0;
}

int knownMonth(const QString &text)
{
    if (text.trimmed().isEmpty())
        return 0;
    // A 0 has to end the search just as a month does; testing for more than 0 would send every
    // bare year through the slow parser.
    if (const int month = monthOfPlainGedcomDate(text); month >= 0)
        return month;
    const GenealogicalDate date = DateParser::genealogicalDateFromString(text);
    // These tests stand before toQDate(), so a date with a qualifier, without a month or failing
    // isCalendarValid() gives 0 and is not converted.
    if (!date.isValid() || date.qualifier() != GenealogicalDate::Qualifier::None || !date.first().hasMonth()
        || !date.isCalendarValid())
        return 0;
    return date.toQDate().month();
}

struct TypeTexts
{
    int type;
    const char *name;
    const char *description;
};
// The order of the rows is the order allAvailableTypes() returns. A type without a row is not
// offered there and has an empty name and description, even if entriesOfType() can count it. The
// strings are keys that text() looks up in the localization table.
constexpr TypeTexts typeTexts[] = {
    {StatisticsDiagramGenerator::AgesAtDeathType, "_StatisticsDiagram_AgesAtDeath",
        "_StatisticsDiagram_AgesAtDeath_Description"},
    {StatisticsDiagramGenerator::BirthsPerDecadeType, "_StatisticsDiagram_BirthsPerDecade",
        "_StatisticsDiagram_BirthsPerDecade_Description"},
    {StatisticsDiagramGenerator::MenAndWomenType, "_StatisticsDiagram_MenAndWomen",
        "_StatisticsDiagram_MenAndWomen_Description"},
    {StatisticsDiagramGenerator::ChildrenPerFamilyType, "_StatisticsDiagram_ChildrenPerFamily",
        "_StatisticsDiagram_ChildrenPerFamily_Description"},
    {StatisticsDiagramGenerator::AgeAtFirstMarriageType, "_StatisticsDiagram_AgeAtFirstMarriage",
        "_StatisticsDiagram_AgeAtFirstMarriage_Description"},
    {StatisticsDiagramGenerator::LifeExpectancyPerCenturyType, "_StatisticsDiagram_LifeExpectancyPerCentury",
        "_StatisticsDiagram_LifeExpectancyPerCentury_Description"},
    {StatisticsDiagramGenerator::BirthMonthsType, "_StatisticsDiagram_BirthMonths",
        "_StatisticsDiagram_BirthMonths_Description"},
    {StatisticsDiagramGenerator::BirthPlacesType, "_StatisticsDiagram_BirthPlaces",
        "_StatisticsDiagram_BirthPlaces_Description"},
};

const TypeTexts *textsOf(int type)
{
    for (const TypeTexts &texts : typeTexts) {
        if (texts.type == type)
            return &texts;
    }
    return nullptr;
}

QString text(const char *key)
{
    return L(DiagramGeneratorKeys::TextTable, key);
}

// Whole years between two dates.
int yearsBetween(const QDate &from, const QDate &to)
{
    // The difference of the years is one too many until the anniversary is reached: from 15 March
    // 1850 to 14 March 1900 gives 50 − 1 = 49, and a day later 50.
    int years = to.year() - from.year();
    if (to.month() < from.month() || (to.month() == from.month() && to.day() < from.day()))
        --years;
    return years;
}

// Makes one entry per key, lowest first; a group nobody falls into has no key and so leaves no gap
// in the chart. Key 40 with width 10 is labelled "40–49" as a range, otherwise just "40", and then
// the width plays no part.
QList<DiagramBarChartObject::Entry> groups(const QMap<int, int> &counts, int width, bool asRange)
{
    QList<DiagramBarChartObject::Entry> entries;
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it) {
        const QString label = asRange ? QStringLiteral("%1–%2").arg(it.key()).arg(it.key() + width - 1)
                                      : QString::number(it.key());
        entries.append({label, double(it.value())});
    }
    return entries;
}
} // namespace

StatisticsDiagramGenerator::StatisticsDiagramGenerator(ManagedObjectContext *context, QObject *parent)
    : BaseDiagramGenerator(context, parent)
{
}

QList<int> StatisticsDiagramGenerator::allAvailableTypes()
{
    QList<int> types;
    for (const TypeTexts &texts : typeTexts)
        types.append(texts.type);
    return types;
}

QString StatisticsDiagramGenerator::nameOfStatisticType(int type)
{
    const TypeTexts *texts = textsOf(type);
    return texts ? text(texts->name) : QString();
}

QString StatisticsDiagramGenerator::longDescriptionOfStatisticType(int type)
{
    const TypeTexts *texts = textsOf(type);
    return texts ? text(texts->description) : QString();
}

int StatisticsDiagramGenerator::standardChartStyleOfStatisticType(int type)
{
    return type == MenAndWomenType ? DiagramBarChartObject::PieChartStyle
                                   : DiagramBarChartObject::BarChartStyle;
}

QString StatisticsDiagramGenerator::diagramName() const
{
    return localizedText(diagramNameKey);
}

// An option that is not given leaves the present value as it is. Values are not checked here:
// building replaces an unknown chart style, and an unknown type gives an untitled chart without
// entries.
void StatisticsDiagramGenerator::configureWithOptionsController(BaseOptionsController *controller)
{
    BaseDiagramGenerator::configureWithOptionsController(controller);
    namespace K = StatisticsDiagramGeneratorKeys;
    if (auto value = DiagramGeneratorOptions::intOption(controller, K::TypeOption))
        setType(*value);
    if (auto value = DiagramGeneratorOptions::intOption(controller, K::ChartStyleOption))
        setChartStyle(*value);
}

QList<DiagramBarChartObject::Entry> StatisticsDiagramGenerator::entriesOfType(int type) const
{
    ManagedObjectContext *context = managedObjectContext();
    if (!context)
        return {};
    QList<Person *> persons;
    for (Person *person : context->allPersonsInContext()) {
        // isAlive() asks about the entity, not whether the person still lives: families have it
        // too, and ages at death are counted from this same list. The filter is tested before the
        // call because calling an empty std::function throws.
        if (person->isAlive() && (!m_personFilter || m_personFilter(person)))
            persons.append(person);
    }
    QMap<int, int> counts;
    switch (type) {
    case AgesAtDeathType:
        for (Person *person : std::as_const(persons)) {
            const QDateTime born = person->birthDateAsDate();
            const QDateTime died = person->deathDateAsDate();
            // Someone who died at 49 counts under 49 / 10 * 10 = 40. Integer division rounds
            // towards zero, which is right only because dates in the wrong order are left out and
            // no age is negative.
            if (born.isValid() && died.isValid() && died >= born)
                ++counts[yearsBetween(born.date(), died.date()) / 10 * 10];
        }
        return groups(counts, 10, true);
    case BirthsPerDecadeType:
        for (Person *person : std::as_const(persons)) {
            const QDateTime born = person->birthDateAsDate();
            // Rounds down with floor, since integer division would round years before 0 upwards:
            // 1857 gives 1850, and −5 gives −10 rather than 0.
            if (born.isValid())
                ++counts[int(std::floor(born.date().year() / 10.0)) * 10];
        }
        return groups(counts, 10, false);
    case MenAndWomenType: {
        int numbers[3] = {0, 0, 0};
        // Gender 0 counts as men and 1 as women; the clamp keeps larger values inside the array,
        // among the unknown. All three entries are returned, even with a count of 0.
        for (Person *person : std::as_const(persons))
            ++numbers[std::clamp(person->gender(), 0, 2)];
        return {{text("_StatisticsDiagram_Men"), double(numbers[0])},
            {text("_StatisticsDiagram_Women"), double(numbers[1])},
            {text("_StatisticsDiagram_UnknownGender"), double(numbers[2])}};
    }
    case ChildrenPerFamilyType:
        for (Family *family : context->allFamiliesInContext()) {
            // The number of children is itself the key, so childless families form the group "0".
            if (family->isAlive())
                ++counts[family->numberOfChildren()];
        }
        return groups(counts, 1, false);
    case AgeAtFirstMarriageType:
        for (Person *person : std::as_const(persons)) {
            const QDateTime born = person->birthDateAsDate();
            if (!born.isValid())
                continue;
            QDateTime first;
            // Finds the earliest dated marriage, since the families need not come in order of
            // date. Marriages without a valid date are passed over.
            for (Family *family : person->familiesWithPersonAsParent()) {
                const QDateTime married = family->marriageDateAsDate();
                if (married.isValid() && (!first.isValid() || married < first))
                    first = married;
            }
            // The earliest marriage alone decides: if it lies before the birth, the person is not
            // counted. Groups span five years, so an age of 23 falls under 20, shown as "20–24".
            if (first.isValid() && first >= born)
                ++counts[yearsBetween(born.date(), first.date()) / 5 * 5];
        }
        return groups(counts, 5, true);
    case LifeExpectancyPerCenturyType: {
        // Per century of birth, the sum of the ages at death and the number of persons. A new key
        // starts at 0 and 0.
        QMap<int, std::pair<double, int>> sums;
        for (Person *person : std::as_const(persons)) {
            const QDateTime born = person->birthDateAsDate();
            const QDateTime died = person->deathDateAsDate();
            if (!born.isValid() || !died.isValid() || died < born)
                continue;
            auto &sum = sums[int(std::floor(born.date().year() / 100.0)) * 100];
            sum.first += yearsBetween(born.date(), died.date());
            ++sum.second;
        }
        QList<DiagramBarChartObject::Entry> entries;
        // The value is the mean age at death: two persons born in 1810 and 1857 who died at 60 and
        // 71 give 131 / 2 = 65.5 for "1800–1899". A century is entered only along with a person,
        // so the divisor is at least 1.
        for (auto it = sums.constBegin(); it != sums.constEnd(); ++it)
            entries.append({QStringLiteral("%1–%2").arg(it.key()).arg(it.key() + 99),
                it.value().first / it.value().second});
        return entries;
    }
    case BirthMonthsType: {
        int months[12] = {};
        for (Person *person : std::as_const(persons)) {
            if (const int month = knownMonth(person->birthDate()))
                ++months[month - 1];
        }
        QList<DiagramBarChartObject::Entry> entries;
        const QLocale locale;
        // All twelve months appear in calendar order, even those without births, so the chart
        // keeps its shape whatever the data.
        for (int m = 0; m < 12; ++m)
            entries.append({locale.standaloneMonthName(m + 1), double(months[m])});
        return entries;
    }
    case BirthPlacesType: {
        QHash<QString, int> places;
        for (Person *person : std::as_const(persons)) {
            // Places are compared as whole text after trimming; two spellings of one place are
            // counted apart.
            const QString place = person->birthPlace().trimmed();
            if (!place.isEmpty())
                ++places[place];
        }
        QList<DiagramBarChartObject::Entry> entries;
        for (auto it = places.constBegin(); it != places.constEnd(); ++it)
            entries.append({it.key(), double(it.value())});
        // A QHash has no fixed order, so the sort alone makes the chart repeatable: highest count
        // first, equal counts by name. It must run before the cut below, which keeps the twenty
        // most frequent places and drops the others without a remainder entry.
        std::sort(entries.begin(), entries.end(), [](const auto &a, const auto &b) {
            return a.value != b.value ? a.value > b.value : a.label.localeAwareCompare(b.label) < 0;
        });
        if (entries.size() > 20)
            entries.resize(20);
        return entries;
    }
    default:
        return {};
    }
}

Message StatisticsDiagramGenerator::buildDiagramInObjectsContainer(DiagramObjectsContainer *container)
{
    if (!container)
        return Message();
    // The root is cleared before the objects are removed, so that it does not point to one of them
    // in between.
    setRootObject(nullptr);
    container->beginChanges();
    container->removeAllDiagramObjects();
    auto *chart = new DiagramBarChartObject;
    chart->setTitle(nameOfStatisticType(m_type));
    chart->setEntries(entriesOfType(m_type));
    chart->setDecimals(m_type == LifeExpectancyPerCenturyType ? 1 : 0);
    // Only the two known styles are taken over; −1 or any other number falls back to the
    // statistic's own style, a pie for men and women and bars for the rest.
    chart->setChartStyle(m_chartStyle == DiagramBarChartObject::BarChartStyle
                || m_chartStyle == DiagramBarChartObject::PieChartStyle
            ? m_chartStyle
            : standardChartStyleOfStatisticType(m_type));
    const QSizeF size = chart->preferredSize();
    // The size is asked for once the contents are set. The chart stands on y = 0 and reaches into
    // negative y: a size of 400 × 300 gives y from −300 to 0.
    chart->setFrame(QRectF(0, -size.height(), size.width(), size.height()));
    container->addDiagramObject(chart);
    setRootObject(chart);
    container->endChanges();
    return Message();
}
