/*
 * Finds how a target is related to an origin, by blood or through one partner. The origin's
 * ancestors are collected once, breadth first; a query then climbs from the target until it meets
 * them, and bloodRelationship turns the meeting point into counts and steps. relationshipTo tries
 * blood first and only then the partners on either side. Each Side keeps its finished climbs, so
 * many targets against one origin share work, but later changes to family links do not reach what
 * is already stored.
 */
#include "KinweaveCore/Kinship/RelationshipCalculator.h"

#include "KinweaveCore/Model/Entities/ChildRelation.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"

#include <QSet>
#include <QVarLengthArray>

#include <algorithm>
#include <limits>

namespace {

// Parents as the model records them, any kind of child relation; deleted records do not count.
template<class Visit>
void forEachParent(Person *person, Visit visit)
{
    // A parent who belongs to two of the families is visited twice, so visitors must cope with
    // repeats.
    for (ChildRelation *relation : person->childRelations()) {
        Family *family = relation->family();
        if (!family || !family->isAlive())
            continue;
        for (Person *parent : {family->man(), family->woman()}) {
            if (parent && parent->isAlive())
                visit(parent);
        }
    }
}

// Whether two persons are children of one family: full brothers and sisters.
bool shareAFamily(Person *a, Person *b)
{
    // One common parent is not enough: children of two marriages of one father belong to two
    // families.
    for (ChildRelation *relation : a->childRelations()) {
        Family *family = relation->family();
        if (family && family->childRelationForChild(b))
            return true;
    }
    return false;
}

} // namespace

RelationshipCalculator::RelationshipCalculator(Person *origin, int maximumGenerations)
    : m_origin(origin)
    , m_maximumGenerations(maximumGenerations)
{
    m_originSide.start = origin;
    if (origin)
        m_originSide.ancestry = ancestryOf(origin, maximumGenerations);
}

RelationshipCalculator::~RelationshipCalculator() = default;

RelationshipCalculator::Ancestry RelationshipCalculator::ancestryOf(Person *person, int maximumGenerations)
{
    Ancestry ancestry;
    if (!person)
        return ancestry;
    ancestry.insert(person, {0, nullptr});
    QVector<Person *> level {person};
    // The limit holds for the climb from the start only; the climb from a target in wayFrom has
    // none.
    for (int distance = 1; distance <= maximumGenerations && !level.isEmpty(); ++distance) {
        QVector<Person *> next;
        for (Person *p : std::as_const(level)) {
            forEachParent(p, [&](Person *parent) {
                // Levels are worked off nearest first, so the first entry holds the shortest
                // distance and later ones are ignored. This also ends a loop in the data.
                if (ancestry.contains(parent))
                    return;
                ancestry.insert(parent, {distance, p});
                next.append(parent);
            });
        }
        level = std::move(next);
    }
    return ancestry;
}

// Depth first up through the person's ancestors, each person once: a person's way is its own place
// in the start's ancestry, or one more than the best way of a parent. The walk keeps its own stack,
// so deep pedigrees cannot exhaust the thread's; a loop in the data is cut where it closes.
const RelationshipCalculator::Side::Way &RelationshipCalculator::Side::wayFrom(Person *person)
{
    auto found = ways.find(person);
    if (found != ways.end() && found->done)
        return *found;
    struct Frame
    {
        Person *person;
        QVarLengthArray<Person *, 4> parents;
        int next = 0;
        Way way;
    };
    const auto open = [this](Person *p) {
        Frame frame;
        frame.person = p;
        forEachParent(p, [&](Person *parent) { frame.parents.append(parent); });
        if (auto it = ancestry.constFind(p); it != ancestry.cend())
            frame.way = {it->distance, nullptr, p, false};
        ways.insert(p, Way()); // under way: not done
        return frame;
    };
    const auto consider = [](Frame &frame, Person *parent, const Way &parentWay) {
        if (parentWay.total < 0)
            return;
        // On a tie the earlier way stays. For a first cousin the grandparent has a total of 2, the
        // aunt 3 and the cousin 4.
        if (frame.way.total < 0 || parentWay.total + 1 < frame.way.total)
            frame.way = {parentWay.total + 1, parent, parentWay.commonAncestor, false};
    };
    QVector<Frame> stack;
    stack.append(open(person));
    while (!stack.isEmpty()) {
        Frame &top = stack.last();
        if (top.next < top.parents.size()) {
            Person *parent = top.parents[top.next++];
            auto it = ways.constFind(parent);
            if (it == ways.cend()) {
                // open adds to ways and append may move the frames, so neither it nor top may be
                // used after this. The parent's way is considered once its own frame is finished.
                stack.append(open(parent));
                continue;
            }
            // Not done means the parent is still open further down the stack, which is a loop, so
            // it is passed over.
            if (it->done)
                consider(top, parent, *it);
            continue;
        }
        Frame finished = stack.takeLast();
        finished.way.done = true;
        ways.insert(finished.person, finished.way);
        if (!stack.isEmpty())
            consider(stack.last(), finished.person, finished.way);
    }
    return ways[person];
}

