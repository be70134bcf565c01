/*
 * Turns the relatives of one root person into a 3D scene of person boxes, family joints and
 * connections, and handles its camera, picking and selection. A rebuild throws the old objects
 * away, then collects relatives, lays them out and colours them, in that order, because each stage
 * reads what the one before it stored. Changes to the scene set a flag that the next draw passes
 * to the renderer. Clicks become rays tested against the boxes, and a selection starts a timed
 * flight of the focus, the point the camera turns round.
 */
#include "KinweaveCore/Geo/VirtualTreeController.h"

#include "KinweaveCore/Books/MediaGalleryReportGenerator.h"
#include "KinweaveCore/Drawing/CommonColorsHelper.h"
#include "KinweaveCore/Geo/VirtualTreeRenderer.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/MediaPicture.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ObjectsChange.h"

#include <QSet>
#include <QTimer>
#include <QtMath>

#include <algorithm>
#include <climits>
#include <cmath>
#include <deque>
#include <limits>

namespace {
// Divided by the mouse scale to give the distance between camera and focus: scale 2 brings the
// camera to 15.
constexpr double cameraDistanceAtScale1 = 30;
constexpr double treeGap = 6;
constexpr double pictureSide = 128;

// Multiplies each channel and clamps it, since fromRgbF accepts only 0 to 1 here. The alpha of the
// input is dropped, so the result is opaque.
QColor scaled(const QColor &color, double factor)
{
    return QColor::fromRgbF(float(std::clamp(color.redF() * factor, 0.0, 1.0)),
        float(std::clamp(color.greenF() * factor, 0.0, 1.0)),
        float(std::clamp(color.blueF() * factor, 0.0, 1.0)));
}

// Goes halfway to white: a channel of 0.2 becomes 0.6. Results lie between 0.5 and 1, so no clamp
// is needed.
QColor pale(const QColor &color)
{
    return QColor::fromRgbF(
        float(0.5 + color.redF() / 2), float(0.5 + color.greenF() / 2), float(0.5 + color.blueF() / 2));
}

QColor genderColor(const Person *person)
{
    switch (person->gender()) {
    case 0:
        return CommonColorsHelper::manColor();
    case 1:
        return CommonColorsHelper::womanColor();
    default:
        return CommonColorsHelper::unknownGenderColor();
    }
}

// The numbers are those collect() hands out: -1 and 1 for the branches through the root's parents,
// 2 for the branch through the root's children, 0 for the root and partners.
QColor lineageColor(int lineage)
{
    switch (lineage) {
    case -1:
        return QColor(70, 110, 200);
    case 1:
        return QColor(200, 80, 90);
    case 2:
        return QColor(80, 170, 90);
    default:
        return QColor(225, 225, 225);
    }
}

const QColor neutralColor(200, 200, 190);
} // namespace

// Counts from the oldest generation of the person's own tree, so it is not negative once collect()
// has finished: with a minimum of -2, the root's generation 0 becomes 2. Before a tree is assigned
// it is 0.
int VirtualTreePersonObject::absoluteGeneration() const
{
    return m_tree ? relativeGeneration - m_tree->minRelativeGeneration : 0;
}

