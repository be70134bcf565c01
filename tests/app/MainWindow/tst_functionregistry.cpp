/*
 * Checks the registry of functions that the main window offers, grouped into six categories. Most
 * tests build a registry with no database, then compare its order, titles, icons and flags with
 * fixed expectations, or look functions up by identifier. Counting is tested apart: a registry
 * built with a context and an observer must match the plain one in everything else, and a window's
 * own registry must follow persons being created and removed. The map switch is global state that
 * shapes the function lists, so it is put back after every test.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Registry/CoreDataCountObserver.h"
#include "KinweaveCore/Registry/PaneCategory.h"
#include "KinweaveCore/Registry/PaneCategoryFunction.h"
#include "KinweaveCore/Reports/MapReportGenerator.h"
#include "app/MainWindow/BaseFunctionPaneController.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/MainWindow.h"
#include "app/MainWindow/UnavailableFunctionPane.h"

#include <QSet>

namespace {

// With neither a context nor an observer the functions have nothing to count, so their count stays
// at -1 until a test sets one.
PaneCategoryList registryWithoutDatabase()
{
    return MainWindow::allAvailablePaneCategoriesWithManagedObjectContext(nullptr, nullptr);
}

// Returns a plain pointer to a category held by the list, or null if no identifier matches.
// Callers keep the list in a local variable for as long as they use the pointer, and those that
// dereference the result without a check rely on the category being there.
PaneCategory *category(const PaneCategoryList &registry, const QString &identifier)
{
    for (const auto &c : registry) {
        if (c->identifier() == identifier)
            return c.get();
    }
    return nullptr;
}

// Keeps the order of the category, so an index in the result is the position of the function in
// it.
QStringList identifiers(const PaneCategory *category)
{
    QStringList result;
    for (const PaneCategoryFunction *f : category->functions())
        result.append(f->functionIdentifier());
    return result;
}

// What a function is, apart from its counting and its description's context.
QString shape(const PaneCategoryFunction *f)
{
    // Joining the properties into one string lets a single comparison cover them all and shows the
    // differing part when it fails. The icon only counts as present or absent: a null image has
    // cache key 0, and the keys of two loaded images need not be equal. The count and the managed
    // object context are left out because those are what may differ between two registries.
    return QStringList {f->functionIdentifier(), f->functionPaneDescription().functionPaneName(),
        f->localizeKeyForTitle(), f->title(), QString::number(f->icon().cacheKey() != 0),
        QString::number(f->isAuxiliaryFunction()), QString::number(f->canBeDisabled()),
        QString::number(f->canBeReordered()), QString::number(f->onlyAvailableInReadWriteDatabaseMode()),
        QString::number(f->displayCountToDisplayInIcon()), f->countToDisplaySingularFormatString(),
        f->countToDisplayPluralFormatString()}
        .join('|');
}

} // namespace

// QtTest runs each private slot as a test. A slot whose name ends in _data fills the table for the
// slot of the same name, which then runs once per row.
class TestFunctionRegistry : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this after each test and after each row of a table, also when a check failed.
    // Without it the row "without maps" would leave maps off, and later tests that expect the
    // gallery at position 4 would find it at 3.
    void cleanup() { MapReportGenerator::setAppleMapKitAvailable(true); }

    // The properties are gathered into parallel lists first, so that one comparison checks both
    // the values and their order.
    void sixCategoriesInTheirOrderAndGroups()
    {
        const PaneCategoryList registry = registryWithoutDatabase();
        QStringList ids, titles;
        QList<int> orders, groups;
        for (const auto &c : registry) {
            ids.append(c->identifier());
            titles.append(c->title());
            orders.append(c->order());
            groups.append(c->group());
            QVERIFY2(!c->icon().isNull(), qPrintable(c->identifier()));
            // In a fresh registry the current colour of a category is still its default one.
            QCOMPARE(c->color(), c->defaultColor());
        }
        // This comes before the lookups below: a failed comparison leaves the test, so category()
        // cannot return null for the identifiers used there.
        QCOMPARE(ids, (QStringList {"Edit", "Charts", "View", "Reports", "ListReports", "Publish"}));
        QCOMPARE(titles, (QStringList {"Edit", "Charts", "View", "Reports", "Lists", "Publish"}));
        QCOMPARE(orders, (QList<int> {1, 2, 3, 4, 5, 6}));
        // Charts and View share group 1, Reports and Lists share group 2, while Edit and Publish
        // stand alone.
        QCOMPARE(groups, (QList<int> {0, 1, 1, 2, 2, 3}));
        // The colour is built from the same fractions rather than from whole numbers up to 255, so
        // both sides are rounded alike.
        QCOMPARE(category(registry, "Edit")->defaultColor(), QColor::fromRgbF(0, 0.2f, 1));
        QCOMPARE(category(registry, "ListReports")->defaultColor(), QColor::fromRgbF(1, 0.4f, 0));
        QCOMPARE(category(registry, "Publish")->defaultColor(), QColor::fromRgbF(1, 0, 0));
        QCOMPARE(
            category(registry, "Edit")->icon(), BRDrawing_ImagesHelper::imageNamed("EditCategoryMaskIcon"));
    }

    // The counts are in registry order and include the overview at the head of each category. Maps
    // add one function to View (5 to 6) and one to Reports (8 to 9), so the totals are 62 with
    // maps and 60 without.
    void functionsPerCategory_data()
    {
        QTest::addColumn<bool>("mapKit");
        QTest::addColumn<QList<int>>("counts");
        QTest::newRow("with maps") << true << QList<int> {13, 18, 6, 9, 11, 5};
        QTest::newRow("without maps") << false << QList<int> {13, 18, 5, 8, 11, 5};
    }

    // Besides the counts, this checks the links and names of every function, in both states of the
    // map switch.
    void functionsPerCategory()
    {
        QFETCH(bool, mapKit);
        QFETCH(QList<int>, counts);
        // The switch has to be set before the registry is built, because it decides which
        // functions go into the lists.
        MapReportGenerator::setAppleMapKitAvailable(mapKit);
        const PaneCategoryList registry = registryWithoutDatabase();
        QList<int> actual;
        QSet<QString> seen;
        for (const auto &c : registry) {
            actual.append(int(c->functions().size()));
            for (const PaneCategoryFunction *f : c->functions()) {
                // The link back to the category must point to the very object that lists the
                // function, not to an equal one.
                QCOMPARE(f->category(), c.get());
                // The set spans all categories: lookup takes only an identifier, so one used
                // twice, even in two categories, could not tell the functions apart.
                QVERIFY2(!seen.contains(f->functionIdentifier()), qPrintable(f->functionIdentifier()));
                seen.insert(f->functionIdentifier());
                QVERIFY2(!f->icon().isNull(), qPrintable(f->functionIdentifier()));
                // A title that equals its key is a key for which no text was found.
                QVERIFY2(f->title() != f->localizeKeyForTitle(), qPrintable(f->localizeKeyForTitle()));
            }
        }
        QCOMPARE(actual, counts);
        // The map functions come and go; the functions after them move up, and are still found.
        const QStringList view = identifiers(category(registry, "View"));
        QCOMPARE(view.contains("Maps"), mapKit);
        // Maps stands before the gallery in View, so without it the gallery moves from 4 to 3. In
        // the same way the report below moves from 6 to 5 when the map report is gone.
        QCOMPARE(view.indexOf("MediaGallery"), mapKit ? 4 : 3);
        QCOMPARE(identifiers(category(registry, "Reports")).indexOf("AhnentafelReport"), mapKit ? 6 : 5);
        QVERIFY(MainWindow::functionWithIdentifier("FamilyQuiz", registry));
        QCOMPARE(bool(MainWindow::functionWithIdentifier("MapReport", registry)), mapKit);
    }

    // The first function of a category is its overview page. It is auxiliary and can be neither
    // switched off nor moved, while the functions after it are the opposite in all three respects.
    void everyCategoryBeginsWithItsOverview()
    {
        const PaneCategoryList registry = registryWithoutDatabase();
        // One pane name per category, in registry order, as the loop reads both lists with the
        // same index. A seventh category would need an entry here, or at(i) would run past the
        // end.
        const QStringList placeholders {"EditPlaceholderPane", "ChartsPlaceholderPane",
            "ViewsPlaceholderPane", "ReportsPlaceholderPane", "ListReportsPlaceholderPane",
            "PublishPlaceholderPane"};
        for (int i = 0; i < registry.size(); ++i) {
            const QList<PaneCategoryFunction *> &functions = registry.at(i)->functions();
            PaneCategoryFunction *overview = functions.first();
            QCOMPARE(overview->functionPaneDescription().functionPaneName(), placeholders.at(i));
            QVERIFY(overview->isAuxiliaryFunction());
            QVERIFY(!overview->canBeDisabled());
            QVERIFY(!overview->canBeReordered());
            QCOMPARE(overview->icon(), BRDrawing_ImagesHelper::imageNamed("PlaceholderPaneMaskIcon"));
            // Starts at 1 to leave out the overview.
            for (int j = 1; j < functions.size(); ++j) {
                QVERIFY(!functions.at(j)->isAuxiliaryFunction());
                QVERIFY(functions.at(j)->canBeDisabled());
                QVERIFY(functions.at(j)->canBeReordered());
            }
        }
    }

    // One row per function examined in detail. The position counts from 0 with the overview at 0,
    // so 12 is the last of the 13 functions of Edit and 17 the last of the 18 of Charts. Empty
    // texts in the last two columns mean that the function shows no count text even when a count
    // is set.
    void keyFunctions_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("category");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("paneName");
        QTest::addColumn<QString>("titleKey");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<bool>("readWriteOnly");
        QTest::addColumn<bool>("badge");
        QTest::addColumn<QString>("oneCounted");
        QTest::addColumn<QString>("twoCounted");
        QTest::newRow("persons") << "EditPersonSheet"
                                 << "Edit" << 2 << "EditPersonSheetPane"
                                 << "_FunctionTitle_PersonListPaneName"
                                 << "Persons"
                                 << "EditPersonMaskIcon" << false << false << "1 Person"
                                 << "2 Persons";
        // The one row here with a badge, so it is the one that expects
        // displayCountToDisplayInIcon() to be true.
        QTest::newRow("FamilySearch") << "FamilySearchIntegration"
                                      << "Edit" << 8 << "FamilySearchLoginPane"
                                      << "_FunctionTitle_FamilySearchPaneName"
                                      << "FamilySearch"
                                      << "FamilySearchMaskIcon" << true << true << "1 Result"
                                      << "2 Results";
        QTest::newRow("maintenance") << "DatabaseMaintenance"
                                     << "Edit" << 12 << "DatabaseMaintenancePane"
                                     << "_FunctionTitle_DatabaseMaintenancePaneName"
                                     << "Database Maintenance"
                                     << "DatabaseMaintenanceMaskIcon" << true << false << ""
                                     << "";
        QTest::newRow("saved charts") << "SavedDiagram"
                                      << "Charts" << 17 << "SavedDiagramsPane"
                                      << "_FunctionTitle_SavedDiagramsPaneName"
                                      << "Saved Charts"
                                      << "SavedDiagramsMaskIcon" << false << false << "1 Saved Chart"
                                      << "2 Saved Charts";
        QTest::newRow("virtual tree") << "NewVirtualTree"
                                      << "View" << 1 << "VirtualTreeDiagramPane"
                                      << "_FunctionTitle_VirtualTreeDiagramPaneName"
                                      << "Virtual Tree"
                                      << "VirtualTreeMaskIcon" << false << false << ""
                                      << "";
        // Position 4 holds only with maps available, which cleanup() sees to.
        QTest::newRow("gallery") << "MediaGallery"
                                 << "View" << 4 << "MediaGalleryPane"
                                 << "_FunctionTitle_MediaGalleryName"
                                 << "Media Gallery"
                                 << "GalleryMaskIcon" << false << false << "1 Media Object"
                                 << "2 Media Objects";
        QTest::newRow("books") << "Books"
                               << "Publish" << 1 << "BooksPane"
                               << "_FunctionTitle_BooksPaneName"
                               << "Books"
                               << "BooksPaneIcon" << true << false << ""
                               << "";
        QTest::newRow("web site") << "WebSiteCreate"
                                  << "Publish" << 2 << "WebSiteExportPreviewPane"
                                  << "_FunctionTitle_WebSitePaneName"
                                  << "Website Export"
                                  << "WebSiteCreateMaskIcon" << false << false << ""
                                  << "";
        QTest::newRow("hosted web site") << "WebSitePreview"
                                         << "Publish" << 3 << "WebSiteExportKWVPane"
                                         << "_FunctionTitle_KWVWebSitePaneName"
                                         << "Online Website"
                                         << "WebSiteKWVMaskIcon" << false << false << ""
                                         << "";
    }

    // Each row builds a registry of its own, so the counts set below do not reach the next row.
    void keyFunctions()
    {
        QFETCH(QString, identifier);
        // Inside this test the name hides the helper category(), so the category is reached
        // through the function instead.
        QFETCH(QString, category);
        QFETCH(int, position);
        QFETCH(QString, paneName);
        QFETCH(QString, titleKey);
        QFETCH(QString, title);
        QFETCH(QString, icon);
        QFETCH(bool, readWriteOnly);
        QFETCH(bool, badge);
        QFETCH(QString, oneCounted);
        QFETCH(QString, twoCounted);
        const PaneCategoryList registry = registryWithoutDatabase();
        PaneCategoryFunction *function = MainWindow::functionWithIdentifier(identifier, registry);
        // A failed lookup ends the row here, before the pointer is used.
        QVERIFY(function);
        QCOMPARE(function->category()->identifier(), category);
        // indexOf() compares pointers, so this also proves that the category lists this same
        // object.
        QCOMPARE(function->category()->functions().indexOf(function), position);
        QCOMPARE(function->functionPaneDescription().functionPaneName(), paneName);
        QVERIFY(!function->functionPaneDescription().managedObjectContext());
        QCOMPARE(function->localizeKeyForTitle(), titleKey);
        QCOMPARE(function->title(), title);
        QCOMPARE(function->icon(), BRDrawing_ImagesHelper::imageNamed(icon));
        QCOMPARE(function->onlyAvailableInReadWriteDatabaseMode(), readWriteOnly);
        QCOMPARE(function->displayCountToDisplayInIcon(), badge);
        // -1 means not counted, and gives no text. It differs from 0, which is a real count with a
        // text of its own.
        QCOMPARE(function->countToDisplay(), -1);
        QVERIFY(function->countTextString().isEmpty());
        // 1 selects the singular format and 2 the plural one: for persons "1 Person" and then "2
        // Persons".
        function->setCountToDisplay(1);
        QCOMPARE(function->countTextString(), oneCounted.isEmpty() ? QString() : oneCounted);
        function->setCountToDisplay(2);
        QCOMPARE(function->countTextString(), twoCounted.isEmpty() ? QString() : twoCounted);
        // Only the web site function has a parameter: the preview mode 0.
        const QVariantMap attributes = function->functionPaneDescription().localFunctionPaneAttributes();
        if (identifier == "WebSiteCreate") {
            QCOMPARE(attributes.keys(), QStringList {"WEBSITE_EXPORT_PREVIEW_PANE_MODE_KEY"});
            // The type is checked as well because toInt() would also turn the string "0" into 0.
            QCOMPARE(attributes.value("WEBSITE_EXPORT_PREVIEW_PANE_MODE_KEY").typeId(), QMetaType::Int);
            QCOMPARE(attributes.value("WEBSITE_EXPORT_PREVIEW_PANE_MODE_KEY").toInt(), 0);
        } else {
            QVERIFY(attributes.isEmpty());
        }
    }

    // Covers a hit, an unknown identifier and an empty registry. The last two give null rather
    // than some default function.
    void functionsAreLookedUpByIdentifier()
    {
        const PaneCategoryList registry = registryWithoutDatabase();
        QCOMPARE(MainWindow::functionWithIdentifier("Search", registry)
                     ->functionPaneDescription()
                     .functionPaneName(),
            QString("SearchPane"));
        QCOMPARE(MainWindow::functionWithIdentifier("ExportGEDCOM", registry)->category()->identifier(),
            QString("Publish"));
        QVERIFY(!MainWindow::functionWithIdentifier("NoSuchFunction", registry));
        // Pane class names are not identifiers.
        QVERIFY(!MainWindow::functionWithIdentifier("SavedDiagramsPane", registry));
        // This is the pane name of the function FamilySearchIntegration, so the text does occur in
        // the registry, only not as an identifier.
        QVERIFY(!MainWindow::functionWithIdentifier("FamilySearchLoginPane", registry));
        QVERIFY(!MainWindow::functionWithIdentifier("Search", {}));
    }

    // Builds one registry with a database and one without, and walks them in step.
    void aCopyWithADatabaseDiffersOnlyInCounting()
    {
        ManagedObjectContext context;
        // Declared after the context and before the registry, so that destruction runs the other
        // way: the registry goes first, then the observer, and the context they refer to last.
        CoreDataCountObserver observer(&context);
        const PaneCategoryList counted =
            MainWindow::allAvailablePaneCategoriesWithManagedObjectContext(&context, &observer);
        const PaneCategoryList plain = registryWithoutDatabase();
        QCOMPARE(counted.size(), plain.size());
        for (int i = 0; i < counted.size(); ++i) {
            QCOMPARE(counted.at(i)->identifier(), plain.at(i)->identifier());
            // Equal sizes are checked before the inner loop, which uses the same index in both
            // lists.
            QCOMPARE(counted.at(i)->functions().size(), plain.at(i)->functions().size());
            for (int j = 0; j < counted.at(i)->functions().size(); ++j) {
                PaneCategoryFunction *a = counted.at(i)->functions().at(j);
                QCOMPARE(shape(a), shape(plain.at(i)->functions().at(j)));
                // The context is the one intended difference in the description: here each
                // function carries it, while keyFunctions() expects null without a database.
                QCOMPARE(a->functionPaneDescription().managedObjectContext(), &context);
            }
        }
    }

    void registeredPanesArriveLater()
    {
        // The registry names its panes by string; until a pane class is registered the function
        // opens the page saying it is not available yet.
        // Every function of the registry has its pane by now; a name without a class stands in.
        const FunctionPaneDescription unbuilt(QStringLiteral("NotBuiltYetPane"), nullptr);
        // Has to be announced before the call that prints it. QtTest also fails the test if the
        // warning never comes, so this checks the message as well as silencing it.
        QTest::ignoreMessage(QtWarningMsg, "No Function Pane for Pane Name NotBuiltYetPane");
        std::unique_ptr<BaseFunctionPaneController> pane(
            FunctionPaneClass::functionPaneForDescription(unbuilt));
        // The cast gives null for another class and for a null pointer alike, so this also proves
        // that a page was returned.
        QVERIFY(qobject_cast<UnavailableFunctionPane *>(pane.get()));
    }

    // Follows the counts of persons from 1 to 3 to 2, with families as the control that must stay
    // at 0.
    void theWindowsCountsFollowTheDatabase()
    {
        ManagedObjectContext context;
        context.createNewPerson();
        // Lets the context announce the first person before a window is attached, so that this
        // change is not delivered later and mixed up with those counted below.
        QCoreApplication::processEvents();
        // Declared after the context, so the window is destroyed before the database it shows.
        MainWindow window;
        window.setManagedObjectContext(&context);
        const PaneCategoryList &registry = window.allAvailablePaneCategories();
        // Each call must return the same list. If it were built anew, the pointers taken below
        // would belong to a registry that the window does not update.
        QCOMPARE(&window.allAvailablePaneCategories(), &registry);
        PaneCategoryFunction *persons = MainWindow::functionWithIdentifier("EditPersonSheet", registry);
        PaneCategoryFunction *families = MainWindow::functionWithIdentifier("EditFamilySheet", registry);
        // No events are processed after the context is set, so the first counts must be there as
        // soon as setManagedObjectContext() returns.
        QCOMPARE(persons->countToDisplay(), 1);
        QCOMPARE(persons->countTextString(), QString("1 Person"));
        // Zero is counted and uses the plural text, unlike the -1 of a function that is not
        // counted.
        QCOMPARE(families->countToDisplay(), 0);
        QCOMPARE(families->countTextString(), QString("0 Families"));
        QVERIFY(window.familySearchPaneCategoryFunction());
        QCOMPARE(window.familySearchPaneCategoryFunction()->functionIdentifier(),
            QString("FamilySearchIntegration"));
        // Attaching a database does not give this function a count.
        QCOMPARE(window.familySearchPaneCategoryFunction()->countToDisplay(), -1);

        // The spies start after the first counts are in, so they record only what the two new
        // persons cause.
        QSignalSpy personChanges(persons, &PaneCategoryFunction::countToDisplayChanged);
        QSignalSpy familyChanges(families, &PaneCategoryFunction::countToDisplayChanged);
        Person *second = context.createNewPerson();
        context.createNewPerson();
        QCOMPARE(persons->countToDisplay(), 1); // counted when the database announces its changes
        QCoreApplication::processEvents();
        QCOMPARE(persons->countToDisplay(), 3);
        QCOMPARE(persons->countTextString(), QString("3 Persons"));
        // Two persons were created but one signal is expected: the changes are announced together
        // and the count goes from 1 to 3 in one step.
        QCOMPARE(personChanges.size(), 1);
        // The family count is still 0, and a count that did not change sends no signal.
        QCOMPARE(familyChanges.size(), 0);
        context.removePerson(second);
        QCoreApplication::processEvents();
        QCOMPARE(persons->countToDisplay(), 2);
        // The registry of a menu or a preference pane counts nothing.
        const PaneCategoryList menuCopy = registryWithoutDatabase();
        // The window shows 2 at this point, so -1 proves that the two registries share no function
        // objects.
        QCOMPARE(MainWindow::functionWithIdentifier("EditPersonSheet", menuCopy)->countToDisplay(), -1);
    }
};

KW_TEST_MAIN(TestFunctionRegistry)
#include "tst_functionregistry.moc"
