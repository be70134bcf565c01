#include "KinweaveCore/Model/Entities/Books/BookPersonSection.h"

#include "KinweaveCore/Model/Entities/Person.h"

KW_MANAGED_OBJECT_CLASS(BookPersonSection)

Person *BookPersonSection::person() const
{
    return static_cast<Person *>(toOne(KW_RELATIONSHIP_INDEX("person")));
}

void BookPersonSection::setPerson(Person *value)
{
    setToOneAt(KW_RELATIONSHIP_INDEX("person"), value);
}

void BookPersonSection::registerDerivedKeys() { }
