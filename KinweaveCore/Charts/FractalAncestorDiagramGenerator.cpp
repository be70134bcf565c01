/*
 * Lays out a person's ancestors as one of seven repeating figures and fills a container with their
 * boxes and connecting lines. The build first collects the ancestors into a flat vector, a child
 * before its parents; placeNodes() then gives centres and sizes, and removeOverlaps() reduces
 * sizes without moving a centre. Boxes are made from the result, and lines are drawn between the
 * finished frames. Nodes refer to each other by their position in the vector, so it must not be
 * reordered once collected.
 */
#include "KinweaveCore/Charts/FractalAncestorDiagramGenerator.h"

#include "KinweaveCore/Charts/DiagramGeneratorClass.h"
#include "KinweaveCore/Charts/DiagramGeneratorOptions.h"
#include "KinweaveCore/Charts/DiagramObjectsContainer.h"
#include "KinweaveCore/Charts/DiagramShapeLineObject.h"
#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"

#include "platform/Localization.h"

#include <QtMath>

#include <algorithm>
#include <functional>
#include <vector>

KW_REGISTER_DIAGRAM_GENERATOR(FractalAncestorDiagramGenerator)

namespace {
namespace K = FractalAncestorDiagramGeneratorKeys;
using Generator = FractalAncestorDiagramGenerator;

// One place in the figure. The index follows from the path to the person: the root has 0, the
// mother 2 * 0 + 1 = 1, and her father 2 * 1 + 0 = 2.
struct Node
{
    Person *person = nullptr;
    int generation = 0;
    qint64 index = 0; // 0 … 2^generation − 1, fathers first
    // Position of the child's node in the vector, -1 for the root. A pointer would dangle when the
    // vector grows.
    int child = -1;
    QPointF centre;
    QSizeF size;
    DiagramPersonBoxObject *box = nullptr;
};

// Where each generation stands and how large its boxes may be, before the check for overlaps.
void placeNodes(std::vector<Node> &nodes, int mode, int generations)
{
    const double unit = 220;
    const double boxRatio = 0.42; // height to width
    for (Node &node : nodes) {
        const int g = node.generation;
        // The places a full generation has. Missing ancestors keep theirs empty, so the others
        // stand where they would in a complete tree.
        const double count = double(qint64(1) << g);
        switch (mode) {
        case Generator::TreeAlignMode: {
            // The last generation sets the width of the whole tree: three generations give 220 * 4
            // * 0.6 = 528. The parents then stand at -132 and 132, and the grandparents have 132
            // each.
            const double width = unit * double(qint64(1) << std::max(0, generations - 1)) * 0.6;
            node.centre = QPointF((double(node.index) + 0.5) * width / count - width / 2, g * unit * 0.55);
            node.size = QSizeF(std::min(unit * 0.9, width / count * 0.88), 0);
            break;
        }
        case Generator::CircularAlignMode: {
            const double radius = g * unit * 0.75;
            // Starts at the bottom and runs clockwise, which brings the father's side to the left:
            // in generation 1 the father gets 270 - 90 = 180 degrees and the mother 270 - 270 = 0.
            const double angle = 270 - (double(node.index) + 0.5) * 360.0 / count;
            const double radians = qDegreesToRadians(angle);
            node.centre = QPointF(radius * std::cos(radians), radius * std::sin(radians));
            // The root's circle has no circumference, so a fixed width stands in; otherwise its
            // box would vanish.
            const double arc = g == 0 ? unit : 2 * M_PI * radius / count;
            node.size = QSizeF(std::min(unit * 0.9, arc * 0.6), 0);
            break;
        }
        case Generator::SymmetricalAlignMode: {
            if (g == 0) {
                node.centre = QPointF(0, 0);
                node.size = QSizeF(unit * 0.9, 0);
                break;
            }
            // Fathers' half to the left, mothers' to the right, each a tree lying on its side.
            const double half = count / 2;
            const bool left = double(node.index) < half;
            const double within = left ? double(node.index) : double(node.index) - half;
            // The height of one side, set by the last generation; four generations give 220 * 4 *
            // 0.3 = 264. The lower bound keeps the shift from going negative when there is just
            // the root.
            const double height = unit * double(qint64(1) << std::max(0, generations - 2)) * 0.3;
            // The first index stands at the top. With a height of 264 and four rows, row 0 lies at
            // 132 - 33 = 99. Columns are 231 apart, wider than the widest box of 198.
            node.centre =
                QPointF((left ? -1 : 1) * g * unit * 1.05, height / 2 - (within + 0.5) * height / half);
            node.size = QSizeF(unit * 0.9, 0);
            // Limits the width so that the resulting height fills at most 0.8 of a row: 66 * 0.8 /
            // 0.42 is about 126 wide, and so about 53 high.
            node.size.setWidth(std::min(unit * 0.9, height / half * 0.8 / boxRatio));
            break;
        }
        default:
            break;
        }
        // The cases above set just the width; the height follows here from the fixed ratio.
        node.size.setHeight(node.size.width() * boxRatio);
    }
    // Relies on the order of the enum: the modes from this one on are the H-V and H-trees, placed
    // by the second loop.
    if (mode < Generator::HorizontalHVTreeAlignMode)
        return;
    // H-V and H-trees: each couple branches off its child alternately across and upright, the
    // branches shortening by half (H-V) or by the square root of two (H) at every step.
    const bool hTree = mode >= Generator::HorizontalHTreeAlignMode;
    const bool acrossFirst =
        mode == Generator::HorizontalHVTreeAlignMode || mode == Generator::HorizontalHTreeAlignMode;
    const double shrink = hTree ? M_SQRT1_2 : 0.5;
    // Up to five generations the first branch is 308 long (H-V) or 352 (H). Deeper trees start
    // longer to leave room for small boxes: seven generations in H-V give 308 * 2 = 616.
    const double first =
        unit * (hTree ? 1.6 : 1.4) * std::pow(1 / shrink, std::max(0, generations - 5) * 0.5);
    for (Node &node : nodes) {
        const int g = node.generation;
        const double length = first * std::pow(shrink, std::max(0, g - 1));
        if (g == 0) {
            node.centre = QPointF(0, 0);
        } else {
            // The child's centre is already final, because it comes earlier in the vector than its
            // parents.
            const Node &child = nodes[size_t(node.child)];
            // Odd generations go in the starting direction and even ones at right angles to it.
            const bool across = ((g - 1) % 2 == 0) == acrossFirst;
            // Fathers have even indexes and go left or up, mothers right or down.
            const double sign = node.index % 2 == 0 ? -1 : 1;
            node.centre = child.centre + (across ? QPointF(sign * length, 0) : QPointF(0, -sign * length));
        }
        // The length of the branches leaving this box. Keeping the width below it leaves room
        // towards the person's own parents.
        const double own = first * std::pow(shrink, std::max(0, g));
        node.size = QSizeF(std::min(unit * 0.9, own * 0.95), 0);
        node.size.setHeight(node.size.width() * boxRatio);
    }
}

// Built around the centre, so a smaller size shrinks the box in place.
QRectF frameOf(const Node &node)
{
    return QRectF(node.centre.x() - node.size.width() / 2, node.centre.y() - node.size.height() / 2,
        node.size.width(), node.size.height());
}

// Shrinks the boxes of a generation until no two boxes overlap, the newer generation giving way.
void removeOverlaps(std::vector<Node> &nodes)
{
    // Positions are sorted instead of the nodes themselves, since the child references depend on
    // the order of the vector.
    std::vector<size_t> order(nodes.size());
    // The limit makes the loop end even if some boxes still touch after 60 reductions.
    for (int round = 0; round < 60; ++round) {
        // A sweep from left to right meets only the boxes that share some x.
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(),
            [&](size_t a, size_t b) { return frameOf(nodes[a]).left() < frameOf(nodes[b]).left(); });
        // The generation from which boxes must shrink; -1 means that no overlap was found.
        int worst = -1;
        for (size_t i = 0; i < order.size() && worst < 0; ++i) {
            // The margin counts boxes less than 2 units apart as overlapping, so a small gap
            // remains for the lines.
            const QRectF a = frameOf(nodes[order[i]]).adjusted(-2, -2, 2, 2);
            for (size_t j = i + 1; j < order.size(); ++j) {
                const QRectF b = frameOf(nodes[order[j]]);
                // The boxes are sorted by their left edge, so the ones after this start at least
                // as far right and cannot meet it either.
                if (b.left() > a.right())
                    break;
                if (a.intersects(b)) {
                    worst = std::max(nodes[order[i]].generation, nodes[order[j]].generation);
                    break;
                }
            }
        }
        if (worst < 0)
            return;
        // Whole generations shrink together, along with those after them, so boxes of one
        // generation stay equal in size. A width of 198 becomes 168.3, then about 143.
        for (Node &node : nodes) {
            if (node.generation >= worst)
                node.size *= 0.85;
        }
    }
}
} // namespace

