/*
 * Joins the full-size diagram pane with the small protocol through which the timeline view asks
 * its pane for a year. The QObject base has to stay first in the list of bases, as Qt's
 * meta-object compiler requires. The view depends on the protocol and the pane on the view's
 * class, so the year lookup is the point where the two meet.
 */
#pragma once

#include "app/FunctionPanes/Charts/BaseFullsizeDiagramFunctionPaneController.h"
#include "app/FunctionPanes/Charts/TimelineDiagramView.h"

#include <QImage>

// Charts ▸ Timeline: the lives of the persons of a scope over a grid of years, fitted to the width;
// a click on the grid opens the history of the years around.
class TimelineDiagramPane : public BaseFullsizeDiagramFunctionPaneController,
                            public TimelineDiagramPaneProtocol
{
    Q_OBJECT
public:
    static constexpr char HandoffIdentifier[] = "TimelineDiagramPane";

    explicit TimelineDiagramPane(const FunctionPaneDescription &description);

    static QString displayNameWithDescription(const FunctionPaneDescription &description);
    static QImage displayIconWithDescription(const FunctionPaneDescription &description);
    static QString handoffFunctionPaneIdentifier() { return QString::fromLatin1(HandoffIdentifier); }

    std::unique_ptr<DiagramGeneratorClass> generatorClass() const override;
    QString optionsNibName() const override;
    OptionsPresenter *createOptionsPresenter(BaseOptionsController *controller) override;
    // Names the view class for the base class; manuallyCreateContentView() links the view to the
    // pane only if it is of this class.
    const QMetaObject *diagramViewClass() const override { return &TimelineDiagramView::staticMetaObject; }
    bool manuallyCreateContentView() override;
    BaseDiagramGenerator *configuredDiagramGenerator() override;
    int zoomFittingMode() const override { return DiagramView::FitWidth; }
    // Zooming stays between a tenth and twice the chart's size.
    float minimumZoomFactor() const override { return 0.1f; }
    float maximumZoomFactor() const override { return 2.0f; }
    void diagramViewDidScroll(DiagramView *view) override;
    void pathPaneContainerControllerDidFinishAddingPane() override;

    // TimelineDiagramPaneProtocol.
    std::optional<int> yearOfTimelineGridUnderPoint(
        TimelineDiagramView *view, BaseDiagramObject *object, const QPointF &pointInView) override;
};
