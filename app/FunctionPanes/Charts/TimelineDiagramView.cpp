/*
 * Each press is turned by the pane into a year, widened here into a span of years, and handed to a
 * popover made through the class registry, with this view as its delegate. The popover pointer
 * doubles as the open flag: while it is set no second one opens, and widgetDidClose clears it.
 * Whatever comes of it, the press then goes on to the base view.
 */
#include "app/FunctionPanes/Charts/TimelineDiagramView.h"

#include "app/Controls/BaseFloatingWidget.h"

#include "KinweaveCore/Charts/BaseDiagramObjectLayer.h"

#include "platform/ClassRegistry.h"

#include <QDate>
#include <QMouseEvent>

TimelineDiagramView::TimelineDiagramView(QWidget *parent)
    : DiagramView(parent)
{
}

TimelineDiagramView::~TimelineDiagramView()
{
    // A parentless popover deletes itself once it has closed.
    if (m_historyEventsWidget) {
        // The delegate is dropped first, so closing cannot call back into a view being destroyed.
        m_historyEventsWidget->setDelegate(nullptr);
        m_historyEventsWidget->close();
    }
}

std::optional<std::pair<int, int>> TimelineDiagramView::historyYearsAroundYear(int year, int currentYear)
{
    if (year > currentYear)
        return std::nullopt;
    // With these spans a press on 1900 gives 1895 to 1905, and one on 1901 gives 1899 to 1903. The
    // end is not cut at the current year.
    const int span = year <= lastYearOfWideSpan ? earlyYearsSpan : lateYearsSpan;
    return std::make_pair(year - span, year + span);
}

bool TimelineDiagramView::mouseDown(const QPointF &point, CALayerResponder *inLayer)
{
    auto *objectLayer = qobject_cast<BaseDiagramObjectLayer *>(inLayer);
    // The year is looked up at the event's own position, not at the point argument, so a call
    // outside a mouse event opens nothing.
    const auto *event = dynamic_cast<const QMouseEvent *>(currentEvent());
    if (!m_historyEventsWidget && objectLayer && m_timelineDiagramPane && event) {
        const std::optional<int> year = m_timelineDiagramPane->yearOfTimelineGridUnderPoint(
            this, objectLayer->diagramObject(), event->position());
        const std::optional<std::pair<int, int>> years =
            year ? historyYearsAroundYear(*year, QDate::currentDate().year()) : std::nullopt;
        if (years) {
            // Nothing opens while the program has no history popover.
            if (BaseFloatingWidget *widget = ClassRegistry::create<BaseFloatingWidget, int, int>(
                    QString::fromLatin1(ChartKeys::HistoryEventsWidgetClassName), years->first,
                    years->second)) {
                m_historyEventsWidget = widget;
                widget->setDelegate(this);
                widget->showAtCursorPositionInView(this);
            }
        }
    }
    return DiagramView::mouseDown(point, inLayer);
}

void TimelineDiagramView::widgetDidClose(BaseFloatingWidget *widget)
{
    if (widget != m_historyEventsWidget)
        return;
    // It deletes itself; the next press on the grid may open another.
    widget->setDelegate(nullptr);
    m_historyEventsWidget = nullptr;
}