FractalAncestorDiagramGenerator::FractalAncestorDiagramGenerator(
    ManagedObjectContext *context, QObject *parent)
    : TreeDiagramGenerator(context, parent)
{
}

QList<int> FractalAncestorDiagramGenerator::allAvailableAlignModeEnumNumbers()
{
    return {TreeAlignMode, CircularAlignMode, SymmetricalAlignMode, HorizontalHVTreeAlignMode,
        VerticalHVTreeAlignMode, HorizontalHTreeAlignMode, VerticalHTreeAlignMode};
}

QString FractalAncestorDiagramGenerator::localizedTitleForAlignMode(int mode)
{
    // Indexed by the mode's value, so the order must follow the AlignMode enum.
    static const char *const keys[] = {"_FractalAncestorDiagram_AlignMode_Tree",
        "_FractalAncestorDiagram_AlignMode_Circular", "_FractalAncestorDiagram_AlignMode_Symmetrical",
        "_FractalAncestorDiagram_AlignMode_HorizontalHVTree",
        "_FractalAncestorDiagram_AlignMode_VerticalHVTree",
        "_FractalAncestorDiagram_AlignMode_HorizontalHTree",
        "_FractalAncestorDiagram_AlignMode_VerticalHTree"};
    if (mode < 0 || mode > VerticalHTreeAlignMode)
        return QString();
    return L(DiagramGeneratorKeys::TextTable, keys[mode]);
}

