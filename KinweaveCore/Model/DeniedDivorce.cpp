/*
 * Separates divorce events that merely record a denial from real ones and finds a family's real
 * divorce, searching further only when the first divorce is a denial.
 */
#include "KinweaveCore/Model/DeniedDivorce.h"

#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/ModelConstants.h"

namespace DeniedDivorce {

bool isDeniedDivorce(const Event *event)
{
    // Trimming lets " N " match, but case counts, so "n" does not. Null is not a denial.
    return event && event->typeIdentifier() == QLatin1String(ModelKeys::FamilyEventDivorceIdentifier)
        && event->userDescription().trimmed() == QLatin1String("N") && event->date().trimmed().isEmpty()
        && !event->assignedPlace() && event->address().trimmed().isEmpty() && event->notes().isEmpty()
        && event->sourceRelations().isEmpty() && event->mediaRelations().isEmpty();
}

FamilyEvent *divorceOf(const Family *family)
{
    if (!family)
        return nullptr;
    const QString divorce = QLatin1String(ModelKeys::FamilyEventDivorceIdentifier);
    FamilyEvent *first = family->firstEventWithIdentifier(divorce);
    // Null leaves here too, so a family without a divorce skips the loop.
    if (!isDeniedDivorce(first))
        return first;
    for (FamilyEvent *event : family->events()) {
        if (event->typeIdentifier() == divorce && !isDeniedDivorce(event))
            return event;
    }
    return nullptr;
}

} // namespace DeniedDivorce
