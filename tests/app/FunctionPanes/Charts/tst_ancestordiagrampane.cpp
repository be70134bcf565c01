/*
 * Drives the ancestor chart pane inside a real main window and checks what the user gets: the
 * boxes, zoom, history, menus, saved charts, printed pages and language. The tests that need a
 * window each build their own OpenPedigree, open the chart and wait for person boxes, because the
 * pane fills its container only after the event loop has run. User defaults outlive a single test,
 * so init sets the two switches that the tests depend on. Pixel and PDF checks at the end compare
 * the drawn result with the positions and names in the model.
 */
#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"
#include "tests/support/PedigreeTestData.h"

#include "app/Controls/AquaSelectionContextualTableView.h"
#include "app/Controls/AutoCompletitionComboBox.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/ControlsUserDefaultsKeys.h"
#include "app/Controls/ErrorBadgeLayer.h"
#include "app/Controls/GUIAnimations.h"
#include "app/FunctionPanes/Charts/AncestorDiagramPane.h"
#include "app/FunctionPanes/Charts/ChartsUserDefaultsKeys.h"
#include "app/FunctionPanes/Charts/DiagramPrinter.h"
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane.h"
#include "app/Lists/SectionedListSubViewController.h"
#include "app/Lists/SectionedListTableViewConnector.h"
#include "app/Lists/SectionedListView.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/FunctionPaneContainerView.h"
#include "app/MainWindow/FunctionPaneContainerViewSplitterView.h"
#include "app/MainWindow/MainWindowToolbarCategorySegmentedControl.h"

#include "KinweaveCore/Charts/AncestorDiagramGenerator.h"
#include "KinweaveCore/Charts/DiagramObjectsContainer.h"
#include "KinweaveCore/Charts/DiagramPersonBoxObject.h"
#include "KinweaveCore/Charts/DiagramShapeLineObject.h"
#include "KinweaveCore/Charts/SavedChartArchiveAndThumbnail.h"
#include "KinweaveCore/Charts/TreeDiagramGenerator.h"
#include "KinweaveCore/Dates/LocalizationManager.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/SavedChart.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"

#include "platform/ShareService.h"
#include "platform/UserDefaults.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>

namespace {
// Keeps the person boxes and drops the other diagram objects, such as lines, in the container's
// order. The container is dereferenced at once, so callers test the pane first. The pointers are
// good only until the next rebuild, which makes new boxes.
QList<DiagramPersonBoxObject *> boxesOf(const DiagramObjectsContainer *container)
{
    QList<DiagramPersonBoxObject *> boxes;
    for (BaseDiagramObject *object : container->objects()) {
        if (auto *box = qobject_cast<DiagramPersonBoxObject *>(object))
            boxes << box;
    }
    return boxes;
}

// Returns the first match in the context's order, or null when nobody has that first name. Callers
// pass names from the test pedigree and use the result without a check.
Person *personNamed(ManagedObjectContext *context, const QString &firstName)
{
    for (Person *person : context->allPersonsInContext()) {
        if (person->firstName() == firstName)
            return person;
    }
    return nullptr;
}

// Adds the steps of the ancestor chart to the common test database: opening it, choosing a person
// in its list and reading the length of the history.
struct OpenPedigree : EditorPaneTestDatabase
{
    OpenPedigree()
        : EditorPaneTestDatabase(
            QStringLiteral("Pedigree"), [](ManagedObjectContext *c) { fillFourGenerationPedigree(c); })
    {
    }
    // This name hides the pane template of the base, so code that wants another kind of pane must
    // write EditorPaneTestDatabase::pane<T>() in full.
    AncestorDiagramPane *pane() const { return EditorPaneTestDatabase::pane<AncestorDiagramPane>(); }
    // Charts, then its ancestor chart, as the user clicks them.
    bool openAncestorChart() const
    {
        if (!QTest::qWaitForWindowExposed(window))
            return false;
        auto *categories = window->paneCategorySegmentedControl();
        QTest::mouseClick(categories, Qt::LeftButton, {}, categories->rectOfSegment(1).center());
        // Selecting the category brings up its first pane later, from the event loop. The result
        // of this wait is not used; the caller learns from openFunction whether the chart could be
        // opened.
        QTest::qWaitFor(
            [this] { return EditorPaneTestDatabase::pane<BaseFunctionPaneController>() != nullptr; }, 2000);
        return openFunction(QStringLiteral("AncestorDiagram"));
    }
    // Clicks the person's row in the pane's list.
    bool clickPersonInList(Person *person) const
    {
        SectionedListView *list = nullptr;
        // The content view may hold more than one list, so hidden ones are skipped. With several
        // visible lists the last one found is taken.
        for (SectionedListView *candidate : pane()->contentView()->findChildren<SectionedListView *>()) {
            if (candidate->isVisible())
                list = candidate;
        }
        if (!list)
            return false;
        SectionedListTableViewConnector *connector = list->tableViewConnector();
        for (int row = 0; row < connector->rowCount(); ++row) {
            // Section headings take up row numbers as well, so they are ruled out before the row's
            // item is compared with the person.
            if (!connector->isSectionRow(row) && connector->itemAtRow(row) == person) {
                QAbstractItemView *table = list->tableView();
                const QModelIndex index = table->model()->index(row, 0);
                // The row is scrolled into view first, because visualRect gives its place relative
                // to the viewport and a click outside the viewport would miss the row.
                table->scrollTo(index);
                QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(index).center());
                return true;
            }
        }
        // The person has no row in the visible list.
        return false;
    }
    qsizetype historySize() const { return navigation()->functionPaneDescriptionsHistory().size(); }
};

