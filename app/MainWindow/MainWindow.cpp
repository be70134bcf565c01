#include "app/MainWindow/MainWindow.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Registry/CoreDataCountObserver.h"
#include "KinweaveCore/Registry/FunctionPaneDescription.h"
#include "KinweaveCore/Registry/PaneCategoryFunction.h"
#include "KinweaveCore/Reports/MapReportGenerator.h"

#include "platform/Localization.h"
#include "platform/Logging.h"

#include <QDebug>

namespace {

enum FunctionMark : int {
    Plain = 0,
    Placeholder = 1, // the category's overview: auxiliary, cannot be disabled or moved
    Counted = 2, // counts the objects of an entity
    Badge = 4, // the count is drawn as a badge in the icon
    ReadWriteOnly = 8, // offered only while the database can be changed
    NeedsMapKit = 16, // added only when maps can be shown
    WebSitePreviewMode = 32, // the description carries the web-site pane's mode
};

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

QString text(const char *key)
{
    return L(MainWindowKeys::CoreFunctionPaneNamesTable, key);
}

void addFunctions(PaneCategory *category, std::initializer_list<FunctionRow> rows,
    ManagedObjectContext *context, CoreDataCountObserver *countObserver)
{
    for (const FunctionRow &row : rows) {
        if ((row.marks & NeedsMapKit) && !MapReportGenerator::appleMapKitIsAvailable())
            continue;
        auto *function = new PaneCategoryFunction(category);
        const FunctionPaneDescription description(QString::fromLatin1(row.paneClass), context);
        function->setFunctionPaneDescription(description);
        if (row.marks & WebSitePreviewMode)
            description.setLocalFunctionPaneAttribute(
                QString::fromLatin1(MainWindowKeys::WebSiteExportPreviewPaneModeKey), int(0));
        function->setLocalizeKeyForTitle(QString::fromLatin1(row.titleKey));
        function->setIcon(BRDrawing_ImagesHelper::imageNamed(QString::fromLatin1(row.icon)));
        function->setFunctionIdentifier(QString::fromLatin1(row.identifier));
        if (row.marks & Placeholder) {
            function->setIsAuxiliaryFunction(true);
            function->setCanBeDisabled(false);
            function->setCanBeReordered(false);
        }
        function->setOnlyAvailableInReadWriteDatabaseMode(row.marks & ReadWriteOnly);
        function->setDisplayCountToDisplayInIcon(row.marks & Badge);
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

struct CategoryRow
{
    const char *identifier;
    int group;
    double red, green, blue;
    const char *titleKey;
    const char *icon;
    void (*fill)(PaneCategory *, ManagedObjectContext *, CoreDataCountObserver *);
};

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : PathPaneContainerWindow(parent)
{
}

MainWindow::~MainWindow()
{
    // The functions go before the observer that counts for them.
    m_allAvailablePaneCategories.clear();
    m_countObserver.reset();
}

PaneCategoryList MainWindow::allAvailablePaneCategoriesWithManagedObjectContext(
    ManagedObjectContext *context, CoreDataCountObserver *countObserver)
{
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
    int order = 1;
    for (const CategoryRow &row : categories) {
        auto category = std::make_shared<PaneCategory>(QString::fromLatin1(row.identifier),
            QColor::fromRgbF(float(row.red), float(row.green), float(row.blue)));
        category->setTitle(text(row.titleKey));
        category->setIcon(BRDrawing_ImagesHelper::imageNamed(QString::fromLatin1(row.icon)));
        category->setOrder(order++);
        category->setGroup(row.group);
        result.append(category);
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

void MainWindow::setManagedObjectContext(ManagedObjectContext *context)
{
    if (m_registryBuilt && context != m_managedObjectContext)
        qCWarning(lcPanes) << "MainWindow: the registry already works in another database";
    m_managedObjectContext = context;
}

const PaneCategoryList &MainWindow::allAvailablePaneCategories()
{
    if (!m_registryBuilt) {
        m_registryBuilt = true;
        m_countObserver = std::make_unique<CoreDataCountObserver>(m_managedObjectContext);
        m_allAvailablePaneCategories =
            allAvailablePaneCategoriesWithManagedObjectContext(m_managedObjectContext, m_countObserver.get());
        if (!m_allAvailablePaneCategories.isEmpty())
            m_familySearchPaneCategoryFunction = m_allAvailablePaneCategories.first()->functionWithIdentifier(
                QString::fromLatin1(MainWindowKeys::FamilySearchIntegrationFunctionIdentifier));
        m_countObserver->initialQueryCounts();
    }
    return m_allAvailablePaneCategories;
}
