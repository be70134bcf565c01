/*
 * Builds a main window's menu bar, whose items carry a title, an action name and perhaps a
 * shortcut, and are handed to ResponderChain instead of being connected to a handler here.
 * installInWindow creates the bar, fills the menus in the order in which they appear and attaches
 * the bar at the end; a window that already has one gets that one back. Titles are looked up by
 * key while the bar is built, and nothing here retitles it later. The navigation menu is generated
 * from the pane categories, which must live as long as the items pointing at them.
 */
#include "app/Application/MainMenu.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/MainWindow/MainWindow.h"

#include "KinweaveCore/Registry/PaneCategory.h"
#include "KinweaveCore/Registry/PaneCategoryFunction.h"

#include "platform/Widgets/ResponderChain.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {
QString text(const char *key)
{
    return ApplicationTexts::mainTableText(QLatin1String(key));
}

QString action(const char *name)
{
    return QString::fromLatin1(name);
}

// Sets up a top-level menu with its title, a name to find it by and validation on showing; a menu
// added straight to the bar would lack the last two.
QMenu *addMenu(QMenuBar *bar, const char *titleKey, const char *objectName)
{
    QMenu *menu = bar->addMenu(text(titleKey));
    menu->setObjectName(QString::fromLatin1(objectName));
    ResponderChain::validateWhenShown(menu);
    return menu;
}

// Keeps the registry copy of the navigation menu alive as long as the menu.
class MainMenu_Registry : public QObject
{
public:
    // Copies the list, so its shared pointers keep the categories alive whatever the caller does
    // with its own list.
    MainMenu_Registry(const PaneCategoryList &categories, QObject *parent)
        : QObject(parent)
        , categories(categories)
    {
    }
    PaneCategoryList categories;
};

// Lists the categories twice, first as commands and then as submenus of their functions. Both
// kinds of item send the same action, so the receiver has to tell them apart by the object in the
// item's data.
void fillNavigationMenu(QMenu *menu)
{
    // The items store bare pointers, which keep nothing alive. The registry has to be a child of
    // the menu, or the categories could go while items still point at them.
    auto *registry = new MainMenu_Registry(
        MainWindow::allAvailablePaneCategoriesWithManagedObjectContext(nullptr, nullptr), menu);
    const QString select = QString::fromLatin1(MainWindowKeys::SelectFunctionOrCategoryFromMenuItemAction);
    int digit = 1;
    for (const std::shared_ptr<PaneCategory> &category : registry->categories) {
        // Adding the digit to Qt::Key_0 gives the key: the third category gets Ctrl+Alt+3. From
        // the tenth on the sequence is empty, since Key_0 + 10 is no longer a digit key.
        QAction *categoryItem = ResponderChain::addAction(menu, category->title(), select,
            digit <= 9 ? QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key(Qt::Key_0 + digit)) : QKeySequence());
        categoryItem->setObjectName(QStringLiteral("category_") + category->identifier());
        // Stored as the base type QObject *, the same type used for functions below, so a reader
        // can take either out in one way and cast to find out which it has.
        categoryItem->setData(QVariant::fromValue<QObject *>(category.get()));
        ++digit;
    }
    // A Qt menu item is either a command or a submenu: the functions follow in a submenu per category.
    menu->addSeparator();
    for (const std::shared_ptr<PaneCategory> &category : registry->categories) {
        QMenu *submenu = menu->addMenu(category->title());
        submenu->setObjectName(QStringLiteral("functions_") + category->identifier());
        ResponderChain::validateWhenShown(submenu);
        for (PaneCategoryFunction *function : category->orderedFunctions()) {
            // Disabled functions are left out when the menu is filled, not greyed out. A category
            // with no enabled function still gets its submenu, which is then empty.
            if (!function->enabled())
                continue;
            QAction *item = ResponderChain::addAction(submenu, function->title(), select);
            item->setObjectName(QStringLiteral("function_") + function->functionIdentifier());
            item->setData(QVariant::fromValue<QObject *>(function));
        }
    }
}
} // namespace

