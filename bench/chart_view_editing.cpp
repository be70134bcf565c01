// Editing a chart of 2,000 boxes in the chart editor's view: an ancestor chart of eleven full
// generations (2,047 boxes, their docking lines) on its pages in a view of 1200 × 800. Prints the
// time of one step of dragging a box (its lines follow) with the repaint, the frames per second that
// gives, and the time of writing the chart's archive and of reading it back.
#include "app/Controls/GUIAnimations.h"
#include "app/FunctionPanes/Charts/DiagramEditView.h"

#include "KinweaveCore/Charts/AncestorDiagramGenerator.h"
#include "KinweaveCore/Charts/DiagramObjectsContainer.h"
#include "KinweaveCore/Charts/DiagramPersonBoxObject.h"
#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/UndoManager.h"
#include "platform/UserDefaults.h"

#include "bench/BenchSupport.h"
#include "bench/ChartViewBenchSupport.h"
#include "resources/Resources.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPageSize>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

namespace {
// Presses at the start point, moves with the button held and releases, returning the milliseconds
// of each move with its repaint. The press and the release are not timed. What gets dragged is
// whatever lies under the start point, so the caller has to bring the box there first.
QList<double> drag(DiagramEditView *view, const QPointF &start, int steps)
{
    QList<double> times;
    // Sized in device pixels and given the view's ratio, so that rendering matches a real screen.
    // One image serves all steps, which keeps its allocation out of the times.
    QImage frame(view->size() * view->devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(view->devicePixelRatio());
    QPointF point = start;
    sendMouse(view, QEvent::MouseButtonPress, point, Qt::LeftButton);
    QElapsedTimer timer;
    for (int step = 0; step < steps; ++step) {
        // The direction turns every 30 steps: steps 0 to 29 go right and down by (4, 2), steps 30
        // to 59 go back. The pointer strays at most (120, 60), and 180 steps end where they began.
        const double dx = (step / 30) % 2 == 0 ? 4 : -4;
        point += QPointF(dx, dx / 2);
        timer.start();
        sendMouse(view, QEvent::MouseMove, point, Qt::LeftButton);
        // Paints at once, where an update would wait for the event loop and escape the timer.
        view->render(&frame);
        times << timer.nsecsElapsed() / 1e6;
    }
    sendMouse(view, QEvent::MouseButtonRelease, point, Qt::NoButton);
    return times;
}

void report(const char *name, const QList<double> &times)
{
    reportFrameTimes(QByteArray("chart_edit_") + name, times);
}
} // namespace

// Both drags use the same view and container, first at zoom 1 and then with the whole chart
// fitted. The archive is timed last, on the chart as the drags left it.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    kwInitResources();
    QTemporaryDir settings;
    UserDefaults::setStorageFolder(settings.path());
    // Switched off before the view exists, so that no animation mixes with the timed steps. The
    // settings folder was set first, so this goes to the temporary folder and not to the user's
    // own settings.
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
    container.moveAllObjectsToBottomLeft();
    container.endChanges();
    container.setPaginationEnabled(true);
    container.configurePageSettingsFromPrintInfo(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(36, 36, 36, 36)));
    container.scaleToFitAllObjectsAndPagesOnUserEnteredPagesCountAndIncreaseYPagesToFitChart(true);
    container.setUndoManager(new UndoManager);
    figure("chart_edit_objects", container.objects().size(), "objects");

    QWidget window;
    window.resize(1220, 820);
    auto *view = new DiagramEditView(&window);
    // The drags press at (600, 400), the middle of this size; the two must change together.
    view->setGeometry(10, 10, 1200, 800);
    window.show();
    // Lets the window handle its show events before the chart is put in the view.
    QCoreApplication::processEvents();
    view->setObjectsContainer(&container);
    // At zoom 1 on the root's box, as one edits a part of the chart.
    view->setZoomFactor(1, false);
    // Meant to bring the root's box to the middle of the view, where the drag presses.
    view->focusOnDiagramObject(generator.rootObject());
    // Paints the new zoom and position now, so that this first painting isn't charged to the first
    // step.
    view->repaint();
    report("drag_zoom_1", drag(view, QPointF(600, 400), 180));
    // The whole chart in the view.
    view->setZoomFactorToFitWithMaxZoomFactor(2.5f, 0.0025f, DiagramView::FitWholeChart);
    view->focusOnDiagramObject(generator.rootObject());
    view->repaint();
    report("drag_fitted", drag(view, QPointF(600, 400), 180));

    QElapsedTimer timer;
    QList<double> writes, reads;
    QByteArray data;
    for (int run = 0; run < 5; ++run) {
        timer.start();
        data = container.data();
        writes << timer.nsecsElapsed() / 1e6;
        timer.start();
        std::unique_ptr<DiagramObjectsContainer> read(
            DiagramObjectsContainer::containerFromData(data, &context));
        reads << timer.nsecsElapsed() / 1e6;
        // An archive that can't be read, or that gives back another number of objects, ends the
        // run with 1.
        if (!read || read->objects().size() != container.objects().size())
            return 1;
    }
    std::sort(writes.begin(), writes.end());
    std::sort(reads.begin(), reads.end());
    // Index 2 is the middle of five sorted runs, so it has to change with the number of runs.
    figure("chart_edit_archive_write", writes.at(2), "ms");
    figure("chart_edit_archive_read", reads.at(2), "ms");
    figure("chart_edit_archive_size", data.size() / 1024.0, "KiB");
    return 0;
}