// Out-of-range values move to the nearest mode, 9 to 6 for example, so placeNodes() meets just
// modes it knows.
void FractalAncestorDiagramGenerator::setAlignMode(int mode)
{
    m_alignMode = std::clamp(mode, int(TreeAlignMode), int(VerticalHTreeAlignMode));
}

// At least one generation remains, the person alone.
void FractalAncestorDiagramGenerator::setGenerations(int generations)
{
    m_generations = std::clamp(generations, 1, maximumFractalGenerations);
}

QString FractalAncestorDiagramGenerator::diagramName() const
{
    return localizedText(diagramNameKey);
}

// An option the controller does not supply leaves the current setting; supplied ones pass through
// the clamping setters.
void FractalAncestorDiagramGenerator::configureWithOptionsController(BaseOptionsController *controller)
{
    BaseDiagramGenerator::configureWithOptionsController(controller);
    if (auto value = DiagramGeneratorOptions::intOption(controller, K::AlignModeOption))
        setAlignMode(*value);
    if (auto value = DiagramGeneratorOptions::intOption(controller, K::GenerationsOption))
        setGenerations(*value);
}

Message FractalAncestorDiagramGenerator::buildDiagramInObjectsContainer(DiagramObjectsContainer *container)
{
    if (!container)
        return Message();
    // Cleared first, so that leaving early does not keep the root box of an earlier build.
    setRootObject(nullptr);
    container->beginChanges();
    container->removeAllDiagramObjects();
    Person *root = person();
    // The old objects are gone by now, so without a person the chart ends up empty. The change
    // bracket must be closed on this path too.
    if (!root) {
        container->endChanges();
        return noPersonMessage();
    }
    std::vector<Node> nodes;
    nodes.push_back(Node {root});
    // Walks depth first, the father's line before the mother's. An ancestor reached by two lines
    // gets a node for each, as people are not compared.
    std::function<void(int)> collect = [&](int at) {
        if (nodes[size_t(at)].generation + 1 >= m_generations)
            return;
        Family *family = parentsFamilyOfPerson(nodes[size_t(at)].person);
        if (!family)
            return;
        int side = 0;
        for (Person *parent : {family->man(), family->woman()}) {
            // The side is counted before a missing parent is skipped, so a mother without a known
            // father still gets the odd index.
            const int thisSide = side++;
            if (!parent || !parent->isAlive())
                continue;
            Node node;
            node.person = parent;
            // The child's node is looked up afresh instead of through a kept reference, which
            // push_back() could invalidate.
            node.generation = nodes[size_t(at)].generation + 1;
            node.index = 2 * nodes[size_t(at)].index + thisSide;
            node.child = at;
            nodes.push_back(node);
            collect(int(nodes.size() - 1));
        }
    };
    collect(0);
    // Counts the generations really found, so a tree with three out of six is not spread over the
    // width for six.
    int generations = 1;
    for (const Node &node : nodes)
        generations = std::max(generations, node.generation + 1);
    placeNodes(nodes, m_alignMode, generations);
    removeOverlaps(nodes);

    for (Node &node : nodes) {
        // Only the name: the boxes become small; the font shrinks with the box.
        node.box = newPersonBox(node.person);
        node.box->setEventInfoDictionaries({});
        // Scales with the box between 2 and 11 points: a width of 100 gives 5.5, and one of 30
        // would give 1.65 and gets 2.
        const double fontSize = std::clamp(node.size.width() / 200 * 11, 2.0, 11.0);
        QFont font = node.box->baseFont();
        font.setPointSizeF(fontSize);
        node.box->setBaseFont(font);
        node.box->setGeneration(node.generation);
        // The shift leaves the index's leading binary digit, which tells the root's father (0)
        // from the mother (1). In generation 3, index 3 gives 0 and index 5 gives 1. The root is
        // handled first, as its shift would be negative.
        node.box->setLineage(node.generation == 0            ? DiagramPersonBoxObject::RootLineage
                : (node.index >> (node.generation - 1)) == 0 ? DiagramPersonBoxObject::PaternalLineage
                                                             : DiagramPersonBoxObject::MaternalLineage);
        node.box->setFrame(frameOf(node));
        node.box->setZPosition(10);
        container->addDiagramObject(node.box);
    }
    // Straight lines from a box's edge to each parent's, pointing at the centres.
    auto edgePoint = [](const QRectF &frame, const QPointF &towards) {
        const QPointF centre = frame.center();
        const QPointF d = towards - centre;
        // With both centres in one spot there is no direction to follow.
        if (d.isNull())
            return centre;
        // The factors at which the ray meets the upright and the level edges; the smaller one is
        // met first. For a frame of 100 by 42 and an offset of (200, 50) they are 0.25 and 0.42,
        // so the point lies (50, 12.5) from the centre. The huge value rules out edges parallel to
        // the ray.
        const double sx = d.x() == 0 ? 1e9 : (frame.width() / 2) / std::abs(d.x());
        const double sy = d.y() == 0 ? 1e9 : (frame.height() / 2) / std::abs(d.y());
        return centre + d * std::min(sx, sy);
    };
    for (const Node &node : nodes) {
        // The root has no child to be joined to.
        if (node.child < 0)
            continue;
        const QRectF parent = node.box->frame();
        const QRectF child = nodes[size_t(node.child)].box->frame();
        DiagramShapeLineObject *line = newLine();
        line->setStyle(DiagramShapeLineObject::StraightStyle);
        line->addFromPoint(DiagramShapeLineObjectPoint::pointWithIdentifier(
            QString(), edgePoint(child, parent.center()), child, false));
        line->addToPoint(DiagramShapeLineObjectPoint::pointWithIdentifier(
            QString(), edgePoint(parent, child.center()), parent, false));
        container->addDiagramObject(line);
    }
    // The root was pushed first and the vector was never reordered, so the front is still its
    // node.
    setRootObject(nodes.front().box);
    container->endChanges();
    return Message();
}
