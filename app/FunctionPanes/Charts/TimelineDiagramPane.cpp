/*
 * Shows the timeline chart and answers which year lies under a point of it. The base class creates
 * the view and the generator; the overrides call it first and then add what the timeline needs, a
 * link from the view back to this pane and the database context. Through that link the view can
 * ask for the year under a point. Scrolling closes the floating widget with the history events.
 */
#include "app/FunctionPanes/Charts/TimelineDiagramPane.h"

#include "app/Controls/BaseFloatingWidget.h"
#include "app/FunctionPanes/Charts/DiagramOptionsPresenter.h"
#include "app/MainWindow/FunctionPaneClass.h"

#include "KinweaveCore/Charts/TimelineDiagramGenerator.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"

#include "platform/Localization.h"

KW_REGISTER_FUNCTION_PANE(TimelineDiagramPane)

TimelineDiagramPane::TimelineDiagramPane(const FunctionPaneDescription &description)
    : BaseFullsizeDiagramFunctionPaneController(description)
{
}

QString TimelineDiagramPane::displayNameWithDescription(const FunctionPaneDescription &)
{
    return L("CoreFunctionPaneNames", "_FunctionTitle_TimelineDiagramPaneName");
}

QImage TimelineDiagramPane::displayIconWithDescription(const FunctionPaneDescription &)
{
    return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("TimelineDiagramMaskIcon"));
}

std::unique_ptr<DiagramGeneratorClass> TimelineDiagramPane::generatorClass() const
{
    return std::make_unique<DiagramGeneratorClassOf<TimelineDiagramGenerator>>();
}

bool TimelineDiagramPane::manuallyCreateContentView()
{
    const bool made = BaseFullsizeDiagramFunctionPaneController::manuallyCreateContentView();
    // Possible only after the base class has made the view. The cast gives null if there is no
    // view or one of another class, and the link is then left out.
    if (auto *view = qobject_cast<TimelineDiagramView *>(diagramView()))
        view->setTimelineDiagramPane(this);
    return made;
}

BaseDiagramGenerator *TimelineDiagramPane::configuredDiagramGenerator()
{
    BaseDiagramGenerator *generator = BaseFullsizeDiagramFunctionPaneController::configuredDiagramGenerator();
    // The base class may return no generator; null is then passed on unchanged.
    if (generator)
        generator->setContext(managedObjectContext());
    return generator;
}

void TimelineDiagramPane::diagramViewDidScroll(DiagramView *view)
{
    BaseFullsizeDiagramFunctionPaneController::diagramViewDidScroll(view);
    // The history of a year belongs to the place clicked; once the chart moves it no longer does.
    BaseFloatingWidget *topmost = BaseFloatingWidget::currentTopmostWidget();
    // Checked by class name, so other floating widgets stay open while the chart scrolls.
    if (topmost && topmost->inherits(ChartKeys::HistoryEventsWidgetClassName))
        BaseFloatingWidget::closeCurrentTopmostWidget();
}

void TimelineDiagramPane::pathPaneContainerControllerDidFinishAddingPane()
{
    BaseFullsizeDiagramFunctionPaneController::pathPaneContainerControllerDidFinishAddingPane();
    countPaneUsage();
}

std::optional<int> TimelineDiagramPane::yearOfTimelineGridUnderPoint(
    TimelineDiagramView *view, BaseDiagramObject *object, const QPointF &pointInView)
{
    if (!view)
        return std::nullopt;
    // View points (y down) into the chart (y up) through the visible part.
    const QRectF visible = view->currentViewRectInObjectSpace();
    const double zoom = view->zoomFactor();
    // Both coordinates are divided by the zoom, so a zoom of zero or less has no answer.
    if (zoom <= 0)
        return std::nullopt;
    // The top of the view is the largest y of the visible part, so y is subtracted from there.
    // With a visible part at (100, 50), 400 high, and a zoom of 2, the view point (40, 100)
    // becomes x = 100 + 20 = 120 and y = 50 + 400 - 50 = 400.
    const QPointF chartPoint(
        visible.x() + pointInView.x() / zoom, visible.y() + visible.height() - pointInView.y() / zoom);
    return TimelineDiagramGenerator::yearOfGridObjectAtChartPoint(object, chartPoint);
}

QString TimelineDiagramPane::optionsNibName() const
{
    return QStringLiteral("TimelineDiagramOptionsPresenter");
}

OptionsPresenter *TimelineDiagramPane::createOptionsPresenter(BaseOptionsController *controller)
{
    // The timeline has a presenter class of its own, unlike panes that use the general
    // DiagramOptionsPresenter.
    return new TimelineDiagramOptionsPresenter(controller, optionsNibName());
}
