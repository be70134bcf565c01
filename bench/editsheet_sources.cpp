// The source and to-do editors on a large tree: the main-thread time to open the sheet of a source
// cited by many entries (title, information grid with the repository pop-up, citing objects list)
// and of a to-do assigned to many, and the time until the list shows one more citation.
// Usage: editsheet_sources [entries] [rounds]. Lines starting with "#" explain.
#include "app/EditSheets/EditSheetView.h"
#include "app/FunctionPanes/Edit/EditSourceSheetPane/EditSourceSheetPane.h"
#include "app/FunctionPanes/Edit/EditToDoSheetPane/EditToDoSheetPane.h"

#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Model/Entities/SourceRelation.h"
#include "KinweaveCore/Model/Entities/SourceRepository.h"
#include "KinweaveCore/Model/Entities/ToDo.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Support/RunLoopObserver.h"

#include "platform/UserDefaults.h"

#include "bench/EditSheetBenchSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <vector>

namespace {
void settle()
{
    QEventLoop loop;
    RunLoopObserver::addObserver(&loop, [&] { loop.quit(); });
    loop.exec();
}

// Opens root in a fresh sheet of the pane, rounds times; answers the times of the pass and paint.
std::vector<double> openings(
    EditSheetViewDelegate *pane, ManagedObject *root, ManagedObject *other, int rounds)
{
    QWidget window;
    window.resize(900, 900);
    auto *sheet = new EditSheetView(&window);
    sheet->resize(900, 900);
    sheet->setEditSheetViewDelegate(pane);
    window.show();
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        timeOfRebuildPass(sheet, other);
        QElapsedTimer clock;
        clock.start();
        timeOfRebuildPass(sheet, root);
        window.repaint();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    sheet->teardown();
    return times;
}
} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    UserDefaults::setStorageFolder(home.path());
    UserDefaults::standardUserDefaults()->setBoolForKey(false, QStringLiteral("AnimateGUIElements"));
    const int entries = argc > 1 ? std::max(10, atoi(argv[1])) : 2000;
    const int rounds = argc > 2 ? std::max(3, atoi(argv[2])) : 10;

    ManagedObjectContext context;
    for (int i = 0; i < 40; ++i)
        context.createNewSourceRepository()->setName(QStringLiteral("Archive %1").arg(i));
    Source *census = context.createNewSource();
    census->setTitle(QStringLiteral("Census 1881"));
    Source *small = context.createNewSource();
    small->setTitle(QStringLiteral("Family Bible"));
    ToDo *toDo = context.createNewToDo();
    toDo->setTitle(QStringLiteral("Check the census"));
    ToDo *otherToDo = context.createNewToDo();
    QList<BaseObject *> assigned;
    QList<Person *> persons;
    for (int i = 0; i < entries + 1; ++i) {
        Person *person = context.createNewPerson();
        person->setFirstName(QStringLiteral("Person %1").arg(i));
        persons.append(person);
        if (i < entries) {
            if (SourceRelation *citation = census->addObjectToSource(person))
                citation->setPage(QStringLiteral("fol. %1").arg(i));
            assigned.append(person);
        }
    }
    toDo->addObjectsToToDo(assigned);
    context.processPendingChanges();

    std::printf("# a source cited by %d persons and a to-do assigned to %d, %d rounds, sheet 900 x 900\n",
        entries, entries, rounds);
    EditSourceSheetPane sourcePane {FunctionPaneDescription()};
    report("editsheet_sources_open_source", openings(&sourcePane, census, small, rounds));
    EditToDoSheetPane toDoPane {FunctionPaneDescription()};
    report("editsheet_sources_open_todo", openings(&toDoPane, toDo, otherToDo, rounds));

    // One more citation while the source is on screen: until the list has reloaded and painted.
    QWidget window;
    window.resize(900, 900);
    auto *sheet = new EditSheetView(&window);
    sheet->resize(900, 900);
    sheet->setEditSheetViewDelegate(&sourcePane);
    window.show();
    timeOfRebuildPass(sheet, census);
    std::vector<double> added;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer clock;
        clock.start();
        SourceRelation *citation = census->addObjectToSource(persons.last());
        context.processPendingChanges();
        settle();
        window.repaint();
        added.push_back(double(clock.nsecsElapsed()) / 1e6);
        context.removeSourceRelation(citation);
        context.processPendingChanges();
        settle();
    }
    report("editsheet_sources_one_more_citation", added);
    sheet->teardown();
    return 0;
}
