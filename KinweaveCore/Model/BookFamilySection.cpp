/*
 * Reads and sets the section's family by relationship name; the unchecked cast requires a Family
 * or null there.
 */
#include "BookFamilySection.h"

#include "Family.h"

KW_MANAGED_OBJECT_CLASS(BookFamilySection)

Family *BookFamilySection::family() const
{
    return static_cast<Family *>(toOne(QStringLiteral("family")));
}

void BookFamilySection::setFamily(Family *value)
{
    setToOne(QStringLiteral("family"), value);
}

void BookFamilySection::registerDerivedKeys()
{
}
