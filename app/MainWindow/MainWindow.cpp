/*
 * Drives the main window: it builds the registry of function categories, fills the toolbar, and
 * turns clicks, menu choices and edit requests into changes of the pane path. The registry is made
 * from static tables on first demand and shared by the function bar, the category control and the
 * lookups, so the database context has to be set first. Setting the path pane container controller
 * starts the work: toolbar, path, bar, then the FamilySearch observers. A timer and the path's
 * change signal keep the toolbar items up to date, and closing is decided by the document.
 */
#include "app/MainWindow/MainWindow.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/MainWindow/AvailableFunctionsBarView.h"
#include "app/MainWindow/BaseFunctionPaneController.h"
#include "app/MainWindow/Cloud/MainWindowToolbarCloudControl.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/FunctionPaneDescriptionsContainer.h"
#include "app/MainWindow/MainWindowToolbarCategorySegmentedControl.h"
#include "app/MainWindow/ObjectEditDescriptions.h"
#include "app/MainWindow/PanesLogging.h"
#include "app/MainWindow/PathPaneContainerController.h"
#include "app/MainWindow/ToolbarItemCustomViewValidationToolbarItem.h"
#include "app/MainWindow/ToolbarLongpressNSButton.h"
#include "app/MainWindow/WindowDocument.h"
#include "app/MainWindow/WindowDocumentController.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Registry/CoreDataCountObserver.h"
#include "KinweaveCore/Registry/FunctionPaneDescription.h"
#include "KinweaveCore/Registry/PaneCategoryFunction.h"
#include "KinweaveCore/Reports/MapReportGenerator.h"

#include "KinweaveCore/Drawing/BRDrawing_GeometryHelper.h"
#include "KinweaveCore/Model/ManagedObject.h"

#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/SoftCheck.h"
#include "platform/UserDefaults.h"

#include <QAction>
#include <QCloseEvent>
#include <QDebug>
#include <QMenu>
#include <QPixmap>
#include <QRegularExpression>
#include <QToolBar>
#include <QToolButton>

namespace {

// The values are separate bits, so a row joins them with |: Badge | ReadWriteOnly is 4 + 8 = 12. A
// new mark needs the next free power of two, 64, and a test of its own in addFunctions.
enum FunctionMark : int {
    Plain = 0,
    Placeholder = 1, // the category's overview: auxiliary, cannot be disabled or moved
    Counted = 2, // counts the objects of an entity
    Badge = 4, // the count is drawn as a badge in the icon
    ReadWriteOnly = 8, // offered only while the database can be changed
    NeedsMapKit = 16, // added only when maps can be shown
    WebSitePreviewMode = 32, // the description carries the web-site pane's mode
};

// One function of a category. The fields are filled by position, and a row may stop after the icon
// because the rest have defaults. A row with count texts but no counted entity has to write
// nullptr in between, or its texts would slide into the wrong fields.
struct FunctionRow
{
    const char *paneClass;
    const char *identifier;
    const char *titleKey;
    const char *icon;
    int marks = Plain;
    const char *countedEntity = nullptr;
    const char *singularCountKey = nullptr;
    const char *pluralCountKey = nullptr;
};

const char *const placeholderIcon = "PlaceholderPaneMaskIcon";

// Serves category titles and count formats, which are stored as finished text. Function titles are
// handed over as keys instead.
QString text(const char *key)
{
    return L(MainWindowKeys::CoreFunctionPaneNamesTable, key);
}

// Turns the rows into functions of the category, in table order. The placeholder has to be the
// first row, because paneCategorySegmentedControlDidReselectIndex opens whatever function comes
// first.
void addFunctions(PaneCategory *category, std::initializer_list<FunctionRow> rows,
    ManagedObjectContext *context, CoreDataCountObserver *countObserver)
{
    for (const FunctionRow &row : rows) {
        // Skipped before anything is created, so without map support these functions are absent
        // from the category, not disabled, and functionWithIdentifier returns nullptr for them.
        if ((row.marks & NeedsMapKit) && !MapReportGenerator::appleMapKitIsAvailable())
            continue;
        auto *function = new PaneCategoryFunction(category);
        // Only the class name and the context go into the description; no pane is created while
        // the registry is built.
        const FunctionPaneDescription description(QString::fromLatin1(row.paneClass), context);
        function->setFunctionPaneDescription(description);
        if (row.marks & WebSitePreviewMode)
            description.setLocalFunctionPaneAttribute(
                QString::fromLatin1(MainWindowKeys::WebSiteExportPreviewPaneModeKey), int(0));
        function->setLocalizeKeyForTitle(QString::fromLatin1(row.titleKey));
        function->setIconName(QString::fromLatin1(row.icon));
        function->setFunctionIdentifier(QString::fromLatin1(row.identifier));
        if (row.marks & Placeholder) {
            function->setIsAuxiliaryFunction(true);
            function->setCanBeDisabled(false);
            function->setCanBeReordered(false);
        }
        // The flag takes effect later: selectFunctionWithIdentifier reads it and turns the
        // function down while the package is read-only.
        function->setOnlyAvailableInReadWriteDatabaseMode(row.marks & ReadWriteOnly);
        function->setDisplayCountToDisplayInIcon(row.marks & Badge);
        // Two kinds of row pass here. One with an entity is registered with the observer; the
        // FamilySearch row has texts but no entity, so it gets its formats alone and its number
        // from updateFamilySearchCount. A null observer leaves out the registration and nothing
        // else.
        if (row.singularCountKey) {
            // Registered before the formats are set.
            if (row.countedEntity && countObserver)
                countObserver->addItemToNotifyForChanges(function, QString::fromLatin1(row.countedEntity));
            function->setCountToDisplaySingularFormatString(text(row.singularCountKey));
            function->setCountToDisplayPluralFormatString(text(row.pluralCountKey));
        }
        category->addFunction(function);
    }
}

// One category and the way to fill it. The colour parts run from 0 to 1, as QColor::fromRgbF
// expects. Categories may share a group number: Charts and View both have 1, the two kinds of
// report both have 2.
struct CategoryRow
{
    const char *identifier;
    int group;
    double red, green, blue;
    const char *titleKey;
    const char *icon;
    // Points to one of the fill methods, which have to be static: a plain function pointer cannot
    // hold a method that needs a window.
    void (*fill)(PaneCategory *, ManagedObjectContext *, CoreDataCountObserver *);
};

} // namespace

// Only subscribes and prepares the timer; toolbar, registry and path wait for
// setPathPaneContainerController.
MainWindow::MainWindow(QWidget *parent)
    : PathPaneContainerWindow(parent)
{
    setObjectName(QStringLiteral("MainWindow"));
    // Each main window hears these requests, whichever database the object belongs to;
    // delayedEditObject drops the ones meant for other windows.
    NotificationCenter::defaultCenter()->addObserver(this,
        QString::fromLatin1(MainWindowKeys::ShowEditForObjectNotificationName),
        [this](const Notification &notification) { requestEditForObject(notification); });
    // Toolbars are validated while they are on screen, as the history and sheets change.
    m_validationTimer.setInterval(250);
    // Connected here, but started by initToolbar once there are items to check, and stopped in
    // windowWillClose.
    connect(&m_validationTimer, &QTimer::timeout, this, &MainWindow::validateVisibleItems);
}

