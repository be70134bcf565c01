#pragma once

#include <memory>

class MyDocumentController;
class QWidget;

// The navigation menu of the main menu: the function categories with their functions, and the
// digit shortcuts of the functions of the key window's category. It is built from the function
// registry; this base builds nothing and is used until an implementation is registered in the class
// registry under the name "NavigationMenuController" (constructor taking the document controller).
class NavigationMenuController
{
public:
    NavigationMenuController() = default;
    explicit NavigationMenuController(MyDocumentController *) { }
    NavigationMenuController(const NavigationMenuController &) = delete;
    NavigationMenuController &operator=(const NavigationMenuController &) = delete;
    virtual ~NavigationMenuController();

    virtual void initKeyboardNavigation() { }
    virtual void teardownKeyboardNavigation() { }
    virtual void updateNavigationMenu() { }
    virtual void updateShortcutsForWindow(QWidget *) { }

    // The registered implementation, or this base.
    static std::shared_ptr<NavigationMenuController> create(MyDocumentController *owner);
};
