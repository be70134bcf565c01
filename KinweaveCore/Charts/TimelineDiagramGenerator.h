#pragma once

#include "KinweaveCore/Charts/BaseDiagramGenerator.h"

#include <optional>

class DiagramGridObject;

namespace TimelineDiagramGeneratorKeys {
// The scope of the persons shown; empty or unknown: everyone.
inline constexpr char SelectedScopeUniqueIDOption[] = "selectedScopeUniqueID";
inline constexpr char TimelinePersonConfigurationKind[] = "timelineDiagramPersonObject";
} // namespace TimelineDiagramGeneratorKeys

// The lives of the persons of a scope as bars over a grid of years, sorted by birth and packed into
// as few rows as fit: a life without a known end fades where the end is guessed.
class TimelineDiagramGenerator : public BaseDiagramGenerator
{
    Q_OBJECT
    Q_PROPERTY(QString selectedScopeUniqueID READ selectedScopeUniqueID WRITE setSelectedScopeUniqueID)
public:
    static constexpr char diagramNameKey[] = "_Output_TimelineDiagram_Name";
    static constexpr char diagramMaskIconName[] = "TimelineDiagramMaskIcon";
    static constexpr double unitsPerYear = 8;
    static constexpr double rowPitch = 20;
    // A life whose end is not known is drawn this long, up to the current year.
    static constexpr int guessedLifeYears = 70;
    // The grid is cut into pieces of this many years and rows.
    static constexpr int gridPieceYears = 50;
    static constexpr int gridPieceRows = 40;

    explicit TimelineDiagramGenerator(ManagedObjectContext *context, QObject *parent = nullptr);

    QString selectedScopeUniqueID() const { return m_scopeUniqueID; }
    void setSelectedScopeUniqueID(const QString &uniqueID) { m_scopeUniqueID = uniqueID; }
    // The year the chart treats as now (the current year unless set).
    int currentYear() const;
    void setCurrentYear(std::optional<int> year) { m_currentYear = year; }

    // The year under a point of the chart, when an object of the grid lies there.
    static std::optional<int> yearOfGridObjectAtChartPoint(BaseDiagramObject *object, const QPointF &point);

    QString diagramName() const override;
    void configureWithOptionsController(BaseOptionsController *controller) override;
    Message buildDiagramInObjectsContainer(DiagramObjectsContainer *container) override;

private:
    QString m_scopeUniqueID;
    std::optional<int> m_currentYear;
};
