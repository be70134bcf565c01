/*
 * Lays out a person's family in rows in two stages: the people are first gathered into a flat list
 * of units (a person with partners, or a couple of parents) joined by indices, and only then
 * placed. Run fills the units and notes in seen where each person first stood. build then asks for
 * one common size, lays out descendants and ancestors as two separate trees and joins them at one
 * anchor. Badges and lines come last, because they take their positions from the finished frames.
 */
#include "KinweaveCore/Charts/FamilyTreeDiagramBuilder.h"

#include "KinweaveCore/Charts/DiagramObjectsContainer.h"
#include "KinweaveCore/Charts/DiagramPersonBoxObject.h"
#include "KinweaveCore/Charts/DiagramShapeLineObject.h"
#include "KinweaveCore/Charts/DiagramTreeLayout.h"
#include "KinweaveCore/Charts/TreeDiagramBox.h"
#include "KinweaveCore/Charts/TreeDiagramBranchLinkNumberBadge.h"
#include "KinweaveCore/Charts/TreeDiagramGenerator.h"
#include "KinweaveCore/Model/Entities/ChildRelation.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/Person.h"

#include <QHash>

#include <algorithm>
#include <vector>

// One place in a unit. It holds the person's own object or, when link is set, no object until
// build puts a badge there.
struct FamilyTreeDiagramBuilder::Member
{
    Person *person = nullptr;
    // Shown elsewhere already: a badge stands here instead.
    bool link = false;
    BaseDiagramObject *object = nullptr;
    QRectF frame;
};

// People side by side in one row, moved as a block by the layout. Units refer to one another by
// index into Run::units, since pointers would dangle when that vector grows.
struct FamilyTreeDiagramBuilder::Unit
{
    // In descendant units the person comes first and the partners follow in order of family; the
    // anchor and the children's lines count on that.
    QList<Member> members;
    int level = 0; // rows above the root's are negative
    bool ancestor = false;
    int layoutNode = -1;
    struct FamilyLink
    {
        Family *family = nullptr;
        // Index into members, or -1 when no partner is shown.
        int partnerMember = -1;
        QList<int> childUnits;
    };
    // Empty in ancestor units, whose line to the child is found through childUnit and childMember
    // instead.
    QList<FamilyLink> families;
    // Ancestor units: the person below whose parents they are.
    int childUnit = -1;
    int childMember = -1;
    // The couples one row up, in the order of members, so the father's side is added before the
    // mother's.
    QList<int> ancestorUnits;
};

// The state of one build call. The recursion grows units, so a reference into it does not outlive
// a nested add call; the methods index afresh after recursing.
class FamilyTreeDiagramBuilder::Run
{
public:
    Run(const FamilyTreeDiagramBuilder &builder)
        : b(builder)
    {
    }

    const FamilyTreeDiagramBuilder &b;
    std::vector<Unit> units;
    // The unit and member index where a person was first shown, which leads a badge back to the
    // box.
    QHash<Person *, std::pair<int, int>> seen;

    // Makes the person's object on the first meeting and a link without one on a later meeting.
    // Call it before appending the member: the index stored in seen is the current member count,
    // so the second of a couple is entered as 1.
    Member newMember(
        int unit, Person *person, int generation, int lineage, const QList<const Event *> &events)
    {
        Member member;
        member.person = person;
        if (seen.contains(person)) {
            member.link = true;
            return member;
        }
        seen.insert(person, {unit, int(units[size_t(unit)].members.size())});
        member.object = b.m_objects(person, generation, lineage, events);
        return member;
    }

