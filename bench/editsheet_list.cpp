// A list block of many rows in an edit sheet (the events at a large town): the main-thread time of
// the pass that builds the sheet with the list and lays it out, of painting it, and of a reload after
// one row's value changed.
// Usage: editsheet_list [rows] [reloads]. Lines starting with "#" explain.
#include "app/EditSheets/BaseEditSheetListContentSubView.h"
#include "app/EditSheets/BaseEditSheetListControl.h"
#include "app/EditSheets/EditSheetView.h"
#include "app/EditSheets/EditSheetViewContentView.h"
#include "app/EditSheets/EditSheetViewDelegate.h"

#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Support/RunLoopObserver.h"
#include "platform/UserDefaults.h"

#include "bench/EditSheetBenchSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace {

// The data of one row, one field per column; kind is 0, 1 or 2, matching the values of the
// pop-up's entries.
struct BenchEvent
{
    QString place;
    QString date;
    int kind;
    bool flag;
};

// Rows are handed out as pointers to these elements, so the vector must be filled before the sheet
// is built and not grow afterwards: a reallocation would leave the pointers dangling. Changing an
// element in place is fine.
std::vector<BenchEvent> events;

// A list block that reads straight from the vector above and gives each of its four columns
// another kind of control, so that a pass covers text, date, pop-up and check box alike.
class BenchList : public BaseEditSheetListContentSubView
{
    Q_OBJECT
public:
    using BaseEditSheetListContentSubView::BaseEditSheetListContentSubView;
    QString title() const override { return QStringLiteral("Events"); }
    qint64 numberOfRows() override { return qint64(events.size()); }
    qint64 numberOfColumns() override { return 4; }
    QVariant representedObjectForRow(qint64 row) override
    {
        // Carries the element's address, not a copy, so valueForRow sees later changes. The row
        // must be below numberOfRows, as the index is not checked.
        return QVariant::fromValue(&events[size_t(row)]);
    }
    // Returns a function that makes the control, chosen by the column alone; the row's object
    // plays no part. Column 3 falls to the default.
    EditSheetListControlFactory controlClassForRow(const QVariant &, qint64 column) override
    {
        switch (column) {
        case 0:
            return [](auto *row) {
                return new EditSheetListTextFieldControl(row);
            };
        case 1:
            return [](auto *row) {
                return new EditSheetListDateControl(row);
            };
        case 2:
            return [](auto *row) {
                return new EditSheetListPopUpMenuControl(row);
            };
        default:
            return [](auto *row) {
                return new EditSheetListCheckboxControl(row);
            };
        }
    }
    void configureControl(BaseEditSheetListControl *control, const QVariant &, qint64 column) override
    {
        // The cast is unchecked and relies on controlClassForRow giving column 2 a pop-up; if the
        // columns are reordered, both must change.
        if (column == 2)
            static_cast<EditSheetListPopUpMenuControl *>(control)->setMenu(
                {{QStringLiteral("Birth"), 0, {}, {}}, {QStringLiteral("Death"), 1, {}, {}},
                    {QStringLiteral("Burial"), 2, {}, {}}});
    }
    QVariant valueForRow(const QVariant &object, qint64 column) override
    {
        const BenchEvent *event = object.value<BenchEvent *>();
        switch (column) {
        case 0:
            return event->place;
        case 1:
            return event->date;
        case 2:
            return event->kind;
        default:
            return event->flag ? 1 : 0;
        }
    }
    float columnWidthPercentageOfColumn(qint64 column, qint64) override
    {
        // The shares add up to 1: of a width of 800 the columns get 320, 200, 160 and 120.
        static const float widths[] = {0.4f, 0.25f, 0.2f, 0.15f};
        return column < 4 ? widths[column] : 0.0f;
    }
    QString headerTitleForColumn(qint64 column) override { return QStringLiteral("Column %1").arg(column); }
    // The base class builds its views first, then the reload fills them, so the cost of the rows
    // falls within the pass that builds the sheet.
    void buildContentViews() override
    {
        BaseEditSheetListContentSubView::buildContentViews();
        reloadData();
    }
};

// Gives the sheet a single block and no bars, so the times are those of the list. The block is
// asked for by name, which must match the class registered below.
class BenchHost : public EditSheetViewDelegate
{
public:
    QStringList contentSubViewClassNamesForEditSheetView(EditSheetView *, ManagedObject *) override
    {
        return {QStringLiteral("BenchList")};
    }
    BaseEditSheetBorderBarView *topBorderViewForEditSheetView(EditSheetView *) override { return nullptr; }
    BaseEditSheetBorderBarView *bottomBorderViewForEditSheetView(EditSheetView *) override { return nullptr; }
    bool isEditSheetViewInReadOnlyMode(EditSheetView *) override { return false; }
};

} // namespace

Q_DECLARE_METATYPE(BenchEvent *)
KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(BenchList)

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    UserDefaults::setStorageFolder(home.path());
    UserDefaults::standardUserDefaults()->setBoolForKey(false, QStringLiteral("AnimateGUIElements"));
    const int rows = argc > 1 ? std::max(10, atoi(argv[1])) : 2000;
    const int reloads = argc > 2 ? std::max(10, atoi(argv[2])) : 50;
    // Row 29, for example, gets "Place 29", "2 MAR 1829", kind 2 and no flag. Days stay within 1
    // to 28, so each date exists.
    for (int i = 0; i < rows; ++i)
        events.push_back({QStringLiteral("Place %1").arg(i),
            QStringLiteral("%1 MAR %2").arg(i % 28 + 1).arg(1800 + i % 200), i % 3, i % 2 == 0});

    ManagedObjectContext context;
    // Two persons, so that each pass can switch the sheet to another object than the one it shows.
    Person *a = context.createNewPerson();
    Person *b = context.createNewPerson();
    // Declared before the window, so the delegate outlives the sheet, which is the window's child.
    BenchHost host;
    QWidget window;
    window.resize(900, 1000);
    auto *sheet = new EditSheetView(&window);
    sheet->setGeometry(window.rect());
    sheet->setEditSheetViewDelegate(&host);
    window.show();
    timeOfRebuildPass(sheet, a); // warms up fonts and styles

    std::printf(
        "# a list of %d rows of 4 columns (text, date, pop-up, check box) in a sheet at 900 x 1000\n", rows);
    std::vector<double> build;
    std::vector<double> paint;
    for (int i = 0; i < 5; ++i) {
        // The warm-up showed a, so the passes go b, a, b, a, b and none asks for the person
        // already shown.
        build.push_back(timeOfRebuildPass(sheet, i % 2 ? a : b));
        QElapsedTimer clock;
        clock.start();
        window.repaint();
        paint.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    report("editsheet_list_build_and_layout", build);
    report("editsheet_list_paint", paint);

    // Looked up only after the last rebuild, so that it is the list the sheet holds now.
    auto *list = qobject_cast<BenchList *>(sheet->currentContentView()->subViewWithClass("BenchList"));
    std::vector<double> reload;
    for (int i = 0; i < reloads; ++i) {
        // Steps of 37 spread the changes over the list: with 2000 rows they hit 0, 37, 74 and so
        // on, and the 56th wraps round to row 35. The change is made before the clock starts, so
        // only the reload is timed.
        events[size_t(i * 37 % rows)].place = QStringLiteral("Changed %1").arg(i);
        QElapsedTimer clock;
        clock.start();
        list->reloadData();
        reload.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    report("editsheet_list_reload_after_one_change", reload);
    figure("editsheet_list_peak_memory", peakMegabytes(), "MB");
    sheet->teardown();
    return 0;
}

#include "editsheet_list.moc"
