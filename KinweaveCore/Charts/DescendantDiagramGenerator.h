#pragma once

#include "KinweaveCore/Charts/TreeDiagramGenerator.h"

namespace DescendantDiagramGeneratorKeys {
// How many generations the chart shows, the person's own counted as the first.
inline constexpr char GenerationsOption[] = "generations";
inline constexpr char ShowPartnersOption[] = "showPartners";
} // namespace DescendantDiagramGeneratorKeys

// The person at the top and the descendants below, a row per generation, each with the partners
// beside; children hang from the line of both parents.
class DescendantDiagramGenerator : public TreeDiagramGenerator
{
    Q_OBJECT
    Q_PROPERTY(int generations READ generations WRITE setGenerations)
    Q_PROPERTY(bool showPartners READ showPartners WRITE setShowPartners)
public:
    static constexpr char diagramNameKey[] = "_Output_DescendantDiagram_Name";
    static constexpr char diagramMaskIconName[] = "DescendantDiagramMaskIcon";
    static constexpr int standardGenerations = 4;

    explicit DescendantDiagramGenerator(ManagedObjectContext *context, QObject *parent = nullptr);

    int generations() const { return descendantGenerations() + 1; }
    void setGenerations(int generations) { setDescendantGenerations(generations - 1); }
    bool showPartners() const { return m_showPartners; }
    void setShowPartners(bool show) { m_showPartners = show; }

    QString diagramName() const override;
    void configureWithOptionsController(BaseOptionsController *controller) override;
    Message buildDiagramInObjectsContainer(DiagramObjectsContainer *container) override;

private:
    bool m_showPartners = true;
};
