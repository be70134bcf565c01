/*
 * Sets default depths, lets the options controller replace them, and hands the current depths to
 * buildFamilyTree, which does the building. Options have to be applied before the build, as the
 * depths are read when it starts.
 */
#include "KinweaveCore/Charts/HourglassDiagramGenerator.h"

#include "KinweaveCore/Charts/DiagramGeneratorClass.h"
#include "KinweaveCore/Charts/DiagramGeneratorOptions.h"

KW_REGISTER_DIAGRAM_GENERATOR(HourglassDiagramGenerator)

HourglassDiagramGenerator::HourglassDiagramGenerator(ManagedObjectContext *context, QObject *parent)
    : TreeDiagramGenerator(context, parent)
{
    setAncestorGenerations(3);
    setDescendantGenerations(2);
    setShowSiblings(false);
}

QString HourglassDiagramGenerator::diagramName() const
{
    return localizedText(diagramNameKey);
}

void HourglassDiagramGenerator::configureWithOptionsController(BaseOptionsController *controller)
{
    BaseDiagramGenerator::configureWithOptionsController(controller);
    namespace K = HourglassDiagramGeneratorKeys;
    // Without a value for an option the depth stays as it is, at first 3 generations up and 2
    // down.
    if (auto value = DiagramGeneratorOptions::intOption(controller, K::ParentGenerationsOption))
        setParentGenerations(*value);
    if (auto value = DiagramGeneratorOptions::intOption(controller, K::ChildGenerationsOption))
        setChildGenerations(*value);
}

Message HourglassDiagramGenerator::buildDiagramInObjectsContainer(DiagramObjectsContainer *container)
{
    // Only the two depths are set here; the other options keep what Options starts with.
    FamilyTreeDiagramBuilder::Options options;
    options.ancestorGenerations = parentGenerations();
    options.descendantGenerations = childGenerations();
    return buildFamilyTree(container, options);
}
