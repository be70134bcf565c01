// Choosing another place in the place editor of a database of 10,000 places: the main-thread time
// from the list's new selection to the painted sheet of the chosen place (its title, name and
// coordinate grids, labels and events), with the list of all places beside it.
// Usage: editsheet_places [choices] [places]. Lines starting with "#" explain.
#include "app/EditSheets/EditSheetView.h"
#include "app/FunctionPanes/Edit/EditPlaceSheetPane/EditPlaceSheetPane.h"

#include "KinweaveCore/Model/Entities/Coordinate.h"
#include "KinweaveCore/Model/Entities/Label.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Support/RunLoopObserver.h"

#include "platform/KeyValueCoding.h"
#include "platform/UserDefaults.h"

#include "bench/EditSheetBenchSupport.h"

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
    const int placeCount = argc > 2 ? std::max(100, atoi(argv[2])) : 10000;

    ManagedObjectContext context;
    for (int i = 0; i < 12; ++i)
        context.insertNew<Label>()->setTitle(QStringLiteral("Label %1").arg(i));
    QList<Place *> places;
    for (int i = 0; i < placeCount; ++i) {
        Place *place = context.createNewPlace();
        place->setPlace(QStringLiteral("Town %1").arg(i));
        place->setCounty(QStringLiteral("County %1").arg(i % 80));
        place->setState(QStringLiteral("State %1").arg(i % 20));
        place->setCountry(QStringLiteral("Country %1").arg(i % 7));
        if (i % 3) {
            Coordinate *coordinate = place->createCoordinate();
            coordinate->setLatitude(40.0 + (i % 100) * 0.1);
            coordinate->setLongitude(-3.0 + (i % 60) * 0.1);
        }
        places.append(place);
    }
    // Every place has some events, as in a real tree of 100,000 persons.
    for (int i = 0; i < placeCount * 3; ++i) {
        Person *person = i % 5 == 0 || i < 5 ? context.createNewPerson() : nullptr;
        if (!person)
            continue;
        for (int e = 0; e < 5; ++e) {
            PersonEvent *event = person->createNewPersonEvent();
            event->setDate(QStringLiteral("%1 MAR %2").arg(1 + e).arg(1800 + i % 200));
            event->setAssignedPlace(places.at((i + e * 7) % placeCount));
        }
    }
    context.processPendingChanges();

    // The editor's own blocks in its own order, beside the list of all places.
    EditPlaceSheetPane pane {FunctionPaneDescription()};
    QWidget window;
    window.resize(1100, 900);
    auto *row = new QHBoxLayout(&window);
    row->setContentsMargins(0, 0, 0, 0);
    auto *sheet = new EditSheetView(&window);
    sheet->setEditSheetViewDelegate(&pane);
    SectionedListView *list = SectionedListView::create({}, QStringLiteral("Place"), &context, &window);
    row->addWidget(sheet, 3);
    row->addWidget(list, 1);
    ListToSheet listToSheet(sheet);
    list->setSectionedListViewDelegate(&listToSheet);
    window.show();
    timeOfRebuildPass(sheet, places.first());
    window.repaint();

    std::printf("# %d choices among %d places (%d persons with 5 events each), sheet at 825 x 900\n", choices,
        placeCount, context.personCountInContext());
    int shown = 0;
    const ChoiceTimes total = timeChoices(list, sheet, &window, places, choices, &shown);
    std::printf("# the sheet showed the chosen place %d of %d times\n", shown, choices);
    report("editsheet_places_choose_total", total.wall);
    report("editsheet_places_choose_main_thread", total.mainThread);
    sheet->teardown();
    return 0;
}
