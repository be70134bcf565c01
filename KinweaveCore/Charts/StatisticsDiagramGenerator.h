#pragma once

#include "KinweaveCore/Charts/BaseDiagramGenerator.h"
#include "KinweaveCore/Charts/DiagramBarChartObject.h"

#include <functional>

class Person;

namespace StatisticsDiagramGeneratorKeys {
inline constexpr char TypeOption[] = "type";
// −1 (or none): the statistic's own way; otherwise a DiagramBarChartObject chart style.
inline constexpr char ChartStyleOption[] = "chartStyle";
} // namespace StatisticsDiagramGeneratorKeys

// One statistic of the whole database, as bars or as a pie. The values of the types are stored in
// settings and handed between devices, so they never change.
class StatisticsDiagramGenerator : public BaseDiagramGenerator
{
    Q_OBJECT
    Q_PROPERTY(int chartStyle READ chartStyle WRITE setChartStyle)
public:
    enum StatisticType : int {
        AgesAtDeathType = 0,
        BirthsPerDecadeType = 1,
        MenAndWomenType = 2,
        ChildrenPerFamilyType = 3,
        AgeAtFirstMarriageType = 4,
        LifeExpectancyPerCenturyType = 5,
        BirthMonthsType = 6,
        BirthPlacesType = 7,
    };
    static constexpr char diagramNameKey[] = "_Output_StatisticsDiagram_Name";
    static constexpr char diagramMaskIconName[] = "StatisticsDiagramMaskIcon";

    explicit StatisticsDiagramGenerator(ManagedObjectContext *context, QObject *parent = nullptr);

    static QList<int> allAvailableTypes();
    // Empty for a value that is no type.
    static QString nameOfStatisticType(int type);
    static QString longDescriptionOfStatisticType(int type);
    // The way a statistic is drawn unless the options choose.
    static int standardChartStyleOfStatisticType(int type);

    int type() const { return m_type; }
    void setType(int type) { m_type = type; }
    int chartStyle() const { return m_chartStyle; }
    void setChartStyle(int style) { m_chartStyle = style; }

    // Which persons the statistic counts (all when none is set): a published site counts only those
    // whose details it shows.
    void setPersonFilter(std::function<bool(const Person *)> counts) { m_personFilter = std::move(counts); }

    // What the chart shows, in its order.
    QList<DiagramBarChartObject::Entry> entriesOfType(int type) const;

    QString diagramName() const override;
    void configureWithOptionsController(BaseOptionsController *controller) override;
    Message buildDiagramInObjectsContainer(DiagramObjectsContainer *container) override;

private:
    int m_type = AgesAtDeathType;
    int m_chartStyle = -1;
    std::function<bool(const Person *)> m_personFilter;
};
