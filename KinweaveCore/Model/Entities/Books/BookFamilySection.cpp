#include "KinweaveCore/Model/Entities/Books/BookFamilySection.h"

#include "KinweaveCore/Model/Entities/Family.h"

KW_MANAGED_OBJECT_CLASS(BookFamilySection)

Family *BookFamilySection::family() const
{
    return static_cast<Family *>(toOne(KW_RELATIONSHIP_INDEX("family")));
}

void BookFamilySection::setFamily(Family *value)
{
    setToOneAt(KW_RELATIONSHIP_INDEX("family"), value);
}

void BookFamilySection::registerDerivedKeys() { }