VirtualTreeController::VirtualTreeController(ManagedObjectContext *context, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_renderer(std::make_unique<VirtualTreeRenderer>())
{
    if (m_context) {
        connect(
            m_context, &ManagedObjectContext::objectsDidChange, this, &VirtualTreeController::contextChanged);
        // The context pointer is cleared first, then the scene is emptied, so no scene object
        // keeps a pointer to a person of the dying context.
        connect(m_context, &ManagedObjectContext::willBeDestroyed, this, [this] {
            m_context = nullptr;
            rebuildForPerson(nullptr);
        });
    }
}

// Closing may ask the view delegate for its context, so a delegate still set at this point must be
// alive.
VirtualTreeController::~VirtualTreeController()
{
    prepareForClose();
}

// The pointer is borrowed and not deleted here. It has to stay valid until prepareForClose() or
// until another value, null included, is set.
void VirtualTreeController::setVirtualTreeControllerViewDelegate(
    VirtualTreeControllerViewDelegateProtocol *delegate)
{
    m_viewDelegate = delegate;
}

void VirtualTreeController::setVirtualTreeControllerDelegate(VirtualTreeControllerDelegateProtocol *delegate)
{
    m_delegate = delegate;
}

// MARK: options

#define KW_VT_OPTION(setter, member, type, after)                                                            \
    void VirtualTreeController::setter(type value)                                                           \
    {                                                                                                        \
        if (member == value)                                                                                 \
            return;                                                                                          \
        member = value;                                                                                      \
        after();                                                                                             \
    }

// The last argument is the follow-up work, run only if the value really changes. Options that
// affect membership, sizes or pictures need a rebuild, which replaces all scene objects; colour
// options recolour the existing ones; the rest only mark the scene as changed.
KW_VT_OPTION(setPersonObjectRepresentation, m_personObjectRepresentation, int, rebuild)
KW_VT_OPTION(setPersonColorRepresentation, m_personColorRepresentation, int, recolor)
KW_VT_OPTION(setEnlargeBookmarkedPersons, m_enlargeBookmarkedPersons, bool, rebuild)
KW_VT_OPTION(setShowDeadPersonsDarker, m_showDeadPersonsDarker, bool, recolor)
KW_VT_OPTION(setViewPersonPictures, m_viewPersonPictures, bool, rebuild)
KW_VT_OPTION(setFamilyObjectRepresentation, m_familyObjectRepresentation, int, rebuild)
KW_VT_OPTION(setFamilyColorRepresentation, m_familyColorRepresentation, int, recolor)
KW_VT_OPTION(setEnlargeBookmarkedFamilies, m_enlargeBookmarkedFamilies, bool, rebuild)
KW_VT_OPTION(setConnectionColorRepresentation, m_connectionColorRepresentation, int, recolor)
KW_VT_OPTION(setConnectionThickness, m_connectionThickness, int, sceneChanged)
KW_VT_OPTION(setLightingMode, m_lightingMode, int, sceneChanged)
KW_VT_OPTION(setBackgroundColorMode, m_backgroundColorMode, int, sceneChanged)
KW_VT_OPTION(setCollectMode, m_collectMode, int, rebuild)
#undef KW_VT_OPTION

QColor VirtualTreeController::backgroundColor() const
{
    switch (m_backgroundColorMode) {
    case 0:
        return Qt::black;
    case 1:
        return Qt::white;
    case 3:
        return QColor(90, 90, 95);
    default:
        return QColor(18, 24, 52);
    }
}

// Only sets a flag that draw() consumes, so several changes between two frames cost a single
// invalidation.
void VirtualTreeController::sceneChanged()
{
    m_sceneChanged = true;
}

// MARK: building

void VirtualTreeController::rebuildForPerson(Person *person)
{
    // A null or no longer living record leaves no root, and the rebuild then ends with an empty
    // scene.
    m_root = person && person->isAlive() ? person : nullptr;
    rebuild();
    // This overrides the selection that rebuild() may have carried over. The focus jumps straight
    // to the root, and a running flight is dropped because its target belonged to the old layout.
    if (VirtualTreePersonObject *root = objectForPerson(m_root)) {
        m_selected = root;
        m_flight.reset();
        m_focus = root->position;
    }
}

void VirtualTreeController::rebuild()
{
    // Read before the objects are destroyed. Only a selected person can be carried over; a
    // selected family joint is lost with the rebuild.
    const Person *selectedPerson = m_selected && m_selected->isPersonObject()
        ? static_cast<VirtualTreePersonObject *>(m_selected)->representedPerson()
        : nullptr;
    ++m_rebuildCount;
    // The selection, connections, trees and person index hold raw pointers to objects owned by
    // m_persons and m_families, so they must all be emptied together with them.
    m_selected = nullptr;
    m_persons.clear();
    m_families.clear();
    m_connections.clear();
    m_trees.clear();
    m_byPerson.clear();
    if (m_root && m_root->isAlive()) {
        // The order matters: layout() needs the trees, connections and sizes from collect(), and
        // recolor() needs the generation range of each tree.
        collect(m_root);
        layout();
        recolor();
    }
    // The old person pointer serves only as a lookup key and is not dereferenced, so a person who
    // has left the scene is simply not found. The focus stays where it was.
    if (VirtualTreePersonObject *again = objectForPerson(selectedPerson))
        m_selected = again;
    // Needed even after recolor(), which is skipped when there is no root and the scene has just
    // become empty.
    sceneChanged();
}

// Walks outward from the root breadth first, then builds the family joints and connections, splits
// the result into connected trees, and finally sets sizes and pictures. Positions and colours are
// left to layout() and recolor().
void VirtualTreeController::collect(Person *root)
{
    // The limit applies to the generation number, not to the number of steps. In mode 1 a cousin
    // is reached through -1, -2, -1 and 0 and is included, while a great-grandparent at -3 is not.
    const int limit = m_collectMode == 1 ? 2 : m_collectMode == 2 ? 3 : INT_MAX;
    struct Step
    {
        Person *person;
        int generation;
        int lineage;
    };
    std::deque<Step> queue;
    const auto add = [&](Person *person, int generation, int lineage) {
        // The first arrival wins. With the queue this means a person reachable by several paths
        // takes generation and lineage from a shortest one, and loops in the relations end here.
        if (!person || !person->isAlive() || m_byPerson.contains(person) || std::abs(generation) > limit)
            return;
        auto object = std::make_unique<VirtualTreePersonObject>();
        object->m_person = person;
        object->relativeGeneration = generation;
        object->lineage = lineage;
        // Being the root takes precedence over being bookmarked.
        object->m_type = person == root ? VirtualTreeObject::RootPersonType
            : person->isBookmarked()    ? VirtualTreeObject::BookmarkedPersonType
                                        : VirtualTreeObject::PersonType;
        // The raw pointer stays valid after the move below, because only the owning pointer moves
        // into the list, not the object.
        m_byPerson.insert(person, object.get());
        m_persons.push_back(std::move(object));
        queue.push_back({person, generation, lineage});
    };
    add(root, 0, 0);
    while (!queue.empty()) {
        const Step step = queue.front();
        queue.pop_front();
        for (Person *parent : step.person->allParents()) {
            int lineage = step.lineage;
            // The lineage is chosen at the root's parents: gender 1 gives 1, any other value gives
            // -1. Everyone reached through them inherits it, so a sibling of the root gets the
            // lineage of the parent through whom they were found first.
            if (step.person == root)
                lineage = parent->gender() == 1 ? 1 : -1;
            add(parent, step.generation - 1, lineage);
        }
        for (Person *partner : step.person->allPartners())
            add(partner, step.generation, step.person == root ? 0 : step.lineage);
        // Children of the root start lineage 2; further down the value is inherited. Partners of
        // the root keep 0 like the root.
        for (Person *child : step.person->allChildren())
            add(child, step.generation + 1, step.person == root ? 2 : step.lineage);
    }

    // Families whose members meet in the scene: a joint between partners and children.
    QHash<const Family *, VirtualTreeFamilyObject *> families;
    // A family is found once for each parent in the scene, and the hash makes sure it gets only
    // one joint.
    for (const auto &object : m_persons) {
        for (Family *family : object->representedPerson()->familiesWithPersonAsParent()) {
            if (families.contains(family))
                continue;
            QList<VirtualTreePersonObject *> parents, children;
            // A missing man or woman is fine, because objectForPerson() answers null for null.
            for (Person *p : {family->man(), family->woman()})
                if (VirtualTreePersonObject *o = objectForPerson(p))
                    parents << o;
            for (Person *child : family->allChildsInFamily())
                if (VirtualTreePersonObject *o = objectForPerson(child))
                    children << o;
            // A joint needs at least one parent and a second member to link. A couple without
            // children qualifies, a single parent without children in the scene does not.
            if (parents.size() + children.size() < 2 || parents.isEmpty())
                continue;
            auto joint = std::make_unique<VirtualTreeFamilyObject>();
            joint->m_family = family;
            // If the partners stand in different generations, the first one present decides: the
            // man, or the woman if he is not in the scene.
            joint->relativeGeneration = parents.first()->relativeGeneration;
            // The direction carries meaning: parent to joint, then joint to child. layout() and
            // recolor() tell the two kinds apart by whether the far end is a person.
            for (VirtualTreePersonObject *p : parents)
                m_connections.push_back({p, joint.get(), {}});
            for (VirtualTreePersonObject *c : children)
                m_connections.push_back({joint.get(), c, {}});
            families.insert(family, joint.get());
            m_families.push_back(std::move(joint));
        }
    }

    // The connected parts, each with its range of generations.
    QHash<VirtualTreeObject *, QList<VirtualTreeObject *>> neighbours;
    // Stored both ways, so the search below can go up to parents as well as down to children.
    for (const VirtualTreeConnection &c : m_connections) {
        neighbours[c.from] << c.to;
        neighbours[c.to] << c.from;
    }
    // Floods each part not yet assigned to a tree. The root was added first, so the first tree is
    // the one holding the root, which layout() and recolor() rely on.
    for (const auto &object : m_persons) {
        if (object->m_tree)
            continue;
        auto tree = std::make_unique<VirtualTreeDisjunctTree>();
        tree->minRelativeGeneration = tree->maxRelativeGeneration = object->relativeGeneration;
        QSet<VirtualTreeObject *> seen {object.get()};
        std::deque<VirtualTreeObject *> open {object.get()};
        while (!open.empty()) {
            VirtualTreeObject *current = open.front();
            open.pop_front();
            // Joints pass the search on but are not listed in the tree, so only persons widen the
            // range of generations.
            if (current->isPersonObject()) {
                auto *person = static_cast<VirtualTreePersonObject *>(current);
                person->m_tree = tree.get();
                tree->persons << person;
                tree->minRelativeGeneration =
                    std::min(tree->minRelativeGeneration, person->relativeGeneration);
                tree->maxRelativeGeneration =
                    std::max(tree->maxRelativeGeneration, person->relativeGeneration);
            }
            for (VirtualTreeObject *next : neighbours.value(current))
                if (!seen.contains(next)) {
                    seen.insert(next);
                    open.push_back(next);
                }
        }
        m_trees.push_back(std::move(tree));
    }

    // Sizes and pictures.
    for (const auto &object : m_persons) {
        // These are half extents around the object's position. layout() takes the card spacing
        // from them and objectAt() uses them as the box to hit.
        QVector3D half = m_personObjectRepresentation == 1 ? QVector3D(0.6f, 0.6f, 0.6f)
            : m_personObjectRepresentation == 2
            ? QVector3D(0.55f, 1.1f, 0.55f)
            : QVector3D(float(cardWidth / 2), float(cardHeight / 2), 0.1f);
        // Enlarging one person widens the spacing of all trees, since layout() steps by the widest
        // card.
        if (m_enlargeBookmarkedPersons && object->representedPerson()->isBookmarked())
            half *= 1.5f;
        object->halfSize = half;
        if (m_viewPersonPictures) {
            // Only the first picture is used; the loop ends after one round.
            for (MediaPicture *picture :
                MediaGalleryReportGenerator::picturesOfObject(object->representedPerson())) {
                object->picture = picture->thumbnailWithSize(QSize(int(pictureSide), int(pictureSide)));
                break;
            }
        }
    }
    for (const auto &joint : m_families) {
        const float side = m_familyObjectRepresentation == 2 ? 0.45f
            : m_familyObjectRepresentation == 1              ? 0.22f
                                                             : 0.01f;
        float half = side;
        if (m_enlargeBookmarkedFamilies && joint->representedFamily()->isBookmarked())
            half *= 1.5f;
        joint->halfSize = QVector3D(half, half, half);
    }
}

// Puts each tree's generations into horizontal layers, orders every layer by its relatives, and
// sets the trees next to each other along x. Slots are whole steps until the end, when they are
// turned into scene coordinates.
void VirtualTreeController::layout()
{
    // Every card takes the width of the widest, so that layers line up.
    float widest = 0;
    for (const auto &object : m_persons)
        widest = std::max(widest, object->halfSize.x());
    const double step = 2 * widest + cardSpacing;
    QHash<VirtualTreeObject *, QList<VirtualTreePersonObject *>> parentsOf, childrenOf;
    QHash<VirtualTreeObject *, QList<VirtualTreePersonObject *>> parentsOfFamily;
    // A connection that ends at a person comes from a family joint; any other connection starts at
    // a parent. The casts below depend on that.
    for (const VirtualTreeConnection &c : m_connections) {
        if (c.to->isPersonObject())
            childrenOf[c.from] << static_cast<VirtualTreePersonObject *>(c.to); // family → child
        else
            parentsOfFamily[c.to] << static_cast<VirtualTreePersonObject *>(c.from);
    }
    // Skips over the joints, so that each child is tied directly to its parents. The loop after it
    // inverts this into the children of each parent.
    for (auto it = childrenOf.cbegin(); it != childrenOf.cend(); ++it)
        for (VirtualTreePersonObject *child : it.value())
            parentsOf[child] << parentsOfFamily.value(it.key());
    QHash<VirtualTreePersonObject *, QList<VirtualTreePersonObject *>> kidsOf;
    for (auto it = parentsOf.cbegin(); it != parentsOf.cend(); ++it)
        for (VirtualTreePersonObject *parent : it.value())
            kidsOf[parent] << static_cast<VirtualTreePersonObject *>(it.key());

    double left = 0;
    for (const auto &tree : m_trees) {
        QMap<int, QList<VirtualTreePersonObject *>> layers;
        for (VirtualTreePersonObject *person : tree->persons)
            layers[person->relativeGeneration] << person;
        QHash<VirtualTreePersonObject *, double> x;
        // Spreads a layer evenly around 0: three persons get -1, 0 and 1, four get -1.5, -0.5, 0.5
        // and 1.5.
        const auto place = [&](QList<VirtualTreePersonObject *> &layer) {
            for (qsizetype i = 0; i < layer.size(); ++i)
                x[layer[i]] = double(i) - double(layer.size() - 1) / 2;
        };
        for (auto &layer : layers)
            place(layer);
        // Sweeps that draw each layer under its parents and over its children, partners side by side.
        const auto sweep = [&](bool down) {
            // The keys come in ascending order, oldest generation first. Going down starts at the
            // second layer and going up at the last but one, since the outermost layer has nothing
            // to follow; a tree with one layer is left alone.
            const QList<int> generations = layers.keys();
            for (qsizetype g = down ? 1 : generations.size() - 2; down ? g < generations.size() : g >= 0;
                 g += down ? 1 : -1) {
                QList<VirtualTreePersonObject *> &layer = layers[generations[g]];
                QHash<VirtualTreePersonObject *, double> key;
                for (VirtualTreePersonObject *person : layer) {
                    const QList<VirtualTreePersonObject *> &others =
                        down ? parentsOf.value(person) : kidsOf.value(person);
                    // The wish position is the mean slot of the relatives: parents at -0.5 and 0.5
                    // draw a child to 0. Without relatives in that direction a person keeps the
                    // present slot as key.
                    double sum = 0;
                    for (VirtualTreePersonObject *o : others)
                        sum += x.value(o);
                    key[person] = others.isEmpty() ? x.value(person) : sum / double(others.size());
                }
                // Siblings often have equal keys, and a stable sort keeps their order from one
                // pass to the next. Placing the layer again then replaces the means by evenly
                // spaced slots, so no two cards share a place.
                std::stable_sort(layer.begin(), layer.end(),
                    [&](VirtualTreePersonObject *a, VirtualTreePersonObject *b) { return key[a] < key[b]; });
                place(layer);
            }
        };
        // Each sweep disturbs what the other direction arranged, so they alternate three times.
        // The upward one comes last.
        for (int pass = 0; pass < 3; ++pass) {
            sweep(true);
            sweep(false);
        }
        double minX = 0, maxX = 0;
        for (auto &layer : layers)
            for (VirtualTreePersonObject *person : layer) {
                minX = std::min(minX, x[person]);
                maxX = std::max(maxX, x[person]);
            }
        // Puts the leftmost card's centre at left. With a step of 10 and slots from -1 to 1, the
        // centres fall on left, left + 10 and left + 20, and left then advances by 20 + 10 + 6 =
        // 36.
        const double shift = left - minX * step;
        // Ancestors have negative generations, so the minus sign puts them above the root.
        for (auto &layer : layers)
            for (VirtualTreePersonObject *person : layer)
                person->position = QVector3D(
                    float(shift + x[person] * step), float(-person->relativeGeneration * layerHeight), 0);
        left += (maxX - minX) * step + step + treeGap;
    }
    // The joints under their parents, half a layer down.
    for (const auto &joint : m_families) {
        // The joint takes the mean x of its parents. For generation 0 its y is minus half a layer
        // height, between parents and children.
        const QList<VirtualTreePersonObject *> parents = parentsOfFamily.value(joint.get());
        double sum = 0;
        for (VirtualTreePersonObject *p : parents)
            sum += p->position.x();
        joint->position = QVector3D(float(sum / double(std::max<qsizetype>(1, parents.size()))),
            float(-(joint->relativeGeneration + 0.5) * layerHeight), 0);
    }
    // The first tree (the root's) is centred on the origin.
    if (!m_trees.empty() && m_root) {
        if (VirtualTreePersonObject *root = objectForPerson(m_root)) {
            // Only x has to move, because the root's generation 0 already gives y = 0. The other
            // trees shift by the same amount and keep their distance.
            const QVector3D offset(root->position.x(), 0, 0);
            for (const auto &o : m_persons)
                o->position -= offset;
            for (const auto &o : m_families)
                o->position -= offset;
        }
    }
}

// Changes colours only, so objects, positions and selection survive. It needs finished trees,
// because the generation colours count from a tree's oldest layer.
void VirtualTreeController::recolor()
{
    for (const auto &object : m_persons) {
        Person *person = object->representedPerson();
        QColor color;
        switch (m_personColorRepresentation) {
        case 0:
            color = neutralColor;
            break;
        case 1:
            color = CommonColorsHelper::colorForHierarchicalLevel(object->absoluteGeneration());
            break;
        case 2:
            color = lineageColor(object->lineage);
            break;
        case 3:
            color = pale(genderColor(person));
            break;
        default:
            color = genderColor(person);
            break;
        }
        // Applied after the colour was chosen, so it works with every colour mode: a channel of
        // 200 becomes 120.
        if (m_showDeadPersonsDarker && !person->isLiving())
            color = scaled(color, 0.6);
        object->color = color;
    }
    for (const auto &joint : m_families) {
        switch (m_familyColorRepresentation) {
        case 0:
            joint->color = neutralColor;
            break;
        case 2:
            joint->color = QColor(212, 175, 55);
            break;
        default: {
            // Counted from the oldest generation of the first tree, the one with the root.
            const int base = m_trees.empty() ? 0 : m_trees.front()->minRelativeGeneration;
            joint->color = CommonColorsHelper::colorForHierarchicalLevel(joint->relativeGeneration - base);
        }
        }
    }
    for (VirtualTreeConnection &c : m_connections) {
        // Exactly one end of a connection is a person: the child below a joint or the parent above
        // it. That person decides the colour.
        auto *person = static_cast<VirtualTreePersonObject *>(c.to->isPersonObject() ? c.to : c.from);
        switch (m_connectionColorRepresentation) {
        case 0:
            c.color = Qt::white;
            break;
        case 1:
            c.color = QColor(150, 150, 150);
            break;
        case 3:
            c.color = genderColor(person->representedPerson());
            break;
        default:
            c.color = CommonColorsHelper::colorForHierarchicalLevel(person->absoluteGeneration());
            break;
        }
    }
    sceneChanged();
}

// Compares addresses only and does not touch the person. Null, or somebody outside the scene,
// gives null.
VirtualTreePersonObject *VirtualTreeController::objectForPerson(const Person *person) const
{
    return person ? m_byPerson.value(person) : nullptr;
}

void VirtualTreeController::contextChanged(const ObjectsChange &change)
{
    if (!m_root)
        return;
    // Any insertion or deletion counts, as does a change to families or child relations. A mere
    // update of other entities does not rebuild the scene.
    const bool relations = change.invalidatedAll || change.containsEntity(QStringLiteral("Family"))
        || change.containsEntity(QStringLiteral("ChildRelation")) || !change.deleted.isEmpty()
        || !change.inserted.isEmpty();
    if (!relations)
        return;
    // Later, so that the change has reached every list first.
    QTimer::singleShot(0, this, [this] {
        // The call runs from the event loop, and the context may have been destroyed in between;
        // the constructor's handler has then cleared the pointer and emptied the scene.
        if (!m_context)
            return;
        if (m_root && m_root->isAlive()) {
            rebuild();
            return;
        }
        // The root is gone: the scene moves to the start person, and the pane follows its selection.
        Person *next = m_context->startPerson();
        // If no person is left at all, next is null and the scene becomes empty.
        if (!next || !next->isAlive())
            next = m_context->anyPersonInContext();
        rebuildForPerson(next);
        // rebuildForPerson() selects the new root without reporting it, so the delegate is told
        // here.
        if (m_delegate)
            m_delegate->mainOpenGLViewDidChangeSelection();
    });
}

// MARK: selection

void VirtualTreeController::selectProperPersonObjectForPerson(Person *person)
{
    if (!person || !person->isAlive())
        return;
    VirtualTreePersonObject *object = objectForPerson(person);
    // Somebody outside the present scene becomes the root of a new one. Selection and focus are
    // then already on them, so the flight below ends at once.
    if (!object) {
        rebuildForPerson(person);
        object = objectForPerson(person);
    }
    select(object, true);
}

void VirtualTreeController::select(VirtualTreeObject *object, bool report)
{
    // A click into empty space arrives here as null and keeps the current selection.
    if (!object)
        return;
    // Selecting the same object again flies back to it but is not reported as a change.
    const bool changed = object != m_selected;
    m_selected = object;
    flyTo(object->position);
    sceneChanged();
    if (changed && report && m_delegate)
        m_delegate->mainOpenGLViewDidChangeSelection();
}

void VirtualTreeController::flyTo(const QVector3D &target)
{
    // Already there: a running flight is cancelled and the view is told to stop.
    if (qFuzzyCompare(target, m_focus)) {
        m_flight.reset();
        setAnimating(false);
        return;
    }
    // Starts from the present focus, so a new target chosen during a flight continues from where
    // the camera is. The view then gets another start without a stop in between.
    m_flight = Flight {m_focus, target, 0};
    setAnimating(true);
}

void VirtualTreeController::setAnimating(bool animating)
{
    if (!m_viewDelegate)
        return;
    if (animating)
        m_viewDelegate->didStartAnimation();
    else
        m_viewDelegate->didStopAnimation();
}

void VirtualTreeController::handleWithTimeDelta(double seconds)
{
    if (!m_flight)
        return;
    // A negative time step counts as zero, so a flight cannot run backwards.
    m_flight->elapsed += std::max(0.0, seconds);
    const double t = std::min(1.0, m_flight->elapsed / flightSeconds);
    // Eases in and out: a quarter of the time covers about 0.16 of the way, half the time exactly
    // half.
    const double eased = t * t * (3 - 2 * t);
    m_focus = m_flight->from + (m_flight->to - m_flight->from) * float(eased);
    if (t >= 1) {
        m_flight.reset();
        setAnimating(false);
    }
}

// MARK: camera

void VirtualTreeController::setMouseScale(double scale)
{
    scale = std::clamp(scale, minScale(), maxScale());
    // Compared after clamping, so zooming on at a limit does not notify the delegate again.
    if (scale == m_mouseScale)
        return;
    m_mouseScale = scale;
    if (m_delegate)
        m_delegate->virtualTreeControllerDidChangeScaleTo(this, scale);
}

void VirtualTreeController::setXRot(double degrees)
{
    // Keeps the sign: 370 becomes 10 and -370 becomes -10.
    m_xRot = std::fmod(degrees, 360.0);
}

void VirtualTreeController::setYRot(double degrees)
{
    // Stops short of 90 degrees, so the camera cannot tip over the top and show the scene upside
    // down.
    m_yRot = std::clamp(degrees, -89.0, 89.0);
}

QRectF VirtualTreeController::bounds() const
{
    const QRectF rect = m_viewDelegate ? m_viewDelegate->hiDPiBounds() : QRectF();
    return rect.isEmpty() ? QRectF(0, 0, 800, 600) : rect;
}

QMatrix4x4 VirtualTreeController::projectionMatrix() const
{
    const QRectF rect = bounds();
    QMatrix4x4 projection;
    // The vertical angle is 40 degrees. alternateMovedTo() uses half of it, 20, so the two must
    // change together.
    projection.perspective(40, float(rect.width() / rect.height()), 0.5f, 4000);
    return projection;
}

QMatrix4x4 VirtualTreeController::modelViewMatrix() const
{
    // A point goes through these steps in reverse: focus to the origin, turn about y, tilt about
    // x, then away from the camera. The focus therefore stays in the middle of the picture, and
    // zooming changes distance, not size.
    QMatrix4x4 view;
    view.translate(0, 0, float(-cameraDistanceAtScale1 / m_mouseScale));
    view.rotate(float(m_yRot), 1, 0, 0);
    view.rotate(float(m_xRot), 0, 1, 0);
    view.translate(-m_focus);
    return view;
}

QPointF VirtualTreeController::projectedPoint(const QVector3D &point) const
{
    const QRectF rect = bounds();
    const QRect viewport(0, 0, int(rect.width()), int(rect.height()));
    const QVector3D window = point.project(modelViewMatrix(), projectionMatrix(), viewport);
    // project() measures y from the bottom edge, while view locations count from the top.
    return QPointF(window.x(), rect.height() - window.y());
}

VirtualTreeObject *VirtualTreeController::objectAt(const QPointF &location) const
{
    const QRectF rect = bounds();
    const QRect viewport(0, 0, int(rect.width()), int(rect.height()));
    const QMatrix4x4 model = modelViewMatrix(), projection = projectionMatrix();
    // The y is flipped as in projectedPoint(). Unprojecting depth 0 and 1 gives the points on the
    // near and far planes that the ray runs through.
    const float wx = float(location.x()), wy = float(rect.height() - location.y());
    const QVector3D near = QVector3D(wx, wy, 0).unproject(model, projection, viewport);
    const QVector3D far = QVector3D(wx, wy, 1).unproject(model, projection, viewport);
    const QVector3D direction = far - near;
    VirtualTreeObject *best = nullptr;
    float bestT = std::numeric_limits<float>::max();
    const auto test = [&](VirtualTreeObject *object) {
        // The ray against the object's box, slab by slab.
        float t0 = 0, t1 = std::numeric_limits<float>::max();
        for (int axis = 0; axis < 3; ++axis) {
            const float lo = object->position[axis] - object->halfSize[axis];
            const float hi = object->position[axis] + object->halfSize[axis];
            // The ray runs parallel to this slab: it either lies inside for its whole length or
            // misses the box. This also avoids dividing by almost zero.
            if (std::abs(direction[axis]) < 1e-9f) {
                if (near[axis] < lo || near[axis] > hi)
                    return;
                continue;
            }
            float a = (lo - near[axis]) / direction[axis], b = (hi - near[axis]) / direction[axis];
            if (a > b)
                std::swap(a, b);
            // The ray is inside the box only where it is inside all three slabs, so the interval
            // shrinks axis by axis. Once entry lies beyond exit, the box is missed.
            t0 = std::max(t0, a);
            t1 = std::min(t1, b);
            if (t0 > t1)
                return;
        }
        // The nearest entry wins. On a tie the object tested earlier stays, so a person goes
        // before a joint.
        if (t0 < bestT) {
            bestT = t0;
            best = object;
        }
    };
    for (const auto &o : m_persons)
        test(o.get());
    // With representation 0 the joints are tiny and cannot be picked.
    if (m_familyObjectRepresentation != 0)
        for (const auto &o : m_families)
            test(o.get());
    return best;
}

// MARK: drawing and input

void VirtualTreeController::draw()
{
    // Rotation, zoom and flights do not set the flag, so moving the camera alone does not
    // invalidate the renderer.
    if (m_sceneChanged) {
        m_renderer->invalidate();
        m_sceneChanged = false;
    }
    m_renderer->draw(*this, bounds().size());
}

void VirtualTreeController::downAt(const QPointF &location)
{
    m_downLocation = location;
    m_movedSinceDown = false;
}

void VirtualTreeController::movedTo(const QPointF &location, const QPointF &delta)
{
    // Small jitter still counts as a click. The sum of both axes is measured, so 2 across and 2
    // down make 4, a drag. The flag then stays set until the next press, even if the pointer
    // returns.
    if ((location - m_downLocation).manhattanLength() > 3)
        m_movedSinceDown = true;
    setXRot(m_xRot + delta.x() * 0.4);
    setYRot(m_yRot + delta.y() * 0.4);
}

void VirtualTreeController::alternateMovedTo(const QPointF &location, const QPointF &delta)
{
    if ((location - m_downLocation).manhattanLength() > 3)
        m_movedSinceDown = true;
    // Moves the point looked at across the screen, as far as the pointer went at the focus's depth.
    const QMatrix4x4 rotation = modelViewMatrix().inverted();
    // mapVector() ignores translation, so the inverse of the whole view matrix can serve to turn
    // the screen axes into scene directions.
    const QVector3D right = rotation.mapVector(QVector3D(1, 0, 0)).normalized();
    const QVector3D up = rotation.mapVector(QVector3D(0, 1, 0)).normalized();
    // The visible height at the focus divided by the view's height. At scale 1 that is about 21.8
    // units, or 0.036 per pixel in a view 600 high.
    const double perPixel = 2 * (cameraDistanceAtScale1 / m_mouseScale) * std::tan(qDegreesToRadians(20.0))
        / std::max(1.0, bounds().height());
    // A flight still running would overwrite the focus at the next time step.
    m_flight.reset();
    // The focus moves against the pointer, so the scene follows it. The y term has a plus because
    // screen y grows downwards.
    m_focus += (-right * float(delta.x()) + up * float(delta.y())) * float(perPixel);
}

void VirtualTreeController::upAt(const QPointF &location)
{
    if (m_movedSinceDown)
        return;
    select(objectAt(location), true);
}

void VirtualTreeController::doubleClickUpAt(const QPointF &location)
{
    // Reports the object without selecting it.
    VirtualTreeObject *object = objectAt(location);
    if (object && m_viewDelegate)
        m_viewDelegate->didDoubleClickTreeObject(object);
}

void VirtualTreeController::scaleBy(double factor)
{
    setMouseScale(m_mouseScale * factor);
}

void VirtualTreeController::alternateScaleBy(double delta)
{
    // Adds to the scale where scaleBy() multiplies: a delta of 10 adds 0.1. Both are clamped in
    // setMouseScale().
    setMouseScale(m_mouseScale + delta * 0.01);
}

void VirtualTreeController::prepareForClose()
{
    m_flight.reset();
    // Graphics resources can only be released while their context is current; otherwise the
    // renderer just forgets them. The view delegate is needed for this, so it is cleared
    // afterwards, and a second call takes the other branch.
    if (m_viewDelegate && m_viewDelegate->makeOpenGLContextCurrent())
        m_renderer->release();
    else
        m_renderer->forget();
    m_viewDelegate = nullptr;
    m_delegate = nullptr;
}

// Does not make the context current itself, so the caller must have done so. The scene and
// delegates stay in place.
void VirtualTreeController::releaseOpenGLResources()
{
    m_renderer->release();
}