// Cuts the ties to the outside before the members go. windowWillClose may have called the cloud
// control's teardown already, so that call has to bear being repeated.
MainWindow::~MainWindow()
{
    if (m_cloudControl)
        m_cloudControl->teardown();
    // A colour change after this point would call into a window that is being destroyed.
    disconnect(m_lastKnownColorConnection);
    NotificationCenter::defaultCenter()->removeObserver(this);
    // The functions go before the observer that counts for them.
    m_allAvailablePaneCategories.clear();
    m_countObserver.reset();
}

// Builds a fresh registry on each call, so two results never share categories or functions; across
// registries they have to be matched by identifier, not by address. The window's own copy comes
// from allAvailablePaneCategories. The observer may be null, and addFunctions then registers
// nothing.
PaneCategoryList MainWindow::allAvailablePaneCategoriesWithManagedObjectContext(
    ManagedObjectContext *context, CoreDataCountObserver *countObserver)
{
    // The row order counts in several places. It gives the segment index in the toolbar control
    // and the order number, and Edit has to stay first because allAvailablePaneCategories looks
    // for the FamilySearch function in the first category only.
    static const CategoryRow categories[] = {
        {MainWindowKeys::EditPaneCategoryIdentifier, 0, 0, 0.2, 1, "_PaneCategory_Edit",
            "EditCategoryMaskIcon", &fillEditCategory},
        {MainWindowKeys::ChartsPaneCategoryIdentifier, 1, 0, 1, 1, "_PaneCategory_Charts",
            "ChartsCategoryMaskIcon", &fillChartsCategory},
        {MainWindowKeys::ViewPaneCategoryIdentifier, 1, 0, 1, 0, "_PaneCategory_View", "ViewCategoryMaskIcon",
            &fillViewCategory},
        {MainWindowKeys::ReportsPaneCategoryIdentifier, 2, 1, 0.8, 0, "_PaneCategory_Reports",
            "ReportsCategoryMaskIcon", &fillReportsCategory},
        {MainWindowKeys::ListReportsPaneCategoryIdentifier, 2, 1, 0.4, 0, "_PaneCategory_ListReports",
            "ListReportsCategoryMaskIcon", &fillListReportsCategory},
        {MainWindowKeys::PublishPaneCategoryIdentifier, 3, 1, 0, 0, "_PaneCategory_Publish",
            "PublishCategoryMaskIcon", &fillPublishCategory},
    };
    PaneCategoryList result;
    // Counts from 1, so Edit gets order 1 and Publish 6, while the indexes in the list run from 0
    // to 5.
    int order = 1;
    for (const CategoryRow &row : categories) {
        auto category = std::make_shared<PaneCategory>(QString::fromLatin1(row.identifier),
            QColor::fromRgbF(float(row.red), float(row.green), float(row.blue)));
        category->setTitle(text(row.titleKey));
        category->setIcon(BRDrawing_ImagesHelper::imageNamed(QString::fromLatin1(row.icon)));
        category->setOrder(order++);
        category->setGroup(row.group);
        result.append(category);
        // The fill method only borrows the bare pointer; the shared pointer in the list keeps the
        // category alive.
        row.fill(category.get(), context, countObserver);
    }
    return result;
}

void MainWindow::fillEditCategory(
    PaneCategory *category, ManagedObjectContext *context, CoreDataCountObserver *countObserver)
{
    addFunctions(category,
        {
            {"EditPlaceholderPane", "EditFunctionsPlaceholder", "_FunctionTitle_EditFunctionsPlaceholder",
                placeholderIcon, Placeholder},
            {"InteractiveTreePane", "InteractiveTree", "_FunctionTitle_InteractiveTreeEditPaneName",
                "InteractiveTreeMaskIcon"},
            {"EditPersonSheetPane", "EditPersonSheet", "_FunctionTitle_PersonListPaneName",
                "EditPersonMaskIcon", Counted, "Person", "_FunctionTitle_Person_SingularCount",
                "_FunctionTitle_Person_PluralCount"},
            {"EditFamilySheetPane", "EditFamilySheet", "_FunctionTitle_FamilyListPaneName",
                "EditFamilyMaskIcon", Counted, "Family", "_FunctionTitle_Family_SingularCount",
                "_FunctionTitle_Family_PluralCount"},
            {"EditPlaceSheetPane", "EditPlaceSheet", "_FunctionTitle_PlaceListPaneName", "EditPlaceMaskIcon",
                Counted, "Place", "_FunctionTitle_Place_SingularCount", "_FunctionTitle_Place_PluralCount"},
            {"EditSourceSheetPane", "EditSourceSheet", "_FunctionTitle_SourceListPaneName",
                "EditSourceMaskIcon", Counted, "Source", "_FunctionTitle_Source_SingularCount",
                "_FunctionTitle_Source_PluralCount"},
            {"EditToDoSheetPane", "EditToDoSheet", "_FunctionTitle_ToDosPaneName", "EditToDoMaskIcon",
                Counted, "ToDo", "_FunctionTitle_ToDo_SingularCount", "_FunctionTitle_ToDo_PluralCount"},
            {"ChangeLogPane", "ChangeLog", "_FunctionTitle_ChangeLogPane", "ChangeLogMaskIcon"},
            // The badge counts background results; the main window sets it, no entity is counted.
            {"FamilySearchLoginPane", MainWindowKeys::FamilySearchIntegrationFunctionIdentifier,
                "_FunctionTitle_FamilySearchPaneName", "FamilySearchMaskIcon", Badge | ReadWriteOnly, nullptr,
                "_FunctionTitle_FamilySearchTaskResults_SingularCount",
                "_FunctionTitle_FamilySearchTaskResults_PluralCount"},
            {"ResearchAssistantPane", "ResearchAssistant", "_FunctionTitle_ResearchAssistantPaneName",
                "ResearchAssistantMaskIcon", ReadWriteOnly},
            {"SearchPane", MainWindowKeys::SearchFunctionIdentifier, "_FunctionTitle_SearchPaneName",
                "SearchMaskIcon"},
            {"WebSearchPane", "WebSearch", "_FunctionTitle_WebSearchPaneName", "WebSearchMaskIcon"},
            {"DatabaseMaintenancePane", "DatabaseMaintenance", "_FunctionTitle_DatabaseMaintenancePaneName",
                "DatabaseMaintenanceMaskIcon", ReadWriteOnly},
        },
        context, countObserver);
}

