/*
 * Assembles a window's menu bar from command tables: a menu names an action, and addCommand finds
 * the row that supplies its title and shortcut. The rows come from the document, the document
 * controller and the window's own list, joined by commandItems and indexed once for the whole
 * program. An action without a row is logged and left out, so a new menu item needs a row in one
 * of those tables first. Two parts go beyond the tables: Undo and Redo are retitled whenever the
 * Edit menu opens, and the navigation menu is filled by NavigationMenuController.
 */
#include "app/Application/Menus/MainMenu.h"

#include "app/Application/ApplicationLogging.h"
#include "app/Application/Documents/MyDocument.h"
#include "app/Application/Documents/MyDocumentController.h"
#include "app/Application/Menus/NavigationMenuController.h"
#include "app/Controls/ApplicationTexts.h"
#include "app/MainWindow/MainWindow.h"

#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/UndoManager.h"
#include "KinweaveCore/Registry/PaneCategory.h"

#include "platform/Widgets/CommandTable.h"
#include "platform/Widgets/ResponderChain.h"

#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {
QString text(const char *key)
{
    return ApplicationTexts::mainTableText(QLatin1String(key));
}

// The commands that the window, its panes and its text fields answer by themselves, each in the
// way of its own kind.
const QList<CommandItem> &windowCommandItems()
{
    // Each row holds the action name, the key of its title and the shortcut; empty braces mean no
    // shortcut, as for Delete. The list is a static local, so the returned reference stays valid
    // between calls.
    static const QList<CommandItem> items = {
        {QLatin1String(MainWindowKeys::PerformCloseAction), "_MainMenu_Close", QKeySequence::Close},
        {QLatin1String(MainWindowKeys::PerformMiniaturizeAction), "_MainMenu_Minimize",
            QKeyCombination(Qt::CTRL | Qt::Key_M)},
        {QLatin1String(MainWindowKeys::GoBackInHistoryAction), "_MainMenu_Back", QKeySequence::Back},
        {QLatin1String(MainWindowKeys::GoForwardInHistoryAction), "_MainMenu_Forward", QKeySequence::Forward},
        {QLatin1String(MainWindowKeys::CloseCurrentPaneAction), "_MainMenu_ClosePane",
            QKeyCombination(Qt::CTRL | Qt::SHIFT | Qt::Key_W)},
        {QLatin1String(MainMenu::cutAction), "_MainMenu_Cut", QKeySequence::Cut},
        {QLatin1String(MainMenu::copyAction), "_MainMenu_Copy", QKeySequence::Copy},
        {QLatin1String(MainMenu::pasteAction), "_MainMenu_Paste", QKeySequence::Paste},
        {QLatin1String(MainMenu::deleteAction), "_MainMenu_Delete", {}},
        {QLatin1String(MainMenu::selectAllAction), "_MainMenu_SelectAll", QKeySequence::SelectAll},
    };
    return items;
}

// The item of a command, titled and with the shortcut of its row.
void addCommand(QMenu *menu, const char *action)
{
    // The index is built on the first call and kept, so rows that a table gained afterwards would
    // not be found.
    static const QHash<QString, CommandItem> rows = [] {
        QHash<QString, CommandItem> rows;
        for (const CommandItem &item : MainMenu::commandItems())
            rows.insert(item.action, item);
        return rows;
    }();
    const QString name = QLatin1String(action);
    const auto row = rows.constFind(name);
    // The name must match the row exactly, including the trailing colon. A miss costs this one
    // item; the rest of the menu is still built.
    if (row == rows.cend()) {
        qCWarning(lcApplication) << "The menu item" << name << "has no command";
        return;
    }
    ResponderChain::addAction(menu, text(row->titleKey), name, row->shortcut.sequence());
}

