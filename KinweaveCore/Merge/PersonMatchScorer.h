#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class ManagedObjectContext;
class Person;

// One person that may be the same as another, with how sure the scorer is (0 to 1).
struct PersonMatchCandidate
{
    Person *person = nullptr;
    double score = 0;
};

// Says how likely two persons are one and the same, and finds the likely ones among the persons of
// a context. Persons of the context are blocked by a key of their surname's sound and their given
// name's first letter, so a search looks at a handful of persons, not the whole tree. Names (surnames
// that sound alike, given names), birth and death dates (equal, same year, overlapping), birth
// places and the given names of parents and partners count; contradicting dates or genders, and an
// ancestor or descendant, exclude a match outright; one record's identifier (a GEDCOM file's _UID)
// on both sides is a match above all others. The person looked for may belong to another context (a
// merge) or to the same one (a duplicate search).
class PersonMatchScorer
{
public:
    // Matches at or above this score are worth asking the user about.
    static constexpr double questionThreshold = 0.65;

    explicit PersonMatchScorer(ManagedObjectContext *candidates);
    // Only the candidates of these blocks (blockKeyOf): a search for a few persons need not look
    // at the whole tree.
    PersonMatchScorer(ManagedObjectContext *candidates, const QSet<QString> &blocks);
    ~PersonMatchScorer();

    // Who in the candidates' context a person of the other side is already known to be (a merge's
    // earlier decisions); none when not known. Without it only persons of the candidates' context
    // have relatives to exclude.
    using Counterpart = std::function<Person *(const Person *person)>;
    void setCounterpart(Counterpart counterpart) { m_counterpart = std::move(counterpart); }

    // The candidates at or above minimumScore, best first.
    QList<PersonMatchCandidate> candidatesFor(
        const Person *person, double minimumScore = questionThreshold) const;
    // 0 when the two cannot be one person.
    double score(const Person *person, const Person *candidate) const;

    // A code of how a name sounds: its first letter and three digits of the consonants that follow.
    static QString soundKey(const QString &name);
    // The block a person's candidates come from: persons of other blocks are never compared.
    // soundCache keeps the codes of surnames met before, which repeat in every tree.
    static QString blockKeyOf(const Person *person, QHash<QString, QString> *soundCache = nullptr);
    // The persons of the candidates' context in that block.
    qsizetype blockSize(const QString &blockKey) const;

    struct Features;

private:
    static Features featuresOf(const Person *person);
    double score(const Features &a, const Features &b) const;
    QList<const Person *> relativesOf(const Person *person) const;
    static QString blockKey(const Features &features);
    void add(const Person *person);

    ManagedObjectContext *m_context;
    Counterpart m_counterpart;
    std::vector<std::unique_ptr<Features>> m_features;
    QHash<QString, std::vector<const Features *>> m_blocks;
};
