// The merge wizard's matching question over a generated tree of 100,000 persons: the step with 50
// candidates made and on screen (the incoming person's editor and tree built), and a candidate
// selected (its editor and tree built). Usage: sheets_merge_matching_question [persons].
#include "app/Controls/AquaSelectionContextualTableView.h"
#include "app/Controls/BaseFloatingWidget.h"
#include "app/Controls/InteractiveTree/InteractiveTreeView.h"
#include "app/EditSheets/EditSheetView.h"
#include "app/FunctionPanes/Edit/Merge/MergeQueryMatchingObjectView.h"

#include "KinweaveCore/Merge/MergeController.h"
#include "KinweaveCore/Merge/MergeUserQuery.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "bench/BenchSupport.h"
#include "bench/TreeGenerator.h"
#include "resources/Resources.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <memory>

namespace {
// Until the editors' deferred rebuilds ran (they run when the event loop is about to wait) and the
// window painted.
void settle(MergeQueryMatchingObjectView *step)
{
    // Tells whether either editor still waits for its rebuild; an editor that does not exist
    // counts as finished.
    auto pending = [step] {
        return (step->editSheetViewForObjectToMerge()
                   && step->editSheetViewForObjectToMerge()->isRebuildPending())
            || (step->editSheetViewForSelectedPossibleObject()
                && step->editSheetViewForSelectedPossibleObject()->isRebuildPending());
    };
    // Each round runs a real event loop for about a millisecond, so that it comes to wait and the
    // deferred rebuilds get their turn. The bound of 1000 rounds ends the wait even if a rebuild
    // stays pending.
    for (int i = 0; i < 1000 && pending(); ++i) {
        QEventLoop loop;
        QTimer::singleShot(1, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Paints at once instead of queueing an update, so the painting falls within the caller's
    // measured time.
    step->repaint();
}
} // namespace

// Two separate contexts play the two sides: the large tree supplies the candidates, the small one
// of 200 the incoming person. Both figures have a limit, but only the first decides the exit code.
int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kwInitResources();
    // The second argument of the generator follows the size: 2000 for 100,000 persons, 4 for the
    // minimum of 200.
    const int personCount = argc > 1 ? std::max(200, atoi(argv[1])) : 100000;
    ManagedObjectContext open;
    open.beginBulkChanges();
    BenchFamilies::generate(&open, personCount, personCount / 50);
    open.endBulkChanges();
    open.processPendingChanges();
    ManagedObjectContext other;
    other.beginBulkChanges();
    BenchFamilies::generate(&other, 200, 20);
    other.endBulkChanges();
    other.processPendingChanges();
    figure("persons", personCount, "count");

    MergeController controller;
    controller.setPrimaryContext(&open);
    Person *incoming = other.allPersonsInContext().value(100);
    MergeMatchingObjectUserQuery query(&controller, QStringLiteral("Person"), incoming);
    const QList<Person *> persons = open.allPersonsInContext();
    // Spreads the candidates over the tree instead of taking neighbours: among 100,000 persons the
    // indexes are 0, 1999, 3998 up to 97951. The remainder keeps the index in range for smaller
    // trees. Scores fall from 1.0 to 0.51.
    for (int i = 0; i < 50; ++i)
        query.addCandidate(persons.at((i * 1999) % persons.size()), 1.0 - i / 100.0);

    QWidget window;
    window.resize(1024, 556);
    window.show();
    QCoreApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<MergeQueryMatchingObjectView> step(
        MergeQueryMatchingObjectView::queryMatchingObjectViewForUserQuery(&query, window.rect()));
    // The step now has both a parent and a unique_ptr. It is declared after the window, so it is
    // destroyed first and leaves the window's children, which prevents a second deletion.
    step->setParent(&window);
    step->show();
    settle(step.get());
    const bool within =
        figureWithin("merge_matching_question_appears", timer.nsecsElapsed() / 1e6, 100, "ms");
    figure("merge_matching_question_rows", step->numberOfRows(), "count");

    timer.restart();
    AquaSelectionContextualTableView *table = step->possibleObjectsTableView();
    table->selectRow(7);
    settle(step.get());
    figureWithin("merge_matching_question_select_candidate", timer.nsecsElapsed() / 1e6, 100, "ms");

    // Runs while the query, the controller and both contexts still exist, since these locals are
    // destroyed only after the return.
    step->teardown();
    return within ? 0 : 1;
}
