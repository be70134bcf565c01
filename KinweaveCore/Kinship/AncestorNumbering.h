#pragma once

#include <QHash>
#include <QtGlobal>

class Family;
class Person;

// The ancestor numbers (Kekule numbers) of a person's ancestors: the person is 1, the father of number
// n is 2n and the mother 2n + 1. The walk goes depth first, the father's whole line before the mother,
// a person keeping the first number it gets and not being followed again (which also ends loops in the
// data). It only answers the numbers; writing them into the persons is the caller's business.
class AncestorNumbering
{
public:
    using Numbers = QHash<Person *, qint64>;

    AncestorNumbering() = delete;

    // The largest child number whose parents are still numbered: 2n + 1 must fit in 63 bits.
    static constexpr qint64 largestNumberWithParents = (qint64(1) << 62) - 1;

    // The person as 1 and every ancestor with its number.
    static Numbers numbersForPerson(Person *person);
    // Adds to numbers the parents of every family in which person (number n) is a child, and their
    // ancestors; persons already in numbers keep theirs and are not followed.
    static void addAncestorsOfPerson(Person *person, qint64 number, Numbers &numbers);
    // The same for the parents of one family whose child has the number childNumber.
    static void addParentsOfFamily(Family *family, qint64 childNumber, Numbers &numbers);

    // The generation of a number: 1 for the person, 2 for the parents, 3 for the grandparents.
    static int generationOfNumber(qint64 number);
};