// None of the charts is tied to a writable database. Only the saved diagrams show a count, and the
// entity counted for them is SavedChart, although the pane and the identifier speak of diagrams.
void MainWindow::fillChartsCategory(
    PaneCategory *category, ManagedObjectContext *context, CoreDataCountObserver *countObserver)
{
    addFunctions(category,
        {
            {"ChartsPlaceholderPane", "ChartsFunctionsPlaceholder",
                "_FunctionTitle_ChartsFunctionsPlaceholder", placeholderIcon, Placeholder},
            {"TreeDiagramPane", "TreeDiagram", "_FunctionTitle_TreeDiagramPaneName", "TreeDiagramMaskIcon"},
            {"HourglassDiagramPane", "HourglassDiagram", "_FunctionTitle_HourglassDiagramPaneName",
                "HourglassDiagramMaskIcon"},
            {"AncestorDiagramPane", "AncestorDiagram", "_FunctionTitle_AncestorDiagramPaneName",
                "AncestorDiagramMaskIcon"},
            {"DoubleAncestorDiagramPane", "DoubleAncestorDiagram",
                "_FunctionTitle_DoubleAncestorDiagramPaneName", "DoubleAncestorDiagramMaskIcon"},
            {"DescendantDiagramPane", "DescendantDiagram", "_FunctionTitle_DescendantDiagramPaneName",
                "DescendantDiagramMaskIcon"},
            {"FanDiagramPane", "FanDiagram", "_FunctionTitle_FanDiagramPaneName", "FanDiagramMaskIcon"},
            {"TimelineDiagramPane", "TimelineDiagram", "_FunctionTitle_TimelineDiagramPaneName",
                "TimelineDiagramMaskIcon"},
            {"StatisticsDiagramPane", "StatisticsDiagram", "_FunctionTitle_StatisticsDiagramPaneName",
                "StatisticsDiagramMaskIcon"},
            {"GenogramDiagramPane", "GenogramDiagram", "_FunctionTitle_GenogramDiagramPaneName",
                "GenogramDiagramMaskIcon"},
            {"FractalHTreeDiagramPane", "FractalHTreeDiagram", "_FunctionTitle_FractalHTreeDiagramPaneName",
                "FractalHTreeDiagramMaskIcon"},
            {"FractalHVTreeDiagramPane", "FractalHVTreeDiagram",
                "_FunctionTitle_FractalHVTreeDiagramPaneName", "FractalHVTreeDiagramMaskIcon"},
            {"FractalTreeDiagramPane", "FractalTreeDiagram", "_FunctionTitle_FractalTreeDiagramPaneName",
                "FractalTreeDiagramMaskIcon"},
            {"FractalCircularTreeDiagramPane", "FractalCircularTreeDiagram",
                "_FunctionTitle_FractalCircularTreeDiagramPaneName", "FractalCircularTreeDiagramMaskIcon"},
            {"FractalSymmetricalTreeDiagramPane", "FractalSymmetricalTreeDiagram",
                "_FunctionTitle_FractalSymmetricalTreeDiagramPaneName",
                "FractalSymmetricalTreeDiagramMaskIcon"},
            {"RelationshipDiagramPane", "RelationshipDiagram", "_FunctionTitle_RelationshipDiagramPaneName",
                "RelationshipDiagramMaskIcon"},
            {"NameDistributionDiagramPane", "NameDistributionDiagram",
                "_FunctionTitle_NameDistributionDiagramPaneName", "NameDistributionDiagramMaskIcon"},
            {"SavedDiagramsPane", "SavedDiagram", "_FunctionTitle_SavedDiagramsPaneName",
                "SavedDiagramsMaskIcon", Counted, "SavedChart", "_FunctionTitle_SavedChart_SingularCount",
                "_FunctionTitle_SavedChart_PluralCount"},
        },
        context, countObserver);
}

// Maps is the one row here that can be missing, which leaves five functions instead of six. The
// gallery counts the BaseMedia entity, while its text keys say Media.
void MainWindow::fillViewCategory(
    PaneCategory *category, ManagedObjectContext *context, CoreDataCountObserver *countObserver)
{
    addFunctions(category,
        {
            {"ViewsPlaceholderPane", "ViewsFunctionsPlaceholder", "_FunctionTitle_ViewsFunctionsPlaceholder",
                placeholderIcon, Placeholder},
            {"VirtualTreeDiagramPane", "NewVirtualTree", "_FunctionTitle_VirtualTreeDiagramPaneName",
                "VirtualTreeMaskIcon"},
            {"VirtualGlobePane", "NewVirtualGlobe", "_FunctionTitle_VirtualGlobeChartPaneName",
                "VirtualGlobeMaskIcon"},
            {"MapsDiagramPane", "Maps", "_FunctionTitle_MapsDiagramPaneName", "MapsMaskIcon", NeedsMapKit},
            {"MediaGalleryPane", "MediaGallery", "_FunctionTitle_MediaGalleryName", "GalleryMaskIcon",
                Counted, "BaseMedia", "_FunctionTitle_Media_SingularCount",
                "_FunctionTitle_Media_PluralCount"},
            {"FamilyQuizPane", "FamilyQuiz", "_FunctionTitle_FamilyQuizPaneName", "FamilyQuizMaskIcon"},
        },
        context, countObserver);
}

// MapReport depends on map support like Maps in the view category, and the rows after it move up
// when it is left out: AhnentafelReport has index 6 with maps and 5 without. Functions should
// therefore be found by identifier, not by position.
void MainWindow::fillReportsCategory(
    PaneCategory *category, ManagedObjectContext *context, CoreDataCountObserver *countObserver)
{
    addFunctions(category,
        {
            {"ReportsPlaceholderPane", "ReportsFunctionsPlaceholder",
                "_FunctionTitle_ReportsFunctionsPlaceholder", placeholderIcon, Placeholder},
            {"PersonReportPane", "PersonReport", "_FunctionTitle_ReportPersonPaneName",
                "PersonReportMaskIcon"},
            {"FamilyGroupReportPane", "FamilyGroupReport", "_FunctionTitle_FamilyGroupReportPaneName",
                "FamilyGroupReportMaskIcon"},
            {"KinshipAnalyzerReportPane", "KinshipAnalyzerReport",
                "_FunctionTitle_ReportKinshipAnalyzerPaneName", "KinshipReportMaskIcon"},
            {"NarrativeReportPane", "NarrativeReport", "_FunctionTitle_NarrativeReportPaneName",
                "NarrativeReportMaskIcon"},
            {"MapReportPane", "MapReport", "_FunctionTitle_ReportMapPaneName", "MapReportMaskIcon",
                NeedsMapKit},
            {"AhnentafelReportPane", "AhnentafelReport", "_FunctionTitle_ReportAhnentafelPaneName",
                "AhnentafelReportMaskIcon"},
            {"DescendancyReportPane", "DescendancyReport", "_FunctionTitle_ReportDescendancyPaneName",
                "DescendancyReportMaskIcon"},
            {"SavedReportsPane", "SavedReports", "_FunctionTitle_SavedReportsPaneName",
                "SavedReportsMaskIcon", Counted, "SavedReport", "_FunctionTitle_SavedReport_SingularCount",
                "_FunctionTitle_SavedReport_PluralCount"},
        },
        context, countObserver);
}

// The rows after the placeholder stop at their icon, so these functions have no marks and no
// count, and selectFunctionWithIdentifier does not hold them back in a read-only database.
void MainWindow::fillListReportsCategory(
    PaneCategory *category, ManagedObjectContext *context, CoreDataCountObserver *countObserver)
{
    addFunctions(category,
        {
            {"ListReportsPlaceholderPane", "ListReportsFunctionsPlaceholder",
                "_FunctionTitle_ListReportsFunctionsPlaceholder", placeholderIcon, Placeholder},
            {"EventsReportPane", "EventsReport", "_FunctionTitle_ReportEventsPaneName",
                "EventsReportMaskIcon"},
            {"DistinctivePersonReportPane", "DistinctivePersonReport",
                "_FunctionTitle_ReportDistinctivePersonsName", "DistinctiveReportMaskIcon"},
            {"PlausibilityReportPane", "PlausibilityReport", "_FunctionTitle_ReportPlausilibityPaneName",
                "PlausibilityReportMaskIcon"},
            {"AnniversaryReportPane", "AnniversaryReport", "_FunctionTitle_ReportAnniversaryName",
                "AnniversaryReportMaskIcon"},
            {"PlacesReportPane", "PlacesReport", "_FunctionTitle_ReportPlacesPaneName",
                "PlacesReportMaskIcon"},
            {"PersonAnalysisReportPane", "PersonAnalysisReport", "_FunctionTitle_ReportPersonAnalysisName",
                "PersonAnalysisReportMaskIcon"},
            {"PersonListReportPane", "PersonListReport", "_FunctionTitle_ReportPersonListPaneName",
                "PersonListReportMaskIcon"},
            {"MarriageListReportPane", "MarriageListReport", "_FunctionTitle_ReportMarriageListPaneName",
                "MarriageListReportMaskIcon"},
            {"ToDoReportPane", "ToDoReport", "_FunctionTitle_ReportToDoPaneName", "ToDoReportMaskIcon"},
            {"SourcesReportPane", "SourcesReport", "_FunctionTitle_ReportSourcesPaneName",
                "SourcesReportMaskIcon"},
        },
        context, countObserver);
}

