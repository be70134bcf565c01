#pragma once

#include "KinweaveCore/Merge/PersonDuplicateSearch.h"

#include <QList>
#include <QString>

class Person;

// Joins two records of one person: person 2 goes into person 1. For each part of the name and for
// the gender the user chooses whose value stays (by default person 1's, unless only person 2 has
// one); a name that does not stay is kept as an additional name, so nothing is lost. Every event,
// fact, additional name, note, citation, medium, label, to-do, associate and book section of person 2
// moves to person 1, as do its places in families: two families of person 1 and person 2 with the
// same partner become one family. One step of the undo history.
class PersonMerge
{
public:
    enum class Part { NamePrefix, FirstName, NameMiddle, LastName, NameSuffix, MarriedName, Gender };
    enum class Side { Person1, Person2 };

    PersonMerge(Person *person1, Person *person2);

    Person *person1() const { return m_person1; }
    Person *person2() const { return m_person2; }

    static QList<Part> parts();
    static QString keyOfPart(Part part);
    // The value as text (the gender as its number).
    static QString valueOf(const Person *person, Part part);
    bool partsDiffer(Part part) const { return valueOf(m_person1, part) != valueOf(m_person2, part); }
    Side choice(Part part) const { return m_choices[int(part)]; }
    void setChoice(Part part, Side side) { m_choices[int(part)] = side; }

    void setPersonDuplicateSearchResultsToUpdate(const PersonDuplicateSearchResults &results)
    {
        m_results = results;
    }
    // After merge, the results without person 2.
    const PersonDuplicateSearchResults &personDuplicateSearchResultsToUpdate() const { return m_results; }

    // False, changing nothing, unless both persons are alive, distinct and of one context.
    bool merge();

private:
    void joinFamilies();

    Person *m_person1;
    Person *m_person2;
    Side m_choices[7];
    PersonDuplicateSearchResults m_results;
};
