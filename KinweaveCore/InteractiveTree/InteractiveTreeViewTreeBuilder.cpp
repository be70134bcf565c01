/*
 * Turns a root person or FamilySearch identifier into a flat scene of cards, couple joints and row
 * bands with positions and colours. For a person, SceneBuild first grows nodes for descendants and
 * then ancestors, with x relative to the node they hang from; place turns these into scene
 * positions, placeRows adds z, and colour comes last. Relatives known only to FamilySearch are
 * added between place and placeRows. The builder outlives a build: it keeps the persons read from
 * the service, reads missing ones in batches and emits settingsChanged when a batch arrives.
 */
#include "KinweaveCore/InteractiveTree/InteractiveTreeViewTreeBuilder.h"

#include "KinweaveCore/Drawing/BRDrawing_ColorsHelper.h"
#include "KinweaveCore/Drawing/CommonColorsHelper.h"
#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/FamilySearch/FamilySearchPersonsReadJob.h"
#include "KinweaveCore/Model/Entities/ChildRelation.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Label.h"
#include "KinweaveCore/Model/Entities/Person.h"

#include "platform/ClassRegistry.h"
#include "platform/SoftCheck.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>

KW_REGISTER_CLASS(InteractiveTreeViewTreeBuilder, InteractiveTreeViewTreeBuilder)

namespace {

constexpr float minificationStep = 0.78f;
constexpr float smallestScale = 0.12f;

// The extents of a subtree, row by row, relative to its anchor (row 0 is the subtree's own row).
struct Contour
{
    // left and right have the same length. A row whose left is greater than its right is empty;
    // include makes such rows when it skips ahead, and merge and separation pass over them.
    QVector<float> left;
    QVector<float> right;

    int rows() const { return int(left.size()); }
    void include(int row, float l, float r)
    {
        while (rows() <= row) {
            left.append(std::numeric_limits<float>::max());
            right.append(std::numeric_limits<float>::lowest());
        }
        left[row] = std::min(left[row], l);
        right[row] = std::max(right[row], r);
    }
    // Adds other, whose anchor sits at shift, starting at row firstRow of this contour.
    void merge(const Contour &other, float shift, int firstRow)
    {
        // A child's row 0 lands in row firstRow: merging a child that spans -50 to 50 with shift
        // 120 and firstRow 1 widens row 1 to take in 70 to 170.
        for (int row = 0; row < other.rows(); ++row) {
            if (other.left[row] <= other.right[row])
                include(row + firstRow, other.left[row] + shift, other.right[row] + shift);
        }
    }
    Contour ownRow() const
    {
        Contour own;
        if (rows())
            own.include(0, left[0], right[0]);
        return own;
    }
    // Every row from 1 on as wide as those rows together: branches that keep their full width.
    Contour boxedAboveOwnRow() const
    {
        // With rows 1 and 2 spanning -50 to 50 and -200 to 80, both become -200 to 80, so no
        // neighbouring branch can slip in beside the narrower row. Row 0 keeps its own extent.
        Contour boxed = *this;
        float l = std::numeric_limits<float>::max(), r = std::numeric_limits<float>::lowest();
        for (int row = 1; row < rows(); ++row) {
            l = std::min(l, left[row]);
            r = std::max(r, right[row]);
        }
        for (int row = 1; row < rows(); ++row) {
            boxed.left[row] = l;
            boxed.right[row] = r;
        }
        return boxed;
    }
};

// How far right of a contour ending at leftContour another must start so that no row overlaps:
// the gap of row 0 may differ from the gap of the rows beyond it.
float separation(
    const Contour &leftContour, const Contour &rightContour, float gapOwnRow, float gapFurtherRows)
{
    // The row that needs the most distance decides. With right edges 50 and 120, left edges -50
    // and -60 and gaps 10 and 20, row 0 asks for 50 + 10 + 50 = 110 and row 1 for 120 + 20 + 60 =
    // 200, so the result is 200.
    float needed = std::numeric_limits<float>::lowest();
    // Only rows that both contours have can collide, so a short branch may stand close to a tall
    // one.
    const int rows = std::min(leftContour.rows(), rightContour.rows());
    for (int row = 0; row < rows; ++row) {
        if (leftContour.left[row] > leftContour.right[row]
            || rightContour.left[row] > rightContour.right[row])
            continue;
        const float gap = row == 0 ? gapOwnRow : gapFurtherRows;
        needed = std::max(needed, leftContour.right[row] + gap - rightContour.left[row]);
    }
    // Without a common filled row nothing can overlap, and the anchors may coincide.
    return needed == std::numeric_limits<float>::lowest() ? 0 : needed;
}

// One group of cards in a row with the groups one row further from the root hanging from it. For
// descendants the group is a person with partners, for ancestors a person with brothers and sisters;
// x values are relative to the anchor, the card of the group's person.
struct Node
{
    // The group's person is the first card, at x 0; placeParentsAbove relies on that. cardX runs
    // parallel to cards, and childX to children.
    QVector<int> cards;
    QVector<float> cardX;
    struct Joint
    {
        int family;
        float x;
    };
    QVector<Joint> joints; // in the row of the group's parents (ancestors) or of the group (descendants)
    // Indices into SceneBuild::nodes rather than pointers, since that vector grows while the tree
    // is built.
    QVector<int> children;
    QVector<float> childX;
    Contour contour;
};

// Holds the state of a single build. run or runForFamilySearchID is called once on a fresh object,
// because the cards, the nodes and the sets of persons and families already met are not reset.
class SceneBuild
{
public:
    SceneBuild(const InteractiveTreeViewTreeBuilder &builder, const InteractiveTreeLayoutMetrics &metrics)
        : b(builder)
        , m(metrics)
    {
        scene.metrics = metrics;
    }

    InteractiveTreeScene run(Person *root);
    InteractiveTreeScene runForFamilySearchID(const QString &identifier);

private:
    using FamilySearchTreePerson = InteractiveTreeViewTreeBuilder::FamilySearchTreePerson;
    int addFamilySearchCard(const QString &identifier, int generation);
    int addFamilySearchJoint(int generation, int first, int second);
    void setJointBetween(int joint);
    // The relatives only the service knows of the pinned persons on the cards, at the ends of their rows.
    void extendFromFamilySearch();
    bool signedIn() const;

private:
    int addCard(Person *person, InteractiveTreeSceneCard::Role role, int generation, float scale);
    int addFamily(Family *family, int generation, float scale);
    // Callers ask this before opening a further branch; addCard does not, so a partner or the
    // second parent can still take the count past the maximum.
    bool isFull() const { return scene.cards.size() >= InteractiveTreeViewTreeBuilder::maximumCardCount; }
    float halfWidth(int card) const { return scene.cards[card].width(m) / 2; }
    QList<Person *> sortedChildren(Family *family) const;
    QList<Family *> sortedFamiliesAsParent(Person *person) const;
    static Family *parentsFamily(Person *person);