// Identifier and class do not match by name here: WebSiteCreate opens WebSiteExportPreviewPane,
// WebSitePreview opens WebSiteExportKWVPane. Selection goes by the identifier. Only the first of
// the two carries the mode attribute, and Books is the one function kept for writable databases.
void MainWindow::fillPublishCategory(
    PaneCategory *category, ManagedObjectContext *context, CoreDataCountObserver *countObserver)
{
    addFunctions(category,
        {
            {"PublishPlaceholderPane", "PublishFunctionsPlaceholder",
                "_FunctionTitle_PublishFunctionsPlaceholder", placeholderIcon, Placeholder},
            {"BooksPane", "Books", "_FunctionTitle_BooksPaneName", "BooksPaneIcon", ReadWriteOnly},
            {"WebSiteExportPreviewPane", "WebSiteCreate", "_FunctionTitle_WebSitePaneName",
                "WebSiteCreateMaskIcon", WebSitePreviewMode},
            {"WebSiteExportKWVPane", "WebSitePreview", "_FunctionTitle_KWVWebSitePaneName",
                "WebSiteKWVMaskIcon"},
            {"ExportGEDCOMPane", MainWindowKeys::ExportGEDCOMFunctionIdentifier,
                "_FunctionTitle_ExportGEDCOMPaneName", "GedcomExportMaskIcon"},
        },
        context, countObserver);
}

// Goes through the categories in order and returns the first match, or nullptr if there is none.
// The result comes out of the list passed in, so it should not be kept longer than that list.
PaneCategoryFunction *MainWindow::functionWithIdentifier(
    const QString &identifier, const PaneCategoryList &availablePaneCategories)
{
    for (const std::shared_ptr<PaneCategory> &category : availablePaneCategories) {
        for (PaneCategoryFunction *function : category->functions()) {
            if (function->functionIdentifier() == identifier)
                return function;
        }
    }
    return nullptr;
}

// Has to come before the first call of allAvailablePaneCategories, because the functions and the
// count observer take their context from here. A later change is stored and logged, but the
// registry is not rebuilt for it.
void MainWindow::setManagedObjectContext(ManagedObjectContext *context)
{
    if (m_registryBuilt && context != m_managedObjectContext)
        qCWarning(lcPanes) << "MainWindow: the registry already works in another database";
    m_managedObjectContext = context;
}

// Builds the registry on first use and returns the same list from then on. The toolbar, the bar
// and the selection methods all come here, and whichever asks first sets off the build.
const PaneCategoryList &MainWindow::allAvailablePaneCategories()
{
    if (!m_registryBuilt) {
        // Set before the build, so a call that comes back here while the categories are being
        // filled gets the unfinished list instead of starting a second build.
        m_registryBuilt = true;
        // The observer has to exist before the categories, since addFunctions registers the
        // counted functions with it.
        m_countObserver = std::make_unique<CoreDataCountObserver>(m_managedObjectContext);
        m_allAvailablePaneCategories =
            allAvailablePaneCategoriesWithManagedObjectContext(m_managedObjectContext, m_countObserver.get());
        // Kept so that updateFamilySearchCount can reach the badge without a search. The first
        // category is Edit, the one whose table holds this function.
        if (!m_allAvailablePaneCategories.isEmpty())
            m_familySearchPaneCategoryFunction = m_allAvailablePaneCategories.first()->functionWithIdentifier(
                QString::fromLatin1(MainWindowKeys::FamilySearchIntegrationFunctionIdentifier));
        // Comes last, when the counted functions are registered; an earlier query would miss those
        // still to be added.
        m_countObserver->initialQueryCounts();
    }
    return m_allAvailablePaneCategories;
}

// MARK: Set-up and teardown

namespace {
// Gives the toolbar its tooltips from the main table, whereas text() reads the table of pane
// names.
QString mainText(const char *key)
{
    return ApplicationTexts::mainTableText(QLatin1String(key));
}

QImage templateImage(const char *name)
{
    return BRDrawing_ImagesHelper::imageNamed(QString::fromLatin1(name));
}

// Holding the filler in a function creates it on first use, so it can be set before a window
// exists. It is returned by reference because the setter assigns through it. One filler serves all
// main windows, and the window is passed to it as an argument.
MainWindow::MenuFiller &quickAccessMenuFiller()
{
    static MainWindow::MenuFiller filler;
    return filler;
}

// Works like the quick access filler but is stored apart, so either can be unset while the other
// is in use.
MainWindow::MenuFiller &labelsMenuFiller()
{
    static MainWindow::MenuFiller filler;
    return filler;
}
} // namespace

MainWindowToolbarCloudControl *MainWindow::cloudControl() const
{
    return m_cloudControl;
}

// Reached through the controller, so it is null until a controller is set and again after
// windowWillClose has cleared the controller's document. Callers have to check the result.
WindowDocument *MainWindow::document() const
{
    PathPaneContainerController *controller = pathPaneContainerController();
    return controller ? controller->document() : nullptr;
}

// Brings the window to life. The base class comes first because document() and the later steps
// read the controller back from it. The toolbar's category control asks for the registry, so
// setManagedObjectContext has to be called before this. A null controller is passed to the base
// class and ends the method.
void MainWindow::setPathPaneContainerController(PathPaneContainerController *controller)
{
    PathPaneContainerWindow::setPathPaneContainerController(controller);
    if (!controller)
        return;
    initToolbar();
    // The controller gets its path before the bar learns of the controller, and before the end of
    // this method connects to the path.
    controller->setFunctionPaneDescriptionContainer(new FunctionPaneDescriptionsContainer);
    AvailableFunctionsBarView *bar = availableFunctionsBarView();
    if (!bar)
        return;
    // The flag keeps a second controller from adding a second connection, which would run the
    // handler twice for one change. The handler is called once by hand, as no signal arrives for
    // the state the bar is already in.
    if (!m_availableFunctionsBarViewObserversAdded) {
        m_availableFunctionsBarViewObserversAdded = true;
        connect(bar, &AvailableFunctionsBarView::currentPaneCategoryDidChange, this,
            &MainWindow::currentPaneCategoryDidChange);
        currentPaneCategoryDidChange();
    }
    bar->setAvailablePaneCategories(allAvailablePaneCategories());
    bar->setPathPaneContainerController(controller);
    initFamilySearchObserve();
    // The window starts in the first category, which is Edit, and takes that category's colour.
    if (!bar->availablePaneCategories().isEmpty()) {
        PaneCategory *first = bar->availablePaneCategories().first().get();
        setTintColor(first->color());
        bar->setCurrentPaneCategory(first);
    }
    // Back and forward depend on the path, so a change of it checks the toolbar at once instead of
    // up to 250 milliseconds later, at the timer's next tick.
    if (FunctionPaneDescriptionsContainer *path = controller->functionPaneDescriptionContainer())
        connect(path, &FunctionPaneDescriptionsContainer::functionPaneDescriptionsDidChange, this,
            &MainWindow::validateVisibleItems);
    validateVisibleItems();
}