QMenuBar *MainMenu::installInWindow(QMainWindow *window)
{
    if (!window)
        return nullptr;
    // Only direct children count, so a bar of the same name deeper inside the window's content is
    // not mistaken for the window's own.
    if (QMenuBar *existing =
            window->findChild<QMenuBar *>(QStringLiteral("MainMenu"), Qt::FindDirectChildrenOnly))
        return existing;
    auto *bar = new QMenuBar(window);
    bar->setObjectName(QStringLiteral("MainMenu"));

    QMenu *file = addMenu(bar, "_MainMenu_FileMenu", "FileMenu");
    // Standard keys such as QKeySequence::New resolve to the platform's own binding. Where a
    // platform has none, the sequence is empty and the item has no shortcut.
    ResponderChain::addAction(
        file, text("_MainMenu_NewDatabase"), action(newDocumentAction), QKeySequence::New);
    ResponderChain::addAction(
        file, text("_MainMenu_OpenDatabase"), action(openDocumentAction), QKeySequence::Open);
    ResponderChain::addAction(file, text("_MainMenu_ImportGedcom"), action(importGedcomFileAction),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I));
    file->addSeparator();
    ResponderChain::addAction(file, text("_MainMenu_Close"), action(performCloseAction), QKeySequence::Close);
    ResponderChain::addAction(file, text("_MainMenu_Save"), action(saveDocumentAction), QKeySequence::Save);
    file->addSeparator();
    ResponderChain::addAction(file, text("_MainMenu_PageSetup"), action(runPageLayoutAction));
    ResponderChain::addAction(
        file, text("_MainMenu_Print"), action(printDocumentAction), QKeySequence::Print);
    file->addSeparator();
    ResponderChain::addAction(file, text("_MainMenu_Quit"), action(terminateAction), QKeySequence::Quit);

    QMenu *edit = addMenu(bar, "_MainMenu_EditMenu", "EditMenu");
    ResponderChain::addAction(edit, text("_MainMenu_Undo"), action(undoAction), QKeySequence::Undo);
    ResponderChain::addAction(edit, text("_MainMenu_Redo"), action(redoAction), QKeySequence::Redo);
    edit->addSeparator();
    ResponderChain::addAction(edit, text("_MainMenu_Cut"), action(cutAction), QKeySequence::Cut);
    ResponderChain::addAction(edit, text("_MainMenu_Copy"), action(copyAction), QKeySequence::Copy);
    ResponderChain::addAction(edit, text("_MainMenu_Paste"), action(pasteAction), QKeySequence::Paste);
    ResponderChain::addAction(edit, text("_MainMenu_Delete"), action(deleteAction));
    ResponderChain::addAction(
        edit, text("_MainMenu_SelectAll"), action(selectAllAction), QKeySequence::SelectAll);
    edit->addSeparator();
    ResponderChain::addAction(
        edit, text("_MainMenu_Preferences"), action(showPreferencesAction), QKeySequence::Preferences);

    QMenu *view = addMenu(bar, "_MainMenu_ViewMenu", "ViewMenu");
    ResponderChain::addAction(view, text("_MainMenu_Back"),
        QString::fromLatin1(MainWindowKeys::GoBackInHistoryAction), QKeySequence::Back);
    ResponderChain::addAction(view, text("_MainMenu_Forward"),
        QString::fromLatin1(MainWindowKeys::GoForwardInHistoryAction), QKeySequence::Forward);
    ResponderChain::addAction(view, text("_MainMenu_ClosePane"),
        QString::fromLatin1(MainWindowKeys::CloseCurrentPaneAction),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W));

    QMenu *navigation = addMenu(bar, "_MainMenu_NavigationMenu", "NavigationMenu");
    fillNavigationMenu(navigation);

    QMenu *windows = addMenu(bar, "_MainMenu_WindowMenu", "WindowMenu");
    ResponderChain::addAction(windows, text("_MainMenu_Minimize"), action(performMiniaturizeAction),
        QKeySequence(Qt::CTRL | Qt::Key_M));
    windows->addSeparator();
    ResponderChain::addAction(windows, text("_MainMenu_ShowWelcomeWindow"), action(showStartupWindowAction),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_1));

    QMenu *help = addMenu(bar, "_MainMenu_HelpMenu", "HelpMenu");
    ResponderChain::addAction(
        help, text("_MainMenu_QuickstartGuide"), action(showHelpAction), QKeySequence::HelpContents);
    ResponderChain::addAction(help, text("_MainMenu_VideoTutorials"), action(openVideoTutorialsAction));
    ResponderChain::addAction(help, text("_MainMenu_FAQs"), action(openFAQsAction));
    ResponderChain::addAction(help, text("_MainMenu_SendFeedback"), action(sendFeedbackAction));
    help->addSeparator();
    ResponderChain::addAction(help, text("_MainMenu_BackupManager"), action(showBackupManagerAction));

    // The window takes over the bar here and keeps it as a direct child, which is what the lookup
    // at the top relies on when called again.
    window->setMenuBar(bar);
    return bar;
}