    int buildDescendantNode(int card, int level, QSet<Person *> &chain);
    int buildAncestorNode(int card, int level, bool fatherSide, QSet<Person *> &chain);
    void placeParentsAbove(Node &node, int level, float groupCentre, Person *person, QSet<Person *> &chain);
    void finishContourOfOwnRow(Node &node);
    // Moves what hangs from an ancestor's group (its parents and further up) sideways.
    void shiftRowsAboveOwn(int nodeIndex, float dx);
    void place(int nodeIndex, float anchorX);
    void placeRows();
    void colour();

    const InteractiveTreeViewTreeBuilder &b;
    const InteractiveTreeLayoutMetrics m;
    InteractiveTreeScene scene;
    QVector<Node> nodes;
    QSet<Person *> shown;
    // Families already laid out with their children. A couple reached again from the other
    // partner's card does not get them a second time unless duplicates are traversed.
    QSet<Family *> expandedFamilies;
};

int SceneBuild::addCard(Person *person, InteractiveTreeSceneCard::Role role, int generation, float scale)
{
    InteractiveTreeSceneCard card;
    card.person = person;
    card.role = role;
    card.generation = generation;
    card.scale = std::max(smallestScale, scale);
    // Asked before the person joins shown, so the first card of a person is the main one and later
    // cards are duplicates. cardsByPerson lists all of them in order of creation.
    card.isDuplicate = person && shown.contains(person);
    const int index = int(scene.cards.size());
    scene.cards.append(card);
    if (person) {
        shown.insert(person);
        scene.cardsByPerson[person].append(index);
    }
    return index;
}

int SceneBuild::addFamily(Family *family, int generation, float scale)
{
    InteractiveTreeSceneFamily joint;
    joint.family = family;
    joint.generation = generation;
    joint.scale = scale;
    const int index = int(scene.families.size());
    scene.families.append(joint);
    // A family can have several joints when its persons are repeated; the lookup by family leads
    // to the first.
    if (!scene.familyIndexByFamily.contains(family))
        scene.familyIndexByFamily.insert(family, index);
    return index;
}

QList<Person *> SceneBuild::sortedChildren(Family *family) const
{
    QList<Person *> children = family->allChildsInFamily();
    switch (b.childSortingMode()) {
    case InteractiveTreeViewTreeBuilder::ChildrenByFirstName:
        std::stable_sort(children.begin(), children.end(), [](const Person *x, const Person *y) {
            return QString::localeAwareCompare(x->firstName(), y->firstName()) < 0;
        });
        break;
    case InteractiveTreeViewTreeBuilder::ChildrenByBirthDate:
    case InteractiveTreeViewTreeBuilder::ChildrenByBirthDateDescending: {
        // Undated children keep their place after the dated ones, in the order they were entered.
        const bool descending =
            b.childSortingMode() == InteractiveTreeViewTreeBuilder::ChildrenByBirthDateDescending;
        // Dated before undated holds in both directions: only the comparison of two valid dates is
        // turned round.
        std::stable_sort(children.begin(), children.end(), [descending](const Person *x, const Person *y) {
            const QDateTime dx = x->cached_birthDateAsDate(), dy = y->cached_birthDateAsDate();
            if (dx.isValid() != dy.isValid())
                return dx.isValid();
            // Two undated children count as equal, which keeps the ordering consistent and lets
            // the stable sort leave them as they were.
            if (!dx.isValid())
                return false;
            return descending ? dy < dx : dx < dy;
        });
        break;
    }
    default:
        break;
    }
    return children;
}

QList<Family *> SceneBuild::sortedFamiliesAsParent(Person *person) const
{
    QList<Family *> families = person->familiesWithPersonAsParent();
    // By marriage date, undated ones last and in their given order. This order decides on which
    // sides buildDescendantNode puts the partners.
    std::stable_sort(families.begin(), families.end(), [](const Family *x, const Family *y) {
        const QDateTime dx = x->cached_marriageDateAsDate(), dy = y->cached_marriageDateAsDate();
        if (dx.isValid() != dy.isValid())
            return dx.isValid();
        return dx.isValid() && dx < dy;
    });
    return families;
}

Family *SceneBuild::parentsFamily(Person *person)
{
    // Biological parents first; the first family a person was entered as a child of otherwise.
    Family *first = nullptr;
    // The search goes on until a relation of type 0 turns up, so a later relation of that type
    // beats an earlier one of another type.
    for (ChildRelation *relation : person->childRelations()) {
        Family *family = relation->family();
        if (!family || !family->isAlive())
            continue;
        if (relation->type() == 0)
            return family;
        if (!first)
            first = family;
    }
    return first;
}

void SceneBuild::finishContourOfOwnRow(Node &node)
{
    // Covers row 0 only; the rows beyond it come from merging the children's contours.
    for (int i = 0; i < node.cards.size(); ++i)
        node.contour.include(
            0, node.cardX[i] - halfWidth(node.cards[i]), node.cardX[i] + halfWidth(node.cards[i]));
}

// A person of the descendants' rows with every partner beside it and the children of each family
// one row lower. Partners go to alternate sides, the first to the right of a man.
int SceneBuild::buildDescendantNode(int card, int level, QSet<Person *> &chain)
{
    // The slot is reserved before the recursion to fix the index, but the node is filled as a
    // local copy and stored at the end: the recursive calls append to nodes, and a reference into
    // it could be left dangling.
    const int nodeIndex = int(nodes.size());
    nodes.append(Node());
    Person *person = scene.cards[card].person;
    const int generation = -level;
    const float scale = b.scaleOfGeneration(generation);
    Node node;
    node.cards.append(card);
    node.cardX.append(0);
    // chain holds the persons on the path from the root to here. It stops endless recursion when
    // someone is entered as their own descendant, which the duplicate check would not do once
    // duplicates are traversed as well.
    const bool follow = person && !chain.contains(person)
        && (!scene.cards[card].isDuplicate || b.traverseFurtherPersonsForDuplicatePersons());
    if (!follow || isFull()) {
        if (person && !person->familiesWithPersonAsParent().isEmpty())
            scene.cards[card].hasHiddenChildren = true;
        finishContourOfOwnRow(node);
        nodes[nodeIndex] = node;
        return nodeIndex;
    }
    chain.insert(person);
    const float gap = m.partnersSpacing * scale;
    // The outer edges of the group so far; the next partner on a side goes beyond them. With cards
    // 100 wide and a gap of 20, the first partner on the right has its joint at 60 and its centre
    // at 120 and moves rightEdge from 50 to 170; the next one on that side gets its joint at 180
    // and its centre at 240.
    float rightEdge = halfWidth(card), leftEdge = -halfWidth(card);
    int firstSide = person->gender() == 1 ? -1 : 1;
    const QList<Family *> families = sortedFamiliesAsParent(person);
    struct FamilyBlock
    {
        int joint;
        float jointX;
        QVector<int> children;
    };
    QVector<FamilyBlock> blocks;
    for (int k = 0; k < families.size(); ++k) {
        Family *family = families[k];
        // Sides alternate with k: for a firstSide of 1, families 0, 1 and 2 go right, left and
        // right.
        const int side = k % 2 == 0 ? firstSide : -firstSide;
        const int joint = addFamily(family, generation, scale);
        Person *partner = family->partnerForPerson(person);
        float jointX;
        if (partner) {
            const int partnerCard = addCard(partner, InteractiveTreeSceneCard::Partner, generation, scale);
            const float half = halfWidth(partnerCard);
            float partnerX;
            if (side > 0) {
                jointX = rightEdge + gap / 2;
                partnerX = rightEdge + gap + half;
                rightEdge = partnerX + half;
            } else {
                jointX = leftEdge - gap / 2;
                partnerX = leftEdge - gap - half;
                leftEdge = partnerX - half;
            }
            node.cards.append(partnerCard);
            node.cardX.append(partnerX);
            (family->man() == partner ? scene.families[joint].man : scene.families[joint].woman) =
                partnerCard;
        } else {
            // Without a partner the joint still takes up one gap on its side, so that a later
            // family there does not get its joint in the same place.
            jointX = side > 0 ? rightEdge + gap / 2 : leftEdge - gap / 2;
            (side > 0 ? rightEdge : leftEdge) += side * gap;
        }
        (family->man() == person ? scene.families[joint].man : scene.families[joint].woman) = card;
        FamilyBlock block {joint, jointX, {}};
        const bool expand =
            b.traverseFurtherPersonsForDuplicatePersons() || !expandedFamilies.contains(family);
        const QList<Person *> children = sortedChildren(family);
        // Existing children are left out at the last level, for a family already expanded, or when
        // the tree is full, and the card is marked instead. With a maximum level of 0 even the
        // root's children are hidden.
        if (!children.isEmpty() && (level >= b.maximumDescendantsLevel() || !expand || isFull())) {
            scene.cards[card].hasHiddenChildren = true;
        } else {
            expandedFamilies.insert(family);
            for (Person *child : children) {
                if (isFull())
                    break;
                const int childCard = addCard(child, InteractiveTreeSceneCard::Descendant, generation - 1,
                    b.scaleOfGeneration(generation - 1));
                scene.cards[childCard].parentFamily = joint;
                scene.families[joint].children.append(childCard);
                // A child's whole subtree is finished before its next sibling starts, so its
                // contour is ready when the siblings are set side by side below. An early subtree
                // can therefore also use up the card limit.
                block.children.append(buildDescendantNode(childCard, level + 1, chain));
            }
        }
        blocks.append(block);
    }
    // Taken out again because chain is a path, not a record: the same person may turn up in
    // another branch.
    chain.remove(person);
    finishContourOfOwnRow(node);
    for (const FamilyBlock &block : blocks)
        node.joints.append({block.joint, block.jointX});

    // Each family's children side by side, centred under its joint; families from left to right,
    // pushed apart where their children would overlap, then the whole row of children re-centred.
    std::sort(blocks.begin(), blocks.end(),
        [](const FamilyBlock &x, const FamilyBlock &y) { return x.jointX < y.jointX; });
    Contour below;
    bool anyBelow = false;
    // Sum of the pushes to the right. Half of it is taken back from all children afterwards, so
    // the row stays balanced instead of drifting right. Take two families with one child each,
    // cards 100 wide, joints at -60 and 60 and a gap of 30: the second child needs x 70, totalPush
    // becomes 10, and the children end at -65 and 65.
    float totalPush = 0;
    const float childGap = m.siblingsSpacing * b.scaleOfGeneration(generation - 1);
    QVector<int> placedChildren;
    QVector<float> placedX;
    for (const FamilyBlock &block : blocks) {
        if (block.children.isEmpty())
            continue;
        Contour blockContour;
        QVector<float> xs;
        float x = 0;
        for (int i = 0; i < block.children.size(); ++i) {
            const Contour &c = nodes[block.children[i]].contour;
            // Measured against all earlier siblings merged together, since a deep subtree further
            // left can reach past the direct neighbour.
            if (i > 0)
                x = separation(blockContour, c, childGap, childGap);
            xs.append(x);
            blockContour.merge(c, x, 0);
        }
        // The middle between the first and last child cards, not of their subtrees' extents.
        // Children at 0, 120 and 300 have their middle at 150; under a joint at 60 they shift by
        // -90, to -90, 30 and 210.
        const float centre = (xs.first() + xs.last()) / 2;
        float shift = block.jointX - centre;
        if (anyBelow) {
            const float needed = separation(below, blockContour, childGap, childGap);
            if (needed > shift) {
                totalPush += needed - shift;
                shift = needed;
            }
        }
        for (int i = 0; i < block.children.size(); ++i) {
            placedChildren.append(block.children[i]);
            placedX.append(xs[i] + shift);
        }
        below.merge(blockContour, shift, 0);
        anyBelow = true;
    }
    for (int i = 0; i < placedChildren.size(); ++i) {
        node.children.append(placedChildren[i]);
        node.childX.append(placedX[i] - totalPush / 2);
    }
    // The children's own row becomes row 1 here. It gets the same correction as childX, so that
    // contour and positions agree.
    if (anyBelow)
        node.contour.merge(below, -totalPush / 2, 1);
    nodes[nodeIndex] = node;
    return nodeIndex;
}

// Above a row group: the parents' block (the father's branch left, the mother's right) with the
// parents' joint over the middle of the group.
void SceneBuild::placeParentsAbove(
    Node &node, int level, float groupCentre, Person *person, QSet<Person *> &chain)
{
    Family *family = parentsFamily(person);
    if (!family)
        return;
    const int generation = level + 1;
    // Nothing is built past the last level; the group's own card is marked only if the family has
    // a man or woman entered.
    if (level >= b.maximumAncestorsLevel() || isFull()) {
        if (family->man() || family->woman())
            scene.cards[node.cards.first()].hasHiddenParents = true;
        return;
    }
    const float scale = b.scaleOfGeneration(generation);
    const int joint = addFamily(family, generation, scale);
    const int ownCard = node.cards.first();
    scene.cards[ownCard].parentFamily = joint;
    scene.families[joint].children.append(ownCard);
    // Brothers and sisters in the group come from the same couple, so they share its joint.
    for (int i = 1; i < node.cards.size(); ++i) {
        scene.cards[node.cards[i]].parentFamily = joint;
        scene.families[joint].children.append(node.cards[i]);
    }
    int fatherNode = -1, motherNode = -1;
    if (Person *father = family->man()) {
        const int fatherCard = addCard(father, InteractiveTreeSceneCard::Ancestor, generation, scale);
        scene.families[joint].man = fatherCard;
        // The father's branch is built completely before the mother's card is added, so ancestors
        // common to both sides are met first on the father's and come up as duplicates on the
        // mother's.
        fatherNode = buildAncestorNode(fatherCard, generation, true, chain);
    }
    if (Person *mother = family->woman()) {
        const int motherCard = addCard(mother, InteractiveTreeSceneCard::Ancestor, generation, scale);
        scene.families[joint].woman = motherCard;
        motherNode = buildAncestorNode(motherCard, generation, false, chain);
    }
    const float gap = m.partnersSpacing * scale;
    // Looks the node up at the time of the call and returns a copy, so the merges at the end see
    // the contours as shiftRowsAboveOwn left them. With the setting off, branches are boxed and do
    // not interlock.
    const auto contourOf = [&](int n) {
        return b.adjustAncestorsPositionsForBetterSpaceUsage() ? nodes[n].contour
                                                               : nodes[n].contour.boxedAboveOwnRow();
    };
    float jointX, fatherX = 0, motherX = 0;
    if (fatherNode >= 0 && motherNode >= 0) {
        // The father's anchor is at 0, so the distance between the two anchors is the mother's x.
        motherX = separation(contourOf(fatherNode), contourOf(motherNode), gap, m.siblingsSpacing * scale);
        // The root's parents stand side by side however wide their own ancestors are: what would
        // collide above them moves outwards instead of pushing the two apart.
        if (level == 0) {
            const float ownRow =
                separation(contourOf(fatherNode).ownRow(), contourOf(motherNode).ownRow(), gap, 0);
            // If the full contours need 300 and the parents' own rows only 120, the father's
            // ancestors move 90 to the left and the mother's 90 to the right. That keeps those
            // branches 300 apart while the parents stand 120 apart.
            if (motherX > ownRow) {
                shiftRowsAboveOwn(fatherNode, -(motherX - ownRow) / 2);
                shiftRowsAboveOwn(motherNode, (motherX - ownRow) / 2);
                motherX = ownRow;
            }
        }
        // The joint goes halfway between the facing edges of the two cards. Brothers and sisters
        // stand on the outer sides, so none of them is in between. With half widths of 50 and the
        // mother at 120 the edges are 50 and 70, and the joint is at 60.
        const float fatherRight = halfWidth(scene.families[joint].man);
        const float motherLeft = motherX - halfWidth(scene.families[joint].woman);
        jointX = (fatherRight + motherLeft) / 2;
    } else if (fatherNode >= 0) {
        // A single parent keeps the place it would have in a couple, half a gap beside the joint.
        jointX = halfWidth(scene.families[joint].man) + gap / 2;
    } else if (motherNode >= 0) {
        jointX = -halfWidth(scene.families[joint].woman) - gap / 2;
    } else {
        // A family without parents entered: the joint alone marks it.
        jointX = 0;
    }
    // Up to here x counts from the father's card, or from the mother's if she is alone; the shift
    // carries it over to the group's anchor, with the joint at groupCentre. For a joint at 60 and
    // a centre of 0, parents at 0 and 120 go to -60 and 60.
    const float shift = groupCentre - jointX;
    node.joints.append({joint, groupCentre});
    if (fatherNode >= 0) {
        node.children.append(fatherNode);
        node.childX.append(fatherX + shift);
        node.contour.merge(contourOf(fatherNode), fatherX + shift, 1);
    }
    if (motherNode >= 0) {
        node.children.append(motherNode);
        node.childX.append(motherX + shift);
        node.contour.merge(contourOf(motherNode), motherX + shift, 1);
    }
}

// An ancestor with the brothers and sisters the settings show, on the outer side (the left of a
// father, the right of a mother), and the ancestor's parents above.
int SceneBuild::buildAncestorNode(int card, int level, bool fatherSide, QSet<Person *> &chain)
{
    const int nodeIndex = int(nodes.size());
    nodes.append(Node());
    Person *person = scene.cards[card].person;
    Node node;
    node.cards.append(card);
    node.cardX.append(0);
    // A card that is no duplicate cannot belong to someone in chain, because everyone there has a
    // card already. So only traversed duplicates need the check that stops a person from being
    // followed as their own ancestor without end.
    const bool follow = !scene.cards[card].isDuplicate
        || (b.traverseFurtherPersonsForDuplicatePersons() && !chain.contains(person));
    if (!follow) {
        if (Family *family = parentsFamily(person); family && (family->man() || family->woman()))
            scene.cards[card].hasHiddenParents = true;
        finishContourOfOwnRow(node);
        nodes[nodeIndex] = node;
        return nodeIndex;
    }
    const float scale = b.scaleOfGeneration(level);
    float groupLeft = 0, groupRight = 0;
    // Levels count from the root's row at 0, so a maximum of 1 shows brothers and sisters of the
    // root only, and 2 those of the parents as well.
    if (level < b.brothersAndSistersMaximumLevel()) {
        if (Family *family = parentsFamily(person)) {
            const float siblingScale = scale * float(b.minificationFactorOfOtherBrothersAndSisters());
            QList<Person *> siblings = sortedChildren(family);
            siblings.removeAll(person);
            // The father's brothers and sisters stand left of him in their order, the mother's right.
            float edge = fatherSide ? -halfWidth(card) : halfWidth(card);
            const float gap = m.siblingsSpacing * scale;
            const int count = int(siblings.size());
            for (int i = 0; i < count && !isFull(); ++i) {
                // Starts next to the ancestor and works outwards. For A, B, C the father's side
                // places C, B, A going left, which reads A, B, C, father; the mother's side places
                // A, B, C going right.
                Person *sibling = siblings[fatherSide ? count - 1 - i : i];
                const int siblingCard =
                    addCard(sibling, InteractiveTreeSceneCard::Sibling, level, siblingScale);
                const float half = halfWidth(siblingCard);
                const float x = fatherSide ? edge - gap - half : edge + gap + half;
                edge = fatherSide ? x - half : x + half;
                node.cards.append(siblingCard);
                node.cardX.append(x);
                // Tracks card centres, with the ancestor's own at 0. A mother's siblings at 110
                // and 210 give a middle of 105, and the joint of her parents goes there.
                groupLeft = std::min(groupLeft, x);
                groupRight = std::max(groupRight, x);
            }
        }
    }
    finishContourOfOwnRow(node);
    chain.insert(person);
    placeParentsAbove(node, level, (groupLeft + groupRight) / 2, person, chain);
    chain.remove(person);
    nodes[nodeIndex] = node;
    return nodeIndex;
}

// Cards in the node's own row stay where they are. The joints move because an ancestor's joints
// lie in the parents' row, and shifting childX is enough to carry whole branches along, as deeper
// positions are relative. The contour has to follow, since placeParentsAbove merges it afterwards.
void SceneBuild::shiftRowsAboveOwn(int nodeIndex, float dx)
{
    Node &node = nodes[nodeIndex];
    for (Node::Joint &joint : node.joints)
        joint.x += dx;
    for (float &x : node.childX)
        x += dx;
    for (int row = 1; row < node.contour.rows(); ++row) {
        node.contour.left[row] += dx;
        node.contour.right[row] += dx;
    }
}

// Adds up the relative x values on the way down; z is left to placeRows. nodes must not grow
// during this recursion, as node is a reference into it.
void SceneBuild::place(int nodeIndex, float anchorX)
{
    const Node &node = nodes[nodeIndex];
    for (int i = 0; i < node.cards.size(); ++i)
        scene.cards[node.cards[i]].position.setX(anchorX + node.cardX[i]);
    for (const Node::Joint &joint : node.joints)
        scene.families[joint.family].position.setX(anchorX + joint.x);
    for (int i = 0; i < node.children.size(); ++i)
        place(node.children[i], anchorX + node.childX[i]);
}

// Rows along z: the root's row at 0, ancestors towards negative z; each row as deep as its cards,
// the gap between two rows scaled with them.
void SceneBuild::placeRows()
{
    int lowest = 0, highest = 0;
    for (const InteractiveTreeSceneCard &card : std::as_const(scene.cards)) {
        lowest = std::min(lowest, card.generation);
        highest = std::max(highest, card.generation);
    }
    QHash<int, InteractiveTreeSceneBand> bands;
    const auto depthOf = [&](int g) {
        return m.cardDepth * b.scaleOfGeneration(g);
    };
    const auto gapBetween = [&](int g1, int g2) {
        return m.generationsSpacing * (b.scaleOfGeneration(g1) + b.scaleOfGeneration(g2)) / 2;
    };
    InteractiveTreeSceneBand root {0, depthOf(0) / 2, -depthOf(0) / 2, 0};
    bands.insert(0, root);
    for (int g = 1; g <= highest; ++g) {
        // Read before the insert, which may move the hash's entries and leave this reference
        // dangling.
        const InteractiveTreeSceneBand &previous = bands[g - 1];
        // Half the previous row, the gap and half this row. With a card depth of 60, a spacing of
        // 40 and scales of 1 and 0.78, row 1 lies 30 + 35.6 + 23.4 = 89 beyond the root's row, at
        // -89.
        const float centre = previous.centreZ - depthOf(g - 1) / 2 - gapBetween(g - 1, g) - depthOf(g) / 2;
        bands.insert(g, {g, 0, 0, centre});
    }
    for (int g = -1; g >= lowest; --g) {
        const InteractiveTreeSceneBand &previous = bands[g + 1];
        const float centre = previous.centreZ + depthOf(g + 1) / 2 + gapBetween(g + 1, g) + depthOf(g) / 2;
        bands.insert(g, {g, 0, 0, centre});
    }
    // A band reaches halfway into the gaps around its row.
    for (int g = lowest; g <= highest; ++g) {
        InteractiveTreeSceneBand &band = bands[g];
        // Neighbouring bands meet in the middle of their gap because both take half of the same
        // value: with the numbers above, row 0 ends and row 1 begins at -47.8. The outermost rows
        // have no neighbour there and use half a gap of their own scale.
        band.nearZ =
            band.centreZ + depthOf(g) / 2 + (g > lowest ? gapBetween(g, g - 1) / 2 : gapBetween(g, g) / 2);
        band.farZ =
            band.centreZ - depthOf(g) / 2 - (g < highest ? gapBetween(g, g + 1) / 2 : gapBetween(g, g) / 2);
        // Appended from the lowest generation to the highest, so the first band is the nearest and
        // the last the farthest; the bounds below depend on it.
        scene.bands.append(band);
    }
    for (InteractiveTreeSceneCard &card : scene.cards)
        card.position.setZ(bands[card.generation].centreZ);
    for (InteractiveTreeSceneFamily &family : scene.families)
        family.position.setZ(bands[family.generation].centreZ);
    // Starting at 0 keeps x 0 inside the bounds, wherever the cards are.
    float left = 0, right = 0;
    for (const InteractiveTreeSceneCard &card : std::as_const(scene.cards)) {
        left = std::min(left, card.position.x() - card.width(m) / 2);
        right = std::max(right, card.position.x() + card.width(m) / 2);
    }
    const float far = scene.bands.isEmpty() ? 0 : scene.bands.last().farZ;
    const float near = scene.bands.isEmpty() ? 0 : scene.bands.first().nearZ;
    // A rectangle in the x and z plane: its y is z, with the top at the far edge.
    scene.bounds = QRectF(left, far, right - left, near - far);
}

void SceneBuild::colour()
{
    // The mode applies to persons of the database only. Cards known just from the service are
    // coloured by gender in every mode and skip the highlighting.
    const int mode = b.personColoringMode();
    for (InteractiveTreeSceneCard &card : scene.cards) {
        Person *person = card.person;
        if (!person) {
            card.color = card.familySearchGender == PersonFamilySearchEntry::Male
                ? CommonColorsHelper::manColor()
                : card.familySearchGender == PersonFamilySearchEntry::Female
                ? CommonColorsHelper::womanColor()
                : CommonColorsHelper::unknownGenderColor();
            continue;
        }
        switch (mode) {
        case InteractiveTreeViewTreeBuilder::ColorByGeneration:
            card.color = CommonColorsHelper::colorForHierarchicalLevel(card.generation);
            break;
        case InteractiveTreeViewTreeBuilder::ColorByFirstLabel: {
            const QList<Label *> labels = person->assignedLabels();
            const QColor color = labels.isEmpty()
                ? QColor()
                : BRDrawing_ColorsHelper::plattformColorFromString(labels.first()->colorString());
            // No label at all and a first label without a valid colour both end in the same grey.
            card.color = color.isValid() ? color : QColor(0xDD, 0xDD, 0xDD);
            break;
        }
        case InteractiveTreeViewTreeBuilder::ColorNone:
            card.color = QColor(0xE4, 0xE4, 0xE4);
            break;
        default:
            card.color = person->gender() == 0 ? CommonColorsHelper::manColor()
                : person->gender() == 1        ? CommonColorsHelper::womanColor()
                                               : CommonColorsHelper::unknownGenderColor();
            break;
        }
        card.isHighlighted = b.highlightLivingPersons() && person->isLiving();
    }
}

// The descendants come first, because the width of the root with its partners decides where the
// root's brothers and sisters can start. The root's card then belongs to two nodes, one downwards
// and one upwards, and both are placed with their anchor at 0 so that they agree.
InteractiveTreeScene SceneBuild::run(Person *root)
{
    const int rootCard = addCard(root, InteractiveTreeSceneCard::Root, 0, 1);
    scene.rootCard = rootCard;
    QSet<Person *> chain;
    const int rootNode = buildDescendantNode(rootCard, 0, chain);

    // The root's row upwards: the root's own group (root and partners) between its older and
    // younger brothers and sisters, the parents above the root.
    Node up;
    up.cards.append(rootCard);
    up.cardX.append(0);
    // A reference into nodes, good only until placeParentsAbove appends to that vector; the uses
    // below come before that.
    const Contour &own = nodes[rootNode].contour;
    Family *parents = parentsFamily(root);
    if (parents && b.brothersAndSistersMaximumLevel() > 0) {
        const QList<Person *> children = sortedChildren(parents);
        const int rootIndex = int(children.indexOf(root));
        const float scale = float(b.minificationFactorOfBrothersAndSistersOfRootPerson());
        const float gap = m.siblingsSpacing;
        float leftEdge = own.rows() ? own.left[0] : -halfWidth(rootCard);
        float rightEdge = own.rows() ? own.right[0] : halfWidth(rootCard);
        for (int i = rootIndex - 1; i >= 0 && !isFull(); --i) {
            const int c = addCard(children[i], InteractiveTreeSceneCard::Sibling, 0, scale);
            const float x = leftEdge - gap - halfWidth(c);
            leftEdge = x - halfWidth(c);
            up.cards.append(c);
            up.cardX.append(x);
        }
        // Both loops go outwards from the root and start beyond the partners: if these reach to
        // 170, a card with a half width of 40 and a gap of 20 is centred at 230.
        for (int i = rootIndex + 1; i < children.size() && !isFull(); ++i) {
            const int c = addCard(children[i], InteractiveTreeSceneCard::Sibling, 0, scale);
            const float x = rightEdge + gap + halfWidth(c);
            rightEdge = x + halfWidth(c);
            up.cards.append(c);
            up.cardX.append(x);
        }
    }
    finishContourOfOwnRow(up);
    // buildAncestorNode adds its own person to the chain; the root has to be added by hand, so
    // that a line of ancestors leading back to it ends there.
    chain.insert(root);
    // The parents over the root itself, not over the middle of all their children.
    placeParentsAbove(up, 0, 0, root, chain);
    chain.remove(root);
    const int upNode = int(nodes.size());
    nodes.append(up);

    place(rootNode, 0);
    place(upNode, 0);
    // Needs the x positions that place has just set, and has to come before placeRows, which gives
    // new rows their bands and takes the new cards into the bounds.
    if (b.extendTreeFromFamilySearch() && signedIn())
        extendFromFamilySearch();
    placeRows();
    colour();
    return scene;
}

bool SceneBuild::signedIn() const
{
    FamilySearchCoordinator *coordinator = b.familySearchCoordinator();
    return coordinator && coordinator->isLoggedIn();
}

int SceneBuild::addFamilySearchCard(const QString &identifier, int generation)
{
    InteractiveTreeSceneCard card;
    card.familySearchID = identifier;
    card.role = InteractiveTreeSceneCard::FamilySearchPerson;
    card.generation = generation;
    card.scale = b.scaleOfGeneration(generation);
    // A person not read yet gets a card with the identifier but no name, birth date or gender; a
    // build after the read fills them in.
    if (const FamilySearchTreePerson *known = b.familySearchPerson(identifier)) {
        card.familySearchDisplayName = known->entry.displayFullName();
        card.familySearchDisplayBirthDate = known->entry.displayBirthDate();
        card.familySearchGender = known->entry.gender;
    }
    scene.cards.append(card);
    return int(scene.cards.size()) - 1;
}

// A couple of the service: the joint between the two cards (either may be -1), man and woman by
// what the service says of their gender.
int SceneBuild::addFamilySearchJoint(int generation, int first, int second)
{
    InteractiveTreeSceneFamily joint;
    joint.generation = generation;
    joint.scale = b.scaleOfGeneration(generation);
    const bool firstIsWoman =
        first >= 0 && scene.cards[first].familySearchGender == PersonFamilySearchEntry::Female;
    const bool secondIsMan =
        second >= 0 && scene.cards[second].familySearchGender == PersonFamilySearchEntry::Male;
    // The pair is swapped if either gender contradicts the given order; with nothing known, first
    // counts as the man. A female root at index 0 and a partner at index 3 give man 3 and woman 0,
    // and a female first without a second gives man -1.
    joint.man = firstIsWoman || secondIsMan ? second : first;
    joint.woman = firstIsWoman || secondIsMan ? first : second;
    scene.families.append(joint);
    return int(scene.families.size()) - 1;
}

void SceneBuild::setJointBetween(int joint)
{
    InteractiveTreeSceneFamily &family = scene.families[joint];
    // If one side is missing, both indices name the same card and the joint takes its x.
    const int a = family.man >= 0 ? family.man : family.woman;
    const int c = family.woman >= 0 ? family.woman : family.man;
    if (a < 0)
        return;
    family.position.setX((scene.cards[a].position.x() + scene.cards[c].position.x()) / 2);
}

// Shows the root with one couple of parents, its partners and its children, spaced by fixed steps
// without nodes or contours. While nothing is known of the root the scene is a single card, and
// the read requested here serves a later build.
InteractiveTreeScene SceneBuild::runForFamilySearchID(const QString &identifier)
{
    const int root = addFamilySearchCard(identifier, 0);
    scene.rootCard = root;
    const FamilySearchTreePerson *known = b.familySearchPerson(identifier);
    if (!known || !known->relativesRead)
        b.requestFamilySearchPersons({identifier});
    if (known) {
        QStringList missing;
        const auto want = [&](const QString &id) {
            if (!id.isEmpty() && !b.familySearchPerson(id))
                missing.append(id);
        };
        const float width = m.cardWidth;
        // Parents: the first couple the service names, over the root.
        if (!known->fathers.isEmpty()) {
            // addFamilySearchPersons fills fathers and mothers in pairs, so mothers has a first
            // entry too; either may be empty when that parent is unknown.
            const QString father = known->fathers.first(), mother = known->mothers.first();
            want(father);
            want(mother);
            const float scale = b.scaleOfGeneration(1);
            // Half the distance between the parents' centres: at width 100, scale 1 and spacing 20
            // they stand at -60 and 60. A parent alone goes straight over the root.
            const float offset = (width * scale + m.partnersSpacing * scale) / 2;
            const int f = father.isEmpty() ? -1 : addFamilySearchCard(father, 1);
            const int mo = mother.isEmpty() ? -1 : addFamilySearchCard(mother, 1);
            if (f >= 0)
                scene.cards[f].position.setX(mo >= 0 ? -offset : 0);
            if (mo >= 0)
                scene.cards[mo].position.setX(f >= 0 ? offset : 0);
            const int joint = addFamilySearchJoint(1, f, mo);
            setJointBetween(joint);
            scene.families[joint].children.append(root);
        }
        // Partners to the right of the root, each couple's children below it; children without
        // another parent hang from the root alone.
        float right = width / 2;
        QStringList partners = known->partners;
        // A child's other parent may not be named in any couple with the root. It still needs a
        // card and joint, or the child would fall back to the root's own joint.
        for (const auto &[child, other] : known->childrenWithOtherParent) {
            if (!other.isEmpty() && !partners.contains(other))
                partners.append(other);
        }
        QList<int> joints;
        QList<QString> jointPartners;
        for (const QString &partner : std::as_const(partners)) {
            want(partner);
            const int card = addFamilySearchCard(partner, 0);
            // right is the outer edge of the last card placed: with width 100 and spacing 20,
            // partners stand at 120, 240 and so on.
            scene.cards[card].position.setX(right + m.partnersSpacing + width / 2);
            right += m.partnersSpacing + width;
            const int joint = addFamilySearchJoint(0, root, card);
            setJointBetween(joint);
            joints.append(joint);
            jointPartners.append(partner);
        }
        QList<std::pair<int, QString>> children; // joint, child
        for (const auto &[child, other] : known->childrenWithOtherParent) {
            want(child);
            qsizetype at = jointPartners.indexOf(other);
            // All named other parents have a joint by now, so this is a child whose other parent
            // is unknown. The first such child makes a joint for the root alone, and the others
            // share it.
            if (at < 0) {
                at = jointPartners.indexOf(QString());
                if (at < 0) {
                    joints.append(addFamilySearchJoint(0, root, -1));
                    scene.families[joints.last()].position.setX(0);
                    jointPartners.append(QString());
                    at = joints.size() - 1;
                }
            }
            children.append({joints[at], child});
        }
        // Children follow their joints from left to right, so those of different couples do not
        // mix; within a couple their order stays.
        std::stable_sort(children.begin(), children.end(), [this](const auto &x, const auto &y) {
            return scene.families[x.first].position.x() < scene.families[y.first].position.x();
        });
        const float childScale = b.scaleOfGeneration(-1);
        const float step = width * childScale + m.siblingsSpacing * childScale;
        // The row is centred between the root and the last partner. With one partner at 120 the
        // middle is 60, and two children with a step of 120 stand at 0 and 120.
        float x =
            (scene.cards[root].position.x() + right - width / 2) / 2 - step * float(children.size() - 1) / 2;
        for (const auto &[joint, child] : children) {
            const int card = addFamilySearchCard(child, -1);
            scene.cards[card].position.setX(x);
            scene.cards[card].parentFamily = joint;
            scene.families[joint].children.append(card);
            x += step;
        }
        if (!missing.isEmpty())
            b.requestFamilySearchPersons(missing);
    }
    placeRows();
    colour();
    return scene;
}

// Goes a single step beyond the database: cards added here are not in pinned, so their own
// relatives are not followed.
void SceneBuild::extendFromFamilySearch()
{
    QSet<QString> shownIDs;
    QList<int> pinned;
    for (int i = 0; i < scene.cards.size(); ++i) {
        const InteractiveTreeSceneCard &card = scene.cards[i];
        if (!card.person)
            continue;
        const QString id = card.person->familySearchID();
        if (id.isEmpty())
            continue;
        // Collected from duplicates too, so that no relative on the tree gets another card; but
        // only a person's first card is extended.
        shownIDs.insert(id);
        if (!card.isDuplicate)
            pinned.append(i);
    }
    // The right end of each row, where the service's relatives line up.
    QHash<int, float> rowEnd;
    for (const InteractiveTreeSceneCard &card : std::as_const(scene.cards)) {
        const float edge = card.position.x() + card.width(m) / 2;
        // The edge as default value lets the first card of a row set its end, even where that is
        // negative.
        rowEnd[card.generation] = std::max(rowEnd.value(card.generation, edge), edge);
    }
    QStringList toRead;
    // The new card's index, or -1 when the person is on the tree already (or the tree is full).
    const auto addAtRowEnd = [&](const QString &id, int generation) {
        if (id.isEmpty() || shownIDs.contains(id) || isFull())
            return -1;
        shownIDs.insert(id);
        const int card = addFamilySearchCard(id, generation);
        const float gap = m.siblingsSpacing * scene.cards[card].scale;
        // In a row without cards this start value puts the new card's centre at x 0. Otherwise, a
        // row ending at 200 with a gap of 20 and a width of 100 gets its card at 270 and then ends
        // at 320.
        const float end = rowEnd.value(generation, -scene.cards[card].width(m) / 2 - gap);
        scene.cards[card].position.setX(end + gap + scene.cards[card].width(m) / 2);
        rowEnd[generation] = end + gap + scene.cards[card].width(m);
        if (!b.familySearchPerson(id))
            toRead.append(id);
        return card;
    };
    QStringList notRead;
    for (int index : std::as_const(pinned)) {
        // Copied, and the card is reached by index each time, because addFamilySearchCard appends
        // to scene.cards and can move its elements.
        const QString id = scene.cards[index].person->familySearchID();
        const int generation = scene.cards[index].generation;
        const FamilySearchTreePerson *known = b.familySearchPerson(id);
        if (!known || !known->relativesRead) {
            notRead.append(id);
            continue;
        }
        // Joints tie the new cards to the pinned one: parents over it (where the tree shows none of
        // its own), partners beside it, children below it.
        for (qsizetype i = 0; i < known->fathers.size(); ++i) {
            const int father = addAtRowEnd(known->fathers.at(i), generation + 1);
            const int mother = addAtRowEnd(known->mothers.value(i), generation + 1);
            // A joint is made only for a couple with a new card and a pinned card that has no
            // parents yet. Once parentFamily is set, further parents stand in the row without one.
            if ((father >= 0 || mother >= 0) && scene.cards[index].parentFamily < 0) {
                const int joint = addFamilySearchJoint(generation + 1, father, mother);
                setJointBetween(joint);
                scene.families[joint].children.append(index);
                scene.cards[index].parentFamily = joint;
            }
        }
        for (const QString &partner : known->partners) {
            const int card = addAtRowEnd(partner, generation);
            if (card >= 0)
                setJointBetween(addFamilySearchJoint(generation, index, card));
        }
        int childrenJoint = -1;
        for (const auto &[child, other] : known->childrenWithOtherParent) {
            const int card = addAtRowEnd(child, generation - 1);
            if (card < 0)
                continue;
            // One joint serves all the newly added children. It is made with the first of them, so
            // a person without new children gets no empty joint, and it sits at the card's own x
            // whoever the other parent is.
            if (childrenJoint < 0) {
                childrenJoint = addFamilySearchJoint(generation, index, -1);
                scene.families[childrenJoint].position.setX(scene.cards[index].position.x());
            }
            scene.families[childrenJoint].children.append(card);
            scene.cards[card].parentFamily = childrenJoint;
        }
    }
    // The pinned persons are queued ahead of the new cards: their relatives can extend the tree,
    // while the new cards only lack their details.
    if (!notRead.isEmpty())
        b.requestFamilySearchPersons(notRead);
    if (!toRead.isEmpty())
        b.requestFamilySearchPersons(toRead);
}

} // namespace

