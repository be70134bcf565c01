#include "KinweaveCore/Model/Entities/PersonEvent.h"

#include "KinweaveCore/Model/Entities/Person.h"

KW_MANAGED_OBJECT_CLASS(PersonEvent)

Person *PersonEvent::person() const
{
    return static_cast<Person *>(toOne(KW_RELATIONSHIP_INDEX("person")));
}

void PersonEvent::setPerson(Person *value)
{
    setToOneAt(KW_RELATIONSHIP_INDEX("person"), value);
}

void PersonEvent::registerDerivedKeys() { }
