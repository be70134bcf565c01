/*
 * Reads and sets the one object a report generator refers to, through the baseObject relationship
 * that the person and family generators inherit.
 */
#include "BookBaseObjectReportGenerator.h"

KW_MANAGED_OBJECT_ABSTRACT_CLASS(BookBaseObjectReportGenerator)

#include "BaseObject.h"

BaseObject *BookBaseObjectReportGenerator::baseObject() const
{
    // Unchecked cast: the relationship must hold a BaseObject or null.
    return static_cast<BaseObject *>(toOne(QStringLiteral("baseObject")));
}

void BookBaseObjectReportGenerator::setBaseObject(BaseObject *value)
{
    setToOne(QStringLiteral("baseObject"), value);
}

void BookBaseObjectReportGenerator::registerDerivedKeys()
{
}
