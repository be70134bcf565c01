#pragma once

#include <QString>

struct RelationshipPath;

// Names of relationships as genealogists write them ("second cousin once removed", "great-aunt",
// "brother-in-law"), in the words of the text table "CoreKinships". A name describes the second
// person of a path from the first person's side, in the second person's gender.
class KinshipNames
{
public:
    KinshipNames() = delete;

    static constexpr char tableName[] = "CoreKinships";

    // An empty text for persons who are not related (or a path not found); none for the same person.
    static QString nameOfRelationship(const RelationshipPath &path);
    // A blood relative generationsUp generations up to the common ancestor and generationsDown down
    // from it; gender 0 male, 1 female, anything else neither.
    static QString nameOfBloodRelationship(
        int generationsUp, int generationsDown, int gender, bool half = false);
    // The persons of a row of the tree as a group: "Grandparents" two rows up, "Children" one down;
    // empty for the root's row.
    static QString nameOfGeneration(int generation);
};