InteractiveTreeViewTreeBuilder::InteractiveTreeViewTreeBuilder() = default;

InteractiveTreeViewTreeBuilder::~InteractiveTreeViewTreeBuilder()
{
    // The callbacks of a read under way capture this builder, so the read is cancelled before the
    // builder goes.
    if (FamilySearchPersonsReadJob *job = m_familySearchReadJob)
        job->cancel();
}

void InteractiveTreeViewTreeBuilder::setFamilySearchCoordinator(FamilySearchCoordinator *coordinator)
{
    m_coordinator = coordinator;
}

FamilySearchCoordinator *InteractiveTreeViewTreeBuilder::familySearchCoordinator() const
{
    return m_coordinator;
}

const InteractiveTreeViewTreeBuilder::FamilySearchTreePerson *
InteractiveTreeViewTreeBuilder::familySearchPerson(const QString &familySearchID) const
{
    const auto found = m_familySearchPersons.constFind(familySearchID);
    // Points into the hash, so it must not be kept: addFamilySearchPersons can move or replace the
    // entries.
    return found == m_familySearchPersons.cend() ? nullptr : &*found;
}

void InteractiveTreeViewTreeBuilder::requestFamilySearchPersons(const QStringList &familySearchIDs) const
{
    // While signed out nothing is recorded as requested, so the same persons can be asked for
    // after signing in.
    if (!m_coordinator || !m_coordinator->isLoggedIn())
        return;
    bool added = false;
    for (const QString &id : familySearchIDs) {
        // An identifier stays in the set after its read, whether that succeeded or not. Without
        // this, each new build would request the same missing persons again.
        if (id.isEmpty() || m_familySearchRequested.contains(id))
            continue;
        m_familySearchRequested.insert(id);
        m_familySearchWaiting.append(id);
        added = true;
    }
    // With a read under way the new identifiers only wait; its end sends the next batch.
    if (added && !m_familySearchReadJob)
        sendNextFamilySearchRead();
}

