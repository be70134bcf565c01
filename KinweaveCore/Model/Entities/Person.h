#pragma once

#include "KinweaveCore/Model/Entities/AssociateContainer.h"
#include "KinweaveCore/Model/NameFormatter.h"

#include <QDate>
#include <QMap>
#include <QStringList>

class AdditionalName;
class AssociateRelation;
class BookPersonSection;
class ChildRelation;
class Event;
class Family;
class PersonEvent;
class PersonFact;

class Person : public AssociateContainer
{
public:
    KW_ENTITY(Person)
    QString firstName() const { return attributeValue(KW_ATTRIBUTE_INDEX("firstName")).toString(); }
    void setFirstName(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("firstName"), value); }
    QString lastName() const { return attributeValue(KW_ATTRIBUTE_INDEX("lastName")).toString(); }
    void setLastName(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("lastName"), value); }
    QString nameMiddle() const { return attributeValue(KW_ATTRIBUTE_INDEX("nameMiddle")).toString(); }
    void setNameMiddle(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("nameMiddle"), value); }
    QString namePrefix() const { return attributeValue(KW_ATTRIBUTE_INDEX("namePrefix")).toString(); }
    void setNamePrefix(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("namePrefix"), value); }
    QString nameSuffix() const { return attributeValue(KW_ATTRIBUTE_INDEX("nameSuffix")).toString(); }
    void setNameSuffix(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("nameSuffix"), value); }
    QString marriedName() const { return attributeValue(KW_ATTRIBUTE_INDEX("marriedName")).toString(); }
    void setMarriedName(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("marriedName"), value); }
    int gender() const { return attributeValue(KW_ATTRIBUTE_INDEX("gender")).toInt(); }
    void setGender(int value) { setIntegerAttributeValue(KW_ATTRIBUTE_INDEX("gender"), value); }
    qint64 kekule() const { return attributeValue(KW_ATTRIBUTE_INDEX("kekule")).toLongLong(); }
    void setKekule(qint64 value) { setAttributeValue(KW_ATTRIBUTE_INDEX("kekule"), value); }
    bool hasKekule() const { return attributeValue(KW_ATTRIBUTE_INDEX("kekule")).isValid(); }
    void clearKekule() { setAttributeValue(KW_ATTRIBUTE_INDEX("kekule"), QVariant()); }
    bool isStartPerson() const { return attributeValue(KW_ATTRIBUTE_INDEX("isStartPerson")).toBool(); }
    QString referenceNumberID() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("referenceNumberID")).toString();
    }
    void setReferenceNumberID(const QString &value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("referenceNumberID"), value);
    }
    QString gedcomID() const { return attributeValue(KW_ATTRIBUTE_INDEX("gedcomID")).toString(); }
    void setGedcomID(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("gedcomID"), value); }
    QString familySearchID() const { return attributeValue(KW_ATTRIBUTE_INDEX("familySearchID")).toString(); }
    void setFamilySearchID(const QString &value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("familySearchID"), value);
    }
    QString ancestralFileNumberID() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("ancestralFileNumberID")).toString();
    }
    void setAncestralFileNumberID(const QString &value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("ancestralFileNumberID"), value);
    }
    QByteArray knownBadFamilySearchMatchIDs() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("knownBadFamilySearchMatchIDs")).toByteArray();
    }
    void setKnownBadFamilySearchMatchIDs(const QByteArray &value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("knownBadFamilySearchMatchIDs"), value);
    }
    // The service's version of the linked person that the user last took as current; empty when
    // none was taken.
    QString familySearchVersionMarkedCurrent() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("familySearchVersionMarkedCurrent")).toString();
    }
    void setFamilySearchVersionMarkedCurrent(const QString &value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("familySearchVersionMarkedCurrent"), value);
    }
    // The FamilySearch persons the user rejected as matches of this person.
    QStringList knownBadFamilySearchMatchIDList() const;
    bool hasFamilySearchIDsMarkedAsBadPersonPatches() const;
    void addFamilySearchIDToKnownBadPersonMatches(const QString &familySearchID);
    void addFamilySearchIDsToKnownBadPersonMatches(const QStringList &familySearchIDs);
    void removeAllKnownBadPersonMatches();
    QString cached_fullName() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("cached_fullName")).toString();
    }
    QString cached_fullNameForSorting() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("cached_fullNameForSorting")).toString();
    }
    QString cached_birthDate() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("cached_birthDate")).toString();
    }
    QDateTime cached_birthDateAsDate() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("cached_birthDateAsDate")).toDateTime();
    }
    QString cached_christeningDate() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("cached_christeningDate")).toString();
    }
    QDateTime cached_christeningDateAsDate() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("cached_christeningDateAsDate")).toDateTime();
    }
    QString cached_deathDate() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("cached_deathDate")).toString();
    }
    QDateTime cached_deathDateAsDate() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("cached_deathDateAsDate")).toDateTime();
    }
    QList<PersonEvent *> events() const;
    QList<PersonFact *> facts() const;
    QList<AdditionalName *> additionalNames() const;
    QList<ChildRelation *> childRelations() const;
    QList<Family *> familiesAsMan() const;
    QList<Family *> familiesAsWoman() const;
    QList<AssociateRelation *> targetAssociateRelations() const;
    QList<BookPersonSection *> bookPersonSections() const;

    // Names.
    QString fullName() const;
    QString fullNameForSorting() const;
    QString fullNameWithBirthDateIfAvailable() const;
    QString fullNameWithKekule() const;
    // The name with the additional names the user chose to show (see ListDisplayKeys), and the
    // ancestor number after it when the person has one: the title of the person's editor.
    QString fullNameWithAllConfiguredAdditionalNames() const;
    QString fullNameWithAllConfiguredAdditionalNamesAndKekule() const;
    QString objectDescription() const override;
    QString objectDescriptionDate() const override { return birthDate(); }

    // Events by type.
    PersonEvent *firstEventWithIdentifier(const QString &identifier) const;
    // That event, or a new one of that type (the standard types are added when the database lacks
    // it); none outside a context.
    PersonEvent *eventWithIdentifierCreatingIfNeeded(const QString &identifier);
    QString birthDate() const;
    void setBirthDate(const QString &date);
    QString deathDate() const;
    void setDeathDate(const QString &date);
    QString birthPlace() const;
    void setBirthPlace(const QString &place);
    QString deathPlace() const;
    void setDeathPlace(const QString &place);
    QDateTime birthDateAsDate() const;
    QDateTime deathDateAsDate() const;
    bool isLiving() const;
    // The highest age a person is taken to reach ("maxPersonAge", 100 when unset).
    static int maximumPersonAge();
    // The day the life ended: the death date, else the burial date. Without either, and unless
    // onlyKnownDeathDate, the day the person reaches the highest age ("maxPersonAge") counted from the
    // birth. Invalid when nothing gives a day.
    QDate projectedDeathDateAsDate(bool onlyKnownDeathDate) const;
    double getPersonAgeIfBirthAndDeathEventPresent() const;
    // The age at death, or today's age of a living person, as text ("42 years"); empty without a
    // birth date, or for a dead person without a death date.
    QString displayPersonAge() const;
    // The same age in years, months and days ("42 years, 3 months, 5 days"), only when both ends are
    // exact days; empty otherwise.
    QString displayPersonAgeWithSeparateYearMonthAndDay() const;
    // The age in years at the event's date, or at a date, counted from the birth date: not a number
    // when either date is unknown, below 0 for a date before the birth.
    double ageAtEvent(const Event *event) const;
    double ageAtDate(const QDateTime &date) const;
    // The same, never beyond the age at death (a burial after the death shows the age at death).
    double ageAtEventClampedAtDeath(const Event *event) const;
    QDateTime dateForSearching() const override { return birthDateAsDate(); }
    QString dateStringForSearching() const override { return birthDate(); }

    // Relatives.
    QList<Family *> familiesWithPersonAsParent() const;
    QList<Family *> familiesWithPersonAsChild() const;
    QList<Family *> familiesWithPerson() const;
    Family *representativeFamily() const;
    QList<Person *> allParents() const;
    QList<Person *> allPartners() const;
    QList<Person *> allChildren() const;
    QList<Person *> allSiblings() const;
    QList<Person *> allDirectlyRelatedPersons() const;
    // The same relatives by generation relative to the person: -1 parents, 0 partners, brothers and
    // sisters, 1 children (a person met twice keeps its closest place: parents, partners, children,
    // then siblings).
    QMap<int, QList<Person *>> allDirectlyRelatedPersonsOrderedByGeneration() const;
    int familiesWithPersonCount() const { return int(familiesWithPersonAsParent().size()); }

    // Editing.
    PersonEvent *createNewPersonEvent();
    void removePersonEvent(PersonEvent *event);
    PersonFact *createNewPersonFact();
    void removePersonFact(PersonFact *fact);
    AdditionalName *addAdditionName();
    void removeAdditionalName(AdditionalName *name);
    // Gives a newly added relative without a last name the family's last name, as the settings
    // allow: role 0 a new partner (the other partner's name), 1 a new child or sibling (the
    // father's, else the mother's, else a sibling's), 2 a new parent (a new father takes his
    // children's name; a new mother keeps none, her own name being unknown).
    void autoAssignNameFromFamilyRelationsForRole(int role);

    bool isEmpty() const override;
    QVariant computeCachedValue(const QString &key) const override;
    void computeAllCachedValues(CachedValues &values) const override;

    static void registerDerivedKeys();

private:
    NameFormatter::Parts nameParts() const;
};
