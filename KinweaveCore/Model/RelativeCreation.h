#pragma once

class Family;
class Person;

// How a new relative joins the tree, the same from every place that adds one (the bars of relatives,
// the Touch Bars, the family editor, the interactive tree): the family is found or made, the new
// person fills its place there, gets its gender and names itself from the family
// (Person::autoAssignNameFromFamilyRelationsForRole). Nothing is made for a person that is not
// alive.
class RelativeCreation
{
public:
    RelativeCreation() = delete;

    enum class Relative { Father, Mother, Brother, Sister, Child, Partner };

    struct Result
    {
        Person *person = nullptr;
        Family *family = nullptr;
    };

    // A new relative of person. family is where it goes when the caller knows (a family with person
    // as a child for parents and siblings, one with person as a partner for children and partners);
    // without one, or when the given family's place is taken:
    // - a father or mother takes the empty place of the first family with person as a child, else a
    //   new family with person as its child;
    // - a brother or sister joins the first family with person as a child, else a new one;
    // - a child or partner joins the last family with person as a partner, else a new family with
    //   person as its "woman" (gender 1) or "man". A partner for a family whose two places are taken
    //   gets a new family with person, so nobody is made outside a family.
    static Result createRelative(Person *person, Relative relative, Family *family = nullptr);
    // An existing person becomes that relative of person, by the same rules (a father or mother into
    // the "man" or "woman" place, a sibling or child as a child, a partner into the free place, never
    // outside a family); nothing about it changes but its place. Answers the family it joined, none
    // (changing nothing) for a person that is not alive, is person itself or is of another database.
    static Family *addExistingRelative(
        Person *person, Relative relative, Person *existing, Family *family = nullptr);
    // A new family with person as a partner, in the place its gender gives ("woman" for gender 1),
    // or as a child: for a relative that must not join any family person is in already.
    static Family *newFamilyWithPartner(Person *person);
    static Family *newFamilyWithChild(Person *person);
    // The family's own additions: a new partner as its "woman" or "man" (none when that place is
    // taken), and a new child.
    static Person *createPartnerInFamily(Family *family, bool asWoman);
    static Person *createChildInFamily(Family *family);

    // Gender of a new relative: a father or brother 0, a mother or sister 1, a child 2 (unknown), a
    // partner 1 unless person is female, then 0.
    static int genderOfNewRelative(Relative relative, const Person *of);
    // The naming role of Person::autoAssignNameFromFamilyRelationsForRole: 0 partner, 1 child or
    // sibling, 2 parent.
    static int namingRoleOfRelative(Relative relative);
};
