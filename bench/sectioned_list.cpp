// The person list of a generated tree (default 100,000 persons): built, sorted and sectioned by last
// name; refiltered and redrawn per keystroke of a search; and following one inserted person.
#include "app/Controls/AquaSelectionContextualTableView.h"
#include "app/Lists/SectionedListView.h"

#include "KinweaveCore/Lists/SectionedListBaseSearchOptions.h"
#include "KinweaveCore/Lists/SectionedListController.h"
#include "platform/UserDefaults.h"

#include "bench/BenchSupport.h"
#include "bench/ModelGenerator.h"
#include "resources/Resources.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>

namespace {
double milliseconds(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}
} // namespace

int main(int argc, char *argv[])
{
    // Qt picks its platform plugin while QApplication is constructed, so this must come first. The
    // offscreen plugin needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kwInitResources();
    QTemporaryDir settings;
    UserDefaults::setStorageFolder(settings.path());
    // At least 10 persons are generated; an argument that isn't a number becomes 0 in atoi and so
    // gives 10 too.
    const int personCount = argc > 1 ? std::max(10, atoi(argv[1])) : 100000;

    ManagedObjectContext context;
    context.setUndoManager(nullptr);
    context.beginBulkChanges();
    BenchTree::generate(&context, personCount);
    context.endBulkChanges();
    context.processPendingChanges();
    figure("persons", context.personCountInContext(), "count");

    QElapsedTimer timer;
    // The variable only has to exist, even with an empty value, for these extra figures to be
    // printed.
    if (qEnvironmentVariableIsSet("KW_BENCH_DETAIL")) {
        FetchRequest request(QStringLiteral("Person"));
        request.sortDescriptors = {
            SortDescriptor(QStringLiteral("lastName"), true, SortDescriptor::Comparison::LocalizedCompare),
            SortDescriptor(QStringLiteral("firstName"), true, SortDescriptor::Comparison::LocalizedCompare),
            SortDescriptor(QStringLiteral("cached_birthDateAsDate"))};
        // Fetches twice and prints the same figure name for both, so that the first fetch can be
        // compared with a repeated one.
        for (int i = 0; i < 2; ++i) {
            timer.start();
            const QList<ManagedObject *> objects = context.executeFetchRequest(request);
            figure("detail_fetch_sorted", milliseconds(timer), "ms");
        }
        // Drops the birth date and keeps the two names, so the difference from the fetches above
        // shows what the third key costs.
        request.sortDescriptors.removeLast();
        timer.start();
        context.executeFetchRequest(request);
        figure("detail_fetch_sorted_two_text_keys", milliseconds(timer), "ms");
        request.sortDescriptors.clear();
        timer.start();
        // This result is kept, as the loops below walk the same objects and so their times can be
        // compared.
        const QList<ManagedObject *> all = context.executeFetchRequest(request);
        figure("detail_fetch_unsorted", milliseconds(timer), "ms");
        timer.start();
        int n = 0;
        for (ManagedObject *o : all)
            n += o->valueForKey(QStringLiteral("lastName")).toString().size();
        figure("detail_read_last_names", milliseconds(timer), "ms");
        const auto infos = SectionedListObjectAttributeInformation::defaultAttributeInformationsForEntityName(
            QStringLiteral("Person"));
        timer.start();
        int m = 0;
        for (ManagedObject *o : all)
            m += infos.first()->sectionKeyForObject(o).isValid() ? 1 : 0;
        figure("detail_section_keys", milliseconds(timer), "ms");
        timer.start();
        // Reads the same names as detail_read_last_names, but through the typed getter and without
        // a QVariant. The cast holds because the request fetched persons only.
        for (ManagedObject *o : all)
            m += static_cast<Person *>(o)->lastName().size();
        figure("detail_typed_last_names", milliseconds(timer), "ms");
        timer.start();
        QString t;
        for (ManagedObject *o : all)
            t = SectionedListBaseSearchOptions::foldedSearchText(o, {QStringLiteral("cached_fullName")});
        figure("detail_fold_names", milliseconds(timer), "ms");
    }
    // The controller alone, then the whole list view with its table, as a pane shows it.
    timer.start();
    {
        // The block ends this controller before the view is built, so that it takes no part in the
        // later timings. The timer was started before the block and is read as soon as the
        // constructor returns.
        SectionedListController controller(&context, QStringLiteral("Person"));
        figure("controller_build_sorted_sectioned", milliseconds(timer), "ms");
        figure("sections", controller.numberOfSections(), "count");
    }
    QWidget window;
    window.resize(320, 800);
    timer.start();
    SectionedListView *list = SectionedListView::create({}, QStringLiteral("Person"), &context, &window);
    list->setGeometry(0, 0, 320, 800);
    window.show();
    list->tableView()->viewport()->repaint();
    figure("list_view_build_sorted_sectioned", milliseconds(timer), "ms");
    // The first idle moment folds the names the search looks in.
    timer.start();
    QCoreApplication::processEvents();
    figure("idle_search_preparation", milliseconds(timer), "ms");

    // Typing a name, one keystroke at a time; each refilters the whole list and redraws the table.
    SectionedListBaseSearchOptions *search = list->sectionedListController()->searchOptions();
    // Decoded from UTF-8, the word has four characters, so left(i) never cuts the ü in two.
    const QString typed = QString::fromUtf8("müll");
    QList<double> keystrokes;
    // A round types "m", "mü", "mül", "müll" and then deletes back to the empty search, which
    // makes 8 keystrokes, and 24 in three rounds.
    for (int round = 0; round < 3; ++round) {
        for (int i = 1; i <= typed.size(); ++i) {
            timer.start();
            search->setSearchString(typed.left(i));
            list->tableView()->viewport()->repaint();
            keystrokes.append(milliseconds(timer));
        }
        for (int i = typed.size() - 1; i >= 0; --i) {
            timer.start();
            search->setSearchString(typed.left(i));
            list->tableView()->viewport()->repaint();
            keystrokes.append(milliseconds(timer));
        }
    }
    figure("keystroke_first", keystrokes.first(), "ms");
    // The first keystroke is left out of the sort and stays at index 0. The other 23 fill 1 to 23,
    // so index 12 below is exactly their median and last() is the slowest of them, without the
    // first.
    std::sort(keystrokes.begin() + 1, keystrokes.end());
    figure("keystroke_median", keystrokes[keystrokes.size() / 2], "ms");
    figure("keystroke_max_after_first", keystrokes.last(), "ms");

    // One person inserted: the notice of the pass, the controller's work and the table's row.
    QList<double> inserts;
    for (int i = 0; i < 20; ++i) {
        Person *person = context.createNewPerson();
        person->setFirstName(QStringLiteral("Inserted"));
        person->setLastName(QStringLiteral("Nilsson"));
        // Started after the person is created and named, so only the processing of the change is
        // measured.
        timer.start();
        context.processPendingChanges();
        inserts.append(milliseconds(timer));
    }
    std::sort(inserts.begin(), inserts.end());
    // Of the 20 sorted times this is index 10, the upper of the two middle ones.
    figure("insert_one_person_median", inserts[inserts.size() / 2], "ms");
    figure("insert_one_person_max", inserts.last(), "ms");

    // A rename that moves a person into another section.
    Person *someone = context.anyPersonInContext();
    // Unlike the inserts, this time includes the setter as well as the processing that follows it.
    timer.start();
    someone->setLastName(QStringLiteral("Aaberg"));
    context.processPendingChanges();
    figure("rename_across_sections", milliseconds(timer), "ms");
    figure("peak_memory", peakMegabytes(), "MB");
    return 0;
}
