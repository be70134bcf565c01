/*
 * Builds a chart with a person in the middle, the man's ancestors of the parents' family to the
 * left and the woman's to the right. One pass collects the people into a node list, the next makes
 * their boxes and finds a common size, then each side is laid out as its own tree and the lines
 * are drawn from the finished frames. The node list ties these steps together through indices,
 * with the person at index 0.
 */
#include "KinweaveCore/Charts/DoubleAncestorDiagramGenerator.h"

#include "KinweaveCore/Charts/DiagramGeneratorClass.h"
#include "KinweaveCore/Charts/DiagramGeneratorOptions.h"
#include "KinweaveCore/Charts/DiagramObjectsContainer.h"
#include "KinweaveCore/Charts/DiagramShapeLineObject.h"
#include "KinweaveCore/Charts/DiagramTreeLayout.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/Person.h"

#include <QSet>

#include <algorithm>
#include <functional>
#include <vector>

KW_REGISTER_DIAGRAM_GENERATOR(DoubleAncestorDiagramGenerator)

DoubleAncestorDiagramGenerator::DoubleAncestorDiagramGenerator(ManagedObjectContext *context, QObject *parent)
    : TreeDiagramGenerator(context, parent)
{
}

void DoubleAncestorDiagramGenerator::setGenerations(int generations)
{
    // The person counts as a generation, so 1 shows the person alone; zero and negative values are
    // raised to 1.
    m_generations = std::clamp(generations, 1, maximumGenerations);
}

QString DoubleAncestorDiagramGenerator::diagramName() const
{
    return localizedText(diagramNameKey);
}

void DoubleAncestorDiagramGenerator::configureWithOptionsController(BaseOptionsController *controller)
{
    BaseDiagramGenerator::configureWithOptionsController(controller);
    // Without a value for the option the present number of generations stays; a given one passes
    // through the setter's clamp.
    if (auto value = DiagramGeneratorOptions::intOption(
            controller, DoubleAncestorDiagramGeneratorKeys::GenerationsOption))
        setGenerations(*value);
}

