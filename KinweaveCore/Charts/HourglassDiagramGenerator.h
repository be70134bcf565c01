/*
 * Declares a tree generator whose two depths can be set as Qt properties or through the option
 * keys below. Both ways end in the ancestor and descendant settings of the base class, and the
 * build reads them from there.
 */
#pragma once

#include "KinweaveCore/Charts/TreeDiagramGenerator.h"

namespace HourglassDiagramGeneratorKeys {
inline constexpr char ParentGenerationsOption[] = "parentGenerations";
inline constexpr char ChildGenerationsOption[] = "childGenerations";
} // namespace HourglassDiagramGeneratorKeys

// The person in the waist: the ancestors above as couples, the descendants with their partners
// below.
class HourglassDiagramGenerator : public TreeDiagramGenerator
{
    Q_OBJECT
    Q_PROPERTY(int parentGenerations READ parentGenerations WRITE setParentGenerations)
    Q_PROPERTY(int childGenerations READ childGenerations WRITE setChildGenerations)
public:
    static constexpr char diagramNameKey[] = "_Output_HourglassDiagram_Name";
    static constexpr char diagramMaskIconName[] = "HourglassDiagramMaskIcon";

    explicit HourglassDiagramGenerator(ManagedObjectContext *context, QObject *parent = nullptr);

    // These four accessors have no field of their own: a depth set through the base class shows
    // here too, so the two names for it cannot drift apart.
    int parentGenerations() const { return ancestorGenerations(); }
    void setParentGenerations(int generations) { setAncestorGenerations(generations); }
    int childGenerations() const { return descendantGenerations(); }
    void setChildGenerations(int generations) { setDescendantGenerations(generations); }

    QString diagramName() const override;
    void configureWithOptionsController(BaseOptionsController *controller) override;
    Message buildDiagramInObjectsContainer(DiagramObjectsContainer *container) override;
};
