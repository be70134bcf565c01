#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>

class ManagedObjectContext;
class Person;
class PersonDuplicateSearch;

// Told how far a search has come while generateResults runs.
class PersonDuplicateSearchDelegateProtocol
{
public:
    virtual ~PersonDuplicateSearchDelegateProtocol() = default;
    virtual void personDuplicateSearchCheckedNumberOfPersons(
        PersonDuplicateSearch *search, int checked, int total) = 0;
};

// A person that may be the same as a result's person, with how sure the search is (0 to 1).
struct PersonDuplicateSearchCandidate
{
    Person *matchedPerson = nullptr;
    double score = 0;
};

// A person to match with its candidates, best first.
struct PersonDuplicateSearchResult
{
    Person *matchedPerson = nullptr;
    QList<PersonDuplicateSearchCandidate> candidates;
};
using PersonDuplicateSearchResults = QList<PersonDuplicateSearchResult>;

// Finds persons that may be one person entered twice: the persons to match (until a list is given,
// all persons of the context; a given empty list matches nobody), each with the persons of the
// context it may be, never one of the persons to exclude. Persons without anything to compare, or
// with no candidate, are results only when empty matches are included. The scorer of merges blocks
// the candidates by the sound of the surname and the given name's initial, so a large tree is done
// in seconds; within a whole-tree search a pair is listed once, under the person met first.
class PersonDuplicateSearch
{
public:
    explicit PersonDuplicateSearch(ManagedObjectContext *context);
    ~PersonDuplicateSearch();

    ManagedObjectContext *context() const;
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
    void setDelegate(PersonDuplicateSearchDelegateProtocol *delegate) { m_delegate = delegate; }

    // Whether the search is expected to keep the user waiting (it is worth a progress window).
    bool takesLongerThanFewSeconds() const;
    // The pairs the search compares, counted without comparing them.
    qint64 numberOfPairsToCompare() const;

    const PersonDuplicateSearchResults &generateResults();
    const PersonDuplicateSearchResults &results() const { return m_results; }

    // The results once gone has been merged into another person: gone is neither a result nor a
    // candidate any more, and a result that has lost its last candidate goes too.
    static PersonDuplicateSearchResults resultsAfterMerging(
        const PersonDuplicateSearchResults &results, const Person *gone);

    // Pairs beyond this number keep the user waiting for more than a few seconds.
    static constexpr qint64 pairsForFewSeconds = 3'000'000;

private:
    QList<Person *> personsToSearch() const;
    // How many persons of the context each block of the scorer holds, counted once.
    const QHash<QString, qint64> &blockSizes() const;

    QPointer<ManagedObjectContext> m_context;
    QList<Person *> m_personsToMatch;
    QSet<Person *> m_personsToExclude;
    PersonDuplicateSearchDelegateProtocol *m_delegate = nullptr;
    PersonDuplicateSearchResults m_results;
    mutable QHash<QString, qint64> m_blockSizes;
    mutable bool m_blockSizesCounted = false;
    bool m_includeEmptyMatches = true;
    bool m_matchesAllPersons = true;
};
