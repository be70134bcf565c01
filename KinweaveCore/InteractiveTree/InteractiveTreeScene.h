#pragma once

#include <QColor>
#include <QHash>
#include <QRectF>
#include <QString>
#include <QVector3D>
#include <QVector>

class Family;
class Person;

// Sizes of the tree's parts in scene units, as the viewer wants them drawn: a full-size card and the
// gaps between partners, between other neighbours and between the rows of two generations. Cards of
// minified rows shrink with their gaps.
struct InteractiveTreeLayoutMetrics
{
    float cardWidth = 176;
    float cardDepth = 64;
    float partnersSpacing = 26;
    float siblingsSpacing = 18;
    float generationsSpacing = 64;

    bool operator==(const InteractiveTreeLayoutMetrics &) const = default;
};

// One person on a card. A person may be shown more than once (pedigree collapse, cousins who married).
struct InteractiveTreeSceneCard
{
    enum Role { Root, Ancestor, Descendant, Partner, Sibling, FamilySearchPerson };

    Person *person = nullptr;
    QString familySearchID; // for a person known only by identifier
    // What the service told of that person, once read: name, birth date and gender (local codes).
    QString familySearchDisplayName;
    QString familySearchDisplayBirthDate;
    int familySearchGender = 2;
    QVector3D position; // centre of the card on the ground plane
    float scale = 1; // size relative to a full card
    int generation = 0; // rows above the root count up, rows below count down
    Role role = Root;
    // Shown elsewhere in the tree as well; the relatives of this card are not followed from here.
    bool isDuplicate = false;
    // A living person while living persons are highlighted.
    bool isHighlighted = false;
    // The tree stops at this card although there are parents or children beyond it.
    bool hasHiddenParents = false;
    bool hasHiddenChildren = false;
    QColor color;
    int parentFamily = -1; // the joint this card hangs from as a child, or -1

    float width(const InteractiveTreeLayoutMetrics &metrics) const { return metrics.cardWidth * scale; }
    float depth(const InteractiveTreeLayoutMetrics &metrics) const { return metrics.cardDepth * scale; }
};

// The joint of a family: between its partners' cards, with lines down to its shown children.
struct InteractiveTreeSceneFamily
{
    Family *family = nullptr;
    QVector3D position;
    float scale = 1;
    int generation = 0; // the partners' row
    int man = -1; // card indices, -1 when the slot is empty or not shown
    int woman = -1;
    QVector<int> children;
};

// A row of the tree: one generation, from its near edge to its far edge along z.
struct InteractiveTreeSceneBand
{
    int generation = 0;
    float nearZ = 0; // towards the descendants
    float farZ = 0; // towards the ancestors
    float centreZ = 0;
};

// What the builder yields: the cards and joints placed around the root (at the origin), the rows
// they stand in and the area they cover.
struct InteractiveTreeScene
{
    QVector<InteractiveTreeSceneCard> cards;
    QVector<InteractiveTreeSceneFamily> families;
    QVector<InteractiveTreeSceneBand> bands; // from the lowest generation up
    int rootCard = -1;
    InteractiveTreeLayoutMetrics metrics;
    QRectF bounds; // x across, y of the rectangle = z of the scene
    // Cards by person, in the order they were placed.
    QHash<Person *, QVector<int>> cardsByPerson;
    QHash<Family *, int> familyIndexByFamily;

    bool isEmpty() const { return cards.isEmpty(); }
    int firstCardOfPerson(Person *person) const
    {
        auto it = cardsByPerson.constFind(person);
        return it == cardsByPerson.cend() || it->isEmpty() ? -1 : it->first();
    }
    const InteractiveTreeSceneBand *bandOfGeneration(int generation) const
    {
        for (const InteractiveTreeSceneBand &band : bands) {
            if (band.generation == generation)
                return &band;
        }
        return nullptr;
    }
};
