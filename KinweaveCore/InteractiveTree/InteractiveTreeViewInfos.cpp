/*
 * Defines the infos for a local person, a family and a FamilySearch person, which remember what
 * they stand for and, for the first two, hand it out as the object to select.
 */
#include "KinweaveCore/InteractiveTree/InteractiveTreeViewFamilyInfo.h"
#include "KinweaveCore/InteractiveTree/InteractiveTreeViewFamilySearchPersonInfo.h"
#include "KinweaveCore/InteractiveTree/InteractiveTreeViewLocalPersonInfo.h"

#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"

InteractiveTreeViewLocalPersonInfo::InteractiveTreeViewLocalPersonInfo(Person *person)
    : m_person(person)
{
}

// The person is not owned: destroying the info leaves it alone.
InteractiveTreeViewLocalPersonInfo::~InteractiveTreeViewLocalPersonInfo() = default;

QVariant InteractiveTreeViewLocalPersonInfo::objectForSelection() const
{
    // Wrapped as a variant, the form in which InteractiveTreeViewInfoContainer::infoForObject
    // takes objects.
    return kvcVariant(m_person);
}

InteractiveTreeViewFamilyInfo::InteractiveTreeViewFamilyInfo(Family *family)
    : m_family(family)
{
}

InteractiveTreeViewFamilyInfo::~InteractiveTreeViewFamilyInfo() = default;

QVariant InteractiveTreeViewFamilyInfo::objectForSelection() const
{
    return kvcVariant(m_family);
}

InteractiveTreeViewFamilySearchPersonInfo::InteractiveTreeViewFamilySearchPersonInfo(
    const QString &familySearchID)
    : m_familySearchID(familySearchID)
{
}

InteractiveTreeViewFamilySearchPersonInfo::~InteractiveTreeViewFamilySearchPersonInfo() = default;
