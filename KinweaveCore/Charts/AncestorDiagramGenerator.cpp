#include "KinweaveCore/Charts/AncestorDiagramGenerator.h"

#include "KinweaveCore/Charts/DiagramGeneratorClass.h"
#include "KinweaveCore/Charts/DiagramObjectsContainer.h"
#include "KinweaveCore/Charts/DiagramShapeLineDockingConnectionObject.h"
#include "KinweaveCore/Controllers/BaseOptionsController.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/Person.h"

#include <algorithm>
#include <vector>

KW_REGISTER_DIAGRAM_GENERATOR(AncestorDiagramGenerator)

namespace {
// One box of the chart: its person, where its parents' boxes are and its place in the column.
struct Node
{
    Person *person = nullptr;
    Family *parents = nullptr;
    int generation = 0;
    int lineage = DiagramPersonBoxObject::RootLineage;
    int father = -1;
    int mother = -1;
    // In rows from the top; a box between its parents gets the middle of theirs.
    double row = 0;
    DiagramPersonBoxObject *box = nullptr;
};

class Layout
{
public:
    explicit Layout(int generations)
        : m_generations(generations)
    {
    }

    std::vector<Node> nodes;

    void collect(Person *root)
    {
        nodes.push_back(Node {root});
        collectParents(0);
        // Rows: every box without parents in the chart takes the next row in the order of a walk that
        // visits fathers before mothers, so each person's ancestors stay in one band of rows, the
        // father's above the mother's.
        double nextRow = 0;
        placeRows(0, nextRow);
    }

private:
    void collectParents(size_t index)
    {
        if (nodes[index].generation + 1 >= m_generations)
            return;
        Family *family = TreeDiagramGenerator::parentsFamilyOfPerson(nodes[index].person);
        if (!family)
            return;
        nodes[index].parents = family;
        Person *parents[2] = {family->man(), family->woman()};
        for (int side = 0; side < 2; ++side) {
            Person *parent = parents[side];
            if (!parent || !parent->isAlive())
                continue;
            Node node;
            node.person = parent;
            node.generation = nodes[index].generation + 1;
            node.lineage = nodes[index].generation == 0
                ? (side == 0 ? DiagramPersonBoxObject::PaternalLineage
                             : DiagramPersonBoxObject::MaternalLineage)
                : nodes[index].lineage;
            nodes.push_back(node);
            const int added = int(nodes.size() - 1);
            (side == 0 ? nodes[index].father : nodes[index].mother) = added;
            collectParents(size_t(added));
        }
    }

    void placeRows(size_t index, double &nextRow)
    {
        Node &node = nodes[index];
        const int father = node.father;
        const int mother = node.mother;
        if (father < 0 && mother < 0) {
            nodes[index].row = nextRow;
            nextRow += 1;
            return;
        }
        if (father >= 0)
            placeRows(size_t(father), nextRow);
        if (mother >= 0)
            placeRows(size_t(mother), nextRow);
        if (father >= 0 && mother >= 0)
            nodes[index].row = (nodes[size_t(father)].row + nodes[size_t(mother)].row) / 2;
        else
            nodes[index].row = nodes[size_t(father >= 0 ? father : mother)].row;
    }

    int m_generations;
};
} // namespace

AncestorDiagramGenerator::AncestorDiagramGenerator(ManagedObjectContext *context, QObject *parent)
    : TreeDiagramGenerator(context, parent)
{
}

void AncestorDiagramGenerator::setGenerations(int generations)
{
    m_generations = std::clamp(generations, 1, maximumGenerations);
}

QString AncestorDiagramGenerator::diagramName() const
{
    return localizedText(diagramNameKey);
}

void AncestorDiagramGenerator::configureWithOptionsController(BaseOptionsController *controller)
{
    TreeDiagramGenerator::configureWithOptionsController(controller);
    if (!controller)
        return;
    bool ok = false;
    const int generations =
        controller->valueForKey(QString::fromLatin1(AncestorDiagramGeneratorKeys::GenerationsOption))
            .toInt(&ok);
    if (ok)
        setGenerations(generations);
}

Message AncestorDiagramGenerator::buildDiagramInObjectsContainer(DiagramObjectsContainer *container)
{
    if (!container)
        return Message();
    setRootObject(nullptr);
    container->beginChanges();
    container->removeAllDiagramObjects();
    Person *root = person();
    if (!root) {
        container->endChanges();
        return noPersonMessage();
    }

    Layout layout(m_generations);
    layout.collect(root);

    // A couple's marriage and other family events are told once, in the husband's box.
    std::vector<QList<const Event *>> shared(layout.nodes.size());
    for (const Node &node : layout.nodes) {
        if (node.parents && node.father >= 0) {
            for (FamilyEvent *event : node.parents->events())
                shared[size_t(node.father)].append(event);
        }
    }
    // The boxes first: their rows decide the one height all boxes take.
    int rows = 0;
    for (size_t i = 0; i < layout.nodes.size(); ++i) {
        Node &node = layout.nodes[i];
        node.box = newPersonBox(node.person, shared[i]);
        node.box->setGeneration(node.generation);
        node.box->setLineage(node.lineage);
        QList<DiagramPersonBoxObject::InfoRow> shown = node.box->eventInfoDictionaries();
        if (shown.size() > maximumRowsPerBox) {
            for (qsizetype row = maximumRowsPerBox; row < shown.size(); ++row)
                shown[row].enabled = false;
            node.box->setEventInfoDictionaries(shown);
        }
        rows = std::max(rows, node.box->enabledRowsCount());
    }
    const double width = DiagramPersonBoxObject::standardWidth;
    const double height =
        DiagramPersonBoxObject::heightForRowsCount(rows, layout.nodes.front().box->baseFont());
    const double rowHeight = height + rowGap;
    for (Node &node : layout.nodes) {
        // y grows upwards: row 0 is the top of the chart.
        const double centreY = -node.row * rowHeight;
        node.box->setFrame(
            QRectF(node.generation * (width + columnGap), centreY - height / 2, width, height));
        node.box->setZPosition(10);
        container->addDiagramObject(node.box);
    }
    for (const Node &node : layout.nodes) {
        if (node.father < 0 && node.mother < 0)
            continue;
        // The line sits on the boxes and follows them when they are moved in the chart editor; its
        // elbow stays halfway between the child and the parents.
        DiagramShapeLineDockingConnectionObject *line = newDockingLine();
        const QRectF child = node.box->frame();
        line->addFromPoint(DiagramShapeLineDockingConnectionObject::pointDockedToObject(
            QStringLiteral("child"), QPointF(child.right(), child.center().y()), node.box, false));
        for (int parent : {node.father, node.mother}) {
            if (parent < 0)
                continue;
            DiagramPersonBoxObject *box = layout.nodes[size_t(parent)].box;
            const QRectF frame = box->frame();
            line->addToPoint(DiagramShapeLineDockingConnectionObject::pointDockedToObject(
                parent == node.father ? QStringLiteral("father") : QStringLiteral("mother"),
                QPointF(frame.left(), frame.center().y()), box, false));
        }
        container->addDiagramObject(line);
    }
    setRootObject(layout.nodes.front().box);
    container->endChanges();
    return Message();
}