// Brings what follows the category into line: the toolbar control, the tint and the menu
// shortcuts. If the bar has no category yet, the control shows no selection and the tint stays as
// it is.
void MainWindow::currentPaneCategoryDidChange()
{
    // Dropped first, so the window listens to one category at a time. Otherwise a new colour for a
    // former category would still run lastKnownCategoryColorDidChange and post its notification.
    disconnect(m_lastKnownColorConnection);
    updatePaneCategorySegmentedControl();
    AvailableFunctionsBarView *bar = availableFunctionsBarView();
    PaneCategory *category = bar ? bar->currentPaneCategory() : nullptr;
    m_lastKnownCurrentPaneCategory = category;
    if (category) {
        setTintColor(category->color());
        m_lastKnownColorConnection = connect(
            category, &PaneCategory::colorChanged, this, &MainWindow::lastKnownCategoryColorDidChange);
    }
    if (WindowDocumentController *documents = WindowDocumentController::shared())
        documents->updateShortcutsForWindow(this);
}

// Runs when the current category itself is recoloured, not when another one is chosen. The window
// goes along as the notification's object, which tells observers which window changed.
void MainWindow::lastKnownCategoryColorDidChange()
{
    if (!m_lastKnownCurrentPaneCategory)
        return;
    setTintColor(m_lastKnownCurrentPaneCategory->color());
    NotificationCenter::defaultCenter()->post(
        QString::fromLatin1(MainWindowKeys::MainWindowManuallyDidChangeCategoryColorNotificatinName),
        static_cast<const QObject *>(this));
}

// Windows can stand in different categories, so the shortcuts are brought up to date whenever one
// becomes active. ActivationChange also arrives when a window loses activation, hence the second
// test.
void MainWindow::changeEvent(QEvent *event)
{
    PathPaneContainerWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        if (WindowDocumentController *documents = WindowDocumentController::shared())
            documents->updateShortcutsForWindow(this);
}

// While the document is open the event is ignored and the document asked. If it agrees, it closes
// and takes the window along, and a close event that finds isClosed() true goes on to the base
// class. If it declines, the window stays open.
void MainWindow::closeEvent(QCloseEvent *event)
{
    WindowDocument *owner = document();
    if (owner && !owner->isClosed()) {
        // The document decides: it may ask to save first, and closes this window when it closes.
        event->ignore();
        // The answer may come only after a question about saving, when the document could be gone;
        // the guarded pointer turns null in that case.
        QPointer<WindowDocument> guarded = owner;
        owner->canCloseDocument([guarded](bool shouldClose) {
            if (guarded && shouldClose)
                guarded->close();
        });
        return;
    }
    PathPaneContainerWindow::closeEvent(event);
}

// Ends the window's work in a fixed order: validation, cloud control, stored frame, base class,
// and last the controller's hold on the document. document() returns null after that step, so
// whatever needs the document has to stand before it.
void MainWindow::windowWillClose()
{
    m_validationTimer.stop();
    if (m_cloudControl)
        m_cloudControl->teardown();
    WindowDocument *owner = document();
    // The key is the prefix followed by the file's URL, so each file keeps a position of its own.
    // An untitled document or one without a URL has no key under which it could be found again.
    if (owner && !owner->fileURL().isEmpty() && !owner->isUntitled()) {
        UserDefaults *defaults = UserDefaults::standardUserDefaults();
        defaults->setObjectForKey(stringFromRect(geometry()),
            QString::fromLatin1(MainWindowKeys::WindowPositionOfFilePrefix) + owner->fileURL());
        defaults->synchronize();
    }
    if (m_availableFunctionsBarViewObserversAdded && availableFunctionsBarView())
        disconnect(availableFunctionsBarView(), &AvailableFunctionsBarView::currentPaneCategoryDidChange,
            this, &MainWindow::currentPaneCategoryDidChange);
    // Cleared along with the connection, so that a later setPathPaneContainerController connects
    // anew.
    m_availableFunctionsBarViewObserversAdded = false;
    // Fetched before the base class closes, so the controller can still be told afterwards even if
    // the base class lets go of it.
    PathPaneContainerController *controller = pathPaneContainerController();
    PathPaneContainerWindow::windowWillClose();
    if (controller)
        controller->setDocument(nullptr);
}

// Writes origin and size in nested braces: x 10, y 20, width 800 and height 600 give {{10, 20},
// {800, 600}}. rectFromString reads this form back, so the two have to change together.
QString MainWindow::stringFromRect(const QRect &rect)
{
    return QStringLiteral("{{%1, %2}, {%3, %4}}")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

// Accepts more than stringFromRect writes: spacing may vary and decimals are allowed. The origin
// may be negative, as on a screen left of the main one, but the size may not. Fractions are cut
// towards zero, so {{-10.5, 20.9}, {800, 600}} gives x -10 and y 20. Text of another form gives a
// null QRect.
QRect MainWindow::rectFromString(const QString &string)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^\s*\{\s*\{\s*(-?\d+(?:\.\d+)?)\s*,\s*(-?\d+(?:\.\d+)?)\s*\}\s*,\s*\{\s*(\d+(?:\.\d+)?)\s*,\s*(\d+(?:\.\d+)?)\s*\}\s*\}\s*$)"));
    const QRegularExpressionMatch match = pattern.match(string);
    if (!match.hasMatch())
        return QRect();
    return QRect(int(match.captured(1).toDouble()), int(match.captured(2).toDouble()),
        int(match.captured(3).toDouble()), int(match.captured(4).toDouble()));
}

// MARK: Selection

bool MainWindow::respondsToAction(const QString &action) const
{
    // Has to stay in step with performAction: an action handled there but not named here would be
    // reported as unsupported.
    return action == QLatin1String(MainWindowKeys::SelectFunctionOrCategoryFromMenuItemAction)
        || PathPaneContainerWindow::respondsToAction(action);
}

// Handles one action itself and passes the others to the base class. A sender that is not a
// QAction becomes null in the cast, and the selection method then does nothing.
void MainWindow::performAction(const QString &action, QObject *sender)
{
    if (action == QLatin1String(MainWindowKeys::SelectFunctionOrCategoryFromMenuItemAction))
        selectFunctionOrCategoryFromMenuItem(qobject_cast<QAction *>(sender));
    else
        PathPaneContainerWindow::performAction(action, sender);
}

// Makes the function's pane the whole path, one entry long. Nothing happens if the identifier is
// unknown, there is no path, the function needs a writable database or its pane already ends the
// path.
void MainWindow::selectFunctionWithIdentifier(const QString &identifier)
{
    PaneCategoryFunction *function = functionWithIdentifier(identifier, allAvailablePaneCategories());
    PathPaneContainerController *controller = pathPaneContainerController();
    FunctionPaneDescriptionsContainer *path =
        controller ? controller->functionPaneDescriptionContainer() : nullptr;
    if (!function || !path)
        return;
    // The function pages do not offer these in a read-only database; neither does the menu.
    CoreDataPackageController *package = controller->coreDataPackageController();
    // Without a package nothing says that the database is read-only, so the function is let
    // through.
    if (function->onlyAvailableInReadWriteDatabaseMode() && package && package->isInReadOnlyMode())
        return;
    const FunctionPaneDescription description = function->functionPaneDescription();
    // Compared by pane name and with the last entry, so choosing the function again keeps the pane
    // and the path leading to it, even if the descriptions differ in their attributes.
    if (!path->functionPaneDescriptions().isEmpty()
        && path->functionPaneDescriptions().last().functionPaneName() == description.functionPaneName())
        return;
    path->replaceFunctionPaneDescriptionsWithFunctionPaneDescriptions({description}, true);
}

