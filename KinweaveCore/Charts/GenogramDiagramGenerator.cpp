/*
 * Builds a genogram by handing a FamilyTreeDiagramBuilder three callbacks: one makes the symbol
 * for a person, one gives the size of the symbols, one makes a connecting line. The depths and the
 * sibling setting are read from the generator when it builds, so they have to be set beforehand.
 * The container is emptied first, and what the builder returns becomes the root object.
 */
#include "KinweaveCore/Charts/GenogramDiagramGenerator.h"

#include "KinweaveCore/Charts/DiagramGeneratorClass.h"
#include "KinweaveCore/Charts/DiagramLifeYears.h"
#include "KinweaveCore/Charts/DiagramObjectsContainer.h"
#include "KinweaveCore/Charts/DiagramShapeLineObject.h"
#include "KinweaveCore/Charts/GenogramDiagramPersonObject.h"

KW_REGISTER_DIAGRAM_GENERATOR(GenogramDiagramGenerator)

GenogramDiagramGenerator::GenogramDiagramGenerator(ManagedObjectContext *context, QObject *parent)
    : TreeDiagramGenerator(context, parent)
{
    // Its persons are symbols of their own: only the lines take a style.
    setDefaultConfigurationOfKind(DiagramGeneratorKeys::PersonBoxConfigurationKind, {});
    setAncestorGenerations(2);
    setDescendantGenerations(2);
    setShowSiblings(true);
}

QString GenogramDiagramGenerator::diagramName() const
{
    return localizedText(diagramNameKey);
}

Message GenogramDiagramGenerator::buildDiagramInObjectsContainer(DiagramObjectsContainer *container)
{
    if (!container)
        return Message();
    // Cleared before the early return below, so a build without a person leaves no root from the
    // build before.
    setRootObject(nullptr);
    container->beginChanges();
    container->removeAllDiagramObjects();
    Person *root = person();
    if (!root) {
        // beginChanges is already open here, so this exit has to close it as the normal one does.
        container->endChanges();
        return noPersonMessage();
    }
    FamilyTreeDiagramBuilder::Options options;
    options.ancestorGenerations = ancestorGenerations();
    options.descendantGenerations = descendantGenerations();
    options.includeSiblings = showSiblings();
    FamilyTreeDiagramBuilder builder(
        options,
        [this, root](Person *person, int, int, const QList<const Event *> &) {
            auto *symbol = new GenogramDiagramPersonObject(person);
            if (symbol->name().trimmed().isEmpty())
                symbol->setName(localizedText("_Output_Person_NoName"));
            symbol->setDetail(DiagramLifeYears::text(person));
            symbol->setRoot(person == root);
            return symbol;
        },
        [](const QList<BaseDiagramObject *> &) {
            // The list of symbols is ignored: the size is fixed at 120 by 80, however long the
            // names are. Long names are elided when the symbol is drawn.
            return QSizeF(
                GenogramDiagramPersonObject::standardWidth, GenogramDiagramPersonObject::standardHeight);
        },
        [this] {
            DiagramShapeLineObject *line = newLine();
            line->setColor(QColor(40, 40, 40));
            line->setLineWidth(1.4);
            return line;
        });
    setRootObject(builder.build(root, container));
    container->endChanges();
    return Message();
}
