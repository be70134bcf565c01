#include "KinweaveCore/Kinship/AncestorNumbering.h"

#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"

#include <QVector>

#include <bit>

namespace {
// One parent still to be looked at: the father or the mother of a family, with the number the child
// has. Looking at a parent only when it comes off the stack keeps the order of a recursive walk (the
// mother is asked whether she has a number only after the father's whole line) without its depth.
struct ParentSlot
{
    Family *family;
    qint64 childNumber;
    bool mother;
};

void pushFamiliesOf(Person *person, qint64 number, QVector<ParentSlot> &stack)
{
    if (number <= 0 || number > AncestorNumbering::largestNumberWithParents)
        return;
    const QList<Family *> families = person->familiesWithPersonAsChild();
    // Reversed, so the first family's father comes off the stack first.
    for (qsizetype i = families.size() - 1; i >= 0; --i) {
        stack.append({families.at(i), number, true});
        stack.append({families.at(i), number, false});
    }
}

void walk(QVector<ParentSlot> &stack, AncestorNumbering::Numbers &numbers)
{
    while (!stack.isEmpty()) {
        const ParentSlot slot = stack.takeLast();
        Person *parent = slot.mother ? slot.family->woman() : slot.family->man();
        if (!parent || !parent->isAlive() || numbers.contains(parent))
            continue;
        const qint64 number = slot.childNumber * 2 + (slot.mother ? 1 : 0);
        numbers.insert(parent, number);
        pushFamiliesOf(parent, number, stack);
    }
}
} // namespace

AncestorNumbering::Numbers AncestorNumbering::numbersForPerson(Person *person)
{
    Numbers numbers;
    if (!person || !person->isAlive())
        return numbers;
    numbers.insert(person, 1);
    addAncestorsOfPerson(person, 1, numbers);
    return numbers;
}

void AncestorNumbering::addAncestorsOfPerson(Person *person, qint64 number, Numbers &numbers)
{
    if (!person)
        return;
    QVector<ParentSlot> stack;
    pushFamiliesOf(person, number, stack);
    walk(stack, numbers);
}

void AncestorNumbering::addParentsOfFamily(Family *family, qint64 childNumber, Numbers &numbers)
{
    if (!family || childNumber <= 0 || childNumber > largestNumberWithParents)
        return;
    QVector<ParentSlot> stack {{family, childNumber, true}, {family, childNumber, false}};
    walk(stack, numbers);
}

int AncestorNumbering::generationOfNumber(qint64 number)
{
    if (number <= 0)
        return 0;
    return int(std::bit_width(quint64(number)));
}