// A menu item carries a function or a category in its data. A function opens its pane; a category
// changes the bar and the tint and leaves the path alone. A null item or other data passes both
// branches without effect.
void MainWindow::selectFunctionOrCategoryFromMenuItem(QAction *item)
{
    QObject *represented = item ? item->data().value<QObject *>() : nullptr;
    if (auto *function = qobject_cast<PaneCategoryFunction *>(represented)) {
        // The menu has a registry of its own: the function is found again by identifier.
        selectFunctionWithIdentifier(function->functionIdentifier());
    } else if (auto *category = qobject_cast<PaneCategory *>(represented)) {
        setTintColor(category->color());
        if (AvailableFunctionsBarView *bar = availableFunctionsBarView())
            bar->setCurrentPaneCategory(category);
    }
}

MainWindowToolbarCategorySegmentedControl *MainWindow::paneCategorySegmentedControl() const
{
    return m_categoryControl;
}

// Selects the segment of the bar's current category. Categories are matched by address against
// this window's registry, and the index stays -1 when none fits or the bar has no category. Before
// makeToolbarItem has made the control there is nothing to update.
void MainWindow::updatePaneCategorySegmentedControl()
{
    if (!m_categoryControl)
        return;
    AvailableFunctionsBarView *bar = availableFunctionsBarView();
    PaneCategory *current = bar ? bar->currentPaneCategory() : nullptr;
    int index = -1;
    const PaneCategoryList &categories = allAvailablePaneCategories();
    for (int i = 0; current && i < categories.size(); ++i) {
        if (categories.at(i).get() == current)
            index = i;
    }
    m_categoryControl->setSelectedIndex(index);
}

// Answers a click on a segment. Its index can be used in the registry directly because the control
// was built from that same list. Only the bar and the tint change; the path stays.
void MainWindow::paneCategorySegmentedControlDidChange(MainWindowToolbarCategorySegmentedControl *sender)
{
    const PaneCategoryList &categories = allAvailablePaneCategories();
    // A missing sender counts as no selection: its -1 is turned away by the range test below.
    const int index = sender ? sender->selectedIndex() : -1;
    if (index < 0 || index >= categories.size())
        return;
    PaneCategory *category = categories.at(index).get();
    setTintColor(category->color());
    if (AvailableFunctionsBarView *bar = availableFunctionsBarView())
        bar->setCurrentPaneCategory(category);
}

// Answers a click on the segment that is already selected and goes back to the category's
// overview, which is its first function.
void MainWindow::paneCategorySegmentedControlDidReselectIndex(
    MainWindowToolbarCategorySegmentedControl *sender)
{
    const PaneCategoryList &categories = allAvailablePaneCategories();
    const int index = sender ? sender->selectedIndex() : -1;
    PathPaneContainerController *controller = pathPaneContainerController();
    FunctionPaneDescriptionsContainer *path =
        controller ? controller->functionPaneDescriptionContainer() : nullptr;
    if (index < 0 || index >= categories.size() || !path || categories.at(index)->functions().isEmpty())
        return;
    const FunctionPaneDescription placeholder =
        categories.at(index)->functions().first()->functionPaneDescription();
    // Here the first entry of the path decides, unlike in selectFunctionWithIdentifier: a path
    // that begins with this placeholder is left alone, however many panes follow it.
    if (!path->functionPaneDescriptions().isEmpty()
        && path->functionPaneDescriptions().first().functionPaneName() == placeholder.functionPaneName())
        return;
    path->replaceFunctionPaneDescriptionsWithFunctionPaneDescriptions({placeholder}, true);
}

// MARK: Toolbar

QStringList MainWindow::toolbarDefaultItemIdentifiers()
{
    // The order here is the order in the toolbar. Each identifier needs a branch in
    // makeToolbarItem, since one that is unknown there yields no item and is passed over.
    return {QString::fromLatin1(MainWindowKeys::HistoryBackItemIdentifier),
        QString::fromLatin1(MainWindowKeys::HistoryForwardItemIdentifier),
        QString::fromLatin1(MainWindowKeys::PaneCategorySegmentedControlItemIdentifier),
        QString::fromLatin1(MainWindowKeys::CloudControlItemIdentifier),
        QString::fromLatin1(MainWindowKeys::DeferWindowItemIdentifier),
        QString::fromLatin1(MainWindowKeys::QuickAccessItemIdentifier),
        QString::fromLatin1(MainWindowKeys::LabelsItemIdentifier)};
}

// Runs for each controller that is set, but builds the toolbar only the first time and keeps it
// afterwards.
void MainWindow::initToolbar()
{
    if (m_toolbar)
        return;
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("MainWindowToolbar"));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setContextMenuPolicy(Qt::PreventContextMenu);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_toolbar->setIconSize(QSize(18, 18));
    for (const QString &identifier : toolbarDefaultItemIdentifiers()) {
        // Only the item's view goes into the toolbar; the item itself stays in m_toolbarItems,
        // where validation finds it.
        if (ToolbarItemCustomViewValidationToolbarItem *item = toolbarItemForItemIdentifier(identifier))
            m_toolbar->addWidget(item->view());
        // The history pair sits apart from the rest.
        if (identifier == QLatin1String(MainWindowKeys::HistoryForwardItemIdentifier))
            m_toolbar->addSeparator();
    }
    addToolBar(Qt::TopToolBarArea, m_toolbar);
    // From now on validateVisibleItems runs four times a second, until windowWillClose stops the
    // timer.
    m_validationTimer.start();
}

// Hands out one item per identifier: the first request makes it, later ones find it in
// m_toolbarItems. An unknown identifier gives nullptr, which is not stored.
ToolbarItemCustomViewValidationToolbarItem *MainWindow::toolbarItemForItemIdentifier(
    const QString &identifier)
{
    if (ToolbarItemCustomViewValidationToolbarItem *item = m_toolbarItems.value(identifier))
        return item;
    ToolbarItemCustomViewValidationToolbarItem *item = makeToolbarItem(identifier);
    if (item) {
        // The items share one validator, so the rules for enabling them sit together in
        // validateToolbarItem.
        item->setValidator([this](ToolbarItemCustomViewValidationToolbarItem *candidate) {
            return validateToolbarItem(candidate);
        });
        m_toolbarItems.insert(identifier, item);
    }
    return item;
}

