/*
 * Turns the age that Person computes for an event into the forms shown to the user: a text, a text
 * capped at the age at death, and that capped age as a number. The person relationship supplies
 * the owner, and the owner does the date arithmetic. An unknown age or one before the birth comes
 * out as an empty string or an invalid QVariant. The same three values are registered as derived
 * keys, along with the keys they depend on.
 */
#include "KinweaveCore/Model/Entities/PersonEvent.h"

#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Person.h"

#include <cmath>

KW_MANAGED_OBJECT_CLASS(PersonEvent)

Person *PersonEvent::person() const
{
    return static_cast<Person *>(toOne(KW_RELATIONSHIP_INDEX("person")));
}

void PersonEvent::setPerson(Person *value)
{
    setToOneAt(KW_RELATIONSHIP_INDEX("person"), value);
}

double PersonEvent::baseNaturalSortingOrderForEventIdentifier(const QString &identifier)
{
    const ConclusionType::StandardType *standard = ConclusionType::standardTypeForIdentifier(identifier);
    return standard ? standard->naturalSortingOrder : ConclusionType::userTypeNaturalSortingOrder;
}

QString PersonEvent::ageOfPersonAtEventString() const
{
    const Person *owner = person();
    // A missing person gives NaN, as an unknown date does. Every comparison with NaN is false, so
    // the one test below turns away unknown and negative ages alike, while an age of exactly 0
    // still gets a text.
    const double age = owner ? owner->ageAtEvent(this) : std::nan("");
    return age >= 0 ? DateParser::stringFromAge(float(age)) : QString();
}

QVariant PersonEvent::ageOfPersonAtEventClampedAtDeath() const
{
    const Person *owner = person();
    const double age = owner ? owner->ageAtEventClampedAtDeath(this) : std::nan("");
    return age >= 0 ? QVariant(age) : QVariant();
}

QString PersonEvent::ageOfPersonAtEventStringClampedAtDeath() const
{
    const QVariant age = ageOfPersonAtEventClampedAtDeath();
    // Validity is tested rather than the number, because 0 is a real age.
    return age.isValid() ? DateParser::stringFromAge(float(age.toDouble())) : QString();
}

void PersonEvent::registerDerivedKeys()
{
    const QString e = entityNameOfClass();
    // The age changes with the event's date and with the person's birth and death.
    const QStringList ages = {QStringLiteral("date"), QStringLiteral("person"),
        QStringLiteral("person.birthDateAsDate"), QStringLiteral("person.deathDateAsDate")};
    ManagedObjectModel::registerDerivedKey(
        e, QStringLiteral("ageOfPersonAtEventString"),
        [](const ManagedObject *o) {
            return QVariant(static_cast<const PersonEvent *>(o)->ageOfPersonAtEventString());
        },
        ages);
    ManagedObjectModel::registerDerivedKey(
        e, QStringLiteral("ageOfPersonAtEventStringClampedAtDeath"),
        [](const ManagedObject *o) {
            return QVariant(static_cast<const PersonEvent *>(o)->ageOfPersonAtEventStringClampedAtDeath());
        },
        ages);
    ManagedObjectModel::registerDerivedKey(
        e, QStringLiteral("ageOfPersonAtEventClampedAtDeath"),
        [](const ManagedObject *o) {
            return static_cast<const PersonEvent *>(o)->ageOfPersonAtEventClampedAtDeath();
        },
        ages);
}
