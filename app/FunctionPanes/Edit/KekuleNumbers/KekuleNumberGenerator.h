#pragma once

#include "KinweaveCore/Kinship/AncestorNumbering.h"

#include <QHash>
#include <QList>
#include <QPointer>

#include <functional>

class Family;
class ManagedObjectContext;
class Person;

// Writes the ancestor (Kekule) numbers of AncestorNumbering into the persons of a database: the chosen
// person is 1, the father of number n is 2n and the mother 2n + 1. Numbers are kept in each person's
// "kekule". Every request is one step of the context's undo.
class KekuleNumberGenerator
{
public:
    explicit KekuleNumberGenerator(ManagedObjectContext *context);

    // Takes the number from every person that has one; answers how many lost theirs.
    int resetKekuleNumbers();
    // Clears every number, then numbers person's ancestors with person as 1, depth first and the
    // father's line first. A person keeps the first number it gets and is not followed again, which
    // also ends loops in the data. Without a person only the clearing happens.
    void generateKekuleNumberForPerson(Person *person);
    // Numbers the father (2n) with his ancestors, then the mother (2n + 1) with hers, n being the number
    // of a child of the family; a parent already numbered is skipped with his or her line.
    void generateKekuleNumberForFamily(Family *family, qint64 startKekuleNumber);
    // Numbers the parents of every family in which person (number n) is a child.
    void traverseFamiliesForPerson(Person *person, qint64 startNumber);

    // The largest child number whose parents are still numbered: 2n + 1 must fit in 63 bits.
    static constexpr qint64 largestNumberWithParents = AncestorNumbering::largestNumberWithParents;

private:
    QList<Person *> numberedPersons() const;
    // Runs numbering as one request: the numbers are gathered (after the clearing, or on top of the
    // numbers there) and then written. A step called within a request joins it.
    void runRequest(bool clearFirst, const std::function<void()> &numbering);

    QPointer<ManagedObjectContext> m_context;
    // The numbers given so far by the request under way.
    AncestorNumbering::Numbers m_numbers;
    bool m_inRequest = false;
};
