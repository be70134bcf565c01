/*
 * Reads the stored date text of each event, source and to-do, tests it with isFailedDate() and
 * lists the failures. The rows are gathered kind by kind and sorted within each kind, which keeps
 * the kinds in the order of the table.
 */
#include "KinweaveCore/Maintenance/MaintenanceFailedDates.h"

#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/Dates/GenealogicalDate.h"
#include "KinweaveCore/Model/Entities/BaseObject.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/Localization.h"

#include <algorithm>

MaintenanceFailedDates::MaintenanceFailedDates(ManagedObjectContext *context)
    : m_context(context)
{
}

// Blank text is no failure, as the record merely has no date. Otherwise the text fails if the
// parser cannot read it, or if it reads as a date that its calendar lacks, such as 31 February.
bool MaintenanceFailedDates::isFailedDate(const QString &text)
{
    if (text.trimmed().isEmpty())
        return false;
    const GenealogicalDate date = DateParser::genealogicalDateFromString(text);
    if (!date.isValid())
        return true;
    // A phrase stands for itself; a date must name a day that exists in its calendar.
    return !date.isPhraseOnly() && !date.isCalendarValid();
}

QList<MaintenanceFailedDate> MaintenanceFailedDates::findFailedDates() const
{
    QList<MaintenanceFailedDate> found;
    if (!m_context)
        return found;
    struct Kind
    {
        const char *entity;
        const char *key;
        const char *titleKey;
    };
    static const Kind kinds[] = {
        {"Event", "date", "_ObjectType_Event"},
        {"Source", "date", "_ObjectType_Source"},
        {"ToDo", "dueDate", "_ObjectType_ToDo"},
    };
    for (const Kind &kind : kinds) {
        const QString key = QLatin1String(kind.key);
        const QString title = L("CoreObjectDescriptions", kind.titleKey);
        // Marks where this kind's rows begin, so that the sort below leaves the earlier kinds
        // alone.
        const qsizetype first = found.size();
        for (ManagedObject *object : m_context->objectsOfEntity(QLatin1String(kind.entity))) {
            const QString text = object->valueForKey(key).toString();
            if (!isFailedDate(text))
                continue;
            auto *base = dynamic_cast<BaseObject *>(object);
            found.append({object, base ? base->objectDescription() : QString(), title, text});
        }
        std::stable_sort(found.begin() + first, found.end(),
            [](const MaintenanceFailedDate &a, const MaintenanceFailedDate &b) {
                const int byObject = QString::localeAwareCompare(a.objectDescription, b.objectDescription);
                // Rows with equal descriptions are ordered by plain text comparison of the stored
                // date, not chronologically.
                return byObject != 0 ? byObject < 0 : a.date < b.date;
            });
    }
    return found;
}
