// One edit in the event lists of the person editor: a person with 200 events, ten event types with
// ready rows, two families with events and twenty facts. Times the main thread from the edit (a date
// changed in an event row, a date typed into an empty ready row, which makes the event, and the date
// cleared again, which removes it) until the three lists have refreshed and the event loop is idle.
// Usage: editsheet_person_events [edits] [events]. Lines starting with "#" explain.
#include "app/EditSheets/EditSheetView.h"
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane.h"
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane_EventsContentViews.h"

#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/PersonFact.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Support/RunLoopObserver.h"

#include "platform/UserDefaults.h"

#include "bench/EditSheetBenchSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <vector>

namespace {
struct EditTimes
{
    std::vector<double> refresh;
    std::vector<double> painted;
};

// Runs the edit, then the event loop until it is idle (the change notices refresh the lists); records
// the milliseconds as a refresh while the sheet paints nothing, else as painted.
void timeEdit(QWidget *sheet, EditTimes &times, const std::function<void()> &edit)
{
    QElapsedTimer clock;
    clock.start();
    edit();
    QEventLoop loop;
    RunLoopObserver::addObserver(&loop, [&] { loop.quit(); });
    loop.exec();
    (sheet->updatesEnabled() ? times.painted : times.refresh).push_back(double(clock.nsecsElapsed()) / 1e6);
}
} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    UserDefaults::setStorageFolder(home.path());
    UserDefaults::standardUserDefaults()->setBoolForKey(false, QStringLiteral("AnimateGUIElements"));
    const int edits = argc > 1 ? std::max(10, atoi(argv[1])) : 100;
    const int eventCount = argc > 2 ? std::max(10, atoi(argv[2])) : 200;

    ManagedObjectContext context;
    ConclusionType::addOrUpdateStandardConclusionTypes(&context, false);
    QList<ConclusionType *> eventTypes = context.allPersonEventConclusionTypes();
    // Ten ready rows: the first nine types have events, the tenth (the will) has none.
    for (ConclusionType *type : eventTypes)
        type->setShowAsPlaceholder(false);
    QStringList ready;
    for (ConclusionType *type : eventTypes)
        if (ready.size() < 9 && type->identifier() != QLatin1String("_PersonEvent_Will")) {
            type->setShowAsPlaceholder(true);
            ready.append(type->identifier());
        }
    context.findConclusionTypeForIdentifier(QStringLiteral("_PersonEvent_Will"))->setShowAsPlaceholder(true);
    Person *person = context.createNewPerson();
    person->setFirstName(QStringLiteral("Ann"));
    QList<PersonEvent *> events;
    eventTypes.removeIf(
        [](ConclusionType *type) { return type->identifier() == QLatin1String("_PersonEvent_Will"); });
    for (int i = 0; i < eventCount; ++i) {
        PersonEvent *event = person->createNewPersonEvent();
        event->setConclusionType(eventTypes.at(i % eventTypes.size()));
        event->setDate(QString::number(1900 + i % 90));
        event->setUserDescription(QStringLiteral("Event %1").arg(i));
        events.append(event);
    }
    const QList<ConclusionType *> familyTypes = context.allFamilyEventConclusionTypes();
    for (int f = 0; f < 2; ++f) {
        Family *family = context.createNewFamily();
        family->setWoman(person);
        family->setMan(context.createNewPerson());
        for (int i = 0; i < 10; ++i)
            family->createNewFamilyEvent()->setConclusionType(familyTypes.at(i % familyTypes.size()));
    }
    const QList<ConclusionType *> factTypes = context.allPersonFactConclusionTypes();
    for (int i = 0; i < 20; ++i) {
        PersonFact *fact = person->createNewPersonFact();
        fact->setConclusionType(factTypes.at(i % factTypes.size()));
        fact->setValue(QStringLiteral("Fact %1").arg(i));
    }
    context.processPendingChanges();

    EditPersonSheetPane pane {FunctionPaneDescription()};
    EditSheetView sheet;
    sheet.resize(1100, 900);
    sheet.setEditSheetViewDelegate(&pane);
    sheet.show();
    timeOfRebuildPass(&sheet, person);
    auto *list = sheet.findChild<EditPersonSheetPane_PersonEventsContentView *>();
    if (!list || !sheet.findChild<EditPersonSheetPane_FamilyEventsContentView *>()
        || !sheet.findChild<EditPersonSheetPane_PersonFactsContentView *>()) {
        std::fprintf(stderr, "the sheet has not got the three lists\n");
        return 1;
    }
    std::printf("# %d edits of a person with %d events (%lld rows), %lld ready types, sheet at 1100 x 900\n",
        edits, eventCount, qlonglong(list->rows().size()),
        qlonglong(list->placeholderRows().placeholderTypes().size()));

    EditTimes changed, made, removed;
    const QString will = QStringLiteral("_PersonEvent_Will");
    for (int i = 0; i < 2 * edits; ++i) {
        // First without painting, then as on screen.
        sheet.setUpdatesEnabled(i >= edits);
        PersonEvent *event = events.at((i * 37) % events.size());
        timeEdit(&sheet, changed, [&] { event->setDate(QString::number(1800 + i % 200)); });
        timeEdit(&sheet, made, [&] {
            list->setValueOfRow(
                QStringLiteral("1 MAY 1950"), will, EditPersonSheetPane_PersonEventsContentView::dateColumn);
        });
        timeEdit(&sheet, removed, [&] {
            list->setValueOfRow(QString(), will, EditPersonSheetPane_PersonEventsContentView::dateColumn);
        });
    }
    std::printf(
        "# the ready row holds %s event after the last edit\n", list->objectOfRow(will) ? "an" : "no");
    std::printf("# refresh: from the edit until the three lists hold it; painted: and the sheet shows it\n");
    report("editsheet_person_events_change_date_refresh", changed.refresh);
    report("editsheet_person_events_change_date_painted", changed.painted);
    report("editsheet_person_events_make_event_refresh", made.refresh);
    report("editsheet_person_events_make_event_painted", made.painted);
    report("editsheet_person_events_remove_event_refresh", removed.refresh);
    report("editsheet_person_events_remove_event_painted", removed.painted);
    sheet.teardown();
    pane.teardown();
    return 0;
}
