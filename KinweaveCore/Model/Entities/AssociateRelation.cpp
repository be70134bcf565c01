/*
 * Links a holder to an associated person and words that link from either side. The type number
 * forms the end of a localisation key, so a new type needs its own texts in the table. Both
 * wordings treat unknown numbers as OtherType, and the inverted one also considers the holder's
 * gender.
 */
#include "KinweaveCore/Model/Entities/AssociateRelation.h"

#include "KinweaveCore/Model/Entities/AssociateContainer.h"
#include "KinweaveCore/Model/Entities/Person.h"

#include "platform/Localization.h"

namespace {
constexpr char associatesTable[] = "CoreAssociateRelations";

// Joins prefix and number: GodparentType gives "_AssociateRelationType_1".
QString typeKey(const char *prefix, int type)
{
    return QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(type);
}

// Accepts 0 to 13. The test relies on OtherType and MultipleType remaining the lowest and highest
// values, with no gaps between them.
bool isKnownType(int type)
{
    return type >= AssociateRelation::OtherType && type <= AssociateRelation::MultipleType;
}
} // namespace

KW_MANAGED_OBJECT_CLASS(AssociateRelation)

AssociateContainer *AssociateRelation::associatedContainer() const
{
    return static_cast<AssociateContainer *>(toOne(KW_RELATIONSHIP_INDEX("associatedContainer")));
}

void AssociateRelation::setAssociatedContainer(AssociateContainer *value)
{
    setToOneAt(KW_RELATIONSHIP_INDEX("associatedContainer"), value);
}

Person *AssociateRelation::associatedPerson() const
{
    return static_cast<Person *>(toOne(KW_RELATIONSHIP_INDEX("associatedPerson")));
}

void AssociateRelation::setAssociatedPerson(Person *value)
{
    setToOneAt(KW_RELATIONSHIP_INDEX("associatedPerson"), value);
}

QString AssociateRelation::localizedAssociateRelationType(int type)
{
    // A type of a newer file reads as the general kind rather than as a bare number.
    if (!isKnownType(type))
        type = OtherType;
    return L(QString::fromLatin1(associatesTable), typeKey("_AssociateRelationType_", type));
}

QString AssociateRelation::localizedInvertedAssociateRelationType(int type, const AssociateContainer *holder)
{
    if (!isKnownType(type))
        type = OtherType;
    // A family or a null holder fails the cast and gets -1, which leads to the neutral wording at
    // the end.
    const auto *person = dynamic_cast<const Person *>(holder);
    const int gender = person ? person->gender() : -1;
    const QString table = QString::fromLatin1(associatesTable);
    // The holder is the named person's child or parent: son or daughter, father or mother.
    if ((gender == 0 || gender == 1)
        && (type == FatherType || type == MotherType || type == ParentType || type == ChildType)) {
        // A male holder with FatherType gives "_InvertedAssociateRelationTypeMale_6". Types
        // outside these four use the neutral key whatever the gender.
        const char *prefix =
            gender == 0 ? "_InvertedAssociateRelationTypeMale_" : "_InvertedAssociateRelationTypeFemale_";
        return L(table, typeKey(prefix, type));
    }
    return L(table, typeKey("_InvertedAssociateRelationType_", type));
}

void AssociateRelation::registerDerivedKeys() { }
