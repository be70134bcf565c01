/*
 * Stores an additional name's owner as the to-one relationship "person", cast back to Person when
 * read.
 */
#include "AdditionalName.h"

#include "Person.h"

KW_MANAGED_OBJECT_CLASS(AdditionalName)

Person *AdditionalName::person() const
{
    return static_cast<Person *>(toOne(QStringLiteral("person")));
}

void AdditionalName::setPerson(Person *value)
{
    setToOne(QStringLiteral("person"), value);
}

void AdditionalName::registerDerivedKeys()
{
}
