/*
 * Fills the navigation menus of the open windows from one list of pane categories and keeps them
 * up to date. Taking a list, by initKeyboardNavigation or by setting one, also subscribes to its
 * categories, and a change in their functions rebuilds each menu found. The entries point at
 * categories without owning them, so teardown removes the entries before it releases the list.
 * Tags on the entries tell a rebuild which ones to remove, and shortcuts are assigned separately
 * because they depend on each window's current category.
 */
#include "app/Application/Menus/NavigationMenuController.h"

#include "app/MainWindow/AvailableFunctionsBarView.h"
#include "app/MainWindow/MainWindow.h"

#include "KinweaveCore/Registry/PaneCategoryFunction.h"

#include "platform/ClassRegistry.h"
#include "platform/Widgets/ResponderChain.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {
// An item that was never tagged has no such property, and the empty variant converts to 0.
int tagOf(const QAction *item)
{
    return item->property(NavigationMenuController::tagPropertyName).toInt();
}

QWidget *windowOfMenu(QMenu *menu)
{
    // A menu is a window of its own: the window it belongs to is that of its menu bar.
    QWidget *widget = menu;
    while (qobject_cast<QMenu *>(widget) && widget->parentWidget())
        widget = widget->parentWidget();
    return widget ? widget->window() : nullptr;
}

// Gives null for a window of another kind, or one without a functions bar; callers then treat no
// category as current.
PaneCategory *currentCategoryOfWindow(QWidget *window)
{
    auto *pathWindow = qobject_cast<PathPaneContainerWindow *>(window);
    AvailableFunctionsBarView *bar = pathWindow ? pathWindow->availableFunctionsBarView() : nullptr;
    return bar ? bar->currentPaneCategory() : nullptr;
}

void removeOwnEntries(QMenu *menu)
{
    // Works on a copy of the action list, since the loop removes actions from the menu.
    const QList<QAction *> items = menu->actions();
    for (QAction *item : items) {
        if (tagOf(item) != NavigationMenuController::categoryEntryTag)
            continue;
        menu->removeAction(item);
        // Deletion of the submenu waits for the event loop, so it is not destroyed while one of
        // its own signals may still be running. Its function items go with it.
        if (QMenu *submenu = item->menu())
            submenu->deleteLater();
        // The action of a submenu belongs to that submenu and goes with it; deleting it here as
        // well would be wrong. Commands and separators owned by the menu are deleted at once.
        if (item->parent() == menu)
            delete item;
    }
}
} // namespace

NavigationMenuController::~NavigationMenuController()
{
    // The connections capture this but have the category as their context, so a category that
    // outlives the controller would otherwise call into a destroyed object.
    stopObserving();
}

void NavigationMenuController::initKeyboardNavigation()
{
    if (m_taken)
        return;
    m_taken = true;
    // A list that is already present is kept; the default set is fetched only when there is none.
    if (m_categories.isEmpty())
        m_categories = MainWindow::allAvailablePaneCategoriesWithManagedObjectContext(nullptr, nullptr);
    observeCategories();
}

void NavigationMenuController::teardownKeyboardNavigation()
{
    stopObserving();
    // The entries point at the categories about to go.
    for (QMenu *menu : allNavigationMenus())
        removeOwnEntries(menu);
    m_categories.clear();
    m_taken = false;
}

void NavigationMenuController::setPaneCategoriesForKeyboardNavigation(const PaneCategoryList &categories)
{
    // Must come before the list is replaced, so that the old categories no longer trigger updates.
    stopObserving();
    m_categories = categories;
    m_taken = true;
    observeCategories();
}

void NavigationMenuController::observeCategories()
{
    for (const std::shared_ptr<PaneCategory> &category : std::as_const(m_categories)) {
        m_connections << QObject::connect(category.get(), &PaneCategory::functionsChanged, category.get(),
            [this] { updateNavigationMenu(); });
    }
}

void NavigationMenuController::stopObserving()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        QObject::disconnect(connection);
    m_connections.clear();
}

QList<QMenu *> NavigationMenuController::allNavigationMenus()
{
    QList<QMenu *> menus;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        auto *bar = window->findChild<QMenuBar *>(QStringLiteral("MainMenu"), Qt::FindDirectChildrenOnly);
        if (QMenu *menu = bar ? bar->findChild<QMenu *>(QLatin1String(menuObjectName)) : nullptr)
            menus << menu;
    }
    return menus;
}

