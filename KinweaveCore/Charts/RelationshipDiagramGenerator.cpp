/*
 * Finds a chain of steps between the start and the target person and draws it as a staircase from
 * left to right. The build asks RelationshipCalculator first, compares its path with that of
 * shortestChain, and keeps the shorter in m_path. Boxes come before lines, because a line and its
 * label are placed from the frames of two neighbouring boxes, and the heading comes last, because
 * it is placed from the bounds of everything else. Step i leads from box i to box i + 1.
 */
#include "KinweaveCore/Charts/RelationshipDiagramGenerator.h"

#include "KinweaveCore/Charts/DiagramGeneratorClass.h"
#include "KinweaveCore/Charts/DiagramObjectsContainer.h"
#include "KinweaveCore/Charts/DiagramShapeLineObject.h"
#include "KinweaveCore/Charts/DiagramTextObject.h"
#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Kinship/KinshipNames.h"
#include "KinweaveCore/Kinship/RelationshipCalculator.h"
#include "KinweaveCore/Model/Entities/Person.h"

#include <QHash>
#include <QQueue>

KW_REGISTER_DIAGRAM_GENERATOR(RelationshipDiagramGenerator)

RelationshipDiagramGenerator::RelationshipDiagramGenerator(ManagedObjectContext *context, QObject *parent)
    : TreeDiagramGenerator(context, parent)
{
}

Person *RelationshipDiagramGenerator::targetPerson() const
{
    return m_target && m_target->isAlive() ? m_target : nullptr;
}

QString RelationshipDiagramGenerator::diagramName() const
{
    return localizedText(diagramNameKey);
}

RelationshipPath RelationshipDiagramGenerator::shortestChain(Person *from, Person *to)
{
    RelationshipPath path;
    path.from = from;
    path.to = to;
    if (!from || !to)
        return path;
    if (from == to) {
        path.found = true;
        return path;
    }
    // Breadth first over every tie, so the first time the target is met the chain is shortest.
    QHash<Person *, RelationshipStep> reachedBy;
    // Also serves as the set of visited persons; the start is entered with a null predecessor so
    // that no tie leads back to it.
    QHash<Person *, Person *> previous;
    QQueue<Person *> queue;
    queue.enqueue(from);
    previous.insert(from, nullptr);
    while (!queue.isEmpty()) {
        Person *person = queue.dequeue();
        // Records a person on first sight and tells whether that person is the target. Later ties
        // are ignored, so when one person is tied to another in two ways, parent wins over child
        // and child over partner.
        auto visit = [&](Person *next, RelationshipStep::Kind kind) {
            if (!next || !next->isAlive() || previous.contains(next))
                return false;
            previous.insert(next, person);
            reachedBy.insert(next, RelationshipStep {kind, next});
            queue.enqueue(next);
            return next == to;
        };
        bool done = false;
        for (Person *parent : person->allParents())
            done = visit(parent, RelationshipStep::Parent) || done;
        for (Person *child : person->allChildren())
            done = visit(child, RelationshipStep::Child) || done;
        for (Person *partner : person->allPartners())
            done = visit(partner, RelationshipStep::Partner) || done;
        if (done)
            break;
    }
    if (!previous.contains(to))
        return path;
    path.found = true;
    // Walks back from the target, so steps are prepended. For an uncle the walk meets uncle,
    // grandparent, mother, which gives Parent, Parent, Child.
    for (Person *at = to; at != from; at = previous.value(at))
        path.steps.prepend(reachedBy.value(at));
    return path;
}

QString RelationshipDiagramGenerator::labelOfStep(const RelationshipStep &step) const
{
    const int gender = step.person ? step.person->gender() : 2;
    // Rows are picked by the number of the step kind, columns by gender, so the row order must
    // match the enumerators and a new kind needs a row.
    static const char *const keys[3][3] = {
        {"_Output_Relationship_Father", "_Output_Relationship_Mother", "_Output_Relationship_Parent"},
        {"_Output_Relationship_Son", "_Output_Relationship_Daughter", "_Output_Relationship_Child"},
        {"_Output_Relationship_Husband", "_Output_Relationship_Wife", "_Output_Relationship_Partner"},
    };
    // A gender above 2 falls into the neutral column, like a missing person; one below 0 falls
    // into the first.
    return localizedText(keys[int(step.kind)][std::clamp(gender, 0, 2)]);
}

