/*
 * Reads and writes a fact's two to-one relations, its person and its conclusion type, by key.
 */
#include "PersonFact.h"

#include "ConclusionType.h"
#include "Person.h"

KW_MANAGED_OBJECT_CLASS(PersonFact)

Person *PersonFact::person() const
{
    // The cast is unchecked, so the relation must hold nothing but Person objects.
    return static_cast<Person *>(toOne(QStringLiteral("person")));
}

void PersonFact::setPerson(Person *value)
{
    setToOne(QStringLiteral("person"), value);
}

ConclusionType *PersonFact::conclusionType() const
{
    return static_cast<ConclusionType *>(toOne(QStringLiteral("conclusionType")));
}

void PersonFact::setConclusionType(ConclusionType *value)
{
    setToOne(QStringLiteral("conclusionType"), value);
}

void PersonFact::registerDerivedKeys()
{
}
