#pragma once

class Family;

// Joins two records of one couple: everything the duplicate holds moves into the family that stays
// (its children with their relation types, events, notes, citations, media links, labels, to-do
// assignments, associates and book sections, and a partner the other lacks), then the duplicate is
// removed. What the family that stays holds already is kept and not doubled: a child of both keeps
// its relation there, a label or a medium of both is linked once. One step of the undo history.
class FamilyMerge
{
public:
    FamilyMerge() = delete;

    // Answers false, changing nothing, unless both families are alive, distinct and of one context.
    static bool mergeFamilyIntoFamily(Family *duplicate, Family *into);
};
