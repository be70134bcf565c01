#pragma once

#include "KinweaveCore/Model/ManagedObject.h"

class AssociateContainer;
class Person;

class AssociateRelation : public ManagedObject
{
public:
    KW_ENTITY(AssociateRelation)
    int type() const { return attributeValue(KW_ATTRIBUTE_INDEX("type")).toInt(); }
    void setType(int value) { setAttributeValue(KW_ATTRIBUTE_INDEX("type"), value); }
    QString date() const { return attributeValue(KW_ATTRIBUTE_INDEX("date")).toString(); }
    void setDate(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("date"), value); }
    AssociateContainer *associatedContainer() const;
    void setAssociatedContainer(AssociateContainer *value);
    Person *associatedPerson() const;
    void setAssociatedPerson(Person *value);

    // Relation types (the numbers exchanged files are read into): a relation of type T held by A
    // and naming B says that B is A's T.
    enum Type : int {
        OtherType = 0,
        GodparentType = 1,
        WitnessType = 2,
        FriendType = 3,
        NeighbourType = 4,
        ClergyType = 5,
        FatherType = 6,
        MotherType = 7,
        ParentType = 8,
        HusbandType = 9,
        WifeType = 10,
        SpouseType = 11,
        ChildType = 12,
        MultipleType = 13,
    };
    // The type's name as the holder sees the named person ("Godparent").
    static QString localizedAssociateRelationType(int type);
    // The type as the named person sees the holder ("Godchild"); a person holder's gender picks
    // the word where the language has one per gender.
    static QString localizedInvertedAssociateRelationType(int type, const AssociateContainer *holder);

    static void registerDerivedKeys();
};