// Undo and Redo say which step they take back or again ("Undo Description"), as the database's undo
// manager names it; a responder other than the database keeps the plain titles.
void nameUndoItemsWhenShown(QMenu *edit, QWidget *window)
{
    // The titles are worked out at each opening, because the step to undo changes while the bar
    // exists. Passing edit as the context object ends the connection together with the menu.
    QObject::connect(edit, &QMenu::aboutToShow, edit, [edit, window] {
        // The search starts from the top-level window. If nobody answers undo, or the one who does
        // is not a MyDocument, the cast gives null, and so do the context and the undo manager
        // derived from it.
        auto *document = dynamic_cast<MyDocument *>(ResponderChain::targetForAction(
            QLatin1String(MainMenu::undoAction), window ? window->window() : nullptr));
        ManagedObjectContext *context = document ? document->managedObjectContext() : nullptr;
        UndoManager *undo = context ? context->undoManager() : nullptr;
        // An empty step selects the plain title; otherwise the step fills the placeholder in the
        // named one. Both callers pass an empty string when there is nothing to undo or redo, so a
        // title from an earlier opening is reset.
        const auto name = [](const char *plainKey, const char *namedKey, const QString &step) {
            return step.isEmpty() ? text(plainKey) : text(namedKey).arg(step);
        };
        // Items are recognised by their action property, not by position or text, since the text
        // is what changes here. Separators and other commands match neither name and keep their
        // titles.
        for (QAction *item : edit->actions()) {
            const QString action = item->property(ResponderChain::actionPropertyName).toString();
            if (action == QLatin1String(MainMenu::undoAction))
                item->setText(name("_MainMenu_Undo", "_MainMenu_UndoNamed",
                    undo && undo->canUndo() ? undo->undoActionName() : QString()));
            else if (action == QLatin1String(MainMenu::redoAction))
                item->setText(name("_MainMenu_Redo", "_MainMenu_RedoNamed",
                    undo && undo->canRedo() ? undo->redoActionName() : QString()));
        }
    });
}

QMenu *addMenu(QMenuBar *bar, const char *titleKey, const char *objectName)
{
    QMenu *menu = bar->addMenu(text(titleKey));
    menu->setObjectName(QString::fromLatin1(objectName));
    ResponderChain::validateWhenShown(menu);
    return menu;
}

// Keeps a registry copy for the navigation menu of a window made without a document controller.
class MainMenu_Registry : public QObject
{
public:
    MainMenu_Registry(const PaneCategoryList &categories, QObject *parent)
        : QObject(parent)
        , categories(categories)
    {
    }
    PaneCategoryList categories;
};

// Prefers the categories the document controller already holds, so that windows share one set.
// Without a controller, or while its list is empty, the menu gets a set of its own.
void fillNavigationMenu(QMenu *menu, QWidget *window)
{
    MyDocumentController *documents = MyDocumentController::sharedDocumentController();
    const NavigationMenuController *navigation = documents ? documents->navigationMenuController() : nullptr;
    if (navigation && !navigation->paneCategoriesForKeyboardNavigation().isEmpty()) {
        NavigationMenuController::rebuildNavigationMenu(
            menu, navigation->paneCategoriesForKeyboardNavigation());
    } else {
        // The entries built next hold bare pointers to the categories, so the registry is made a
        // child of the menu to keep them alive for as long as it exists.
        auto *registry = new MainMenu_Registry(
            MainWindow::allAvailablePaneCategoriesWithManagedObjectContext(nullptr, nullptr), menu);
        NavigationMenuController::rebuildNavigationMenu(menu, registry->categories);
    }
    // Rebuilding gives the function items no shortcuts. They are assigned here, as they depend on
    // which category is current in this window.
    NavigationMenuController::updateShortcutsOfMenuForWindow(menu, window);
}
} // namespace

QList<CommandItem> MainMenu::commandItems()
{
    // The order matters to addCommand: for an action found in more than one table, the later row
    // wins.
    return MyDocument::commands().items() + MyDocumentController::commands().items() + windowCommandItems();
}

