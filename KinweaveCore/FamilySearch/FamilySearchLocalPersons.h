#pragma once

#include "KinweaveCore/FamilySearch/FamilySearchGedcomX.h"

#include <QHash>
#include <QList>
#include <QString>

class ManagedObjectContext;
class Person;
class Place;

// Between the service's persons and the persons of the local database: names (the person's own and
// its additional names), gender, birth, christening, death and burial with their dates (read and
// written through DateParser) and places (matched by their location text), couples as families and
// children with their parents. One object per pass, so that places are looked up once.
class FamilySearchLocalPersons
{
public:
    explicit FamilySearchLocalPersons(ManagedObjectContext *context);

    // What the service would hold of a local person; its id is the person's FamilySearch id.
    static PersonFamilySearchEntry entryForLocalPerson(const Person *person);
    // The persons with the couples and parents among them. A person not on the service yet is named
    // by its local identifier.
    static FamilySearchGedcomXDocument documentForLocalPersons(const QList<Person *> &persons);

    // Whether every person reachable from person through families (person included) is linked to
    // FamilySearch: a download from it then recognises each of them.
    static bool allPersonsInTreeConnectedToFamilySearch(const Person *person);

    // A new local person linked to the service's person.
    Person *createLocalPerson(const PersonFamilySearchEntry &entry);
    // Overwrites names, gender and the four events of person with the entry's.
    void applyEntryToLocalPerson(const PersonFamilySearchEntry &entry, Person *person);
    // One value of a service's fact into the person's event of that type (created when missing):
    // its date, its place, or both.
    void applyFactToLocalPerson(const FamilySearchFact &fact, Person *person, bool date, bool place);
    // Every person of the document as a new local person, with families for its couples and
    // children; answers them by service id.
    QHash<QString, Person *> createLocalPersons(const FamilySearchGedcomXDocument &document);

    // Dates: the service's form into the user's notation, and a local date text into the service's
    // form (the text as original, the standard form when the text is a date of the Gregorian
    // calendar).
    static QString localDateText(const FamilySearchDate &date);
    static FamilySearchDate familySearchDate(const QString &localText);

private:
    Place *placeForText(const QString &text);
    void setEvent(Person *person, const char *identifier, const FamilySearchFact *fact);

    ManagedObjectContext *m_context;
    QHash<QString, Place *> m_places;
    bool m_placesRead = false;
};