RelationshipPath RelationshipCalculator::bloodRelationship(Side &side, Person *target)
{
    RelationshipPath path;
    path.from = side.start;
    path.to = target;
    if (!side.start || !target)
        return path;
    // Copied, because wayFrom returns a reference into ways, which later calls add to.
    const Side::Way way = side.wayFrom(target);
    if (way.total < 0)
        return path;
    Person *common = way.commonAncestor;
    path.found = true;
    path.commonAncestor = common;
    path.generationsUp = side.ancestry.value(common).distance;
    // For a first cousin the total is 4 and the ancestor is 2 up, which leaves 2 down.
    path.generationsDown = way.total - path.generationsUp;
    // Steps up: from the ancestor back towards the start, reversed.
    QVector<Person *> upLine;
    for (Person *p = common; p && p != side.start; p = side.ancestry.value(p).towardsStart)
        upLine.prepend(p);
    for (Person *p : std::as_const(upLine))
        path.steps.append({RelationshipStep::Parent, p});
    // Steps down: the target's way up, reversed.
    QVector<Person *> downLine;
    for (Person *p = target; p && p != common; p = side.ways.value(p).viaParent)
        downLine.prepend(p);
    for (Person *p : std::as_const(downLine))
        path.steps.append({RelationshipStep::Child, p});
    // The children of the common ancestor on each side: one family's, or two families' (half).
    if (path.generationsUp > 0 && path.generationsDown > 0) {
        // upLine ends with the common ancestor, so the entry before it is that ancestor's child;
        // with a single entry the child is the start itself. For first cousins this compares a
        // parent with an aunt or uncle.
        Person *startChild = upLine.size() >= 2 ? upLine.at(upLine.size() - 2) : side.start;
        Person *targetChild = downLine.first();
        path.isHalf = startChild != targetChild && !shareAFamily(startChild, targetChild);
    }
    return path;
}

RelationshipCalculator::Side &RelationshipCalculator::sideOfPartner(Person *partner) const
{
    // Filled on first use and held by a shared pointer, so the returned Side stays in place when
    // m_partnerSides grows.
    std::shared_ptr<Side> &side = m_partnerSides[partner];
    if (!side) {
        side = std::make_shared<Side>();
        side->start = partner;
        side->ancestry = ancestryOf(partner, m_maximumGenerations);
    }
    return *side;
}

RelationshipPath RelationshipCalculator::relationshipTo(Person *target) const
{
    RelationshipPath none;
    none.from = m_origin;
    none.to = target;
    if (!m_origin || !target || !m_origin->isAlive() || !target->isAlive())
        return none;
    // Blood wins even over a shorter way through a partner. Although const, this method fills the
    // caches, so calls on one calculator must not overlap between threads.
    RelationshipPath blood = bloodRelationship(m_originSide, target);
    if (blood.found)
        return blood;

    // One partner away: a partner's blood relative, or a blood relative's partner; the shorter wins.
    RelationshipPath best = none;
    const auto consider = [&best](RelationshipPath candidate) {
        // Strictly shorter, so on a tie the first candidate stays, and the relatives of the
        // origin's partners are tried first.
        if (candidate.found && (!best.found || candidate.length() < best.length()))
            best = std::move(candidate);
    };
    const QList<Person *> originPartners = m_origin->allPartners();
    if (originPartners.contains(target)) {
        RelationshipPath partner = none;
        partner.found = true;
        partner.marriage = RelationshipPath::PartnerOfOrigin;
        partner.steps.append({RelationshipStep::Partner, target});
        return partner;
    }
    for (Person *partner : originPartners) {
        if (!partner->isAlive())
            continue;
        RelationshipPath viaPartner = bloodRelationship(sideOfPartner(partner), target);
        if (!viaPartner.found)
            continue;
        // The path was worked out from the partner, so its beginning is moved to the origin. The
        // generation counts still start at the partner, which is how KinshipNames reads them.
        viaPartner.from = m_origin;
        viaPartner.marriage = RelationshipPath::PartnerOfOrigin;
        viaPartner.steps.prepend({RelationshipStep::Partner, partner});
        consider(std::move(viaPartner));
    }
    for (Person *partner : target->allPartners()) {
        if (!partner->isAlive())
            continue;
        RelationshipPath toPartner = bloodRelationship(m_originSide, partner);
        if (!toPartner.found)
            continue;
        // The counts lead to the relative; the added last step crosses to the target without
        // changing them.
        toPartner.to = target;
        toPartner.marriage = RelationshipPath::PartnerOfRelative;
        toPartner.steps.append({RelationshipStep::Partner, target});
        consider(std::move(toPartner));
    }
    return best;
}

RelationshipPath RelationshipCalculator::findRelationship(Person *from, Person *to, int maximumGenerations)
{
    // The caches last for this one call; for many targets, keep one calculator and call
    // relationshipTo on it.
    return RelationshipCalculator(from, maximumGenerations).relationshipTo(to);
}
