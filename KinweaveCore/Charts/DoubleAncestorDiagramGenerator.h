#pragma once

#include "KinweaveCore/Charts/TreeDiagramGenerator.h"

namespace DoubleAncestorDiagramGeneratorKeys {
// Generations on each side, the person's own counted as the first.
inline constexpr char GenerationsOption[] = "generations";
} // namespace DoubleAncestorDiagramGeneratorKeys

// The person in the middle, the father's ancestors spreading to the left and the mother's to the
// right, a column per generation.
class DoubleAncestorDiagramGenerator : public TreeDiagramGenerator
{
    Q_OBJECT
    Q_PROPERTY(int generations READ generations WRITE setGenerations)
public:
    static constexpr char diagramNameKey[] = "_Output_DoubleAncestorDiagram_Name";
    static constexpr char diagramMaskIconName[] = "DoubleAncestorDiagramMaskIcon";
    static constexpr int standardGenerations = 4;
    static constexpr double columnGap = 44;
    static constexpr double rowGap = 12;

    explicit DoubleAncestorDiagramGenerator(ManagedObjectContext *context, QObject *parent = nullptr);

    int generations() const { return m_generations; }
    void setGenerations(int generations);

    QString diagramName() const override;
    void configureWithOptionsController(BaseOptionsController *controller) override;
    Message buildDiagramInObjectsContainer(DiagramObjectsContainer *container) override;

private:
    int m_generations = standardGenerations;
};
