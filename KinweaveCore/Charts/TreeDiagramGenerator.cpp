/*
 * Builds the tree chart around one person and supplies what the layout needs.
 * configureWithOptionsController takes over the generations and the sibling switch, and
 * buildDiagramInObjectsContainer passes them to buildFamilyTree. That empties the container and
 * runs a FamilyTreeDiagramBuilder, which calls back for boxes, their common size and the lines.
 * The person has to be set before building, otherwise the chart stays empty and the build returns
 * an error.
 */
#include "KinweaveCore/Charts/TreeDiagramGenerator.h"

#include "KinweaveCore/Charts/DiagramShapeLineObject.h"

#include "KinweaveCore/Charts/DiagramGeneratorClass.h"
#include "KinweaveCore/Charts/DiagramGeneratorOptions.h"
#include "KinweaveCore/Charts/DiagramObjectsContainer.h"
#include "KinweaveCore/Charts/TreeDiagramBox.h"
#include "KinweaveCore/Model/Entities/ChildRelation.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ModelConstants.h"

#include <algorithm>

KW_REGISTER_DIAGRAM_GENERATOR(TreeDiagramGenerator)

namespace K = TreeDiagramGeneratorKeys;

TreeDiagramGenerator::TreeDiagramGenerator(ManagedObjectContext *context, QObject *parent)
    : BaseDiagramGenerator(context, parent)
{
    namespace K = DiagramGeneratorKeys;
    // The values a new box and line have.
    setDefaultConfigurationOfKind(K::PersonBoxConfigurationKind,
        {{QString::fromLatin1(K::StyleSetting), int(DiagramPersonBoxObject::RoundedStyle)},
            {QString::fromLatin1(K::ColoringSetting), int(DiagramPersonBoxObject::GenderColoring)},
            {QString::fromLatin1(K::ShadowSetting), int(DiagramPersonBoxObject::LightShadow)},
            {QString::fromLatin1(K::BaseFontStringSetting), defaultFontStringOfSize(10)}});
    setDefaultConfigurationOfKind(K::ShapeLineConfigurationKind,
        {{QString::fromLatin1(K::StyleSetting), int(DiagramShapeLineObject::ElbowStyle)}});
}

Person *TreeDiagramGenerator::person() const
{
    // The pointer is kept as it was set, but a person no longer alive reads as none, so callers
    // need to check only for null.
    return m_person && m_person->isAlive() ? m_person : nullptr;
}

void TreeDiagramGenerator::setPerson(Person *person)
{
    m_person = person;
}

void TreeDiagramGenerator::setAncestorGenerations(int generations)
{
    // Values outside the range are pulled in rather than refused: 20 becomes 15 and -1 becomes 0.
    m_ancestorGenerations = std::clamp(generations, 0, maximumGenerations);
}

void TreeDiagramGenerator::setDescendantGenerations(int generations)
{
    m_descendantGenerations = std::clamp(generations, 0, maximumGenerations);
}

Family *TreeDiagramGenerator::parentsFamilyOfPerson(const Person *person)
{
    Family *first = nullptr;
    for (ChildRelation *relation : person->childRelations()) {
        Family *family = relation->family();
        if (!family || !family->isAlive())
            continue;
        // A biological relation ends the search at once, wherever it stands. With an adoptive
        // family first and the biological one second, the second is returned; without a biological
        // one, the first living family is.
        if (relation->type() == int(ChildRelationType::Biological))
            return family;
        if (!first)
            first = family;
    }
    return first;
}

Message TreeDiagramGenerator::noPersonMessage()
{
    return Message::make(DiagramGeneratorKeys::TextTable, "_DiagramGenerator_Error_NoPerson");
}

QString TreeDiagramGenerator::diagramName() const
{
    return localizedText(diagramNameKey);
}

void TreeDiagramGenerator::configureWithOptionsController(BaseOptionsController *controller)
{
    BaseDiagramGenerator::configureWithOptionsController(controller);
    // An option the controller does not give leaves the current value standing.
    if (auto value = DiagramGeneratorOptions::intOption(controller, K::AncestorGenerationsOption))
        setAncestorGenerations(*value);
    if (auto value = DiagramGeneratorOptions::intOption(controller, K::DescendantGenerationsOption))
        setDescendantGenerations(*value);
    if (auto value = DiagramGeneratorOptions::boolOption(controller, K::ShowSiblingsOption))
        setShowSiblings(*value);
}

Message TreeDiagramGenerator::buildDiagramInObjectsContainer(DiagramObjectsContainer *container)
{
    FamilyTreeDiagramBuilder::Options options;
    options.ancestorGenerations = m_ancestorGenerations;
    options.descendantGenerations = m_descendantGenerations;
    options.includeSiblings = m_showSiblings;
    return buildFamilyTree(container, options);
}

QSizeF TreeDiagramGenerator::sizeOfPersonBoxes(const QList<BaseDiagramObject *> &objects)
{
    int rows = 0;
    QFont font;
    bool first = true;
    for (BaseDiagramObject *object : objects) {
        auto *box = qobject_cast<DiagramPersonBoxObject *>(object);
        if (!box)
            continue;
        QList<DiagramPersonBoxObject::InfoRow> shown = box->eventInfoDictionaries();
        if (shown.size() > maximumRowsPerBox) {
            // This measuring step also changes the boxes: rows beyond the fourth are switched off,
            // not removed, so their entries stay in the box. It must happen before the rows are
            // counted, or the common height would include them.
            for (qsizetype row = maximumRowsPerBox; row < shown.size(); ++row)
                shown[row].enabled = false;
            box->setEventInfoDictionaries(shown);
        }
        rows = std::max(rows, box->enabledRowsCount());
        // The font of the first box stands for the whole chart when the height is worked out.
        // Without boxes the height is that of zero rows in a default font.
        if (first)
            font = box->baseFont();
        first = false;
    }
    return QSizeF(
        DiagramPersonBoxObject::standardWidth, DiagramPersonBoxObject::heightForRowsCount(rows, font));
}

Message TreeDiagramGenerator::buildFamilyTree(
    DiagramObjectsContainer *container, const FamilyTreeDiagramBuilder::Options &options)
{
    if (!container)
        return Message();
    // The root is cleared before the objects are removed, so it does not point at a box of the
    // previous chart.
    setRootObject(nullptr);
    container->beginChanges();
    container->removeAllDiagramObjects();
    Person *root = person();
    if (!root) {
        // This early way out has to close the change group as well, since beginChanges has already
        // run. The old chart is gone by now.
        container->endChanges();
        return noPersonMessage();
    }
    // The builder decides who is shown and where; these callbacks only make the objects.
    // Generation and lineage come from the builder and are stored on the box after its events are
    // filled in.
    FamilyTreeDiagramBuilder builder(
        options,
        [this](Person *person, int generation, int lineage, const QList<const Event *> &events) {
            auto *box = new TreeDiagramBox(person);
            fillPersonBox(box, events);
            box->setGeneration(generation);
            box->setLineage(lineage);
            return box;
        },
        &sizeOfPersonBoxes, [this] { return newLine(); });
    setRootObject(builder.build(root, container));
    container->endChanges();
    return Message();
}
