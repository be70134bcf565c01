#pragma once

#include <QList>
#include <QPointer>
#include <QSet>

class ManagedObjectContext;
class Person;

// What a search for duplicate persons is to look at: the persons to match (until a list is given,
// all persons of the context; a given empty list matches nobody), the persons no match may be, and
// whether persons without anything to compare count.
// The openers configure it and hand it to the sheet that runs the search and shows its pairs.
class PersonDuplicateSearch
{
public:
    explicit PersonDuplicateSearch(ManagedObjectContext *context);

    ManagedObjectContext *context() const { return m_context; }
    const QList<Person *> &personsToMatch() const { return m_personsToMatch; }
    void setPersonsToMatch(const QList<Person *> &persons)
    {
        m_personsToMatch = persons;
        m_matchesAllPersons = false;
    }
    bool matchesAllPersons() const { return m_matchesAllPersons; }
    const QSet<Person *> &personsToExcludeFromMatches() const { return m_personsToExclude; }
    void setPersonsToExcludeFromMatches(const QSet<Person *> &persons) { m_personsToExclude = persons; }
    bool includeEmptyMatches() const { return m_includeEmptyMatches; }
    void setIncludeEmptyMatches(bool include) { m_includeEmptyMatches = include; }

private:
    QPointer<ManagedObjectContext> m_context;
    QList<Person *> m_personsToMatch;
    QSet<Person *> m_personsToExclude;
    bool m_includeEmptyMatches = true;
    bool m_matchesAllPersons = true;
};
