/*
 * Runs the overview pane of a database window and the grid that lays out its functions. The grid
 * test calls the static layout function directly, without a window. The other tests open a package
 * through OpenDatabase, wait until the page exists, and then compare the page, its function views
 * and the pane path of the same window. Opening a function, by a click or through the touch strip,
 * is judged by the last entry of that path. Since page() is null until the pane is built,
 * function() may be called only after that wait.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/Application/ApplicationTestDoubles.h"

#include "app/Application/Documents/MyDocument.h"
#include "app/Controls/GUIAnimations.h"
#include "app/MainWindow/BaseFunctionsPlaceholderPaneController.h"
#include "app/MainWindow/EditPlaceholderPane.h"
#include "app/MainWindow/FunctionPaneDescriptionsContainer.h"
#include "app/MainWindow/MainWindow.h"
#include "app/MainWindow/PathPaneContainerController.h"
#include "app/MainWindow/PlaceholderPaneContentView.h"

#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/Localization.h"
#include "platform/UserDefaults.h"

namespace {

// A new database of that many persons, open in its main window.
struct OpenDatabase
{
    // Opening is taken to be finished when the call returns, because the document is looked up by
    // its path straight afterwards. If none is found, document and window stay null, and the other
    // helpers, which use window unchecked, must not be called.
    OpenDatabase(const QString &name, int persons)
    {
        const QString path = QDir::cleanPath(DatabasesManager::sharedDatabasesManager()->localDatabasesURL())
            + QLatin1Char('/') + name + QStringLiteral(".kwvpkg");
        // A package already there is opened as it is, and persons then has no effect. Tests that
        // need different contents therefore use different names: Empty, Two and Strip.
        if (!QFileInfo::exists(path))
            makePackage(path, persons);
        fixture.controller->openDocumentWithContentsOfURL(path, true, {});
        document = fixture.controller->documentForURL(path);
        window = document ? document->mainWindow() : nullptr;
    }
    PathPaneContainerController *controller() const { return window->pathPaneContainerController(); }
    // The path lists its panes from first to last, and the last one counts as the pane on screen.
    QString paneOnScreen() const
    {
        return controller()
            ->functionPaneDescriptionContainer()
            ->functionPaneDescriptions()
            .last()
            .functionPaneName();
    }
    PlaceholderPaneContentView *page() const { return window->findChild<PlaceholderPaneContentView *>(); }
    // Views are found by object name, which is the identifier of their function. A function
    // without a view in the grid gives null, and the tests use this to check that it is not
    // listed.
    PlaceholderPaneContentViewFunctionView *function(const QString &identifier) const
    {
        return page()->findChild<PlaceholderPaneContentViewFunctionView *>(identifier);
    }

    ControllerFixture fixture;
    QPointer<MyDocument> document;
    QPointer<MainWindow> window;
};

// Splits the frames into rows: a new row starts wherever y differs from the frame before, so
// frames must come row by row. Returns the x of the first frame in each row and appends the row
// sizes to rowLengths, which the caller passes in empty. For ten cells at a width of 500 it gives
// starts 10, 10, 130 and lengths 4, 4, 2.
QList<int> rowStarts(const QList<QRect> &frames, QList<int> *rowLengths)
{
    QList<int> starts;
    // No frame has this y, so the first frame opens a row and rowLengths->last() below has an
    // entry to count up.
    int lastY = INT_MIN;
    for (const QRect &frame : frames) {
        if (frame.y() != lastY) {
            starts.append(frame.x());
            rowLengths->append(0);
            lastY = frame.y();
        }
        ++rowLengths->last();
    }
    return starts;
}

} // namespace

class TestPlaceholderPanes : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test, so panes switch without animation and the checks need not sit through
    // one.
    void init()
    {
        UserDefaults::standardUserDefaults()->setBoolForKey(
            false, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));
    }

    // The numbers follow from cells 120 wide without a gap and 134 high with 16 between rows. At
    // 500 wide, 4 cells take 480, leaving 10 on each side; the last 2 take 240 and start at 130.
    // Three rows are 3 * 134 + 2 * 16 = 434 high, so the top is 350 - 217 + 75 = 208.
    void grid_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QList<int>>("starts");
        QTest::addColumn<int>("top");

        // Every row is centred, the last one too.
        QTest::newRow("500 wide") << 10 << QSize(500, 700) << QList<int> {4, 4, 2} << QList<int> {10, 10, 130}
                                  << 208;
        // 900 / 120 gives 7 whole cells. They take 840 and start at 30, the other 3 take 360 and
        // start at 270, and the top comes to 350 - 142 + 75 = 283.
        QTest::newRow("900 wide") << 10 << QSize(900, 700) << QList<int> {7, 3} << QList<int> {30, 270}
                                  << 700 / 2 - (2 * 134 + 16) / 2 + 75;
        // Narrower than one cell: one column rather than none.
        QTest::newRow("below one cell")
            << 3 << QSize(80, 700) << QList<int> {1, 1, 1} << QList<int> {-20, -20, -20}
            << int(350 - (3 * 134 + 2 * 16) / 2.0 + 75);
    }

    void grid()
    {
        QFETCH(int, count);
        QFETCH(QSize, size);
        QFETCH(QList<int>, rows);
        QFETCH(QList<int>, starts);
        QFETCH(int, top);
        int g = 0;
        const QList<QRect> frames = PlaceholderPaneContentView::gridFrames(count, size, &g);
        QCOMPARE(frames.size(), count);
        QList<int> lengths;
        // This call also fills lengths, so it has to come before the comparison with rows.
        QCOMPARE(rowStarts(frames, &lengths), starts);
        QCOMPARE(lengths, rows);
        QCOMPARE(g, top);
        QCOMPARE(frames.first().y(), top);
        // Only steps between rows are checked: 134 of cell height and 16 of gap make 150.
        for (int i = 1; i < frames.size(); ++i) {
            if (frames.at(i).y() != frames.at(i - 1).y())
                QCOMPARE(frames.at(i).y(), frames.at(i - 1).y() + 150);
        }
    }

    void aNewTreeWelcomesUntilItHasAPerson()
    {
        OpenDatabase db(QStringLiteral("Empty"), 0);
        QVERIFY(db.window);
        db.window->resize(1000, 760);
        QVERIFY(QTest::qWaitForWindowExposed(db.window));
        QCOMPARE(db.paneOnScreen(), QStringLiteral("EditPlaceholderPane"));
        // The page is polled for, as it need not exist as soon as the window is exposed. The
        // pointer is kept for the whole test: adding a person must change this page, not replace
        // it.
        QTRY_VERIFY(db.page());
        PlaceholderPaneContentView *page = db.page();
        QCOMPARE(page->subtitle(), L("CoreFunctionPaneNames", "_EditPlaceholderPane_NewTreeWelcomeMessage"));
        QVERIFY(page->subTitleView() && page->subTitleView()->isVisible());
        // The interactive tree stands out; the others are faded.
        QVERIFY(db.function(QStringLiteral("InteractiveTree"))->isHighlighted());
        QCOMPARE(db.function(QStringLiteral("InteractiveTree"))->targetOpacity(), 1.0);
        QCOMPARE(db.function(QStringLiteral("EditPersonSheet"))->targetOpacity(), 0.5);
        QVERIFY(!db.function(QStringLiteral("EditFunctionsPlaceholder"))); // the overview lists not itself
        // The title sits above the subtitle, both above the grid.
        QVERIFY(page->titleView()->geometry().bottom() <= page->subTitleView()->geometry().top() + 1);
        QVERIFY(
            page->subTitleView()->geometry().bottom() < db.function(QStringLiteral("InteractiveTree"))->y());
        // The pictures are for looking at; nothing compares them.
        db.window->grab().save(QStringLiteral(KW_BINARY_DIR "/OverviewWelcome.png"));

        db.document->managedObjectContext()->createNewPerson()->setFirstName(QStringLiteral("Ada"));
        // One person is enough to end the welcome. The wait covers the time until the page has
        // taken in the change; the checks after it rely on the same update having removed the
        // subtitle view and the fading.
        QTRY_VERIFY(page->subtitle().isEmpty());
        QVERIFY(!page->subTitleView());
        QVERIFY(!db.function(QStringLiteral("InteractiveTree"))->isHighlighted());
        QCOMPARE(db.function(QStringLiteral("EditPersonSheet"))->targetOpacity(), 1.0);
        db.window->grab().save(QStringLiteral(KW_BINARY_DIR "/OverviewPane.png"));
    }

    void clickingAFunctionOpensIt()
    {
        OpenDatabase db(QStringLiteral("Two"), 2);
        QVERIFY(QTest::qWaitForWindowExposed(db.window));
        QTRY_VERIFY(db.page());
        QVERIFY(db.page()->subtitle().isEmpty());
        PlaceholderPaneContentViewFunctionView *persons = db.function(QStringLiteral("EditPersonSheet"));
        QVERIFY(persons);
        // The click is sent only once the opening panes have come to rest. The path is compared
        // right after it, without a wait, so the new pane must be entered in the path during the
        // click itself.
        QTRY_VERIFY(!db.controller()->areAnyPaneAnimationsInProgress());
        QTest::mouseClick(persons, Qt::LeftButton);
        QCOMPARE(db.paneOnScreen(), QStringLiteral("EditPersonSheetPane"));
    }

    void aSwitchedOffFunctionLeavesTheGridButStaysInTheTouchStrip()
    {
        OpenDatabase db(QStringLiteral("Strip"), 2);
        QVERIFY(QTest::qWaitForWindowExposed(db.window));
        QTRY_VERIFY(db.page());
        auto *pane = dynamic_cast<BaseFunctionsPlaceholderPaneController *>(db.page()->delegate());
        QVERIFY(pane);
        // The function object is fetched while its view still exists. Once it is switched off, the
        // grid has no view left to ask for it.
        PaneCategoryFunction *persons = db.function(QStringLiteral("EditPersonSheet"))->function();
        persons->setEnabled(false);
        QVERIFY(!db.function(QStringLiteral("EditPersonSheet")));

        const QStringList identifiers = pane->touchBarDefaultItemIdentifiers();
        // The part after ## names the category whose functions the strip offers. An identifier the
        // pane does not know gives no item.
        QCOMPARE(identifiers, QStringList {QStringLiteral("functionsScrubber##Edit")});
        QVERIFY(!pane->touchBarMakeItemForIdentifier(QStringLiteral("other")));
        auto scrubber = pane->touchBarMakeItemForIdentifier(identifiers.first());
        QVERIFY(scrubber);
        int index = -1;
        // The strip entries carry their function as a QObject pointer in contextInfo. The
        // switched-off function is found by comparing pointers, and its position is what the
        // selection call below needs.
        for (int i = 0; i < scrubber->numberOfItems(); ++i) {
            auto *function = qobject_cast<PaneCategoryFunction *>(
                scrubber->buttonDictionaries().at(i).contextInfo.value<QObject *>());
            QVERIFY(function && !function->isAuxiliaryFunction());
            if (function == persons)
                index = i;
        }
        QVERIFY(index >= 0);
        QTRY_VERIFY(!db.controller()->areAnyPaneAnimationsInProgress());
        // Choosing the entry opens the pane although the function is still switched off, so the
        // strip must not depend on the enabled state.
        scrubber->didSelectItemAtIndex(index);
        QCOMPARE(db.paneOnScreen(), QStringLiteral("EditPersonSheetPane"));
        persons->setEnabled(true);
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so the moc output has to be included here,
// after the class definition.
KW_TEST_MAIN(TestPlaceholderPanes)
#include "tst_placeholderpanes.moc"
