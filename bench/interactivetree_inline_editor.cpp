// Selecting another person in the interactive tree of a database of 100,000 persons: the main-thread
// time from the tree's new selection to the painted window with the inline editor of that person
// (top buttons, names, the compact event and fact lists, the child relations and the shared blocks)
// beside the tree. The persons chosen are the relatives the tree shows around its root, which is
// moved through the database every few choices. Usage: interactivetree_inline_editor [choices]
// [persons]. Lines starting with "#" explain.
#include "app/Controls/InteractiveTree/InteractiveTreeView.h"
#include "app/EditSheets/EditSheetView.h"
#include "app/FunctionPanes/Edit/InteractiveTreePane/InteractiveTreePane_SectionedPersonListView.h"
#include "app/Lists/SegmentedInspectorView.h"

#include "KinweaveCore/InteractiveTree/InteractiveTreeEngine.h"
#include "KinweaveCore/Model/Entities/Person.h"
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

    // The tree and, beside it, the side inspector with the editor tab, as the pane lays them out.
    QWidget window;
    window.resize(1400, 900);
    auto *row = new QHBoxLayout(&window);
    row->setContentsMargins(0, 0, 0, 0);
    auto *tree =
        new InteractiveTreeView(QRect(0, 0, 1000, 900), &context, nullptr, QString(), QString(), nullptr);
    auto *inspector = new SegmentedInspectorView(QRect(0, 0, 400, 900));
    row->addWidget(tree, 5);
    row->addWidget(inspector, 2);
    auto *tab = new InteractiveTreePane_SectionedPersonListView_EditContentView(
        QRect(0, 0, 400, 872), inspector, tree, nullptr);
    inspector->setSegmentedInspectorContentViews({tab});
    window.show();
    tree->setRootObject(kvcVariant(persons.first()));
    tree->setSelectedObjects({kvcVariant(persons.first())});
    timeOfRebuildPass(tab->editSheetView(), persons.first());
    window.repaint();

    std::printf("# %d choices among %lld persons (%d families), editor at 400 x 872 beside the tree\n",
        choices, qlonglong(persons.size()), context.familyCountInContext());
    std::vector<double> wall, mainThread;
    int shown = 0;
    for (int i = 0; i < choices; ++i) {
        // A new root every five choices, far away in the database; otherwise a relative on screen.
        if (i % 5 == 0) {
            Person *root = persons.at((qsizetype(i) * 7919) % persons.size());
            tree->setRootObject(kvcVariant(root));
            QEventLoop settle;
            RunLoopObserver::addObserver(&settle, [&] { settle.quit(); });
            settle.exec();
        }
        const auto &cards = tree->engine()->scene().cards;
        Person *chosen = nullptr;
        for (qsizetype c = 0; c < cards.size() && !chosen; ++c) {
            Person *candidate = cards.at((c + i) % cards.size()).person;
            if (candidate && tab->editSheetView()->currentRootObject() != candidate)
                chosen = candidate;
        }
        if (!chosen)
            continue;
        QElapsedTimer clock;
        clock.start();
        const double start = threadMilliseconds();
        tree->setSelectedObjects({kvcVariant(chosen)});
        QEventLoop loop;
        RunLoopObserver::addObserver(&loop, [&] { loop.quit(); });
        loop.exec();
        window.repaint();
        mainThread.push_back(threadMilliseconds() - start);
        wall.push_back(double(clock.nsecsElapsed()) / 1e6);
        shown += tab->editSheetView()->currentRootObject() == chosen ? 1 : 0;
    }
    std::printf("# the editor showed the chosen person %d of %zu times; the limit is 30 ms\n", shown,
        mainThread.size());
    report("interactivetree_inline_editor_select_total", wall);
    report("interactivetree_inline_editor_select_main_thread", mainThread);
    figure("interactivetree_inline_editor_select_limit", 30, "ms");
    inspector->teardown();
    tree->teardown();
    return 0;
}
