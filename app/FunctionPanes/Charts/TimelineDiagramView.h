#pragma once

#include "app/Controls/BaseFloatingWidgetDelegate.h"
#include "app/FunctionPanes/Charts/DiagramView.h"

#include <optional>
#include <utility>

class BaseFloatingWidget;
class TimelineDiagramView;

namespace ChartKeys {
// The popover of the world-history events of a span of years: create<BaseFloatingWidget, int, int>
// with the first and the last year.
inline constexpr char HistoryEventsWidgetClassName[] = "HistoryEventsWidget";
} // namespace ChartKeys

// What the timeline chart's view asks of its pane: the grid's layout belongs to the chart, so the pane
// knows which year lies under a point of it.
class TimelineDiagramPaneProtocol
{
public:
    virtual ~TimelineDiagramPaneProtocol() = default;
    // The year under a point of the view (view coordinates) pressed on an object of the chart; none
    // when the object is not the time grid or no year lies there.
    virtual std::optional<int> yearOfTimelineGridUnderPoint(
        TimelineDiagramView *view, BaseDiagramObject *object, const QPointF &pointInView) = 0;
};

// The chart view of the timeline chart: a press on the time grid opens the world-history events of
// the years around the year pressed.
class TimelineDiagramView : public DiagramView, public BaseFloatingWidgetDelegate
{
    Q_OBJECT
public:
    // The span shown around a year: wider before 1900, where history is known by the decade.
    static constexpr int earlyYearsSpan = 5;
    static constexpr int lateYearsSpan = 2;
    static constexpr int lastYearOfWideSpan = 1900;

    Q_INVOKABLE explicit TimelineDiagramView(QWidget *parent = nullptr);
    ~TimelineDiagramView() override;

    TimelineDiagramPaneProtocol *timelineDiagramPane() const { return m_timelineDiagramPane; }
    // Not owned.
    void setTimelineDiagramPane(TimelineDiagramPaneProtocol *pane) { m_timelineDiagramPane = pane; }
    BaseFloatingWidget *historyEventsWidget() const { return m_historyEventsWidget; }

    // The first and last year of history to show for a year pressed; none for a year after the
    // current one.
    static std::optional<std::pair<int, int>> historyYearsAroundYear(int year, int currentYear);

    bool mouseDown(const QPointF &point, CALayerResponder *inLayer) override;
    void widgetDidClose(BaseFloatingWidget *widget) override;

private:
    TimelineDiagramPaneProtocol *m_timelineDiagramPane = nullptr;
    QPointer<BaseFloatingWidget> m_historyEventsWidget;
};
