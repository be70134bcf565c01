#pragma once

#include "KinweaveCore/Kinship/RelationshipPath.h"

#include <QHash>

#include <memory>

class Person;

// Finds how persons are related: blood relatives through their nearest common ancestor, and the
// relatives by marriage one partner away. One calculator answers for many second persons from one
// first person: it reads the first person's ancestry once and remembers, for every person whose
// ancestors it walked, the nearest way up to that ancestry, so the many relatives of one tree share
// the walk. The first person's ancestry stops at a number of generations; loops in damaged data end.
class RelationshipCalculator
{
public:
    explicit RelationshipCalculator(Person *origin, int maximumGenerations = defaultMaximumGenerations);
    ~RelationshipCalculator();
    RelationshipCalculator(const RelationshipCalculator &) = delete;
    RelationshipCalculator &operator=(const RelationshipCalculator &) = delete;

    Person *origin() const { return m_origin; }
    RelationshipPath relationshipTo(Person *target) const;

    static RelationshipPath findRelationship(
        Person *from, Person *to, int maximumGenerations = defaultMaximumGenerations);

    static constexpr int defaultMaximumGenerations = 60;

    // A person's ancestors (the person included, at distance 0) with the next person back down
    // towards it.
    struct Ancestor
    {
        int distance = 0;
        Person *towardsStart = nullptr;
    };
    using Ancestry = QHash<Person *, Ancestor>;
    static Ancestry ancestryOf(Person *person, int maximumGenerations);

private:
    // One starting person: its ancestry, and for every person reached the shortest way up into it.
    struct Side
    {
        Person *start = nullptr;
        Ancestry ancestry;
        struct Way
        {
            int total = -1; // generations down from the common ancestor plus up to it; -1 none
            Person *viaParent = nullptr; // the next person up, none at the common ancestor
            Person *commonAncestor = nullptr;
            bool done = false;
        };
        QHash<Person *, Way> ways;
        const Way &wayFrom(Person *person);
    };
    // The nearest common ancestor of the side's start and target.
    static RelationshipPath bloodRelationship(Side &side, Person *target);
    Side &sideOfPartner(Person *partner) const;

    Person *m_origin;
    int m_maximumGenerations;
    mutable Side m_originSide;
    mutable QHash<Person *, std::shared_ptr<Side>> m_partnerSides;
};
