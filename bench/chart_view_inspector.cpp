// The chart editor's inspector on a chart of 2,000 boxes: an ancestor chart of eleven full
// generations (2,047 boxes and their docking lines) in an edit view with the inspector beside it.
// Prints the time from a new selection of every box to the person-box view on screen, of one
// change of the shadow reaching every box (one undo step, every box drawn again), of undoing it,
// and of showing a single box with its tables. Each figure holds the drawing its action causes;
// selecting every box, the change and its undo have a limit of 100 ms each.
#include "app/Controls/GUIAnimations.h"
#include "app/FunctionPanes/Charts/BaseDiagramEditViewInspectorView.h"
#include "app/FunctionPanes/Charts/DiagramEditView.h"
#include "app/FunctionPanes/Charts/DiagramEditViewInspector.h"
#include "app/FunctionPanes/Charts/DiagramEditViewInspectorProxy.h"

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
#include <QTemporaryDir>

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
    generator.buildDiagramInObjectsContainer(&container);
    container.setUndoManager(new UndoManager);

    DiagramEditView view;
    view.resize(1200, 800);
    view.setObjectsContainer(&container);
    view.show();
    DiagramEditViewInspector inspector(&view);
    inspector.resize(260, 800);
    inspector.show();
    QApplication::processEvents();

    QList<BaseDiagramObject *> boxes;
    for (BaseDiagramObject *object : container.objects()) {
        if (qobject_cast<DiagramPersonBoxObject *>(object))
            boxes << object;
    }
    figure("chart_inspector_boxes", double(boxes.size()), "boxes");

    QElapsedTimer timer;
    timer.start();
    view.setSelectedObjects(boxes);
    // The selection's handles and the inspector's view are drawn before the figure is taken, so
    // that the change below is charged with its own drawing only.
    QApplication::processEvents();
    bool within = figureWithin("chart_inspector_select_all_boxes", timer.nsecsElapsed() / 1e6, 100, "ms");

    DiagramEditViewInspectorProxy *proxy = inspector.currentView()->proxy();
    timer.start();
    proxy->setValueForKey(int(DiagramPersonBoxObject::StrongShadow), QStringLiteral("shadow"));
    QApplication::processEvents();
    within &= figureWithin("chart_inspector_change_all_boxes", timer.nsecsElapsed() / 1e6, 100, "ms");

    timer.start();
    // As the editor's Undo does it.
    container.beginChanges();
    container.undoManager()->undo();
    container.endChanges();
    QApplication::processEvents();
    within &= figureWithin("chart_inspector_undo_all_boxes", timer.nsecsElapsed() / 1e6, 100, "ms");

    timer.start();
    view.setSelectedObjects({boxes.first()});
    QApplication::processEvents();
    figure("chart_inspector_select_one_box", timer.nsecsElapsed() / 1e6, "ms");
    figure("chart_inspector_peak_memory", peakMegabytes(), "MiB");
    return within ? 0 : 1;
}
