// Panning a chart of 2,000 boxes in the chart view: an ancestor chart of eleven full generations
// (2,047 boxes and their lines) in a view of 1200 × 800, dragged by the mouse. Prints the time of one
// drag step with its repaint, at zoom 1 and with the whole chart fitted into the view, and the
// frames per second that gives.
#include "app/Controls/GUIAnimations.h"
#include "app/FunctionPanes/Charts/DiagramView.h"

#include "KinweaveCore/Charts/AncestorDiagramGenerator.h"
#include "KinweaveCore/Charts/DiagramObjectsContainer.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "platform/UserDefaults.h"

#include "bench/BenchSupport.h"
#include "bench/ChartViewBenchSupport.h"
#include "bench/ModelGenerator.h"
#include "resources/Resources.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <algorithm>

namespace {
// Milliseconds of each drag step, its repaint included.
QList<double> pan(DiagramView *view, int steps)
{
    QList<double> times;
    // What the screen gets: the whole view painted each frame.
    QImage frame(view->size() * view->devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(view->devicePixelRatio());
    QPointF point(600, 400);
    sendMouse(view, QEvent::MouseButtonPress, point, Qt::LeftButton);
    QElapsedTimer timer;
    for (int step = 0; step < steps; ++step) {
        // Back and forth across the chart, 9 points a frame.
        const double dx = (step / 40) % 2 == 0 ? 9 : -9;
        point += QPointF(dx, dx / 3);
        timer.start();
        sendMouse(view, QEvent::MouseMove, point, Qt::LeftButton);
        view->render(&frame);
        times << timer.nsecsElapsed() / 1e6;
    }
    sendMouse(view, QEvent::MouseButtonRelease, point, Qt::NoButton);
    return times;
}

void report(const char *name, const QList<double> &times)
{
    reportFrameTimes(QByteArray("chart_view_panning_") + name, times);
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    kwInitResources();
    QTemporaryDir settings;
    UserDefaults::setStorageFolder(settings.path());
    UserDefaults::standardUserDefaults()->setBoolForKey(
        false, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));

    ManagedObjectContext context;
    ConclusionType::addOrUpdateStandardConclusionTypes(&context, false);
    Person *root = fullPedigree(&context, 11);
    AncestorDiagramGenerator generator(&context);
    generator.setGenerations(11);
    generator.setPerson(root);
    DiagramObjectsContainer container;
    container.beginChanges();
    generator.buildDiagramInObjectsContainer(&container);
    container.centerAllObjects();
    container.endChanges();
    int boxes = 0;
    for (BaseDiagramObject *object : container.objects())
        boxes += qobject_cast<DiagramPersonBoxObject *>(object) != nullptr;

    QWidget window;
    window.resize(1220, 820);
    auto *view = new DiagramView(&window);
    view->setGeometry(10, 10, 1200, 800);
    window.show();
    QCoreApplication::processEvents();
    view->setObjectsContainer(&container);
    view->setZoomFactor(1, false);
    view->focusOnDiagramObject(generator.rootObject());
    view->repaint();
    figure("chart_view_panning_boxes", boxes, "boxes");
    report("zoom_1", pan(view, 240));

    QElapsedTimer timer;
    timer.start();
    view->setZoomFactorToFitWithMaxZoomFactor(2.5f, 0.01f, DiagramView::FitWholeChart);
    view->repaint();
    figure("chart_view_fit_whole_chart", timer.nsecsElapsed() / 1e6, "ms");
    figure("chart_view_fitted_zoom", view->zoomFactor(), "x");
    // Fitted, the chart has nothing to pan; zoomed in twice as far, all of a column's boxes show.
    view->setZoomFactor(view->zoomFactor() * 4, false);
    view->repaint();
    report("zoomed_out", pan(view, 240));
    return 0;
}
