/*
 * Finds possible duplicates by asking a PersonMatchScorer for the candidates of each person to
 * search. The scorer covers the whole context or, for a short list, just the blocks those persons
 * fall in. Candidates that are excluded, nameless or listed earlier in the run are then left out.
 * The estimate of the duration uses the same block keys but adds up block sizes instead of
 * scoring.
 */
#include "KinweaveCore/Merge/PersonDuplicateSearch.h"

#include "KinweaveCore/Merge/PersonMatchScorer.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include <QHash>

#include <memory>

namespace {
// One of the two names is enough to take part; a person is left out when both are blank.
bool hasNothingToCompare(const Person *person)
{
    return person->firstName().trimmed().isEmpty() && person->lastName().trimmed().isEmpty();
}
} // namespace

PersonDuplicateSearch::PersonDuplicateSearch(ManagedObjectContext *context)
    : m_context(context)
{
}

PersonDuplicateSearch::~PersonDuplicateSearch() = default;

ManagedObjectContext *PersonDuplicateSearch::context() const
{
    return m_context;
}

QList<Person *> PersonDuplicateSearch::personsToSearch() const
{
    if (!m_context)
        return {};
    QList<Person *> persons = m_matchesAllPersons ? m_context->allPersonsInContext() : m_personsToMatch;
    // Works on a copy, so the list the caller set keeps its null and filtered entries.
    persons.removeIf([](const Person *person) { return !person || !person->isAlive(); });
    return persons;
}

const QHash<QString, qint64> &PersonDuplicateSearch::blockSizes() const
{
    // Counted on first use and kept for the life of the search. Without a context the flag stays
    // false and the empty table is returned.
    if (!m_blockSizesCounted && m_context) {
        // Remembers the sound of each surname, so persons who share one do not have it worked out
        // again.
        QHash<QString, QString> sounds;
        for (const Person *person : m_context->allPersonsInContext())
            ++m_blockSizes[PersonMatchScorer::blockKeyOf(person, &sounds)];
        m_blockSizesCounted = true;
    }
    return m_blockSizes;
}

qint64 PersonDuplicateSearch::numberOfPairsToCompare() const
{
    const QHash<QString, qint64> &sizes = blockSizes();
    QHash<QString, QString> sounds;
    qint64 pairs = 0;
    // Each person adds the size of its whole block, itself included: a block of 100 in a
    // whole-tree search adds 100 × 100 = 10,000.
    for (const Person *person : personsToSearch())
        pairs += sizes.value(PersonMatchScorer::blockKeyOf(person, &sounds));
    return pairs;
}

bool PersonDuplicateSearch::takesLongerThanFewSeconds() const
{
    // One block of 1,732 persons gives 2,999,824 pairs and stays below the limit; 1,733 give
    // 3,003,289 and exceed it.
    return numberOfPairsToCompare() > pairsForFewSeconds;
}

const PersonDuplicateSearchResults &PersonDuplicateSearch::generateResults()
{
    // Cleared first, so a search whose context is gone returns nothing rather than the previous
    // results.
    m_results.clear();
    if (!m_context)
        return m_results;
    const QList<Person *> persons = personsToSearch();
    const int total = int(persons.size());
    // A pair of two persons to match is listed under the one met first.
    QHash<const Person *, int> position;
    position.reserve(persons.size());
    for (int i = 0; i < total; ++i)
        position.insert(persons.at(i), i);

    // A search for a few persons reads only their blocks of the tree.
    std::unique_ptr<PersonMatchScorer> scorer;
    // Reading the whole context pays off from a quarter of its persons on: of 1,000 persons, a
    // search for 249 reads blocks (996 < 1,000), one for 250 reads everything.
    if (qsizetype(total) * 4 < m_context->personCountInContext()) {
        QSet<QString> blocks;
        QHash<QString, QString> sounds;
        for (const Person *person : persons)
            blocks.insert(PersonMatchScorer::blockKeyOf(person, &sounds));
        scorer = std::make_unique<PersonMatchScorer>(m_context, blocks);
    } else {
        scorer = std::make_unique<PersonMatchScorer>(m_context);
    }
    for (int i = 0; i < total; ++i) {
        Person *person = persons.at(i);
        PersonDuplicateSearchResult result {person, {}};
        if (!hasNothingToCompare(person)) {
            for (const PersonMatchCandidate &candidate : scorer->candidatesFor(person)) {
                if (m_personsToExclude.contains(candidate.person) || hasNothingToCompare(candidate.person))
                    continue;
                // Persons at positions 2 and 5 are compared at 2, so at 5 the pair is skipped. A
                // candidate outside the list gets total, which is above every i, and is kept.
                if (position.value(candidate.person, total) < i)
                    continue;
                result.candidates.append({candidate.person, candidate.score});
            }
        }
        // With empty matches included, a nameless person or one whose pairs were listed earlier
        // still gets a result.
        if (!result.candidates.isEmpty() || m_includeEmptyMatches)
            m_results.append(std::move(result));
        // Often enough for a progress bar, seldom enough to cost nothing.
        if (m_delegate && ((i + 1) % 256 == 0 || i + 1 == total))
            m_delegate->personDuplicateSearchCheckedNumberOfPersons(this, i + 1, total);
    }
    return m_results;
}

PersonDuplicateSearchResults PersonDuplicateSearch::resultsAfterMerging(
    const PersonDuplicateSearchResults &results, const Person *gone)
{
    PersonDuplicateSearchResults updated;
    for (const PersonDuplicateSearchResult &result : results) {
        // The comparison with gone comes first, so isAlive is not called on it.
        if (result.matchedPerson == gone || !result.matchedPerson || !result.matchedPerson->isAlive())
            continue;
        PersonDuplicateSearchResult copy {result.matchedPerson, {}};
        for (const PersonDuplicateSearchCandidate &candidate : result.candidates) {
            if (candidate.matchedPerson == gone || candidate.matchedPerson == result.matchedPerson
                || !candidate.matchedPerson || !candidate.matchedPerson->isAlive())
                continue;
            copy.candidates.append(candidate);
        }
        // Drops a result that was emptied here; one that had no candidates before is an included
        // empty match and stays.
        if (copy.candidates.isEmpty() && !result.candidates.isEmpty())
            continue;
        updated.append(std::move(copy));
    }
    return updated;
}
