// Choosing another family in the family editor of a tree with 30,000 families: the main-thread time
// from the list's new selection to the painted sheet of the chosen family (the family's own blocks
// and its bars of relatives, as far as the program has them, and the shared blocks), with the list
// of all families beside it.
// Usage: editsheet_families [choices] [persons]. Lines starting with "#" explain.
#include "app/EditSheets/EditSheetView.h"
#include "app/FunctionPanes/Edit/EditFamilySheetPane/EditFamilySheetPane.h"

#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/UserDefaults.h"

#include "bench/EditSheetBenchSupport.h"
#include "bench/ModelGenerator.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QTemporaryDir>

#include <algorithm>

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    UserDefaults::setStorageFolder(home.path());
    UserDefaults::standardUserDefaults()->setBoolForKey(false, QStringLiteral("AnimateGUIElements"));
    const int choices = argc > 1 ? std::max(10, atoi(argv[1])) : 60;
    const int personCount = argc > 2 ? std::max(100, atoi(argv[2])) : 150000; // about 30,000 families

    ManagedObjectContext context;
    BenchTree::generate(&context, personCount);
    context.processPendingChanges();
    const QList<Family *> families = context.objectsOfEntityAs<Family>(QStringLiteral("Family"));
    if (families.isEmpty())
        return 1;

    // The editor's own blocks in its own order, beside the list of all families.
    EditFamilySheetPane pane {FunctionPaneDescription()};
    QWidget window;
    window.resize(1100, 900);
    auto *row = new QHBoxLayout(&window);
    row->setContentsMargins(0, 0, 0, 0);
    auto *sheet = new EditSheetView(&window);
    sheet->setEditSheetViewDelegate(&pane);
    SectionedListView *list = SectionedListView::create({}, QStringLiteral("Family"), &context, &window);
    row->addWidget(sheet, 3);
    row->addWidget(list, 1);
    ListToSheet listToSheet(sheet);
    list->setSectionedListViewDelegate(&listToSheet);
    window.show();
    timeOfRebuildPass(sheet, families.first());
    window.repaint();

    std::printf("# %d choices among %lld families (%d persons), sheet at 825 x 900; limit 50 ms of the "
                "main thread\n",
        choices, qlonglong(families.size()), context.personCountInContext());
    int shown = 0;
    const ChoiceTimes total = timeChoices(list, sheet, &window, families, choices, &shown);
    std::printf("# the sheet showed the chosen family %d of %d times\n", shown, choices);
    report("editsheet_families_choose_total", total.wall);
    report("editsheet_families_choose_main_thread", total.mainThread);
    sheet->teardown();
    pane.teardown();
    return 0;
}
