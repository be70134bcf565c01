#include "KinweaveCore/Model/Entities/AdditionalName.h"

#include "KinweaveCore/Model/Entities/Person.h"

KW_MANAGED_OBJECT_CLASS(AdditionalName)

Person *AdditionalName::person() const
{
    return static_cast<Person *>(toOne(KW_RELATIONSHIP_INDEX("person")));
}

void AdditionalName::setPerson(Person *value)
{
    setToOneAt(KW_RELATIONSHIP_INDEX("person"), value);
}

void AdditionalName::registerDerivedKeys() { }