    // Adds the person and partners and, depth first, the children's units, and returns the unit's
    // index. remaining is the number of rows still allowed below: with descendantGenerations 2 the
    // root gets 2, the children 1 and the grandchildren 0, where the recursion stops. Partners are
    // still added at 0.
    int addDescendantUnit(Person *person, int level, int remaining, int lineage, bool expand)
    {
        units.push_back(Unit());
        const int index = int(units.size() - 1);
        units[size_t(index)].level = level;
        // Asked before newMember, which itself enters the person in seen. A repeated person brings
        // no families, so the same branch is not drawn twice.
        const bool repeated = seen.contains(person);
        QList<Family *> families = repeated ? QList<Family *>() : familiesAsPartner(person);
        QList<const Event *> events;
        for (Family *family : std::as_const(families)) {
            for (FamilyEvent *event : family->events())
                events.append(event);
        }
        Member first = newMember(index, person, std::abs(level), lineage, events);
        units[size_t(index)].members.append(first);
        if (first.link)
            return index;
        for (Family *family : std::as_const(families)) {
            Unit::FamilyLink link;
            link.family = family;
            Person *partner = family->partnerForPerson(person);
            // A partner who is already in the chart becomes a link but still takes a slot in the
            // row. The partner's other families are not followed.
            if (b.m_options.includePartners && partner && partner->isAlive()) {
                Member member = newMember(index, partner, std::abs(level), lineage, {});
                units[size_t(index)].members.append(member);
                link.partnerMember = int(units[size_t(index)].members.size() - 1);
            }
            if (expand && remaining > 0) {
                for (Person *child : childrenByBirth(family))
                    link.childUnits.append(addDescendantUnit(child, level + 1, remaining - 1, lineage, true));
            }
            units[size_t(index)].families.append(link);
        }
        return index;
    }

    // The parents of a person as a couple; remaining counts this generation.
    int addAncestorUnit(Family *family, int level, int remaining, int lineage, int childUnit, int childMember)
    {
        units.push_back(Unit());
        const int index = int(units.size() - 1);
        Unit &unit = units[size_t(index)];
        unit.level = level;
        unit.ancestor = true;
        unit.childUnit = childUnit;
        unit.childMember = childMember;
        QList<const Event *> events;
        for (FamilyEvent *event : family->events())
            events.append(event);
        // The man comes first, so the father stands to the left of the mother.
        Person *parents[2] = {family->man(), family->woman()};
        bool first = true;
        for (int side = 0; side < 2; ++side) {
            Person *parent = parents[side];
            if (!parent || !parent->isAlive())
                continue;
            // The side is settled once, at the root's own parents, and inherited further up: the
            // mother's father is still maternal.
            const int memberLineage = lineage != DiagramPersonBoxObject::RootLineage
                ? lineage
                : (side == 0 ? DiagramPersonBoxObject::PaternalLineage
                             : DiagramPersonBoxObject::MaternalLineage);
            // Levels above the root are negative, so -level turns them into a count: grandparents
            // at -2 get generation 2. The couple's events go to the first parent shown, so they
            // are told once even when the man is left out.
            Member member =
                newMember(index, parent, -level, memberLineage, first ? events : QList<const Event *>());
            first = false;
            units[size_t(index)].members.append(member);
        }
        // remaining includes this row, so 1 means stop: with ancestorGenerations 2 the parents get
        // 2 and the grandparents 1.
        if (remaining > 1) {
            // A copy, because the nested calls may move the units in memory while this loop runs.
            const QList<Member> members = units[size_t(index)].members;
            for (int m = 0; m < members.size(); ++m) {
                if (members[m].link)
                    continue;
                Family *parentsFamily = TreeDiagramGenerator::parentsFamilyOfPerson(members[m].person);
                if (!parentsFamily)
                    continue;
                const int memberLineage = lineage != DiagramPersonBoxObject::RootLineage
                    ? lineage
                    : (members[m].person == family->man() ? DiagramPersonBoxObject::PaternalLineage
                                                          : DiagramPersonBoxObject::MaternalLineage);
                const int added =
                    addAncestorUnit(parentsFamily, level - 1, remaining - 1, memberLineage, index, m);
                units[size_t(index)].ancestorUnits.append(added);
            }
        }
        if (units[size_t(index)].members.isEmpty())
            units[size_t(index)].ancestorUnits.clear();
        return index;
    }
};

