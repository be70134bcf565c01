/*
 * Reads and writes an event's person through the to-one relation kept under the key "person".
 */
#include "PersonEvent.h"

#include "Person.h"

KW_MANAGED_OBJECT_CLASS(PersonEvent)

Person *PersonEvent::person() const
{
    return static_cast<Person *>(toOne(QStringLiteral("person")));
}

void PersonEvent::setPerson(Person *value)
{
    setToOne(QStringLiteral("person"), value);
}

void PersonEvent::registerDerivedKeys()
{
}