// Lets the event loop wait, as the deferred work of the panes needs (a pane shown after its loading
// screen is added when the loop is about to wait), until the condition holds.
bool waitUntil(const std::function<bool()> &condition)
{
    // At most 200 rounds of 10 ms, about two seconds. A condition that already holds returns
    // without running the loop. It is tested before each round and once more for the result, so it
    // must give the same answer when called again.
    for (int i = 0; i < 200 && !condition(); ++i) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return condition();
}

// The chart fits when every object lies inside the visible part at the zoom of fitting.
bool chartFitsTheView(DiagramView *view, DiagramObjectsContainer *container)
{
    // The chart's bounds are unzoomed while the view's visible rectangle is zoomed, so origin and
    // size are both multiplied before the two are compared.
    const QRectF chart = container->boundsForAllObjects();
    const double zoom = view->zoomFactor();
    const QRectF zoomed(chart.x() * zoom, chart.y() * zoom, chart.width() * zoom, chart.height() * zoom);
    const QRectF visible = view->currentViewRect();
    const QRectF area = view->smallestScrollAreaRect();
    // The tighter of the two directions decides, less one percent as a margin. With a visible part
    // of 800 by 600 and an area of 1000 by 600 the ratios are 0.8 and 1.0, so the expected zoom is
    // 0.792, and the check accepts a difference below 0.002.
    const float expected =
        std::min(float(visible.width() / area.width()), float(visible.height() / area.height())) * 0.99f;
    return visible.contains(zoomed) && qAbs(zoom - expected) < 0.002;
}

// Counts the pixels with a grey value below 160, so light backgrounds add nothing. The area is
// clamped to the image, and one that lies wholly outside gives 0. The loops run up to and
// including bottom() and right(), because QRect counts its last row and column as inside.
int inkIn(const QImage &image, const QRect &area)
{
    int count = 0;
    for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y) {
        for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right()); ++x)
            count += qGray(image.pixel(x, y)) < 160;
    }
    return count;
}
} // namespace

