/*
 * Picks out the events whose date names one exact day and lists them by calendar day under a
 * heading and table for each month that has some. anniversaries() gathers the events through the
 * base class, which has already dropped disabled types and hidden private ones, then dates, counts
 * and sorts them. buildReportElements() walks that list once and relies on its order: a change of
 * month is its only signal to start a new table.
 */
#include "KinweaveCore/Reports/AnniversaryReportGenerator.h"

#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/Dates/LocalizationManager.h"
#include "KinweaveCore/Model/Entities/Event.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ModelConstants.h"
#include "KinweaveCore/Reports/ReportElementsBuilder.h"
#include "KinweaveCore/Reports/ReportGeneratorClass.h"
#include "KinweaveCore/Reports/ReportTableElement.h"

#include <QHash>

#include <algorithm>

KW_REGISTER_REPORT_GENERATOR(AnniversaryReportGenerator)

namespace {
using R = ReportTextRole;

// The day a date names exactly, in the Gregorian calendar; invalid for vague or partial dates.
QDate exactDay(const QString &text)
{
    // Blank text is turned away before the parser is asked.
    if (text.trimmed().isEmpty())
        return QDate();
    const GenealogicalDate date = DateParser::genealogicalDateFromString(text);
    // All four conditions must hold: the text parses, it has day, month and year, it carries no
    // qualifier, and the day exists in its calendar. Callers test the result with isValid() and
    // leave the event out otherwise.
    if (!date.isValid() || !date.isFullDate() || date.qualifier() != GenealogicalDate::Qualifier::None
        || !date.isCalendarValid())
        return QDate();
    return date.toQDate();
}
} // namespace

AnniversaryReportGenerator::AnniversaryReportGenerator(ManagedObjectContext *context, QObject *parent)
    : BaseListReportGenerator(context, parent)
{
}

QString AnniversaryReportGenerator::reportName() const
{
    return localizedText(reportNameKey);
}

QDate AnniversaryReportGenerator::referenceDate() const
{
    // Without a set date, today is read anew at each call, so a generator kept overnight counts
    // from the new day. Setting an invalid QDate returns to this.
    return m_referenceDate.isValid() ? m_referenceDate : QDate::currentDate();
}

QList<AnniversaryReportGenerator::Anniversary> AnniversaryReportGenerator::anniversaries() const
{
    // Without a choice of types: births, marriages and deaths.
    const QStringList defaults {QString::fromLatin1(ModelKeys::PersonEventBirthIdentifier),
        QString::fromLatin1(ModelKeys::FamilyEventMarriageIdentifier),
        QString::fromLatin1(ModelKeys::PersonEventDeathIdentifier)};
    // Only the year of the reference date counts, not whether the day has come round yet: an event
    // of 31 December 1900 is 100 years ago for any reference day in 2000.
    const int year = referenceDate().year();
    QList<Anniversary> list;
    for (Event *event : eventsOfPersons(objectsToListAs<Person>(QStringLiteral("Person")))) {
        // The three defaults apply only while no types are enabled; once some are,
        // eventsOfPersons() has already filtered by them.
        if (!hasEnabledEventIdentifiers() && !defaults.contains(event->typeIdentifier()))
            continue;
        const QDate day = exactDay(event->date());
        if (day.isValid())
            list << Anniversary {event, day, year - day.year()};
    }
    // Month and day come before the year, so 3 March 1850 precedes 3 March 1901, and both precede
    // 4 March 1700. The natural order only separates events of the same date. Month must stay the
    // first key, or buildReportElements() would open several tables for one month.
    std::sort(list.begin(), list.end(), [](const Anniversary &a, const Anniversary &b) {
        if (a.date.month() != b.date.month())
            return a.date.month() < b.date.month();
        if (a.date.day() != b.date.day())
            return a.date.day() < b.date.day();
        if (a.date.year() != b.date.year())
            return a.date.year() < b.date.year();
        return a.event->naturalSortingOrder() < b.event->naturalSortingOrder();
    });
    return list;
}

ReportElementList AnniversaryReportGenerator::buildReportElements(Message *)
{
    const QString entity = QStringLiteral("Person");
    const QList<Anniversary> list = anniversaries();
    if (list.isEmpty())
        return nothingToListReport(entity);
    ReportElementsBuilder builder(style(), localizationManager());
    addListTitle(builder,
        countText(list.size(), "_Output_AnniversaryReport_OneAnniversary",
            "_Output_AnniversaryReport_Anniversaries"),
        entity);
    const QLocale locale = localizationManager()->locale();
    QHash<QString, QString> typeNames;
    std::shared_ptr<ReportTableElement> table;
    // QDate months run from 1 to 12, so 0 differs from the first anniversary's month and the first
    // pass always creates a table before a row is added.
    int month = 0;
    for (const Anniversary &anniversary : list) {
        if (anniversary.date.month() != month) {
            month = anniversary.date.month();
            builder.addHeading(locale.standaloneMonthName(month, QLocale::LongFormat));
            table = builder.addTable(
                {localizedText("_Output_AnniversaryReport_Day"), localizedText("_Output_Report_Event"),
                    localizedText("_Output_ListReport_Who"), localizedText("_Output_Report_Date"),
                    localizedText("_Output_AnniversaryReport_YearsAgo")},
                {1, 2, 4, 2.4, 1.6});
        }
        const Event *event = anniversary.event;
        const QString type = typeNameOfEvent(event, typeNames);
        // Nothing to count in the reference year itself.
        const QString ago = anniversary.yearsAgo > 0
            ? countText(anniversary.yearsAgo, "_Output_AnniversaryReport_OneYearAgo",
                "_Output_AnniversaryReport_YearsAgoCount")
            : QString();
        // The cells follow the order of the five column headings. The day comes from the converted
        // date, while the date column shows the event's own text, so the two can differ for a date
        // recorded in another calendar. The years cell is also empty for events after the
        // reference year, whose count is negative.
        builder.addTableRow(table.get(),
            {builder.text(QString::number(anniversary.date.day()), R::TableBody),
                builder.linkText(type, event, R::TableBody), ownerOfEvent(builder, event, R::TableBody),
                builder.text(dateString(event->date().trimmed()), R::TableBody),
                builder.text(ago, R::TableBody)});
    }
    return builder.takeElements();
}