void NavigationMenuController::updateNavigationMenu()
{
    // After teardown the list is empty, and rebuilding from it would only leave a bare separator
    // in each menu.
    if (!m_taken)
        return;
    for (QMenu *menu : allNavigationMenus()) {
        rebuildNavigationMenu(menu, m_categories);
        updateShortcutsOfMenuForWindow(menu, windowOfMenu(menu));
    }
}

void NavigationMenuController::updateShortcutsForWindow(QWidget *window)
{
    for (QMenu *menu : allNavigationMenus()) {
        if (windowOfMenu(menu) == window)
            updateShortcutsOfMenuForWindow(menu, window);
    }
}

void NavigationMenuController::rebuildNavigationMenu(QMenu *menu, const PaneCategoryList &categories)
{
    if (!menu)
        return;
    // Removing the old entries first makes repeated calls safe from duplicates; entries without
    // the category tag stay, and the new ones are added after them.
    removeOwnEntries(menu);
    const QString select = QString::fromLatin1(MainWindowKeys::SelectFunctionOrCategoryFromMenuItemAction);
    int number = 1;
    for (const std::shared_ptr<PaneCategory> &category : categories) {
        QAction *entry = ResponderChain::addAction(menu, category->title(), select,
            number <= 9 ? QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key(Qt::Key_0 + number)) : QKeySequence());
        entry->setObjectName(QStringLiteral("category_") + category->identifier());
        entry->setData(QVariant::fromValue<QObject *>(category.get()));
        entry->setProperty(tagPropertyName, categoryEntryTag);
        ++number;
    }
    QAction *separator = menu->addSeparator();
    // The separator carries the tag too, or each rebuild would leave another one behind.
    separator->setProperty(tagPropertyName, categoryEntryTag);
    for (const std::shared_ptr<PaneCategory> &category : categories) {
        auto *submenu = new QMenu(category->title(), menu);
        submenu->setObjectName(QStringLiteral("functions_") + category->identifier());
        submenu->setProperty("categoryIdentifier", category->identifier());
        ResponderChain::validateWhenShown(submenu);
        QAction *entry = menu->addMenu(submenu);
        entry->setProperty(tagPropertyName, categoryEntryTag);
        const PaneCategoryFunction *previous = nullptr;
        for (PaneCategoryFunction *function : category->orderedFunctions()) {
            // A line goes in wherever the auxiliary flag changes between neighbours: for no, no,
            // yes it stands before the third function.
            if (previous && previous->isAuxiliaryFunction() != function->isAuxiliaryFunction())
                submenu->addSeparator();
            QAction *item = ResponderChain::addAction(submenu, function->title(), select);
            item->setObjectName(QStringLiteral("function_") + function->functionIdentifier());
            item->setData(QVariant::fromValue<QObject *>(function));
            item->setProperty(tagPropertyName, functionEntryTag);
            previous = function;
        }
    }
}

void NavigationMenuController::updateShortcutsOfMenuForWindow(QMenu *menu, QWidget *window)
{
    if (!menu)
        return;
    const PaneCategory *current = currentCategoryOfWindow(window);
    for (QAction *entry : menu->actions()) {
        QMenu *submenu = entry->menu();
        // The plain category commands share this tag but have no submenu, so they are passed over
        // and keep their Ctrl+Alt shortcuts.
        if (tagOf(entry) != categoryEntryTag || !submenu)
            continue;
        const bool isCurrent =
            current && submenu->property("categoryIdentifier").toString() == current->identifier();
        int count = 0;
        for (QAction *item : submenu->actions()) {
            // Separators inside a submenu are untagged and must not use up a number.
            if (tagOf(item) == 0)
                continue;
            // Counting starts at 0, so the first function gets Ctrl+0 and the tenth Ctrl+9. Other
            // submenus are cleared, because the same key on two items in one window would be
            // ambiguous.
            if (isCurrent && count <= 9) {
                item->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + count)));
                item->setShortcutContext(Qt::WindowShortcut);
            } else {
                item->setShortcut(QKeySequence());
            }
            ++count;
        }
    }
}

std::shared_ptr<NavigationMenuController> NavigationMenuController::create(MyDocumentController *owner)
{
    const QString name = QStringLiteral("NavigationMenuController");
    // A class registered under this name takes precedence and receives the owner. If none is
    // registered, or creation returns null, a plain controller is made, without the owner.
    if (ClassRegistry::canCreate<NavigationMenuController, MyDocumentController *>(name)) {
        if (NavigationMenuController *controller =
                ClassRegistry::create<NavigationMenuController, MyDocumentController *>(name, owner))
            return std::shared_ptr<NavigationMenuController>(controller);
    }
    return std::make_shared<NavigationMenuController>();
}
