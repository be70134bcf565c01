#pragma once

#include "KinweaveCore/Charts/TreeDiagramGenerator.h"

namespace AncestorDiagramGeneratorKeys {
// How many generations the chart shows, the person's own counted as the first.
inline constexpr char GenerationsOption[] = "generations";
} // namespace AncestorDiagramGeneratorKeys

// A person and the person's ancestors: one column per generation from the person on the left to the
// oldest generation on the right, fathers above mothers, each child joined to its parents by an
// elbow line. Every box has the same size, and a box sits in the middle of its parents' boxes, so no
// two boxes overlap and no line crosses a box.
class AncestorDiagramGenerator : public TreeDiagramGenerator
{
    Q_OBJECT
    Q_PROPERTY(int generations READ generations WRITE setGenerations)
public:
    static constexpr char diagramNameKey[] = "_Output_AncestorDiagram_Name";
    static constexpr char diagramMaskIconName[] = "AncestorDiagramMaskIcon";
    static constexpr int standardGenerations = 5;
    static constexpr int maximumGenerations = 15;
    // Room between the columns (for the lines) and between the boxes of a column.
    static constexpr double columnGap = 44;
    static constexpr double rowGap = 12;
    // A box shows at most this many rows; the chart editor can switch on the others.
    static constexpr int maximumRowsPerBox = 6;

    explicit AncestorDiagramGenerator(ManagedObjectContext *context, QObject *parent = nullptr);

    int generations() const { return m_generations; }
    void setGenerations(int generations);

    QString diagramName() const override;
    void configureWithOptionsController(BaseOptionsController *controller) override;
    Message buildDiagramInObjectsContainer(DiagramObjectsContainer *container) override;
    // The chart doubles in height with every generation: the editor fills the pages across and adds
    // rows down.
    bool updatePaginationToFitXAndIncreaseYPagesWhenFirstStartEditing() const override { return true; }

private:
    int m_generations = standardGenerations;
};
