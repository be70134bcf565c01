#pragma once

#include "KinweaveCore/Registry/PaneCategory.h"

#include <QList>
#include <QMetaObject>

#include <memory>

class MyDocumentController;
class QMenu;
class QWidget;

// The navigation menu of every window's menu bar: the function categories with Ctrl+Alt+digit and
// a submenu of functions each, and Ctrl+digit on the first ten functions of the category the window
// shows. Menus are rebuilt from one registry copy, never patched.
//
// A Qt menu item is either a command or a submenu, so a category is two entries: the command that
// chooses it, and after a separator the submenu of its functions.
class NavigationMenuController
{
public:
    // Tags told apart as the menu's own entries; anything else in the menu is left alone.
    static constexpr int categoryEntryTag = 1001;
    static constexpr int functionEntryTag = 1004;
    static constexpr char tagPropertyName[] = "navigationTag";
    static constexpr char menuObjectName[] = "NavigationMenu";

    NavigationMenuController() = default;
    explicit NavigationMenuController(MyDocumentController *) { }
    NavigationMenuController(const NavigationMenuController &) = delete;
    NavigationMenuController &operator=(const NavigationMenuController &) = delete;
    virtual ~NavigationMenuController();

    virtual void initKeyboardNavigation();
    virtual void teardownKeyboardNavigation();
    // Rebuilds the navigation menu of every window.
    virtual void updateNavigationMenu();
    virtual void updateShortcutsForWindow(QWidget *window);

    // Rebuilds one menu from the list (kept by whoever calls) and gives its functions the shortcuts
    // of window's category.
    static void rebuildNavigationMenu(QMenu *menu, const PaneCategoryList &categories);
    static void updateShortcutsOfMenuForWindow(QMenu *menu, QWidget *window);

    const PaneCategoryList &paneCategoriesForKeyboardNavigation() const { return m_categories; }
    // For a registry other than the program's; observed like it.
    void setPaneCategoriesForKeyboardNavigation(const PaneCategoryList &categories);

    static QList<QMenu *> allNavigationMenus();

    // The registered implementation, or this base.
    static std::shared_ptr<NavigationMenuController> create(MyDocumentController *owner);

private:
    void observeCategories();
    void stopObserving();

    PaneCategoryList m_categories;
    bool m_taken = false;
    QList<QMetaObject::Connection> m_connections;
};