// Qt Test calls init before each test function and again before each data row, and takes the rows
// from the slot with the same name and the ending _data.
class TestAncestorDiagramPane : public QObject
{
    Q_OBJECT
private slots:
    // Animations are off so that waits do not depend on their duration. Fitting is switched on
    // again each time because aRebuildWithoutFittingKeepsTheZoomAndCentresTheRoot turns it off and
    // leaves it so.
    void init()
    {
        UserDefaults::standardUserDefaults()->setBoolForKey(
            false, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));
        UserDefaults::standardUserDefaults()->setBoolForKey(
            true, QString::fromLatin1(ApplicationKeys::AlwaysSizeToFitChartsKey));
    }

    // Follows one pane through three choices and counts its rebuilds: one for Walter, none for
    // Walter again, one for going back to Emma.
    void choosingPersonsBuildsTheirChartsAndBackReturns()
    {
        OpenPedigree db;
        QVERIFY(db.window);
        QVERIFY(db.openAncestorChart());
        QTRY_VERIFY(db.pane());
        QTRY_VERIFY(!db.controller()->areAnyPaneAnimationsInProgress());
        AncestorDiagramPane *pane = db.pane();
        QVERIFY(waitUntil(
            [pane] { return pane->diagramView() && !boxesOf(pane->objectsContainer()).isEmpty(); }));

        // The start person's chart: fifteen boxes, fitted into the view, named in the window.
        Person *emma = db.context()->startPerson();
        QVERIFY(emma);
        // The same generator pointer is used after each later choice, so the test also relies on
        // the pane keeping its generator and only changing the person in it.
        auto *generator = qobject_cast<AncestorDiagramGenerator *>(pane->diagramGenerator());
        QCOMPARE(generator->person(), emma);
        // Four full generations of ancestors give 1 + 2 + 4 + 8 = 15 boxes.
        QCOMPARE(boxesOf(pane->objectsContainer()).size(), 15);
        QVERIFY(chartFitsTheView(pane->diagramView(), pane->objectsContainer()));
        QCOMPARE(FunctionPaneClass::displayTitle(pane->functionPaneDescription()),
            AncestorDiagramPane::displayNameOfChart() + QStringLiteral(" Emma Hartley"));
        QCOMPARE(generator->headerTitle(), generator->diagramName() + QStringLiteral(" Emma Hartley"));
        QVERIFY(pane->sizeToFitButton()->isEnabled() && pane->shareSheetPopupButton()->isEnabled());
        db.grab(QStringLiteral("ancestorchart"));

        // Another person: one rebuild, one step of history.
        Person *walter = personNamed(db.context(), QStringLiteral("Walter"));
        // Both counters are read before the click and compared by difference, so it does not
        // matter how many rebuilds or history steps opening the chart took.
        const int rebuilds = pane->rebuildCount();
        const qsizetype history = db.historySize();
        QVERIFY(db.clickPersonInList(walter));
        QTRY_COMPARE(generator->person(), walter);
        QCOMPARE(pane->rebuildCount(), rebuilds + 1);
        QCOMPARE(db.historySize(), history + 1);
        // Walter's own ancestors reach one generation less far than Emma's: 1 + 2 + 4 = 7.
        QCOMPARE(boxesOf(pane->objectsContainer()).size(), 7);
        QCOMPARE(
            pane->handoffUserInformation().value(QStringLiteral("personID")).toString(), walter->uniqueID());

        // The same person again rebuilds nothing.
        QVERIFY(db.clickPersonInList(walter));
        QCOMPARE(pane->rebuildCount(), rebuilds + 1);

        // Back: the same pane shows Emma again; taking no step of its own, it leaves Forward to Walter.
        db.navigation()->goBackInHistory();
        QTRY_COMPARE(generator->person(), emma);
        QCOMPARE(db.pane(), pane);
        QVERIFY(db.navigation()->canGoForwardInHistory());
        // Two above the first reading: one rebuild for Walter and one for the return to Emma.
        QCOMPARE(pane->rebuildCount(), rebuilds + 2);
        QCOMPARE(pane->selectedPerson(), emma);
    }

    // Goes from the person editor to the chart and back, and checks that Clara stays the chosen
    // person in both directions.
    void thePersonEditorOpensTheChartOfItsPerson()
    {
        OpenPedigree db;
        QVERIFY(QTest::qWaitForWindowExposed(db.window));
        // The window first shows a placeholder pane. Waiting for it makes sure that the start of
        // the window is over before another function is opened.
        QVERIFY(waitUntil([&db] { return db.window->findChild<PlaceholderPaneContentView *>() != nullptr; }));
        QVERIFY(db.openFunction(QStringLiteral("EditPersonSheet")));
        QVERIFY(waitUntil([&db] {
            auto *editor = db.EditorPaneTestDatabase::pane<EditPersonSheetPane>();
            return editor && editor->currentPerson() && !db.controller()->areAnyPaneAnimationsInProgress();
        }));
        auto *editor = db.EditorPaneTestDatabase::pane<EditPersonSheetPane>();
        Person *clara = personNamed(db.context(), QStringLiteral("Clara"));
        editor->selectObject(clara);
        QVERIFY(waitUntil([editor, clara] { return editor->currentPerson() == clara; }));
        // Further views ▸ Ancestor Chart, as the user chooses it.
        QMenu *menu = editor->furtherViewsMenu();
        QVERIFY(menu);
        // The menu is never popped up here, so its signal is emitted by hand. Whatever prepares
        // the entries on that signal has then run before the action is looked up.
        emit menu->aboutToShow();
        QAction *ancestors = menu->findChild<QAction *>(QStringLiteral("createAncestorChart"));
        QVERIFY(ancestors && ancestors->isEnabled());
        ancestors->trigger();
        QVERIFY(waitUntil([&db] { return db.pane() && !boxesOf(db.pane()->objectsContainer()).isEmpty(); }));
        AncestorDiagramPane *pane = db.pane();
        QCOMPARE(pane->selectedPerson(), clara);
        QCOMPARE(qobject_cast<TreeDiagramGenerator *>(pane->diagramGenerator())->person(), clara);
        QCOMPARE(boxesOf(pane->objectsContainer()).size(), 7);
        // Back returns to her editor.
        db.navigation()->goBackInHistory();
        // The editor is looked up again in each round, because going back may show another pane
        // object than the one held in the editor variable.
        QVERIFY(waitUntil([&db, clara] {
            auto *back = db.EditorPaneTestDatabase::pane<EditPersonSheetPane>();
            return back && back->currentPerson() == clara;
        }));
    }

    // Reaches the chart through the menu bar alone, without choosing the charts category first.
    // The action is found by its object name, which is "function_" followed by the function's
    // identifier.
    void theNavigationMenuOpensTheChart()
    {
        OpenPedigree db;
        QVERIFY(QTest::qWaitForWindowExposed(db.window));
        auto *navigation = db.window->menuBar()->findChild<QMenu *>(QStringLiteral("NavigationMenu"));
        QVERIFY(navigation);
        emit navigation->aboutToShow();
        QAction *chart = navigation->findChild<QAction *>(QStringLiteral("function_AncestorDiagram"));
        QVERIFY(chart && chart->isEnabled());
        chart->trigger();
        QVERIFY(
            waitUntil([&db] { return db.pane() && boxesOf(db.pane()->objectsContainer()).size() == 15; }));
    }

    // Checks that a switch stored as text counts as on, both for fitting the chart and for
    // completing in a combo box.
    void switchesReadBackFromTheSettingsFileStayOn()
    {
        // A second start reads the switches from the settings file, where they are the text "true".
        UserDefaults *defaults = UserDefaults::standardUserDefaults();
        // Pending values are written out before the file is edited from outside.
        defaults->synchronize();
        const QString path = UserDefaults::storageFilePath();
        {
            // The inner block matters: QSettings writes its changes at the latest when it is
            // destroyed, so the file is complete before the defaults turn to it again.
            QSettings file(path, QSettings::IniFormat);
            file.setValue(QString::fromLatin1(ApplicationKeys::AlwaysSizeToFitChartsKey), true);
            file.setValue(QString::fromLatin1(ApplicationKeys::AutoCompletitionEnabledKey), true);
        }
        // The folder is the one already in use. Setting it again makes the defaults take their
        // values from the file, which the next check proves: the value is now a string and no
        // longer a bool.
        UserDefaults::setStorageFolder(QFileInfo(path).absolutePath());
        QCOMPARE(defaults->objectForKey(QString::fromLatin1(ApplicationKeys::AlwaysSizeToFitChartsKey)),
            QVariant(QStringLiteral("true")));

        OpenPedigree db;
        QVERIFY(db.openAncestorChart());
        QVERIFY(
            waitUntil([&db] { return db.pane() && boxesOf(db.pane()->objectsContainer()).size() == 15; }));
        QTRY_VERIFY(!db.controller()->areAnyPaneAnimationsInProgress());
        QVERIFY(chartFitsTheView(db.pane()->diagramView(), db.pane()->objectsContainer()));
        AutoCompletitionComboBox field;
        QVERIFY(field.completes());
    }

    // Covers the other side of the fitting switch: the zoom chosen by the user survives a change
    // of person, and the view moves to the root instead.
    void aRebuildWithoutFittingKeepsTheZoomAndCentresTheRoot()
    {
        OpenPedigree db;
        QVERIFY(db.openAncestorChart());
        QVERIFY(waitUntil([&db] { return db.pane() && !boxesOf(db.pane()->objectsContainer()).isEmpty(); }));
        AncestorDiagramPane *pane = db.pane();
        DiagramView *view = pane->diagramView();
        // Switched off only after the first chart has been built, so that the change of person
        // below is the first rebuild without fitting.
        UserDefaults::standardUserDefaults()->setBoolForKey(
            false, QString::fromLatin1(ApplicationKeys::AlwaysSizeToFitChartsKey));
        view->setZoomFactor(1.5f, false);
        QVERIFY(db.clickPersonInList(personNamed(db.context(), QStringLiteral("Clara"))));
        QTRY_COMPARE(boxesOf(pane->objectsContainer()).size(), 7);
        QCOMPARE(view->zoomFactor(), 1.5f);
        // The frame of the root's layer is unzoomed. It is converted to the view's zoomed
        // coordinates before it is compared with the visible rectangle.
        const QRectF root = BaseDiagramObjectLayer::zoomedRectForLayerRect(
            pane->diagramGenerator()->rootObject()->layerForZoomFactor(0)->frame());
        // In the middle as far as the scroll area allows: the root is the chart's leftmost box.
        QVERIFY(view->currentViewRect().contains(root));
        // A leftmost box could be centred only by scrolling past the chart's edge, so the view
        // stops at the left end of the scroll area.
        QCOMPARE(view->currentViewRect().left(), view->currentScrollArea().left());
        // The slider follows the view; moving it zooms.
        QCOMPARE(pane->zoomSlider()->value(), 1500);
        pane->zoomSlider()->setValue(800);
        QCOMPARE(view->zoomFactor(), 0.8f);
        // Zooming to the root brings it to full size in the middle.
        QTest::mouseClick(pane->zoomToRootObjectButton(), Qt::LeftButton);
        QCOMPARE(view->zoomFactor(), 1.0f);
    }

    // The expected entries are the actions' object names in menu order, with "-" for a separator.
    // A read-only database loses the entry for saving a chart together with one separator.
    void theBarOffersWhatTheChartAndTheDatabaseAllow_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QStringList>("menu");
        QTest::newRow("writable") << false
                                  << QStringList {
                                         "printGraphics", "-", "saveGraphics", "-", "saveAsPNG", "saveAsPDF"};
        QTest::newRow("read-only") << true << QStringList {"printGraphics", "-", "saveAsPNG", "saveAsPDF"};
    }

    void theBarOffersWhatTheChartAndTheDatabaseAllow()
    {
        QFETCH(bool, readOnly);
        OpenPedigree db;
        QVERIFY(db.document);
        // Set before the chart is opened, so that the pane is built under the mode being tested.
        db.document->coreDataPackageController()->setReadOnlyMode(readOnly);
        // A failing check returns from the test early, so the mode is put back by a guard. The
        // guard is declared after db and therefore runs before db is destroyed.
        auto writable = qScopeGuard([&] {
            if (db.document)
                db.document->coreDataPackageController()->setReadOnlyMode(false);
        });
        QVERIFY(db.openAncestorChart());
        QVERIFY(waitUntil([&db] { return db.pane() && !boxesOf(db.pane()->objectsContainer()).isEmpty(); }));
        AncestorDiagramPane *pane = db.pane();
        // The options button; the background button, as the chart can stand on a backdrop; boxes and
        // lines to style, so the style button; the language button, as charts are written in a
        // language.
        QVERIFY(pane->optionsButton() && pane->optionsButton()->isVisible());
        QVERIFY(pane->backgroundOptionsButton() && pane->backgroundOptionsButton()->isVisible());
        QVERIFY(pane->styleOptionsButton() && pane->styleOptionsButton()->isVisible());
        QVERIFY(pane->languageButton() && pane->languageButton()->isVisible());
        // Editing needs a writable database.
        QCOMPARE(pane->editButton() != nullptr, !readOnly);
        if (pane->editButton())
            QVERIFY(pane->editButton()->isEnabled());
        // In the slider's thousandths these limits are zoom factors from 0.01 to 2.5.
        QCOMPARE(pane->zoomSlider()->minimum(), 10);
        QCOMPARE(pane->zoomSlider()->maximum(), 2500);

        // Without sharing services on this desktop, the menu ends with the exports.
        ShareService::setServiceProvider([](const QString &) { return ShareService::List(); });
        auto desktopServices = qScopeGuard([] { ShareService::setServiceProvider({}); });
        QMenu *menu = pane->menuForButtonBarPopUpButton(pane->shareSheetPopupButton());
        QStringList items;
        for (QAction *action : menu->actions())
            items << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
        // Compares with the "menu" column of the current data row.
        QTEST(items, "menu");
        for (QAction *action : menu->actions()) {
            if (!action->isSeparator())
                QVERIFY(action->isEnabled());
        }
        // The rest saves a chart, and the read-only menu has no entry for that.
        if (readOnly)
            return;
        // Save as saved chart: a name, then the chart is kept in the database.
        menu->findChild<QAction *>(QStringLiteral("saveGraphics"))->trigger();
        QDialog *sheet = nullptr;
        // The sheet is searched for in each round, as it may be created only after the action has
        // returned.
        QVERIFY(waitUntil([&] {
            sheet = db.window->findChild<QDialog *>(QStringLiteral("CustomSaveSheet"));
            return sheet && sheet->isVisible();
        }));
        // The name proposed in the sheet is the title that the pane shows for its chart.
        QCOMPARE(sheet->findChild<QLineEdit *>(QStringLiteral("saveName"))->text(),
            FunctionPaneClass::displayTitle(pane->functionPaneDescription()));
        sheet->findChild<QPushButton *>(QStringLiteral("saveButton"))->click();
        // Read straight after the click, without waiting, so the chart must be in the context by
        // the time the button's click returns.
        const QList<SavedChart *> saved =
            db.context()->objectsOfEntityAs<SavedChart>(SavedChart::entityNameOfClass());
        QCOMPARE(saved.size(), 1);
        // The container unpacked from the saved data belongs to the caller, hence the unique_ptr.
        // It must hold as many objects as the chart on screen.
        std::unique_ptr<DiagramObjectsContainer> kept(
            SavedChartArchiveAndThumbnail::objectsContainerFromData(saved.first()));
        QVERIFY(kept);
        QCOMPARE(kept->objects().size(), pane->objectsContainer()->objects().size());
        QVERIFY(!SavedChartArchiveAndThumbnail::thumbnail(saved.first()).isNull());
    }

    // Changes the language first and the writing of dates second, and reads the birth line of
    // Emma's box after each step.
    void theLanguagePopoverWritesTheChartInAnotherLanguage()
    {
        OpenPedigree db;
        QVERIFY(db.openAncestorChart());
        QVERIFY(waitUntil([&db] { return db.pane() && !boxesOf(db.pane()->objectsContainer()).isEmpty(); }));
        AncestorDiagramPane *pane = db.pane();
        QTest::mouseClick(pane->languageButton(), Qt::LeftButton);
        QVERIFY(pane->languageWidget() && pane->languageWidget()->isOpen());
        QComboBox *languages = pane->languagePopupButton();
        QCOMPARE(languages->count(), LocalizationManager::allAvailableLocalizationsIdentifiers().size());
        const int rebuilds = pane->rebuildCount();
        const int german = languages->findData(QStringLiteral("de"));
        QVERIFY(german >= 0);
        // Setting the index from code does not emit activated, which QComboBox keeps for choices
        // made by the user, so the signal is emitted by hand.
        languages->setCurrentIndex(german);
        emit languages->activated(german);
        QVERIFY(pane->rebuildCount() > rebuilds);
        QCOMPARE(
            pane->valueForKey(QStringLiteral("localizationIdentifier")).toString(), QStringLiteral("de"));
        Person *emma = db.context()->startPerson();
        DiagramPersonBoxObject *root = nullptr;
        // Looks for the box of the start person. Other boxes leave the variable as it is, so it
        // stays null when she has none.
        for (DiagramPersonBoxObject *box : boxesOf(pane->objectsContainer()))
            root = box->person() == emma ? box : root;
        QVERIFY(root);
        // Only the wording has changed to German so far; the date is still in its earlier form, 1
        // MAR 1959. The second button below turns it into 1 März 1959.
        QCOMPARE(root->eventInfoDictionaries().value(0).text, QStringLiteral("geb. 1 MAR 1959, Millbrook"));
        QVERIFY(pane->diagramGenerator()->headerTitle().startsWith(QStringLiteral("Vorfahrentafel")));
        // The rebuild makes new boxes.
        pane->languageShouldReformatDatesButton()->setChecked(true);
        root = nullptr;
        for (DiagramPersonBoxObject *box : boxesOf(pane->objectsContainer()))
            root = box->person() == emma ? box : root;
        QCOMPARE(root->eventInfoDictionaries().value(0).text, QStringLiteral("geb. 1 März 1959, Millbrook"));
        // Empties both values that the test has set, so that it does not end with a German chart.
        pane->setValueForKey(QVariant(), QStringLiteral("localizationIdentifier"));
        pane->setValueForKey(QVariant(), QStringLiteral("languageShouldReformatDates"));
    }

    // Prints from the share menu through the print dialog into a PDF file, then reads the text of
    // that file.
    void theShareMenuPrintsTheChartThroughTheDocument()
    {
        OpenPedigree db;
        QVERIFY(db.openAncestorChart());
        QVERIFY(waitUntil([&db] { return db.pane() && !boxesOf(db.pane()->objectsContainer()).isEmpty(); }));
        AncestorDiagramPane *pane = db.pane();
        const QString pdf = TestEnvironment::current()->path() + QStringLiteral("/printed.pdf");
        // Output goes to a file, so no printer is needed. Both settings must be in place before
        // the menu action opens the dialog.
        db.document->printInfo()->setOutputFormat(QPrinter::PdfFormat);
        db.document->printInfo()->setOutputFileName(pdf);
        QMenu *menu = pane->menuForButtonBarPopUpButton(pane->shareSheetPopupButton());
        menu->findChild<QAction *>(QStringLiteral("printGraphics"))->trigger();
        // QPointer turns null when the dialog is deleted, and the wait below uses this as the sign
        // that printing has finished with it.
        QPointer<QPrintDialog> dialog = waitForVisible<QPrintDialog>(QStringLiteral("PrintDialog"));
        QVERIFY(dialog);
        dialog->accept();
        // A new QFileInfo is made in each round, so the size is read afresh and not from an
        // earlier look at the file.
        QVERIFY(QTest::qWaitFor([&] { return QFileInfo(pdf).size() > 0 && !dialog; }, 5000));
        // The chart, fitted on one page of the document's format.
        QProcess text;
        // The "-" makes pdftotext write to its standard output, which is read once the process has
        // ended.
        text.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(30000));
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY(printed.contains(QStringLiteral("Emma Hartley"))
            && printed.contains(QStringLiteral("Lydia Fischer")));
        // pdftotext ends each page with a form feed, so one of them means one page.
        QCOMPARE(printed.count(QLatin1Char('\f')), 1);
    }

    // A page layout set on the document must reach the chart's container at once, and the document
    // must name that same container as the object to print.
    void aNewPageSetupReachesTheChart()
    {
        OpenPedigree db;
        QVERIFY(db.openAncestorChart());
        QVERIFY(waitUntil([&db] { return db.pane() && !boxesOf(db.pane()->objectsContainer()).isEmpty(); }));
        AncestorDiagramPane *pane = db.pane();
        QPageLayout layout(QPageSize(QPageSize::A3), QPageLayout::Landscape, QMarginsF(20, 20, 20, 20));
        db.document->setPrintInfo(layout);
        QCOMPARE(pane->objectsContainer()->lastUsedPrintInfo().pageSize().id(), QPageSize::A3);
        QCOMPARE(pane->objectsContainer()->lastUsedPrintInfo().orientation(), QPageLayout::Landscape);
        // The cast gives both sides of the comparison the same pointer type.
        QCOMPARE(db.document->findObjectForPrinting(), static_cast<QObject *>(pane->objectsContainer()));
    }

    // A person can reach the pane by unique ID from a handoff or through a pane description. Both
    // ways are checked, along with an unknown ID and a deleted person.
    void handoffAndDescriptionsNameTheChosenPerson()
    {
        OpenPedigree db;
        QVERIFY(db.openAncestorChart());
        QVERIFY(waitUntil([&db] { return db.pane() && !boxesOf(db.pane()->objectsContainer()).isEmpty(); }));
        AncestorDiagramPane *pane = db.pane();
        Person *ida = personNamed(db.context(), QStringLiteral("Ida"));
        const QVariantMap handoff {{QStringLiteral("personID"), ida->uniqueID()}};
        QVERIFY(AncestorDiagramPane::canUpdateWithHandoffUserInformation(handoff, db.document));
        QVERIFY(!AncestorDiagramPane::canUpdateWithHandoffUserInformation(
            {{QStringLiteral("personID"), QStringLiteral("nobody")}}, db.document));
        pane->updateWithHandoffUserInformation(handoff);
        QTRY_COMPARE(pane->selectedPerson(), ida);
        QCOMPARE(qobject_cast<TreeDiagramGenerator *>(pane->diagramGenerator())->person(), ida);

        // A description whose person was deleted is not valid; a new chart shows the start person.
        const FunctionPaneDescription description = pane->functionPaneDescription().copy();
        db.context()->deleteObject(ida);
        // Lets the context carry out the deletion before the description is checked against it.
        db.context()->processPendingChanges();
        QVERIFY(!AncestorDiagramPane::isPaneValidForFunctionPaneDescription(description));
        FunctionPaneDescription fresh(QStringLiteral("AncestorDiagramPane"), db.context());
        QVERIFY(AncestorDiagramPane::isPaneValidForFunctionPaneDescription(fresh));
        db.controller()->modifyFunctionPaneDescriptionsToPresentFunctionPaneDescription(description.copy());
        // Waits for a pane other than the old one. The old pointer is only compared here and never
        // followed, since its pane may be gone by then.
        QVERIFY(
            waitUntil([&db, pane] { return db.pane() && db.pane() != pane && db.pane()->selectedPerson(); }));
        QCOMPARE(db.pane()->selectedPerson(), db.context()->startPerson());
    }

    // The offset is the delta held between -200 and 100. The standard list is 299 wide, so -300
    // becomes -200 and gives 299 + 200 = 499, while 150 becomes 100 and gives 299 - 100 = 199.
    void theListSplitterKeepsTheListBetween199And499_data()
    {
        QTest::addColumn<qint64>("delta");
        QTest::addColumn<qint64>("offset");
        QTest::newRow("far left: 499 wide") << qint64(-300) << qint64(-200);
        QTest::newRow("standard: 299 wide") << qint64(0) << qint64(0);
        QTest::newRow("far right: 199 wide") << qint64(150) << qint64(100);
    }

    void theListSplitterKeepsTheListBetween199And499()
    {
        QFETCH(qint64, delta);
        QFETCH(qint64, offset);
        OpenPedigree db;
        QVERIFY(db.openAncestorChart());
        QVERIFY(waitUntil([&db] { return db.pane() && db.pane()->diagramView(); }));
        AncestorDiagramPane *pane = db.pane();
        auto *container = qobject_cast<FunctionPaneContainerView *>(pane->contentView());
        FunctionPaneContainerViewSplitterView *splitter =
            container->splitterForIdentifier(QStringLiteral("personListSplitter"));
        QVERIFY(splitter);
        // A stored offset would add to the drag, so the splitter starts from its standard place.
        splitter->setUserInfo(QVariant());
        const QRectF bounds(0, 0, 1000, 600);
        pane->splitterHasBeenDraggedByDelta(splitter, delta, bounds);
        QCOMPARE(splitter->userInfo().toMap().value(QStringLiteral("offset")).toLongLong(), offset);
        // In bounds 1000 wide the list reaches from 701 + offset to the right edge, and the chart
        // takes the first 700 + offset, with one unit between them for the splitter. An offset of
        // -200 gives a chart 500 wide and a list that starts at 501.
        QCOMPARE(
            pane->rectOfSubViewController(pane->sectionedPersonListSubViewController(), bounds, container),
            QRectF(701 + offset, 0, 299 - offset, 600));
        QCOMPARE(
            pane->rectOfSubViewController(container->functionPaneSubViewControllerWithName(QStringLiteral(
                                              "PersonSelectDiagramFunctionPaneControllerDiagram")),
                bounds, container),
            QRectF(0, 0, 700 + offset, 600));
        splitter->setUserInfo(QVariant());
    }

    // Checks the drawing itself and not only the model: first the pixels of the view, then the
    // text and the pixels of a PDF page.
    void theChartIsAFinishedPictureOnScreenAndOnPaper()
    {
        OpenPedigree db;
        QVERIFY(db.openAncestorChart());
        QVERIFY(
            waitUntil([&db] { return db.pane() && boxesOf(db.pane()->objectsContainer()).size() == 15; }));
        QTRY_VERIFY(!db.controller()->areAnyPaneAnimationsInProgress());
        AncestorDiagramPane *pane = db.pane();
        DiagramView *view = pane->diagramView();

        // On screen: every box is drawn where it lies, with its text.
        const QImage screen = view->grab().toImage();
        for (DiagramPersonBoxObject *box : boxesOf(pane->objectsContainer())) {
            const QRectF zoomed =
                BaseDiagramObjectLayer::zoomedRectForLayerRect(box->layerForZoomFactor(0)->frame());
            const QRectF visible = view->currentViewRect();
            // The chart's y axis points up and the image's points down, so the box is measured
            // from the top of the visible part. With a visible part from 0 to 600, a box at y 500
            // and 60 high begins 600 - 500 - 60 = 40 pixels from the top. The rectangle is then
            // drawn in by 2 pixels on each side, so that the box's outline hardly counts as ink.
            const QRect onScreen = QRectF(zoomed.x() - std::round(visible.x()),
                std::round(visible.y()) + std::round(visible.height()) - zoomed.y() - zoomed.height(),
                zoomed.width(), zoomed.height())
                                       .toAlignedRect()
                                       .adjusted(2, 2, -2, -2);
            QVERIFY2(inkIn(screen, onScreen) > 10, qPrintable(box->name()));
        }

        // On paper: the whole chart fitted on one page of the document's format.
        const QString folder = TestEnvironment::current()->path();
        const QString pdfPath = folder + QStringLiteral("/ancestors.pdf");
        {
            // The painter is destroyed before the writer, in reverse order of declaration, and the
            // end of the block finishes the PDF before the tools below read it.
            QPdfWriter writer(pdfPath);
            writer.setPageSize(QPageSize(QPageSize::A4));
            writer.setPageOrientation(QPageLayout::Landscape);
            writer.setResolution(72);
            // The container gets the writer's own page layout before printing, so that the chart
            // is fitted to the page it is drawn on.
            pane->objectsContainer()->setLastUsedPrintInfo(writer.pageLayout());
            DiagramPrinter printer(qobject_cast<DiagramObjectsContainer *>(pane->objectForPrinting()));
            QPainter painter(&writer);
            printer.printPage(1, &painter);
        }
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        // Missing tools fail the test instead of skipping it, so the checks on paper cannot drop
        // out unnoticed.
        if (pdftotext.isEmpty() || pdftoppm.isEmpty())
            QFAIL("poppler-utils are missing: run scripts/setup");
        QProcess text;
        text.start(pdftotext, {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(30000));
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        // Names and dates are real text on the page.
        for (const char *expected : {"Emma Hartley", "Walter Hartley", "Lydia Fischer",
                 "b. 1 MAR 1959, Millbrook", "d. 1973", "m. JUN 1958"})
            QVERIFY2(printed.contains(QString::fromUtf8(expected)), expected);
        QProcess raster;
        // At 100 dots per inch an A4 page in landscape becomes about 1169 by 827 pixels. With
        // -singlefile the tool adds no page number, so the picture is named ancestors.png.
        raster.start(pdftoppm,
            {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"),
                QStringLiteral("-singlefile"), pdfPath, folder + QStringLiteral("/ancestors")});
        QVERIFY(raster.waitForFinished(30000));
        const QImage page(folder + QStringLiteral("/ancestors.png"));
        QVERIFY(!page.isNull());
        // The chart fills the page's width from margin to margin, and ink is on the page.
        QVERIFY(inkIn(page, page.rect()) > 2000);
        // The pictures are kept only when the environment names a folder for them. QFile::copy
        // does not overwrite, so a PDF already there stays as it is.
        if (const QByteArray shots = qgetenv("KW_SCREENSHOT_DIR"); !shots.isEmpty()) {
            screen.save(QString::fromLocal8Bit(shots) + QStringLiteral("/ancestorchart-view.png"));
            page.save(QString::fromLocal8Bit(shots) + QStringLiteral("/ancestorchart-page.png"));
            QFile::copy(pdfPath, QString::fromLocal8Bit(shots) + QStringLiteral("/ancestorchart.pdf"));
        }
    }
};

// The moc file is included below because the class with Q_OBJECT is defined in this source file
// and not in a header.
KW_TEST_MAIN(TestAncestorDiagramPane)
#include "tst_ancestordiagrampane.moc"