Message DoubleAncestorDiagramGenerator::buildDiagramInObjectsContainer(DiagramObjectsContainer *container)
{
    if (!container)
        return Message();
    // Stays null when there is no person to show; otherwise the new middle box is set at the end.
    setRootObject(nullptr);
    container->beginChanges();
    container->removeAllDiagramObjects();
    Person *root = person();
    if (!root) {
        // Every return after beginChanges() needs its own endChanges(), this early one included.
        container->endChanges();
        return noPersonMessage();
    }
    struct Node
    {
        Person *person = nullptr;
        int side = 0; // −1 the father's side, +1 the mother's, 0 the person
        int generation = 0;
        // Index within the layout of the node's own side; the two sides number their nodes
        // separately, both from 0.
        int layoutNode = -1;
        QList<int> parents;
        DiagramPersonBoxObject *box = nullptr;
    };
    std::vector<Node> nodes;
    QSet<Person *> shown {root};
    nodes.push_back(Node {root});
    // Works with indices because push_back may move the nodes, which would leave a reference held
    // across the recursion dangling.
    std::function<void(int)> collect = [&](int index) {
        // With 3 generations, the person (0) and the parents (1) are expanded and the grandparents
        // (2) are not.
        if (nodes[size_t(index)].generation + 1 >= m_generations)
            return;
        Family *family = parentsFamilyOfPerson(nodes[size_t(index)].person);
        if (!family)
            return;
        int side = 0;
        for (Person *parent : {family->man(), family->woman()}) {
            // Counted before the skip below, so a missing man still leaves the woman as number 2,
            // on the right.
            ++side;
            // Loops in damaged data end at a person already shown.
            if (!parent || !parent->isAlive() || shown.contains(parent))
                continue;
            // An ancestor reached by two paths gets one box, where the depth-first walk finds them
            // first, the man's line before the woman's.
            shown.insert(parent);
            Node node;
            node.person = parent;
            node.generation = nodes[size_t(index)].generation + 1;
            // Only the person's own parents choose a side; everyone further out inherits it, so a
            // mother's father stays on the right.
            node.side = index == 0 ? (side == 1 ? -1 : 1) : nodes[size_t(index)].side;
            nodes.push_back(node);
            const int added = int(nodes.size() - 1);
            nodes[size_t(index)].parents.append(added);
            collect(added);
        }
    };
    collect(0);

    QList<BaseDiagramObject *> boxes;
    for (Node &node : nodes) {
        node.box = newPersonBox(node.person);
        node.box->setGeneration(node.generation);
        node.box->setLineage(node.side < 0 ? DiagramPersonBoxObject::PaternalLineage
                : node.side > 0            ? DiagramPersonBoxObject::MaternalLineage
                                           : DiagramPersonBoxObject::RootLineage);
        boxes.append(node.box);
    }
    // Needs all the boxes made first, since the rows and columns below are spaced by this one
    // size.
    const QSizeF size = sizeOfPersonBoxes(boxes);
    const double width = size.width();
    const double height = size.height();

    // Each side is a tree laid out along y, its own parent first (fathers above).
    for (int side : {-1, 1}) {
        int start = -1;
        for (int parent : nodes[0].parents) {
            if (nodes[size_t(parent)].side == side)
                start = parent;
        }
        // A side without a parent has nothing to lay out.
        if (start < 0)
            continue;
        DiagramTreeLayout layout(rowGap);
        std::function<void(int, int)> add = [&](int index, int parentNode) {
            // The layout runs along y, so the box's height serves as the node's width.
            nodes[size_t(index)].layoutNode = layout.addNode(height, parentNode);
            for (int parent : nodes[size_t(index)].parents)
                add(parent, nodes[size_t(index)].layoutNode);
        };
        add(start, -1);
        layout.layout();
        // The side's parent was added first and so is layout node 0; putting it at 0 levels it
        // with the person, and its ancestors shift along.
        layout.centreNodeAt(0, 0);
        for (Node &node : nodes) {
            // Also passes over the person, whose side is 0.
            if (node.side != side || node.layoutNode < 0)
                continue;
            // The layout's positions grow from the first parent to the second while y grows
            // upwards, so the sign is turned to put the man above the woman.
            const double centreY = -layout.node(node.layoutNode).centre;
            // With boxes 100 wide and a gap of 40, generation 2 on the left is centred at −280.
            const double centreX = side * node.generation * (width + columnGap);
            node.box->setFrame(QRectF(centreX - width / 2, centreY - height / 2, width, height));
        }
    }
    nodes[0].box->setFrame(QRectF(-width / 2, -height / 2, width, height));
    for (Node &node : nodes) {
        node.box->setZPosition(10);
        container->addDiagramObject(node.box);
    }
    for (const Node &node : nodes) {
        const QRectF child = node.box->frame();
        // The person's lines go out on both sides; an ancestor's outwards.
        for (int parent : node.parents) {
            const Node &up = nodes[size_t(parent)];
            const QRectF frame = up.box->frame();
            const bool left = up.side < 0;
            DiagramShapeLineObject *line = newLine();
            const QPointF from(left ? child.left() : child.right(), child.center().y());
            line->addFromPoint(
                DiagramShapeLineObjectPoint::pointWithIdentifier(QString(), from, child, false));
            line->addToPoint(DiagramShapeLineObjectPoint::pointWithIdentifier(
                QString(), QPointF(left ? frame.right() : frame.left(), frame.center().y()), frame, false));
            // Halfway across the gap between the columns: with the person's left edge at −50 and a
            // gap of 40, the parent's box ends at −90 and the elbow stands at −70. Both parents of
            // an ancestor share this x, so their lines fork from one upright.
            line->setElbowX(left ? child.left() - columnGap / 2 : child.right() + columnGap / 2);
            container->addDiagramObject(line);
        }
    }
    setRootObject(nodes.front().box);
    container->endChanges();
    return Message();
}
