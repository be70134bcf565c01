#pragma once

#include "KinweaveCore/Charts/TreeDiagramGenerator.h"

namespace FanDiagramGeneratorKeys {
// Generations, the person's own counted as the first, and the fan's opening in degrees.
inline constexpr char GenerationsOption[] = "generations";
inline constexpr char FanAngleOption[] = "fanAngle";
// The style settings of the segments.
inline constexpr char FanPersonConfigurationKind[] = "fanDiagramPersonObject";
inline constexpr char BackgroundModeSetting[] = "backgroundMode";
} // namespace FanDiagramGeneratorKeys

// The person in the middle and the ancestors in rings around, each generation's ring split evenly
// between the persons of the one before: the father's side to the left, the mother's to the right.
class FanDiagramGenerator : public TreeDiagramGenerator
{
    Q_OBJECT
    Q_PROPERTY(int generations READ generations WRITE setGenerations)
    Q_PROPERTY(double fanAngle READ fanAngle WRITE setFanAngle)
public:
    static constexpr char diagramNameKey[] = "_Output_FanDiagram_Name";
    static constexpr char diagramMaskIconName[] = "FanDiagramMaskIcon";
    static constexpr int standardGenerations = 5;
    static constexpr int maximumFanGenerations = 10;
    static constexpr double standardFanAngle = 240;
    static constexpr double rootRadius = 64;
    // Inner rings are narrow; outer ones wide enough for names along the radius.
    static constexpr double innerRingWidth = 64;
    static constexpr double outerRingWidth = 110;

    explicit FanDiagramGenerator(ManagedObjectContext *context, QObject *parent = nullptr);

    int generations() const { return m_generations; }
    void setGenerations(int generations);
    double fanAngle() const { return m_fanAngle; }
    void setFanAngle(double angle);

    QString diagramName() const override;
    void configureWithOptionsController(BaseOptionsController *controller) override;
    Message buildDiagramInObjectsContainer(DiagramObjectsContainer *container) override;

private:
    int m_generations = standardGenerations;
    double m_fanAngle = standardFanAngle;
};
