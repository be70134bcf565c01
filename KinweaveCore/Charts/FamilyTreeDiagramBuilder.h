#pragma once

#include <QList>
#include <QSizeF>

#include <functional>

class BaseDiagramObject;
class DiagramObjectsContainer;
class DiagramShapeLineObject;
class Event;
class Family;
class Person;

// Builds the charts that show a family around one person in rows, one row per generation: the
// ancestors above as couples, the person (with brothers and sisters, when asked) and partners in
// the middle, the descendants below, each child hanging from the line of both parents. Every person
// is shown once; where one would be met again, a numbered badge stands in and the first box carries
// the same number. The tree, hourglass, descendant and genogram charts differ only in what they
// include and in the objects they draw a person with.
class FamilyTreeDiagramBuilder
{
public:
    struct Options
    {
        // Generations above and below the person.
        int ancestorGenerations = 0;
        int descendantGenerations = 0;
        bool includeSiblings = false;
        bool includePartners = true;
    };
    // Makes the object of a person; generation counts from the root (ancestors up), lineage is a
    // DiagramPersonBoxObject lineage; sharedEvents are the family's events told in this box.
    using ObjectFactory = std::function<BaseDiagramObject *(
        Person *person, int generation, int lineage, const QList<const Event *> &sharedEvents)>;
    // The one size every person's object takes, once all are made.
    using SizeOfObjects = std::function<QSizeF(const QList<BaseDiagramObject *> &objects)>;
    using LineFactory = std::function<DiagramShapeLineObject *()>;

    static constexpr double partnerGap = 16;
    static constexpr double unitGap = 28;
    static constexpr double rowGap = 56;

    FamilyTreeDiagramBuilder(
        const Options &options, ObjectFactory objects, SizeOfObjects size, LineFactory lines);

    // Fills the container (between the caller's beginChanges and endChanges); answers the root's
    // object, or none without a person.
    BaseDiagramObject *build(Person *root, DiagramObjectsContainer *container);

    // Children of a family in the order of their births (those without a date last, as entered).
    static QList<Person *> childrenByBirth(const Family *family);
    // A person's families as a partner, by marriage date.
    static QList<Family *> familiesAsPartner(const Person *person);

private:
    struct Member;
    struct Unit;
    class Run;

    Options m_options;
    ObjectFactory m_objects;
    SizeOfObjects m_size;
    LineFactory m_lines;
};