void InteractiveTreeViewTreeBuilder::setFamilySearchBusy(bool busy) const
{
    if (m_familySearchIntegrationIsBusy == busy)
        return;
    m_familySearchIntegrationIsBusy = busy;
    // Builds are const and lead here through their requests, so the notification needs the cast.
    const_cast<InteractiveTreeViewTreeBuilder *>(this)->didChangeValueForKey(
        QStringLiteral("familySearchIntegrationIsBusy"));
}

void InteractiveTreeViewTreeBuilder::sendNextFamilySearchRead() const
{
    // The service reads a limited number of persons at once.
    constexpr int personsPerRead = 50;
    // Runs again after each read, so this is also where a series of reads ends and the busy state
    // goes off.
    if (m_familySearchWaiting.isEmpty() || !m_coordinator || !m_coordinator->isLoggedIn()) {
        m_familySearchWaiting.clear();
        setFamilySearchBusy(false);
        return;
    }
    auto *job = new FamilySearchPersonsReadJob(nullptr);
    job->setParent(const_cast<InteractiveTreeViewTreeBuilder *>(this));
    job->setPersonIDs(m_familySearchWaiting.mid(0, personsPerRead));
    // For example, 120 waiting persons go out as 50, 50 and 20.
    m_familySearchWaiting.remove(0, std::min<qsizetype>(personsPerRead, m_familySearchWaiting.size()));
    job->setDidCompleteSelector([this](FamilySearchJob *done) { familySearchReadEnded(done, true); });
    job->setDidFailSelector(
        [this](FamilySearchJob *failed, const Message &) { familySearchReadEnded(failed, false); });
    // Set before the job is queued: familySearchReadEnded ignores a job that is not the current
    // one, so the result of a job ending at once would be lost.
    m_familySearchReadJob = job;
    setFamilySearchBusy(true);
    m_coordinator->addJobToQueAndStartWhenReady(job);
}

