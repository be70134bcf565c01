// The to-do wizard with every box ticked over a generated tree: the first run, which makes the
// to-dos, and a second run, which finds each record's to-do and makes none. Usage:
// sheets_todowizard [persons].
#include "app/FunctionPanes/Edit/EditToDoSheetPane/ToDoWizardSheet.h"

#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "bench/BenchSupport.h"
#include "bench/ModelGenerator.h"
#include "resources/Resources.h"

#include <QApplication>
#include <QElapsedTimer>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kwInitResources();
    DateParser::initDateParserIfNecessary();
    const int personCount = argc > 1 ? std::max(10, atoi(argv[1])) : 100000;
    ManagedObjectContext context;
    context.beginBulkChanges();
    BenchTree::generate(&context, personCount);
    context.endBulkChanges();
    context.processPendingChanges();
    figure("persons", personCount, "count");

    auto *sheet = new ToDoWizardSheet(&context);
    for (int run = 0; run < 2; ++run) {
        QElapsedTimer timer;
        timer.start();
        const int made = sheet->createToDos(true, true, true, true, true);
        const double creating = timer.nsecsElapsed() / 1e6;
        context.processPendingChanges();
        const double milliseconds = timer.nsecsElapsed() / 1e6;
        figure(run == 0 ? "todo_wizard_first_run_before_notices" : "todo_wizard_second_run_before_notices",
            creating, "ms");
        figureWithin(run == 0 ? "todo_wizard_first_run" : "todo_wizard_second_run", milliseconds, 1000, "ms");
        figure(run == 0 ? "todo_wizard_first_run_todos" : "todo_wizard_second_run_todos", made, "count");
    }
    sheet->release();
    return 0;
}
