#include "KinweaveCore/Model/Entities/Books/BookBaseObjectReportGenerator.h"

KW_MANAGED_OBJECT_ABSTRACT_CLASS(BookBaseObjectReportGenerator)

#include "KinweaveCore/Model/Entities/BaseObject.h"

BaseObject *BookBaseObjectReportGenerator::baseObject() const
{
    return static_cast<BaseObject *>(toOne(KW_RELATIONSHIP_INDEX("baseObject")));
}

void BookBaseObjectReportGenerator::setBaseObject(BaseObject *value)
{
    setToOneAt(KW_RELATIONSHIP_INDEX("baseObject"), value);
}

void BookBaseObjectReportGenerator::registerDerivedKeys() { }
