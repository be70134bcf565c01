#pragma once

#include "app/MainWindow/PathPaneContainerWindow.h"

#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Registry/CoreDataCountObserver.h"
#include "KinweaveCore/Registry/PaneCategory.h"
#include "KinweaveCore/Registry/PaneCategoryFunction.h"

#include "platform/Notification.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class MainWindowToolbarCategorySegmentedControl;
class MainWindowToolbarCloudControl;
class ManagedObject;
class WindowDocument;
class QAction;
class QMenu;
class QToolBar;
class QToolButton;
class ToolbarItemCustomViewValidationToolbarItem;
class ToolbarLongpressNSButton;

// The window of an open database, a path window: the toolbar with history buttons, the category
// control and the defer-window button over the function bar and the pane of the path. It owns the
// function registry (the six function categories with every function the user can open from the top
// level of the window), tints itself with the colour of the bar's current category, opens an object's
// editor when any component asks for it by notification, and stores its frame when it closes.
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

    // Set-up once the path controller's view is in the window: toolbar, empty path, first category.
    void setPathPaneContainerController(PathPaneContainerController *controller) override;
    WindowDocument *document() const;

    bool respondsToAction(const QString &action) const override;
    void performAction(const QString &action, QObject *sender) override;

    // Selection.
    void selectFunctionWithIdentifier(const QString &identifier);
    // The navigation menu's action: the item's data is a function or a category of any registry.
    void selectFunctionOrCategoryFromMenuItem(QAction *item);
    void updatePaneCategorySegmentedControl();
    void paneCategorySegmentedControlDidChange(MainWindowToolbarCategorySegmentedControl *sender);
    void paneCategorySegmentedControlDidReselectIndex(MainWindowToolbarCategorySegmentedControl *sender);
    MainWindowToolbarCategorySegmentedControl *paneCategorySegmentedControl() const;

    // Toolbar.
    static QStringList toolbarDefaultItemIdentifiers();
    QToolBar *toolbar() const { return m_toolbar; }
    // The toolbar's cloud control, while the toolbar has it.
    MainWindowToolbarCloudControl *cloudControl() const;
    ToolbarItemCustomViewValidationToolbarItem *toolbarItemForItemIdentifier(const QString &identifier);
    bool validateToolbarItem(ToolbarItemCustomViewValidationToolbarItem *item);
    void validateVisibleItems();
    void createDeferredWindow();
    // The long-press menus of the history buttons; none without history that way. The caller owns it.
    QMenu *historyMenuForward(bool forward);
    void jumpToHistoryArray(QAction *item);
    // The pull-down menus, built afresh each time they open.
    QMenu *menuForQuickAccessButton();
    QMenu *menuForLabelsButton();
    // Later parts fill the pull-downs through these.
    using MenuFiller = std::function<void(QMenu *, MainWindow *)>;
    static void setQuickAccessMenuFiller(MenuFiller filler);
    static void setLabelsMenuFiller(MenuFiller filler);

    // The back and forward pair a touch strip shows: enabled segments and what choosing one does.
    bool isHistoryTouchBarSegmentEnabled(int segment) const;
    void segmentedControlForHistoryChanged(int selectedSegment);
    void updateTouchBar();

    // Edit requests: the notification's object is a dictionary with the model object under "object".
    void requestEditForObject(const Notification &notification);
    void delayedEditObject(ManagedObject *object, ManagedObjectContext *objectContext);
    void updateFamilySearchCount(bool loggedIn, int results);
    // The FamilySearch function's badge follows the document's login (and the task results).
    void initFamilySearchObserve();
    void familySearchStatusChanged();

    // The frame as the setting holds it, and back ("{{x, y}, {w, h}}").
    static QString stringFromRect(const QRect &rect);
    static QRect rectFromString(const QString &string);

protected:
    void closeEvent(QCloseEvent *event) override;
    void windowWillClose() override;
    void changeEvent(QEvent *event) override;

private:
    void initToolbar();
    void currentPaneCategoryDidChange();
    void lastKnownCategoryColorDidChange();
    ToolbarItemCustomViewValidationToolbarItem *makeToolbarItem(const QString &identifier);
    bool currentPaneCanBeDeferred() const;

    QPointer<ManagedObjectContext> m_managedObjectContext;
    bool m_availableFunctionsBarViewObserversAdded = false;
    QPointer<PaneCategory> m_lastKnownCurrentPaneCategory;
    QMetaObject::Connection m_lastKnownColorConnection;
    QToolBar *m_toolbar = nullptr;
    QHash<QString, ToolbarItemCustomViewValidationToolbarItem *> m_toolbarItems;
    QPointer<MainWindowToolbarCategorySegmentedControl> m_categoryControl;
    QPointer<MainWindowToolbarCloudControl> m_cloudControl;
    QPointer<ToolbarLongpressNSButton> m_historyBackButton;
    QPointer<ToolbarLongpressNSButton> m_historyForwardButton;
    bool m_historyTouchBarSegmentEnabled[2] = {false, false};
    QTimer m_validationTimer;
    bool m_didStoreFrame = false;
    PaneCategoryList m_allAvailablePaneCategories;
    bool m_registryBuilt = false;
    std::unique_ptr<CoreDataCountObserver> m_countObserver;
    QPointer<PaneCategoryFunction> m_familySearchPaneCategoryFunction;
    bool m_familySearchObserved = false;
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
// Posted by any component that wants an object's editor opened; object: {"object": the model object}.
inline constexpr char ShowEditForObjectNotificationName[] = "ShowEditForObjectNotificationName";
inline constexpr char ShowEditForObjectObjectKey[] = "object";
// The frame of a database's main window, followed by the package path.
inline constexpr char WindowPositionOfFilePrefix[] = "WindowPositionOfFile_";
// Toolbar item identifiers, in toolbar order.
inline constexpr char HistoryBackItemIdentifier[] = "HistoryBackItem";
inline constexpr char HistoryForwardItemIdentifier[] = "HistoryForwardItem";
inline constexpr char PaneCategorySegmentedControlItemIdentifier[] = "PaneCategorySegmentedControlItem";
inline constexpr char CloudControlItemIdentifier[] = "CloudControlItem";
inline constexpr char DeferWindowItemIdentifier[] = "DeferWindowItem";
inline constexpr char QuickAccessItemIdentifier[] = "QuickAccessItem";
inline constexpr char LabelsItemIdentifier[] = "LabelsItem";
} // namespace MainWindowKeys