// Makes an item without storing it or giving it a validator, which is the job of
// toolbarItemForItemIdentifier. Called directly a second time, it would build another control and
// point members such as m_categoryControl at that one.
ToolbarItemCustomViewValidationToolbarItem *MainWindow::makeToolbarItem(const QString &identifier)
{
    using Item = ToolbarItemCustomViewValidationToolbarItem;
    if (identifier == QLatin1String(MainWindowKeys::HistoryBackItemIdentifier)) {
        // A click goes one step back, while a long press asks the second lambda for a menu. The
        // menu is made on request, so it shows the history as it is then.
        Item *item = Item::toolbarLongPressButtonItem(
            identifier, templateImage("ToolbarHistoryBack"),
            mainText("_MainWindow_HistoryBackToolbarButtonTooltip"), [this] { goBackInHistory(); },
            [this] { return historyMenuForward(false); }, this);
        // The static cast relies on the item having been made as a long press button item just
        // above.
        m_historyBackButton = static_cast<ToolbarLongpressNSButton *>(item->view());
        return item;
    }
    if (identifier == QLatin1String(MainWindowKeys::HistoryForwardItemIdentifier)) {
        Item *item = Item::toolbarLongPressButtonItem(
            identifier, templateImage("ToolbarHistoryForward"),
            mainText("_MainWindow_HistoryForwardToolbarButtonTooltip"), [this] { goForwardInHistory(); },
            [this] { return historyMenuForward(true); }, this);
        m_historyForwardButton = static_cast<ToolbarLongpressNSButton *>(item->view());
        return item;
    }
    if (identifier == QLatin1String(MainWindowKeys::PaneCategorySegmentedControlItemIdentifier)) {
        // The control needs the registry at once, so building the toolbar may be what first builds
        // the registry.
        auto *control =
            new MainWindowToolbarCategorySegmentedControl(QRect(0, 0, 100, 24), allAvailablePaneCategories());
        control->setAction([this](MainWindowToolbarCategorySegmentedControl *sender) {
            paneCategorySegmentedControlDidChange(sender);
        });
        control->setActionForDoubleSelect([this](MainWindowToolbarCategorySegmentedControl *sender) {
            paneCategorySegmentedControlDidReselectIndex(sender);
        });
        m_categoryControl = control;
        auto *view = new MainWindowToolbarCategorySegmentedControlToolbarItemContentView(control);
        // Needs m_categoryControl to be set, or it would return at once. The bar may already have
        // a category that the new control has to show.
        updatePaneCategorySegmentedControl();
        return new Item(identifier, view, this);
    }
    if (identifier == QLatin1String(MainWindowKeys::CloudControlItemIdentifier)) {
        auto *control = new MainWindowToolbarCloudControl(QRect(0, 0, 200, 32), this);
        // Kept so that windowWillClose and the destructor can shut the control down.
        m_cloudControl = control;
        return new Item(identifier, control, this);
    }
    if (identifier == QLatin1String(MainWindowKeys::DeferWindowItemIdentifier))
        return Item::toolbarButtonItem(
            identifier, templateImage("ToolbarDeferWindow"),
            mainText("_MainWindow_DeferWindowToolbarButtonTooltip"), [this] { createDeferredWindow(); },
            this);
    if (identifier == QLatin1String(MainWindowKeys::QuickAccessItemIdentifier))
        return Item::toolbarPopupItem(
            identifier, templateImage("ToolbarQuickAccess"),
            mainText("_MainWindow_QuickAccessToolbarButtonTooltip"),
            [this] { return menuForQuickAccessButton(); }, this);
    if (identifier == QLatin1String(MainWindowKeys::LabelsItemIdentifier))
        return Item::toolbarPopupItem(
            identifier, templateImage("ToolbarLabels"), mainText("_MainWindow_LabelsToolbarButtonTooltip"),
            [this] { return menuForLabelsButton(); }, this);
    return nullptr;
}

// Looks up the registered class by the pane's runtime class name and asks it. The name comes from
// the pane's meta-object, so a pane class without Q_OBJECT would answer with the name of its base
// class. No pane, or no registered class, means no.
bool MainWindow::currentPaneCanBeDeferred() const
{
    PathPaneContainerController *controller = pathPaneContainerController();
    BaseFunctionPaneController *pane = controller ? controller->currentPaneController() : nullptr;
    if (!pane)
        return false;
    const std::unique_ptr<FunctionPaneClass> paneClass =
        FunctionPaneClass::functionPaneClassNamed(QString::fromLatin1(pane->metaObject()->className()));
    return paneClass && paneClass->canBeDeferedFromMainWindow();
}

// Tells whether an item is enabled. The history buttons need a step to go to and no attached
// sheet, and the defer button needs a pane that allows it. For anything else the answer is true.
bool MainWindow::validateToolbarItem(ToolbarItemCustomViewValidationToolbarItem *item)
{
    const QString identifier = item ? item->itemIdentifier() : QString();
    if (identifier == QLatin1String(MainWindowKeys::HistoryBackItemIdentifier)) {
        // The touch strip's two segments are refreshed along with the history buttons, so the
        // validation timer keeps them current as well.
        updateTouchBar();
        return canGoBackInHistory() && !hasAttachedSheet();
    }
    if (identifier == QLatin1String(MainWindowKeys::HistoryForwardItemIdentifier)) {
        updateTouchBar();
        return canGoForwardInHistory() && !hasAttachedSheet();
    }
    if (identifier == QLatin1String(MainWindowKeys::DeferWindowItemIdentifier))
        return currentPaneCanBeDeferred();
    return true;
}

// Runs on the timer, on changes of the path and after a jump in the history. std::as_const keeps
// the loop from detaching the container, which could copy it.
void MainWindow::validateVisibleItems()
{
    for (ToolbarItemCustomViewValidationToolbarItem *item : std::as_const(m_toolbarItems))
        item->validate();
}

// Opens the current pane in a window of its own. The test is repeated because the button's state
// can be up to 250 milliseconds old. Only the last description goes to the new window; the panes
// before it are not taken along.
void MainWindow::createDeferredWindow()
{
    PathPaneContainerController *controller = pathPaneContainerController();
    FunctionPaneDescriptionsContainer *path =
        controller ? controller->functionPaneDescriptionContainer() : nullptr;
    WindowDocument *owner = document();
    if (!owner || !path || path->functionPaneDescriptions().isEmpty() || !currentPaneCanBeDeferred())
        return;
    owner->newPathPaneDeferedWindowForFunctionPaneDescription(path->functionPaneDescriptions().last());
}

