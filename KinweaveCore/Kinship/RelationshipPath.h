#pragma once

#include <QVector>

class Person;

// One step along a relationship: to a parent, to a child or to a partner, naming the person reached.
struct RelationshipStep
{
    enum Kind { Parent, Child, Partner };
    Kind kind = Parent;
    Person *person = nullptr;

    bool operator==(const RelationshipStep &) const = default;
};

// How one person is related to another: the steps from the first to the second, at most one of
// them between partners (at the start or at the end), the rest up to a common ancestor and down
// again. Found paths are the shortest the model holds.
struct RelationshipPath
{
    enum Marriage {
        NoMarriage, // blood relatives (or the same person)
        PartnerOfOrigin, // a blood relative of the first person's partner
        PartnerOfRelative // the partner of a blood relative
    };

    Person *from = nullptr;
    Person *to = nullptr;
    bool found = false;
    QVector<RelationshipStep> steps;
    // The blood part: generations up from the first person (or the partner) to the common ancestor
    // and down from there to the second person (or the relative whose partner it is).
    int generationsUp = 0;
    int generationsDown = 0;
    Person *commonAncestor = nullptr;
    // The two lines come down from the common ancestor through different families (half-siblings).
    bool isHalf = false;
    Marriage marriage = NoMarriage;

    bool isSamePerson() const { return found && from == to; }
    int length() const { return int(steps.size()); }
};
