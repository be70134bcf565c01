/*
 * Reads and sets the section's person by relationship name; the unchecked cast requires a Person
 * or null there.
 */
#include "BookPersonSection.h"

#include "Person.h"

KW_MANAGED_OBJECT_CLASS(BookPersonSection)

Person *BookPersonSection::person() const
{
    return static_cast<Person *>(toOne(QStringLiteral("person")));
}

void BookPersonSection::setPerson(Person *value)
{
    setToOne(QStringLiteral("person"), value);
}

void BookPersonSection::registerDerivedKeys()
{
}