QMenuBar *MainMenu::installInWindow(QWidget *window)
{
    if (!window)
        return nullptr;
    // A second call returns the bar already there, recognised by its name among the window's
    // direct children, and neither refills nor moves it.
    if (QMenuBar *existing =
            window->findChild<QMenuBar *>(QStringLiteral("MainMenu"), Qt::FindDirectChildrenOnly))
        return existing;
    auto *bar = new QMenuBar(window);
    bar->setObjectName(QStringLiteral("MainMenu"));

    QMenu *file = addMenu(bar, "_MainMenu_FileMenu", "FileMenu");
    addCommand(file, newDocumentAction);
    addCommand(file, openDocumentAction);
    addCommand(file, openSharedTreeAction);
    addCommand(file, importGedcomFileAction);
    addCommand(file, addGedcomFileAction);
    addCommand(file, mergeGedcomFileAction);
    file->addSeparator();
    // The row for this command is registered under the MainWindowKeys constant, while the menu
    // asks with MainMenu's own. The two strings must stay equal or the item disappears with a
    // warning; the same holds for performMiniaturize.
    addCommand(file, performCloseAction);
    addCommand(file, saveDocumentAction);
    file->addSeparator();
    addCommand(file, exportGedcomFileAction);
    addCommand(file, exportKWVAction);
    addCommand(file, createBackupAction);
    addCommand(file, hardResetCloudTreeAction);
    file->addSeparator();
    addCommand(file, runPageLayoutAction);
    addCommand(file, printDocumentAction);
    file->addSeparator();
    addCommand(file, terminateAction);

    QMenu *edit = addMenu(bar, "_MainMenu_EditMenu", "EditMenu");
    addCommand(edit, undoAction);
    addCommand(edit, redoAction);
    nameUndoItemsWhenShown(edit, window);
    edit->addSeparator();
    addCommand(edit, cutAction);
    addCommand(edit, copyAction);
    addCommand(edit, pasteAction);
    addCommand(edit, deleteAction);
    addCommand(edit, selectAllAction);
    edit->addSeparator();
    addCommand(edit, performSearchAction);
    addCommand(edit, openSearchAndReplaceSheetAction);
    addCommand(edit, openEditLabelsSheetAction);
    addCommand(edit, openEditSourceRepositoriesSheetAction);
    // This submenu is not made by addMenu, so its object name and its validation on showing have
    // to be set by hand.
    QMenu *types = edit->addMenu(text("_MainMenu_EditConclusionTypes"));
    types->setObjectName(QStringLiteral("EditConclusionTypesMenu"));
    ResponderChain::validateWhenShown(types);
    addCommand(types, editPersonEventTypesAction);
    addCommand(types, editFamilyEventTypesAction);
    addCommand(types, editPersonFactTypesAction);
    addCommand(edit, openFindMissingCoordinatesForPlacesSheetAction);
    addCommand(edit, openMergeSheetAction);
    addCommand(edit, openMergePersonsSheetAction);
    addCommand(edit, openAdressBookImportAction);
    addCommand(edit, showSlideshowConfigurationSheetAction);
    addCommand(edit, resetKekuleNumbersAction);
    edit->addSeparator();
    addCommand(edit, showPreferencesAction);

    QMenu *view = addMenu(bar, "_MainMenu_ViewMenu", "ViewMenu");
    addCommand(view, MainWindowKeys::GoBackInHistoryAction);
    addCommand(view, MainWindowKeys::GoForwardInHistoryAction);
    addCommand(view, MainWindowKeys::CloseCurrentPaneAction);

    QMenu *navigation = addMenu(bar, "_MainMenu_NavigationMenu", "NavigationMenu");
    fillNavigationMenu(navigation, window);

    QMenu *windows = addMenu(bar, "_MainMenu_WindowMenu", "WindowMenu");
    addCommand(windows, performMiniaturizeAction);
    windows->addSeparator();
    addCommand(windows, showStartupWindowAction);
    addCommand(windows, showObjectListsAction);

    QMenu *help = addMenu(bar, "_MainMenu_HelpMenu", "HelpMenu");
    addCommand(help, showHelpAction);
    addCommand(help, openVideoTutorialsAction);
    addCommand(help, openFAQsAction);
    addCommand(help, sendFeedbackAction);
    help->addSeparator();
    addCommand(help, showBackupManagerAction);

    // A main window has its own place for a menu bar; another widget shows it through its layout,
    // which must therefore be set before this call. Without a layout the bar remains a plain child
    // that nothing positions.
    if (auto *main = qobject_cast<QMainWindow *>(window))
        main->setMenuBar(bar);
    else if (window->layout())
        window->layout()->setMenuBar(bar);
    return bar;
}
