#pragma once

#include "KinweaveCore/Model/Entities/AssociateContainer.h"

class BookFamilySection;
class ChildRelation;
class FamilyEvent;
class Person;

class Family : public AssociateContainer
{
public:
    KW_ENTITY(Family)
    QString cached_marriageDate() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("cached_marriageDate")).toString();
    }
    QDateTime cached_marriageDateAsDate() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("cached_marriageDateAsDate")).toDateTime();
    }
    Person *man() const;
    void setMan(Person *value);
    Person *woman() const;
    void setWoman(Person *value);
    QList<ChildRelation *> childRelations() const;
    QList<FamilyEvent *> events() const;
    QList<BookFamilySection *> bookFamilySections() const;

    QString familyName() const;
    QString objectDescription() const override { return familyName(); }
    QString objectDescriptionDate() const override { return marriageDate(); }
    FamilyEvent *firstEventWithIdentifier(const QString &identifier) const;
    QString marriageDate() const;
    QDateTime marriageDateAsDate() const;
    QString marriagePlace() const;
    bool isMarried() const;
    bool isDivorced() const;
    QDateTime dateForSearching() const override { return marriageDateAsDate(); }
    QString dateStringForSearching() const override { return marriageDate(); }

    QList<Person *> allChildsInFamily() const;
    QList<Person *> allParentsInFamily() const;
    QList<Person *> allPersonsInFamily() const;
    int numberOfChildren() const { return countOf(QStringLiteral("childRelations")); }
    QString stringWithAllChildNames() const;
    Person *partnerForPerson(Person *person) const;
    ChildRelation *childRelationForChild(Person *child) const;
    Person *representativePerson() const;
    // The earliest and the latest dated event of the partners: where their lives span, for the
    // ages beside historic events. Invalid when neither partner has a dated event.
    QDateTime eariestDateOfManAndWoman() const;
    QDateTime latestDateOfManAndWoman() const;

    // Adds the person as a child (a new biological child relation); answers the relation.
    ChildRelation *addChildToFamily(Person *child);
    // Removes a partner or a child from the family; answers whether the person was in it.
    bool removePersonFromFamily(Person *person);
    FamilyEvent *createNewFamilyEvent();
    void removeFamilyEvent(FamilyEvent *event);

    bool isEmpty() const override;
    QVariant computeCachedValue(const QString &key) const override;
    void computeAllCachedValues(CachedValues &values) const override;

    static void registerDerivedKeys();
};
