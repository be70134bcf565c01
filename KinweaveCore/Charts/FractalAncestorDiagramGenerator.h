#pragma once

#include "KinweaveCore/Charts/TreeDiagramGenerator.h"

namespace FractalAncestorDiagramGeneratorKeys {
inline constexpr char AlignModeOption[] = "alignMode";
// Generations, the person's own counted as the first.
inline constexpr char GenerationsOption[] = "generations";
} // namespace FractalAncestorDiagramGeneratorKeys

// The ancestors as a figure that repeats itself at every generation, smaller each time: a tree
// growing upwards, circles around the person, a tree to both sides, an H-V tree or an H-tree
// (each of the last two starting across or upright). Boxes shrink with their generation so that
// none covers another.
class FractalAncestorDiagramGenerator : public TreeDiagramGenerator
{
    Q_OBJECT
    Q_PROPERTY(int alignMode READ alignMode WRITE setAlignMode)
    Q_PROPERTY(int generations READ generations WRITE setGenerations)
public:
    enum AlignMode : int {
        TreeAlignMode = 0,
        CircularAlignMode = 1,
        SymmetricalAlignMode = 2,
        HorizontalHVTreeAlignMode = 3,
        VerticalHVTreeAlignMode = 4,
        HorizontalHTreeAlignMode = 5,
        VerticalHTreeAlignMode = 6,
    };
    static constexpr char diagramNameKey[] = "_Output_FractalAncestorDiagram_Name";
    static constexpr char diagramMaskIconName[] = "FractalAncestorDiagramMaskIcon";
    static constexpr int standardGenerations = 6;
    static constexpr int maximumFractalGenerations = 10;

    explicit FractalAncestorDiagramGenerator(ManagedObjectContext *context, QObject *parent = nullptr);

    // Every mode in the order the options offer them, and a mode's title.
    static QList<int> allAvailableAlignModeEnumNumbers();
    static QString localizedTitleForAlignMode(int mode);
    // The modes a book's chart of this kind may use: all of them.
    static QList<int> allowedAlignModes() { return allAvailableAlignModeEnumNumbers(); }

    int alignMode() const { return m_alignMode; }
    void setAlignMode(int mode);
    int generations() const { return m_generations; }
    void setGenerations(int generations);

    QString diagramName() const override;
    void configureWithOptionsController(BaseOptionsController *controller) override;
    Message buildDiagramInObjectsContainer(DiagramObjectsContainer *container) override;

private:
    int m_alignMode = TreeAlignMode;
    int m_generations = standardGenerations;
};