FamilyTreeDiagramBuilder::FamilyTreeDiagramBuilder(
    const Options &options, ObjectFactory objects, SizeOfObjects size, LineFactory lines)
    : m_options(options)
    , m_objects(std::move(objects))
    , m_size(std::move(size))
    , m_lines(std::move(lines))
{
}

QList<Person *> FamilyTreeDiagramBuilder::childrenByBirth(const Family *family)
{
    QList<Person *> children;
    for (ChildRelation *relation : family->childRelations()) {
        Person *child = relation->child();
        // Two relations of the family to the same child give one entry.
        if (child && child->isAlive() && !children.contains(child))
            children.append(child);
    }
    // The dates are read once into pairs, so the sort does not fetch them again for each
    // comparison.
    QList<std::pair<QDateTime, Person *>> dated;
    for (Person *child : std::as_const(children))
        dated.append({child->birthDateAsDate(), child});
    // A valid date precedes a missing one, and two missing ones count as equal, so the stable sort
    // keeps their order: none, 1950, 1920 becomes 1920, 1950, none.
    std::stable_sort(dated.begin(), dated.end(), [](const auto &a, const auto &b) {
        return a.first.isValid() && (!b.first.isValid() || a.first < b.first);
    });
    children.clear();
    for (const auto &[date, child] : std::as_const(dated))
        children.append(child);
    return children;
}

QList<Family *> FamilyTreeDiagramBuilder::familiesAsPartner(const Person *person)
{
    QList<Family *> families;
    for (Family *family : person->familiesWithPersonAsParent()) {
        if (family && family->isAlive() && !families.contains(family))
            families.append(family);
    }
    // Undated marriages go last and keep their order, as with births. The result also decides how
    // far to the right a partner stands, as addDescendantUnit appends partners in this sequence.
    std::stable_sort(families.begin(), families.end(), [](const Family *a, const Family *b) {
        const QDateTime first = a->marriageDateAsDate();
        const QDateTime second = b->marriageDateAsDate();
        return first.isValid() && (!second.isValid() || first < second);
    });
    return families;
}