void InteractiveTreeViewTreeBuilder::familySearchReadEnded(FamilySearchJob *job, bool completed) const
{
    auto *read = qobject_cast<FamilySearchPersonsReadJob *>(job);
    if (!read || read != m_familySearchReadJob)
        return;
    m_familySearchReadJob = nullptr;
    // The deletion waits for the event loop, so the document can still be read below.
    read->deleteLater();
    // A failed read is not asked again: the tree shows what it knows.
    if (completed) {
        const FamilySearchGedcomXDocument &document = read->document();
        const_cast<InteractiveTreeViewTreeBuilder *>(this)->addFamilySearchPersons(
            document.persons, document.couples, document.childAndParents);
    }
    // Runs after a failure too, so one failed batch does not hold up the rest.
    sendNextFamilySearchRead();
}

void InteractiveTreeViewTreeBuilder::addFamilySearchPersons(const QList<PersonFamilySearchEntry> &persons,
    const QList<FamilySearchCoupleEntry> &couples, const QList<FamilySearchChildAndParentsEntry> &children)
{
    for (const PersonFamilySearchEntry &entry : persons) {
        const QString &id = entry.familySearchID;
        if (id.isEmpty())
            continue;
        FamilySearchTreePerson person;
        person.entry = entry;
        person.relativesRead = true;
        // The couples and children belong to the whole batch, and each person picks out its own:
        // of a couple A and B, A gets B as partner and B gets A.
        for (const FamilySearchCoupleEntry &couple : couples) {
            const QString other = couple.person1 == id ? couple.person2
                : couple.person2 == id                 ? couple.person1
                                                       : QString();
            if (!other.isEmpty() && !person.partners.contains(other))
                person.partners.append(other);
        }
        for (const FamilySearchChildAndParentsEntry &relation : children) {
            if (relation.child == id) {
                // Appended together, even when one is empty, so that index i means the same couple
                // in both lists.
                person.fathers.append(relation.parent1);
                person.mothers.append(relation.parent2);
            } else if (!relation.child.isEmpty() && (relation.parent1 == id || relation.parent2 == id)) {
                // The other parent may be empty; a build from this identifier then hangs the child
                // from a joint with this person alone.
                person.childrenWithOtherParent.append(
                    {relation.child, relation.parent1 == id ? relation.parent2 : relation.parent1});
            }
        }
        // Persons that came along without being asked for count as requested too, so they are not
        // read again.
        m_familySearchRequested.insert(id);
        m_familySearchPersons.insert(id, std::move(person));
    }
    emit settingsChanged();
}

