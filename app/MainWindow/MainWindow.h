#pragma once

#include "app/MainWindow/PathPaneContainerWindow.h"

#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Registry/CoreDataCountObserver.h"
#include "KinweaveCore/Registry/PaneCategory.h"
#include "KinweaveCore/Registry/PaneCategoryFunction.h"

#include <QPointer>
#include <QString>

#include <memory>

// The window of an open database, a path window. So far it holds the function registry: the six function
// categories with every function the user can open from the top level of the window.
//
// allAvailablePaneCategoriesWithManagedObjectContext builds a fresh copy of the registry each time;
// with a context each function's description works in it, and with a count observer the counted
// functions follow the numbers of their objects. The window keeps one copy, built on first use.
class MainWindow : public PathPaneContainerWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // The registry; either argument may be none (a copy for menus and preferences carries no counts).
    static PaneCategoryList allAvailablePaneCategoriesWithManagedObjectContext(
        ManagedObjectContext *context, CoreDataCountObserver *countObserver);
    // Append one category's functions in their order.
    static void fillEditCategory(
        PaneCategory *category, ManagedObjectContext *context, CoreDataCountObserver *countObserver);
    static void fillChartsCategory(
        PaneCategory *category, ManagedObjectContext *context, CoreDataCountObserver *countObserver);
    static void fillViewCategory(
        PaneCategory *category, ManagedObjectContext *context, CoreDataCountObserver *countObserver);
    static void fillReportsCategory(
        PaneCategory *category, ManagedObjectContext *context, CoreDataCountObserver *countObserver);
    static void fillListReportsCategory(
        PaneCategory *category, ManagedObjectContext *context, CoreDataCountObserver *countObserver);
    static void fillPublishCategory(
        PaneCategory *category, ManagedObjectContext *context, CoreDataCountObserver *countObserver);
    // The first function with that identifier, through the categories and their functions in order.
    static PaneCategoryFunction *functionWithIdentifier(
        const QString &identifier, const PaneCategoryList &availablePaneCategories);

    // The database the window shows (its document's context, until the document hands it over).
    ManagedObjectContext *managedObjectContext() const { return m_managedObjectContext; }
    void setManagedObjectContext(ManagedObjectContext *context);

    // The window's registry, built on first use with a count observer on the window's database.
    const PaneCategoryList &allAvailablePaneCategories();
    CoreDataCountObserver *availablePaneCategoriesCountObserver() const { return m_countObserver.get(); }
    PaneCategoryFunction *familySearchPaneCategoryFunction() const
    {
        return m_familySearchPaneCategoryFunction;
    }

private:
    QPointer<ManagedObjectContext> m_managedObjectContext;
    PaneCategoryList m_allAvailablePaneCategories;
    bool m_registryBuilt = false;
    std::unique_ptr<CoreDataCountObserver> m_countObserver;
    QPointer<PaneCategoryFunction> m_familySearchPaneCategoryFunction;
};

namespace MainWindowKeys {
// Identifiers of the categories.
inline constexpr char EditPaneCategoryIdentifier[] = "Edit";
inline constexpr char ChartsPaneCategoryIdentifier[] = "Charts";
inline constexpr char ViewPaneCategoryIdentifier[] = "View";
inline constexpr char ReportsPaneCategoryIdentifier[] = "Reports";
inline constexpr char ListReportsPaneCategoryIdentifier[] = "ListReports";
inline constexpr char PublishPaneCategoryIdentifier[] = "Publish";
// Identifiers of functions other parts of the program look up.
inline constexpr char FamilySearchIntegrationFunctionIdentifier[] = "FamilySearchIntegration";
inline constexpr char SearchFunctionIdentifier[] = "Search";
inline constexpr char ExportGEDCOMFunctionIdentifier[] = "ExportGEDCOM";
// The parameter of the web-site function's pane (0: the export preview).
inline constexpr char WebSiteExportPreviewPaneModeKey[] = "WEBSITE_EXPORT_PREVIEW_PANE_MODE_KEY";
// Posted by a main window when the colour of its current category changed (object: the window).
inline constexpr char MainWindowManuallyDidChangeCategoryColorNotificatinName[] =
    "MainWindowManuallyDidChangeCategoryColorNotificatinName";
// The table of category titles, function titles and count formats.
inline constexpr char CoreFunctionPaneNamesTable[] = "CoreFunctionPaneNames";
} // namespace MainWindowKeys
