// Choosing another person in the person editor of a tree of 100,000 persons: the main-thread time
// from the list's new selection to the painted sheet of the chosen person (its title with the path
// from the person before, the name grid, the additional names with their preset row, and the shared
// blocks), with the list of all persons beside it.
// Usage: editsheet_persons [choices] [persons]. Lines starting with "#" explain.
#include "app/EditSheets/EditSheetView.h"
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane.h"

#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Support/RunLoopObserver.h"

#include "platform/KeyValueCoding.h"
#include "platform/UserDefaults.h"

#include "bench/EditSheetBenchSupport.h"
#include "bench/ModelGenerator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QTemporaryDir>

#include <vector>

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    UserDefaults::setStorageFolder(home.path());
    UserDefaults::standardUserDefaults()->setBoolForKey(false, QStringLiteral("AnimateGUIElements"));
    const int choices = argc > 1 ? std::max(10, atoi(argv[1])) : 60;
    const int personCount = argc > 2 ? std::max(100, atoi(argv[2])) : 100000;

    ManagedObjectContext context;
    BenchTree::generate(&context, personCount);
    context.processPendingChanges();
    const QList<Person *> persons = context.objectsOfEntityAs<Person>(QStringLiteral("Person"));

    // The editor's own blocks in its own order, beside the list of all persons.
    EditPersonSheetPane pane {FunctionPaneDescription()};
    QWidget window;
    window.resize(1100, 900);
    auto *row = new QHBoxLayout(&window);
    row->setContentsMargins(0, 0, 0, 0);
    auto *sheet = new EditSheetView(&window);
    sheet->setEditSheetViewDelegate(&pane);
    SectionedListView *list = SectionedListView::create({}, QStringLiteral("Person"), &context, &window);
    row->addWidget(sheet, 3);
    row->addWidget(list, 1);
    ListToSheet listToSheet(sheet);
    list->setSectionedListViewDelegate(&listToSheet);
    window.show();
    timeOfRebuildPass(sheet, persons.first());
    window.repaint();

    std::printf("# %d choices among %lld persons (%d families), sheet at 825 x 900\n", choices,
        qlonglong(persons.size()), context.familyCountInContext());
    int shown = 0;
    const ChoiceTimes total = timeChoices(list, sheet, &window, persons, choices, &shown);
    std::printf("# the sheet showed the chosen person %d of %d times\n", shown, choices);
    report("editsheet_persons_choose_total", total.wall);
    report("editsheet_persons_choose_main_thread", total.mainThread);
    sheet->teardown();
    pane.teardown();
    return 0;
}