float InteractiveTreeViewTreeBuilder::scaleOfGeneration(int generation) const
{
    const int level = std::abs(generation);
    // A start level below 1 counts as 1, so the root's row keeps its full size. With a start of 2,
    // generation 1 has scale 1, generation 2 has 0.78 and generation 3 about 0.61; from the ninth
    // reduced generation on, the lower limit of 0.12 applies.
    const int start =
        std::max(1, generation > 0 ? m_ancestorMinificationStartLevel : m_descendantsMinificationStartLevel);
    if (level < start)
        return 1;
    return std::max(smallestScale, std::pow(minificationStep, float(level - start + 1)));
}

InteractiveTreeScene InteractiveTreeViewTreeBuilder::buildScene(
    const QVariant &rootObject, const InteractiveTreeLayoutMetrics &metrics) const
{
    SceneBuild build(*this, metrics);
    // An entity that is no longer alive, an empty string or a value of another type gives an empty
    // scene.
    if (auto *person = kvcObjectAs<Person>(rootObject)) {
        if (!person->isAlive())
            return InteractiveTreeScene();
        return build.run(person);
    }
    if (rootObject.typeId() == QMetaType::QString && !rootObject.toString().isEmpty())
        return build.runForFamilySearchID(rootObject.toString());
    return InteractiveTreeScene();
}