BaseDiagramObject *FamilyTreeDiagramBuilder::build(Person *root, DiagramObjectsContainer *container)
{
    if (!root || !container)
        return nullptr;
    Run run(*this);
    // Siblings are found through the parents, so these are looked up even when no ancestor
    // generations are asked for.
    const bool wantsParents = m_options.ancestorGenerations > 0 || m_options.includeSiblings;
    Family *parents = wantsParents ? TreeDiagramGenerator::parentsFamilyOfPerson(root) : nullptr;
    // downRoot heads the tree laid out downwards, upRoot the one laid out upwards, with -1 for
    // none. With siblings both are unit 0, the parents' couple.
    int downRoot = -1;
    int upRoot = -1;
    if (parents && m_options.includeSiblings) {
        // The parents head the row of their children, the person among brothers and sisters.
        run.units.push_back(Unit());
        downRoot = 0;
        run.units[0].level = -1;
        QList<const Event *> events;
        for (FamilyEvent *event : parents->events())
            events.append(event);
        // Counts a skipped parent too, so a mother shown alone keeps the maternal lineage.
        int side = 0;
        for (Person *parent : {parents->man(), parents->woman()}) {
            if (parent && parent->isAlive()) {
                Member member = run.newMember(0, parent, 1,
                    side == 0 ? DiagramPersonBoxObject::PaternalLineage
                              : DiagramPersonBoxObject::MaternalLineage,
                    run.units[0].members.isEmpty() ? events : QList<const Event *>());
                run.units[0].members.append(member);
            }
            ++side;
        }
        Unit::FamilyLink link;
        link.family = parents;
        // With both parents shown the second is at index 1; a single parent is the first member
        // and has no partner.
        link.partnerMember = run.units[0].members.size() > 1 ? 1 : -1;
        for (Person *child : childrenByBirth(parents)) {
            // Only the root's descendants are followed; brothers and sisters appear with their
            // partners but without children.
            const bool isRoot = child == root;
            link.childUnits.append(run.addDescendantUnit(child, 0,
                isRoot ? m_options.descendantGenerations : 0, DiagramPersonBoxObject::RootLineage, isRoot));
        }
        run.units[0].families.append(link);
        if (m_options.ancestorGenerations > 1) {
            const QList<Member> members = run.units[0].members;
            for (int m = 0; m < members.size(); ++m) {
                if (members[m].link)
                    continue;
                if (Family *up = TreeDiagramGenerator::parentsFamilyOfPerson(members[m].person)) {
                    const int lineage = members[m].person == parents->man()
                        ? DiagramPersonBoxObject::PaternalLineage
                        : DiagramPersonBoxObject::MaternalLineage;
                    // The parents' row has used up one ancestor generation, hence the - 1, and the
                    // grandparents start at level -2.
                    const int added =
                        run.addAncestorUnit(up, -2, m_options.ancestorGenerations - 1, lineage, 0, m);
                    run.units[0].ancestorUnits.append(added);
                }
            }
        }
        upRoot = 0;
    } else {
        // Also taken when siblings are wanted but no parents' family is found. The person is then
        // member 0 of downRoot, which the last argument of addAncestorUnit points at.
        downRoot = run.addDescendantUnit(
            root, 0, m_options.descendantGenerations, DiagramPersonBoxObject::RootLineage, true);
        if (parents && m_options.ancestorGenerations > 0)
            upRoot = run.addAncestorUnit(
                parents, -1, m_options.ancestorGenerations, DiagramPersonBoxObject::RootLineage, downRoot, 0);
    }

    // One size for every person.
    QList<BaseDiagramObject *> objects;
    // Links have no object yet and do not influence the size, though they get a slot of that size
    // in the row.
    for (const Unit &unit : run.units) {
        for (const Member &member : unit.members) {
            if (member.object)
                objects.append(member.object);
        }
    }
    const QSizeF size = m_size(objects);
    const double w = size.width();
    const double h = size.height();
    // The boxes and the gaps between them: three of width 100 take 3 * 100 + 2 * 16 = 332. A
    // couple with no parent shown still takes the width of one box.
    auto unitWidth = [&](const Unit &unit) {
        const double n = double(std::max<qsizetype>(1, unit.members.size()));
        return n * w + (n - 1) * partnerGap;
    };

    // Rows below (and including) the root's, then the ancestors above.
    DiagramTreeLayout down(unitGap);
    std::vector<int> downNodeOfUnit(run.units.size(), -1);
    std::function<void(int, int)> addDown = [&](int unit, int parentNode) {
        const int node = down.addNode(unitWidth(run.units[size_t(unit)]), parentNode);
        downNodeOfUnit[size_t(unit)] = node;
        for (const Unit::FamilyLink &link : run.units[size_t(unit)].families) {
            for (int child : link.childUnits)
                addDown(child, node);
        }
    };
    addDown(downRoot, -1);
    down.layout();
    std::vector<double> centreOfUnit(run.units.size(), 0);
    // Units reached only through ancestorUnits have no node in this tree and wait for the second
    // layout.
    for (size_t u = 0; u < run.units.size(); ++u) {
        if (downNodeOfUnit[u] >= 0)
            centreOfUnit[u] = down.node(downNodeOfUnit[u]).centre;
    }
    // Turns a unit's centre into frames from left to right. As y grows upwards, a negative level
    // lands higher: with h 40, level -1 is centred at 96 and level 1 at -96.
    auto placeMembers = [&](int unit) {
        Unit &u = run.units[size_t(unit)];
        const double left = centreOfUnit[size_t(unit)] - unitWidth(u) / 2;
        const double centreY = -u.level * (h + rowGap);
        for (qsizetype m = 0; m < u.members.size(); ++m)
            u.members[m].frame = QRectF(left + double(m) * (w + partnerGap), centreY - h / 2, w, h);
    };
    for (size_t u = 0; u < run.units.size(); ++u) {
        if (downNodeOfUnit[u] >= 0)
            placeMembers(int(u));
    }
    if (upRoot >= 0) {
        DiagramTreeLayout up(unitGap);
        std::vector<int> upNodeOfUnit(run.units.size(), -1);
        std::function<void(int, int)> addUp = [&](int unit, int parentNode) {
            const int node = up.addNode(unitWidth(run.units[size_t(unit)]), parentNode);
            upNodeOfUnit[size_t(unit)] = node;
            for (int parent : run.units[size_t(unit)].ancestorUnits)
                addUp(parent, node);
        };
        addUp(upRoot, -1);
        up.layout();
        // The shared couple keeps its place; a couple above the person stands over the person.
        const double anchor = downNodeOfUnit[size_t(upRoot)] >= 0
            ? centreOfUnit[size_t(upRoot)]
            : run.units[size_t(downRoot)].members.first().frame.center().x();
        // Node 0 is upRoot, the first one added. The anchor is the person's own centre because
        // partners widen the unit to the right: with one partner and w 100 the unit is 216 wide
        // and the person's centre lies 58 left of the unit's.
        up.centreNodeAt(0, anchor);
        for (size_t u = 0; u < run.units.size(); ++u) {
            // With siblings the parents' couple is in both trees and already placed; only the
            // units above it are placed here.
            if (upNodeOfUnit[u] >= 0 && downNodeOfUnit[u] < 0) {
                centreOfUnit[u] = up.node(upNodeOfUnit[u]).centre;
                placeMembers(int(u));
            }
        }
    }

    // Objects, then badges for persons met again, then lines.
    QHash<Person *, int> numbers;
    QHash<Person *, TreeDiagramBranchLinkNumberBadge *> firstPlaceholder;
    BaseDiagramObject *rootObject = nullptr;
    for (Unit &unit : run.units) {
        for (Member &member : unit.members) {
            if (member.object) {
                member.object->setFrame(member.frame);
                member.object->setZPosition(10);
                container->addDiagramObject(member.object);
                if (member.person == root)
                    rootObject = member.object;
                continue;
            }
            // The lookup inserts 0 for a new person, so the hash's size already counts them: the
            // first repeated person gets 1, the next 2, and further badges of the same person
            // reuse the number.
            int &number = numbers[member.person];
            if (number == 0)
                number = int(numbers.size());
            auto *badge = new TreeDiagramBranchLinkNumberBadge(number);
            badge->setPerson(member.person);
            const QPointF centre = member.frame.center();
            badge->setFrame(QRectF(centre.x() - TreeDiagramBranchLinkNumberBadge::placeholderWidth / 2,
                centre.y() - TreeDiagramBranchLinkNumberBadge::placeholderHeight / 2,
                TreeDiagramBranchLinkNumberBadge::placeholderWidth,
                TreeDiagramBranchLinkNumberBadge::placeholderHeight));
            const auto [firstUnit, firstMember] = run.seen.value(member.person);
            badge->setNextBoxToFocus(run.units[size_t(firstUnit)].members[firstMember].object);
            // The slot shrinks to the badge, so the lines drawn later end at its edge.
            member.frame = badge->frame();
            member.object = badge;
            container->addDiagramObject(badge);
            if (!firstPlaceholder.contains(member.person))
                firstPlaceholder.insert(member.person, badge);
        }
    }
    // A separate pass, since a link can precede its box in units: the partner of a second family
    // joins the unit after the first family's children were added, and the box met among them has
    // no frame until the loop above is done. However many badges stand for a person, the box gets
    // one corner badge, leading to the first of them.
    for (auto it = firstPlaceholder.constBegin(); it != firstPlaceholder.constEnd(); ++it) {
        const auto [firstUnit, firstMember] = run.seen.value(it.key());
        BaseDiagramObject *original = run.units[size_t(firstUnit)].members[firstMember].object;
        auto *corner = new TreeDiagramBranchLinkNumberBadge(it.value()->number());
        const QRectF frame = original->frame();
        const double size = TreeDiagramBranchLinkNumberBadge::cornerSize;
        // bottom() is the upper edge here, so the badge straddles the top right corner: at size 20
        // it would reach from 14 inside the right edge to 6 beyond it.
        corner->setFrame(QRectF(frame.right() - size * 0.7, frame.bottom() - size * 0.3, size, size));
        corner->setNextBoxToFocus(it.value());
        container->addDiagramObject(corner);
        if (auto *box = qobject_cast<TreeDiagramBox *>(original))
            box->addSeparateBranchesLinkNumberBadge(corner);
    }

    auto bottomCentre = [](const QRectF &frame) {
        return QPointF(frame.center().x(), frame.top());
    };
    auto topCentre = [](const QRectF &frame) {
        return QPointF(frame.center().x(), frame.bottom());
    };
    auto point = [](const QPointF &at, const QRectF &frame) {
        return DiagramShapeLineObjectPoint::pointWithIdentifier(QString(), at, frame, false);
    };
    // Frames are y up: top() is the lowest edge, bottom() the highest.
    for (const Unit &unit : run.units) {
        if (unit.members.isEmpty())
            continue;
        const Member &first = unit.members.first();
        const double lowest = first.frame.top();
        for (qsizetype f = 0; f < unit.families.size(); ++f) {
            const Unit::FamilyLink &link = unit.families[f];
            const Member *partner = link.partnerMember >= 0 ? &unit.members[link.partnerMember] : nullptr;
            if (link.childUnits.isEmpty() && !partner)
                continue;
            DiagramShapeLineObject *line = m_lines();
            line->addFromPoint(point(bottomCentre(first.frame), first.frame));
            // A couple without child units is joined by a shallow bracket under both boxes, 10
            // below them for the first family and 14 for the second, so that brackets do not
            // coincide.
            if (link.childUnits.isEmpty()) {
                line->addToPoint(point(bottomCentre(partner->frame), partner->frame));
                line->setElbowY(lowest - 10 - 4 * double(f));
            } else {
                if (partner)
                    line->addFromPoint(point(bottomCentre(partner->frame), partner->frame));
                QList<DiagramShapeLineObjectPoint> ends;
                ends.reserve(link.childUnits.size());
                for (int child : link.childUnits) {
                    // The child is the first member of its unit, whether as a box or as a badge.
                    const Member &reached = run.units[size_t(child)].members.first();
                    ends.append(point(topCentre(reached.frame), reached.frame));
                }
                line->addToPoints(ends);
                // Halfway into the row gap, 56 / 2 = 28 below the boxes, and 6 higher for each
                // further family (22 for the second), which keeps their horizontal runs apart.
                line->setElbowY(lowest - rowGap / 2 + 6 * double(f));
            }
            container->addDiagramObject(line);
        }
        // The couple heading a row of siblings is not marked as ancestor, as its line to the
        // children was drawn through families above.
        if (unit.ancestor && unit.childUnit >= 0) {
            const Member &child = run.units[size_t(unit.childUnit)].members[unit.childMember];
            DiagramShapeLineObject *line = m_lines();
            for (const Member &parent : unit.members)
                line->addFromPoint(point(bottomCentre(parent.frame), parent.frame));
            line->addToPoint(point(topCentre(child.frame), child.frame));
            line->setElbowY(lowest - rowGap / 2);
            container->addDiagramObject(line);
        }
    }
    return rootObject;
}
