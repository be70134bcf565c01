#pragma once

#include "KinweaveCore/Reports/BaseReportGenerator.h"

#include <QPointer>

class BaseDiagramGenerator;

namespace DiagramReportGeneratorKeys {
// The option of the chart's turn on its page.
inline constexpr char OrientationOption[] = "orientation";
// The option naming the class of the chart generator to wrap.
inline constexpr char DiagramGeneratorClassOption[] = "diagramGeneratorClassName";
} // namespace DiagramReportGeneratorKeys

// A chart as a report: the chart generator it wraps builds the chart, which becomes one drawing
// element, drawn as vectors through the chart's own drawing, scaled to fit its page and turned by
// the orientation. Books place their charts with it.
//
// Its options are the chart's (the chart generator reads them from the same options controller)
// and the orientation. A chart has no textual style.
class DiagramReportGenerator : public BaseReportGenerator
{
    Q_OBJECT
    Q_PROPERTY(int orientation READ orientation WRITE setOrientation)
public:
    enum Orientation : int { Up = 0, Right = 1, Down = 2, Left = 3 };

    static constexpr char reportNameKey[] = "_Output_DiagramReport_Name";
    static constexpr char reportMaskIconName[] = "TreeDiagramMaskIcon";
    // The room a chart's page keeps for the chapter and section headings above it, in points.
    static constexpr double reservedPageHeightForHeadings = 120;

    static bool supportsTextualStyle() { return false; }
    static bool supportsGraphicalStyle() { return true; }

    explicit DiagramReportGenerator(ManagedObjectContext *context, QObject *parent = nullptr);
    ~DiagramReportGenerator() override;

    // The chart's name, or the report's own without a chart.
    QString reportName() const override;

    // The generator takes the chart generator (it becomes its child); none drops the one it had.
    BaseDiagramGenerator *diagramGenerator() const;
    void setDiagramGenerator(BaseDiagramGenerator *generator);
    // Makes a chart generator of the class registered under that name; false (and none) when no
    // class is registered so.
    bool setDiagramGeneratorClassName(const QString &className);
    QString diagramGeneratorClassName() const;

    // 0 up, 1 turned right, 2 upside down, 3 turned left; other values are taken modulo 4.
    int orientation() const { return m_orientation; }
    void setOrientation(int orientation);

    // The chart generator's class (a new chart generator when it differs), the orientation, then the
    // chart's options from the same controller.
    void configureWithOptionsController(BaseOptionsController *controller) override;
    // The chart's subject: the root person of a person's chart, the start of a relationship.
    void setPerson(Person *person) override;
    // The other end of a relationship chart; other charts have none.
    void setTargetPerson(Person *person) override;

    bool canGenerate(Message *error) const override;

protected:
    ReportElementList buildReportElements(Message *error) override;

private:
    QPointer<BaseDiagramGenerator> m_diagramGenerator;
    int m_orientation = Up;
};
