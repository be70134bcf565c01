/*
 * Gives typed access to one person's data, which is held as string-keyed attributes and not as C++
 * members. The inline attribute getters read a QVariant with attributeValue() and convert it, so a
 * missing value comes back as the type's default, such as an empty string, 0 or false. The inline
 * setters store under the same keys through setAttributeValue(). Related objects are handed out as
 * raw pointers, mostly in lists. The date overrides for descriptions and searching go back to
 * birthDate() or birthDateAsDate(), so whatever those two return decides these as well.
 */
#pragma once

#include "AssociateContainer.h"

// Pointers and lists of pointers need only these names. Code that dereferences them or casts to
// them must include the full header, as PersonFact.cpp does with Person.h.
class AdditionalName;
class AssociateRelation;
class BookPersonSection;
class ChildRelation;
class Family;
class PersonEvent;
class PersonFact;

class Person : public AssociateContainer
{
public:
    // The key is a plain string the compiler can't check. Getter and setter must spell it alike,
    // or written values would not show up when read.
    QString firstName() const { return attributeValue(QStringLiteral("firstName")).toString(); }
    void setFirstName(const QString &value) { setAttributeValue(QStringLiteral("firstName"), value); }
    QString lastName() const { return attributeValue(QStringLiteral("lastName")).toString(); }
    void setLastName(const QString &value) { setAttributeValue(QStringLiteral("lastName"), value); }
    QString nameMiddle() const { return attributeValue(QStringLiteral("nameMiddle")).toString(); }
    void setNameMiddle(const QString &value) { setAttributeValue(QStringLiteral("nameMiddle"), value); }
    QString namePrefix() const { return attributeValue(QStringLiteral("namePrefix")).toString(); }
    void setNamePrefix(const QString &value) { setAttributeValue(QStringLiteral("namePrefix"), value); }
    QString nameSuffix() const { return attributeValue(QStringLiteral("nameSuffix")).toString(); }
    void setNameSuffix(const QString &value) { setAttributeValue(QStringLiteral("nameSuffix"), value); }
    QString marriedName() const { return attributeValue(QStringLiteral("marriedName")).toString(); }
    void setMarriedName(const QString &value) { setAttributeValue(QStringLiteral("marriedName"), value); }
    // Without a valid value toInt() gives 0, so a missing gender can't be told from a stored 0
    // here.
    int gender() const { return attributeValue(QStringLiteral("gender")).toInt(); }
    void setGender(int value) { setAttributeValue(QStringLiteral("gender"), value); }
    // A result of 0 can mean a stored 0 or no number at all; hasKekule() separates the two.
    qint64 kekule() const { return attributeValue(QStringLiteral("kekule")).toLongLong(); }
    void setKekule(qint64 value) { setAttributeValue(QStringLiteral("kekule"), value); }
    // Tests for a valid QVariant and not for a non-zero number, so a stored 0 counts as present.
    bool hasKekule() const { return attributeValue(QStringLiteral("kekule")).isValid(); }
    // Stores an invalid QVariant, the state hasKekule() takes as absent. Writing 0 would not do,
    // because a QVariant holding 0 is valid.
    void clearKekule() { setAttributeValue(QStringLiteral("kekule"), QVariant()); }
    bool isStartPerson() const { return attributeValue(QStringLiteral("isStartPerson")).toBool(); }
    QString referenceNumberID() const { return attributeValue(QStringLiteral("referenceNumberID")).toString(); }
    void setReferenceNumberID(const QString &value) { setAttributeValue(QStringLiteral("referenceNumberID"), value); }
    QString gedcomID() const { return attributeValue(QStringLiteral("gedcomID")).toString(); }
    void setGedcomID(const QString &value) { setAttributeValue(QStringLiteral("gedcomID"), value); }
    QString familySearchID() const { return attributeValue(QStringLiteral("familySearchID")).toString(); }
    void setFamilySearchID(const QString &value) { setAttributeValue(QStringLiteral("familySearchID"), value); }
    QString ancestralFileNumberID() const { return attributeValue(QStringLiteral("ancestralFileNumberID")).toString(); }
    void setAncestralFileNumberID(const QString &value) { setAttributeValue(QStringLiteral("ancestralFileNumberID"), value); }
    // The bytes pass through these two accessors unparsed, so whoever writes them and whoever
    // reads them must agree on the layout.
    QByteArray knownBadFamilySearchMatchIDs() const { return attributeValue(QStringLiteral("knownBadFamilySearchMatchIDs")).toByteArray(); }
    void setKnownBadFamilySearchMatchIDs(const QByteArray &value) { setAttributeValue(QStringLiteral("knownBadFamilySearchMatchIDs"), value); }
    // The cached_ getters read attributes under their own keys and have no setters beside them.
    // They don't call fullName(), birthDate() or the other methods of similar name.
    QString cached_fullName() const { return attributeValue(QStringLiteral("cached_fullName")).toString(); }
    QString cached_fullNameForSorting() const { return attributeValue(QStringLiteral("cached_fullNameForSorting")).toString(); }
    QString cached_birthDate() const { return attributeValue(QStringLiteral("cached_birthDate")).toString(); }
    // With no stored value this is an invalid QDateTime, so check isValid() before comparing or
    // formatting it. The same goes for the other AsDate getters of cached values.
    QDateTime cached_birthDateAsDate() const { return attributeValue(QStringLiteral("cached_birthDateAsDate")).toDateTime(); }
    QString cached_christeningDate() const { return attributeValue(QStringLiteral("cached_christeningDate")).toString(); }
    QDateTime cached_christeningDateAsDate() const { return attributeValue(QStringLiteral("cached_christeningDateAsDate")).toDateTime(); }
    QString cached_deathDate() const { return attributeValue(QStringLiteral("cached_deathDate")).toString(); }
    QDateTime cached_deathDateAsDate() const { return attributeValue(QStringLiteral("cached_deathDateAsDate")).toDateTime(); }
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
    QString objectDescription() const override;
    QString objectDescriptionDate() const override { return birthDate(); }

    // Events by type.
    PersonEvent *firstEventWithIdentifier(const QString &identifier) const;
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
    double getPersonAgeIfBirthAndDeathEventPresent() const;
    // Forms a pair with dateStringForSearching(): one gives the birth date as a QDateTime, the
    // other as text. Change both together, or a search would work on two different dates.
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
    // Counts the result of familiesWithPersonAsParent() alone, building that list on each call.
    // The cast is there because size() returns a qsizetype, which can be wider than int.
    int familiesWithPersonCount() const { return int(familiesWithPersonAsParent().size()); }

    // Editing.
    PersonEvent *createNewPersonEvent();
    void removePersonEvent(PersonEvent *event);
    PersonFact *createNewPersonFact();
    void removePersonFact(PersonFact *fact);
    AdditionalName *addAdditionName();
    void removeAdditionalName(AdditionalName *name);

    bool isEmpty() const override;
    QVariant computeCachedValue(const QString &key) const override;
    void updateAllCachedValues() override;

    static void registerDerivedKeys();
};
