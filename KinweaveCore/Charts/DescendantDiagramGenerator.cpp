/*
 * Sets up a tree of descendants: the constructor gives defaults, the options controller may
 * replace them, and the build step passes the result to the inherited tree builder. Options have
 * to be read before the build, which copies the values as they stand.
 */
#include "KinweaveCore/Charts/DescendantDiagramGenerator.h"

#include "KinweaveCore/Charts/DiagramGeneratorClass.h"
#include "KinweaveCore/Charts/DiagramGeneratorOptions.h"

KW_REGISTER_DIAGRAM_GENERATOR(DescendantDiagramGenerator)

DescendantDiagramGenerator::DescendantDiagramGenerator(ManagedObjectContext *context, QObject *parent)
    : TreeDiagramGenerator(context, parent)
{
    setAncestorGenerations(0);
    // The person's own row counts, so the standard 4 reaches the base as 3 descendant generations.
    setGenerations(standardGenerations);
    setShowSiblings(false);
}

QString DescendantDiagramGenerator::diagramName() const
{
    return localizedText(diagramNameKey);
}

void DescendantDiagramGenerator::configureWithOptionsController(BaseOptionsController *controller)
{
    BaseDiagramGenerator::configureWithOptionsController(controller);
    namespace K = DescendantDiagramGeneratorKeys;
    // An option without a value leaves the present setting.
    if (auto value = DiagramGeneratorOptions::intOption(controller, K::GenerationsOption))
        setGenerations(*value);
    if (auto value = DiagramGeneratorOptions::boolOption(controller, K::ShowPartnersOption))
        setShowPartners(*value);
}

Message DescendantDiagramGenerator::buildDiagramInObjectsContainer(DiagramObjectsContainer *container)
{
    FamilyTreeDiagramBuilder::Options options;
    options.descendantGenerations = descendantGenerations();
    options.includePartners = m_showPartners;
    return buildFamilyTree(container, options);
}
