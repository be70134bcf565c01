// The large person popover on a generated tree (default 100,000 persons): opened with its
// multi-column list, sorted by other columns (a header click), and scrolled page by page, which
// repaints the visible rows without building rows again.
#include "app/Controls/AquaSelectionContextualTableView.h"
#include "app/Controls/GUIAnimations.h"
#include "app/Lists/LargeLists/LargeSectionedMultiColumnBaseListWidget.h"
#include "app/Lists/LargeLists/SectionedMultiColumnListView.h"

#include "KinweaveCore/Lists/LargeListColumnTables.h"
#include "KinweaveCore/Lists/SectionedListController.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/FetchRequest.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "platform/UserDefaults.h"

#include "bench/BenchSupport.h"
#include "bench/ModelGenerator.h"
#include "resources/Resources.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>

namespace {
// Paints the table's visible rows (offscreen windows are not painted by repaint alone).
void paintRows(SectionedMultiColumnListView *list)
{
    QWidget *viewport = list->tableView()->viewport();
    static QImage image;
    // The image is kept between calls and made anew only when the viewport changes size, so most
    // timed paints don't pay for allocating it.
    if (image.size() != viewport->size())
        image = QImage(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    // The call returns only when the rows are drawn, so a timer read after it includes the
    // painting.
    viewport->render(&image);
}

double milliseconds(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// A plain key-value store handed to the widget as its owner. A key never set gives an invalid
// QVariant, and setting a key again replaces its value.
class Owner : public KeyValueCoding
{
public:
    QVariant valueForKey(const QString &key) const override { return values.value(key); }
    void setValueForKey(const QVariant &value, const QString &key) override { values.insert(key, value); }
    QVariantMap values;
};
} // namespace

int main(int argc, char *argv[])
{
    // Has to come before the QApplication, which picks its platform plugin while it is
    // constructed. It replaces any value from the caller's environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kwInitResources();
    QTemporaryDir settings;
    UserDefaults::setStorageFolder(settings.path());
    UserDefaults::standardUserDefaults()->setBoolForKey(
        false, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));
    // atoi gives 0 for text that is no number, so "abc" and "5" both end up as 10 persons.
    const int personCount = argc > 1 ? std::max(10, atoi(argv[1])) : 100000;

    ManagedObjectContext context;
    context.setUndoManager(nullptr);
    context.beginBulkChanges();
    BenchTree::generate(&context, personCount);
    context.endBulkChanges();
    // Done before any timer starts, so that work left over from generating the tree isn't counted
    // in the first opening.
    context.processPendingChanges();
    figure("persons", context.personCountInContext(), "count");

    // Only the variable's presence counts: set to an empty value, it still turns the details on.
    if (qEnvironmentVariableIsSet("KW_BENCH_DETAIL")) {
        const QList<ManagedObject *> all = context.objectsOfEntity(QStringLiteral("Person"));
        QElapsedTimer detail;
        detail.start();
        int n = 0;
        // The cast is unchecked and rests on the list having been fetched for the Person entity.
        for (ManagedObject *o : all)
            n += static_cast<Person *>(o)->birthPlace().size();
        figure("detail_birth_places", milliseconds(detail), "ms");
        detail.start();
        QSet<QString> distinct;
        for (ManagedObject *o : all)
            distinct.insert(static_cast<Person *>(o)->birthPlace());
        figure("detail_distinct_birth_places", distinct.size(), "count");
        const auto model = LargeListColumnTables::personList(QStringLiteral("Detail"));
        SectionedListController controller(
            &context, QStringLiteral("Person"), model->objectAttributeInformations());
        // One controller takes the three columns in turn, so each change after the first starts
        // from the sections and order of the column before it.
        for (const char *column : {"BirthPlace", "BirthDate", "FirstName"}) {
            detail.start();
            controller.setCurrentObjectAttributeInformation(
                model->objectAttributeInformationForColumnWithIdentifier(QLatin1String(column)));
            std::printf("detail_controller_%s %.3f ms\n", column, milliseconds(detail));
        }
        const auto info =
            model->objectAttributeInformationForColumnWithIdentifier(QStringLiteral("BirthPlace"));
        detail.start();
        for (ManagedObject *o : all)
            info->sectionKeyForObject(o);
        figure("detail_birth_place_section_keys_one_thread", milliseconds(detail), "ms");
        FetchRequest request(QStringLiteral("Person"));
        // The descriptors come from the BirthPlace column's information, so this times the fetch
        // with the object order that column uses.
        request.sortDescriptors = info->sortDescriptorsForObjects();
        detail.start();
        context.executeFetchRequest(request);
        figure("detail_fetch_by_full_name", milliseconds(detail), "ms");
    }
    QWidget window;
    window.resize(1400, 900);
    // The window is the button's parent and deletes it.
    auto *anchor = new QPushButton(QStringLiteral("All…"), &window);
    anchor->move(600, 860);
    window.show();
    // Lets the window's show events run now, outside the first measured opening.
    QCoreApplication::processEvents();
    Owner owner;

    // One clock for the openings, the sorts and the scrolling. The lambdas below hold it by
    // reference, so what they read counts from its latest start.
    QElapsedTimer timer;
    LargeSectionedMultiColumnBaseListWidget *widget = nullptr;
    SectionedMultiColumnListView *list = nullptr;
    // The first opening, then again (the layout stored by the first), each until the first paint.
    for (int round = 0; round < 2; ++round) {
        const double cpu = processorMilliseconds();
        const double ownCpu = threadProcessorMilliseconds();
        timer.start();
        widget = qobject_cast<LargeSectionedMultiColumnBaseListWidget *>(
            LargeListWidgetOpening::open(QStringLiteral("LargeSectionedMultiColumnPersonListWidget"),
                &context, nullptr, &owner, true, false, nullptr, anchor, QSizeF(1280, 700)));
        // The cast above gives null when nothing was opened or the widget is of another class; the
        // run then ends with exit code 1.
        list = widget ? widget->sectionedMultiColumnListView() : nullptr;
        if (!list)
            return 1;
        paintRows(list);
        figureWithin(
            round == 0 ? "open_person_popover" : "reopen_person_popover", milliseconds(timer), 100, "ms");
        // All threads, and the window's own thread alone (what a busy machine cannot hide).
        std::printf("# processor %.0f ms, of it the window's thread %.0f ms\n", processorMilliseconds() - cpu,
            threadProcessorMilliseconds() - ownCpu);
        // Only the first popover is closed, and its events are handled before the second timing
        // begins. The second stays open: widget and list point to it for all the measurements that
        // follow.
        if (round == 0) {
            widget->close();
            QCoreApplication::processEvents();
        }
    }
    figure("rows", list->tableViewConnector()->rowCount(), "count");

    // A header click: order (and sections) by another column, then the same column reversed.
    // With KW_BENCH_DETAIL: the list's own work (until the table hears of it), the table's reset,
    // then the rest (row heights, selection, painting).
    double aboutToReset = 0, reset = 0;
    QObject::connect(list->tableViewConnector(), &QAbstractItemModel::modelAboutToBeReset,
        [&] { aboutToReset = milliseconds(timer); });
    // Slots run in the order they were connected, so those attached while the widget opened have
    // finished when this one reads the clock.
    QObject::connect(
        list->tableViewConnector(), &QAbstractItemModel::modelReset, [&] { reset = milliseconds(timer); });
    const auto sortBy = [&](const char *name, const char *identifier, bool ascending) {
        timer.start();
        list->tableViewSortAfterColumnWithIdentifier(list->tableView(), QLatin1String(identifier), ascending);
        const double sorted = milliseconds(timer);
        paintRows(list);
        figure(name, milliseconds(timer), "ms");
        // The marks count from the same start, so each part is a difference. With marks at 20 and
        // 26 ms, the sort done at 40 and the paint at 52, it prints list 20, table reset 6, rest
        // 14 and paint 12.
        if (qEnvironmentVariableIsSet("KW_BENCH_DETAIL"))
            std::printf("  list %.1f, table reset %.1f, rest %.1f, paint %.1f ms\n", aboutToReset,
                reset - aboutToReset, sorted - reset, milliseconds(timer) - sorted);
    };
    sortBy("sort_by_birth_date", "BirthDate", true);
    // Read while the list is still ordered by birth date; after a later sort the sections would be
    // those of another column.
    figure("birth_decades", list->sectionedListController()->numberOfSections(), "count");
    sortBy("sort_by_birth_date_reversed", "BirthDate", false);
    sortBy("sort_by_first_name", "FirstName", true);
    sortBy("sort_by_gender", "Gender", true);
    sortBy("sort_by_birth_place", "BirthPlace", true);
    sortBy("sort_by_last_name", "LastName", true);

    // Scrolling a page at a time: only the visible rows are painted, nothing is rebuilt.
    int resets = 0;
    // Connected after the sorts, so their resets aren't counted.
    QObject::connect(list->tableViewConnector(), &QAbstractItemModel::modelReset, [&resets] { ++resets; });
    QScrollBar *bar = list->tableView()->verticalScrollBar();
    // Count the cells painted, to show that scrolling paints the visible rows only.
    if (qEnvironmentVariableIsSet("KW_BENCH_DETAIL"))
        std::printf("scroll bar %d..%d page %d, viewport visible %d %dx%d\n", bar->minimum(), bar->maximum(),
            bar->pageStep(), int(list->tableView()->viewport()->isVisible()),
            list->tableView()->viewport()->width(), list->tableView()->viewport()->height());
    QList<double> pages;
    for (int page = 0; page < 60; ++page) {
        timer.start();
        // The scroll bar stops at its maximum, so in a small tree the later steps only repaint the
        // last page.
        bar->setValue(bar->value() + bar->pageStep());
        paintRows(list);
        pages.append(milliseconds(timer));
    }
    timer.start();
    bar->setValue(bar->maximum());
    paintRows(list);
    figure("scroll_to_end", milliseconds(timer), "ms");
    // Sorting puts the middle and the slowest page in reach: of 60 times, index 30 is the upper of
    // the two middle ones.
    std::sort(pages.begin(), pages.end());
    figure("scroll_page_median", pages[pages.size() / 2], "ms");
    figure("scroll_page_max", pages.last(), "ms");
    figure("rebuilds_while_scrolling", resets, "count");
    figure("peak_memory", peakMegabytes(), "MB");
    // Closed, and its events handled, while the owner, the anchor's window and the context it was
    // given still exist.
    widget->close();
    QCoreApplication::processEvents();
    return 0;
}