Message RelationshipDiagramGenerator::buildDiagramInObjectsContainer(DiagramObjectsContainer *container)
{
    if (!container)
        return Message();
    setRootObject(nullptr);
    // Cleared before the check for persons, so a build that ends there does not leave the last
    // result behind.
    m_path = RelationshipPath();
    m_kinshipName.clear();
    container->beginChanges();
    container->removeAllDiagramObjects();
    Person *start = startPerson();
    Person *target = targetPerson();
    if (!start || !target) {
        container->endChanges();
        return noPersonMessage();
    }
    // The kinship computation names the relationship; where it finds none (ties through several
    // marriages) the plain shortest chain is drawn.
    RelationshipPath path = RelationshipCalculator::findRelationship(start, target);
    if (path.found)
        m_kinshipName = KinshipNames::nameOfRelationship(path);
    // A shorter chain replaces the path but not the name: given six steps through a common
    // ancestor and one partner step, the one step is drawn under the name found for the six. With
    // equal lengths the calculator's path stays.
    const RelationshipPath chain = shortestChain(start, target);
    if (!path.found || (chain.found && chain.length() < path.length()))
        path = chain;
    m_path = path;
    QList<Person *> persons {start};
    for (const RelationshipStep &step : std::as_const(path.steps))
        persons.append(step.person);
    // With no path there are no steps, so the target is added by hand and stands beside the start
    // without a line.
    if (!path.found)
        persons.append(target);

    QList<BaseDiagramObject *> boxes;
    for (Person *person : std::as_const(persons)) {
        DiagramPersonBoxObject *box = newPersonBox(person);
        boxes.append(box);
    }
    const QSizeF size = sizeOfPersonBoxes(boxes);
    int level = 0;
    // A parent step goes one level up, a child step one down, a partner step stays level. For an
    // uncle the levels are 0, 1, 2, 1; with boxes of 100 by 40, x is 0, 160, 320, 480 and y is 0,
    // 90, 180, 90.
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        if (i > 0 && i - 1 < path.steps.size()) {
            const RelationshipStep::Kind kind = path.steps[i - 1].kind;
            level += kind == RelationshipStep::Parent ? 1 : kind == RelationshipStep::Child ? -1 : 0;
        }
        auto *box = static_cast<DiagramPersonBoxObject *>(boxes[i]);
        box->setGeneration(std::abs(level));
        box->setFrame(QRectF(double(i) * (size.width() + stepGap), level * (size.height() + levelGap),
            size.width(), size.height()));
        box->setZPosition(10);
        container->addDiagramObject(box);
    }
    const QFont labelFont = BRDrawing_FontsHelper::defaultPlattformFontOfSize(10);
    for (qsizetype i = 0; i < path.steps.size(); ++i) {
        const QRectF a = boxes[i]->frame();
        const QRectF b = boxes[i + 1]->frame();
        DiagramShapeLineObject *line = newLine();
        const RelationshipStep::Kind kind = path.steps[i].kind;
        QPointF middle;
        if (kind == RelationshipStep::Partner) {
            line->setStyle(DiagramShapeLineObject::StraightStyle);
            line->addFromPoint(DiagramShapeLineObjectPoint::pointWithIdentifier(
                QString(), QPointF(a.right(), a.center().y()), a, false));
            line->addToPoint(DiagramShapeLineObjectPoint::pointWithIdentifier(
                QString(), QPointF(b.left(), b.center().y()), b, true));
            middle = QPointF((a.right() + b.left()) / 2, a.center().y());
        } else {
            // Up to a parent from the top edge, down to a child from the bottom edge.
            const bool up = kind == RelationshipStep::Parent;
            const QPointF from(a.center().x(), up ? a.bottom() : a.top());
            const QPointF to(b.center().x(), up ? b.top() : b.bottom());
            line->addFromPoint(DiagramShapeLineObjectPoint::pointWithIdentifier(QString(), from, a, false));
            line->addToPoint(DiagramShapeLineObjectPoint::pointWithIdentifier(QString(), to, b, true));
            // The bend lies half way between the two edges: from a box ending at 40 to one
            // starting at 90 it is at 65.
            line->setElbowY((from.y() + to.y()) / 2);
            middle = QPointF((from.x() + to.x()) / 2, (from.y() + to.y()) / 2);
        }
        container->addDiagramObject(line);
        auto *label = new DiagramTextObject(labelOfStep(path.steps[i]));
        label->setFont(labelFont);
        label->setColor(QColor(70, 70, 70));
        const QSizeF labelSize = label->sizeForWidth(size.width());
        label->setFrame(QRectF(
            middle.x() - labelSize.width() / 2, middle.y() + 3, labelSize.width(), labelSize.height()));
        label->setZPosition(15);
        container->addDiagramObject(label);
    }
    // The name of the relationship stands over the chain.
    const QString heading = m_kinshipName.isEmpty() && !path.found
        ? localizedText("_Output_Relationship_NotRelated")
        : m_kinshipName;
    // The heading is empty when a chain was found but no name for it; then no text is added.
    if (!heading.isEmpty()) {
        const QRectF chart = container->boundsForAllObjects();
        auto *text = new DiagramTextObject(heading);
        text->setFont(BRDrawing_FontsHelper::defaultSemiBoldPlattformFontOfSize(15));
        // At least 300 wide, so that a chart of a single box does not squeeze the text into a
        // narrow column.
        const double width = std::max(300.0, chart.width());
        const QSizeF textSize = text->sizeForWidth(width);
        text->setFrame(QRectF(chart.center().x() - width / 2, chart.bottom() + 12, width, textSize.height()));
        container->addDiagramObject(text);
    }
    setRootObject(boxes.first());
    container->endChanges();
    return Message();
}