// Lists the steps before or after the present one and returns nullptr if there are none. The menu
// is made without a parent, so whoever receives it has to see to its deletion.
QMenu *MainWindow::historyMenuForward(bool forward)
{
    PathPaneContainerController *controller = pathPaneContainerController();
    FunctionPaneDescriptionsContainer *path =
        controller ? controller->functionPaneDescriptionContainer() : nullptr;
    if (!path)
        return nullptr;
    const QList<FunctionPaneDescriptionList> snapshots = forward
        ? path->allFunctionPaneDescriptionsAfterCurrentDescription()
        : path->allFunctionPaneDescriptionsBeforeCurrentDescription();
    if (snapshots.isEmpty())
        return nullptr;
    auto *menu = new QMenu;
    menu->setObjectName(forward ? QStringLiteral("historyForwardMenu") : QStringLiteral("historyBackMenu"));
    // Each snapshot is a whole path, and its last pane gives the entry its title and icon. An
    // empty snapshot or one without a title gets no entry.
    for (const FunctionPaneDescriptionList &snapshot : snapshots) {
        const FunctionPaneDescription last = snapshot.isEmpty() ? FunctionPaneDescription() : snapshot.last();
        const QString title = last ? FunctionPaneClass::displayTitle(last) : QString();
        if (!title.isEmpty()) {
            QAction *item = menu->addAction(title);
            const QImage icon = FunctionPaneClass::displayIcon(last);
            if (!icon.isNull()) {
                const QSizeF size =
                    BRDrawing_GeometryHelper::proportionallyScaleSize(QSizeF(icon.size()), QSizeF(20, 20));
                item->setIcon(QPixmap::fromImage(
                    icon.scaled(size.toSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
            }
            // The whole path travels with the entry, so jumpToHistoryArray needs no position,
            // which the skipped snapshots would have shifted.
            item->setData(QVariant::fromValue(snapshot));
            connect(item, &QAction::triggered, this, [this, item] { jumpToHistoryArray(item); });
        }
        // Tested after an entry is added, so the menu ends at 51 entries: at 50 the loop goes on,
        // at 51 it stops.
        if (menu->actions().size() > 50)
            break;
    }
    return menu;
}

// Passes the stored path to the container's jump, not to the replacing call that the other
// selections use. The items are checked straight away, as the steps back and forward are different
// now.
void MainWindow::jumpToHistoryArray(QAction *item)
{
    PathPaneContainerController *controller = pathPaneContainerController();
    FunctionPaneDescriptionsContainer *path =
        controller ? controller->functionPaneDescriptionContainer() : nullptr;
    if (!path || !item)
        return;
    path->jumpToFunctionPaneDescriptionsInHistory(item->data().value<FunctionPaneDescriptionList>());
    validateVisibleItems();
}

// Takes effect for all main windows and for menus made from now on; a later call replaces the
// filler.
void MainWindow::setQuickAccessMenuFiller(MenuFiller filler)
{
    quickAccessMenuFiller() = std::move(filler);
}

void MainWindow::setLabelsMenuFiller(MenuFiller filler)
{
    labelsMenuFiller() = std::move(filler);
}

// Makes a new menu on each call and lets the filler add entries for this window. Unlike
// historyMenuForward it does not return nullptr: without a filler the menu is empty.
QMenu *MainWindow::menuForQuickAccessButton()
{
    auto *menu = new QMenu;
    if (quickAccessMenuFiller())
        quickAccessMenuFiller()(menu, this);
    return menu;
}

QMenu *MainWindow::menuForLabelsButton()
{
    auto *menu = new QMenu;
    if (labelsMenuFiller())
        labelsMenuFiller()(menu, this);
    return menu;
}

// MARK: Touch strip

bool MainWindow::isHistoryTouchBarSegmentEnabled(int segment) const
{
    // The range test comes before the array is read; a segment other than 0 for back and 1 for
    // forward counts as disabled.
    return segment >= 0 && segment < 2 && m_historyTouchBarSegmentEnabled[segment];
}

// Uses the same numbering as segmentedControlForHistoryChanged, 0 for back and 1 for forward; the
// two have to agree.
void MainWindow::updateTouchBar()
{
    m_historyTouchBarSegmentEnabled[0] = canGoBackInHistory();
    m_historyTouchBarSegmentEnabled[1] = canGoForwardInHistory();
}

// Other segment numbers return before the validation, since nothing has moved.
void MainWindow::segmentedControlForHistoryChanged(int selectedSegment)
{
    if (selectedSegment == 0)
        goBackInHistory();
    else if (selectedSegment == 1)
        goForwardInHistory();
    else
        return;
    validateVisibleItems();
}

// MARK: Edit requests

void MainWindow::requestEditForObject(const Notification &notification)
{
    // The object comes wrapped in a map. A notification without a map, or with an object of
    // another class, ends at the null test below.
    const QVariant value =
        notification.object.toMap().value(QString::fromLatin1(MainWindowKeys::ShowEditForObjectObjectKey));
    auto *object = dynamic_cast<ManagedObject *>(kvcObject(value));
    if (!object)
        return;
    // Objects live as long as their context: a request whose database closed meanwhile is dropped.
    QPointer<ManagedObjectContext> objectContext = object->managedObjectContext();
    // The timer is tied to the window, so Qt does not run the lambda if the window is destroyed
    // within the 100 milliseconds. The guarded context is tested first because the bare object
    // pointer must not be used once its context is gone.
    QTimer::singleShot(100, this, [this, object, objectContext] {
        if (objectContext)
            delayedEditObject(object, objectContext);
    });
}

// Opens the editor in a window that works on the object's database; windows on another database
// return at the first test.
void MainWindow::delayedEditObject(ManagedObject *object, ManagedObjectContext *objectContext)
{
    WindowDocument *owner = document();
    // The document's context comes first; the window's own is used only while there is no
    // document.
    ManagedObjectContext *context = owner ? owner->managedObjectContext() : m_managedObjectContext.data();
    if (!object || !context || objectContext != context || object->managedObjectContext() != context)
        return;
    // The object to edit can differ from the one requested, so the description is made from this
    // result, and none at all ends the request.
    ManagedObject *target = ObjectEditDescriptions::objectToEditForObject(object);
    if (!target)
        return;
    const FunctionPaneDescription description =
        ObjectEditDescriptions::objectEditFunctionPaneDescription(target);
    PathPaneContainerController *controller = pathPaneContainerController();
    FunctionPaneDescriptionsContainer *path =
        controller ? controller->functionPaneDescriptionContainer() : nullptr;
    if (!description || !path)
        return;
    path->replaceFunctionPaneDescriptionsWithFunctionPaneDescriptions({description}, true);
}

// Subscribes once per window. Without a coordinator it returns before the flag is set, so a later
// call can still subscribe.
void MainWindow::initFamilySearchObserve()
{
    WindowDocument *owner = document();
    FamilySearchCoordinator *coordinator = owner ? owner->familySearchCoordinator() : nullptr;
    if (m_familySearchObserved || !coordinator)
        return;
    m_familySearchObserved = true;
    NotificationCenter *center = NotificationCenter::defaultCenter();
    const auto changed = [this](const Notification &) {
        familySearchStatusChanged();
    };
    // Login and logout are heard only from this document's coordinator. The background results are
    // heard from any sender, which does no harm to the count because familySearchStatusChanged
    // reads the total from its own coordinator.
    center->addObserver(this, QLatin1String(FamilySearchKeys::FamilySearchDidLogInNotificationName),
        static_cast<const QObject *>(coordinator), changed);
    center->addObserver(this, QLatin1String(FamilySearchKeys::FamilySearchDidLogOutNotificationName),
        static_cast<const QObject *>(coordinator), changed);
    center->addObserver(
        this, QLatin1String(FamilySearchKeys::BackgroundTaskDidUpdateResultsNotificationName), changed);
    // Sets the badge for the present state, since the notifications report only later changes.
    familySearchStatusChanged();
}

// Reads the state afresh instead of taking it from the notification, so one handler serves all
// three. A missing coordinator counts as logged out with 0 results.
void MainWindow::familySearchStatusChanged()
{
    WindowDocument *owner = document();
    FamilySearchCoordinator *coordinator = owner ? owner->familySearchCoordinator() : nullptr;
    updateFamilySearchCount(coordinator && coordinator->isLoggedIn(),
        coordinator ? coordinator->totalNumberOfResultsFromBackgroundTasks() : 0);
}

// Keeps logged out apart from logged in without results: 3 results give 3 and none gives 0 while
// logged in, but logged out passes -1 whatever the total. The function is null until the registry
// is built, and the count is then dropped.
void MainWindow::updateFamilySearchCount(bool loggedIn, int results)
{
    if (m_familySearchPaneCategoryFunction)
        m_familySearchPaneCategoryFunction->setCountToDisplay(loggedIn ? results : -1);
}
