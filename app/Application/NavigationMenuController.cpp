/*
 * Chooses the navigation menu controller: a registered implementation is built with the owner and
 * handed to the shared pointer, while the base, used when none is registered or creation gives
 * null, is built without the owner.
 */
#include "app/Application/NavigationMenuController.h"

#include "platform/ClassRegistry.h"

NavigationMenuController::~NavigationMenuController() = default;

std::shared_ptr<NavigationMenuController> NavigationMenuController::create(MyDocumentController *owner)
{
    const QString name = QStringLiteral("NavigationMenuController");
    if (ClassRegistry::canCreate<NavigationMenuController, MyDocumentController *>(name)) {
        if (NavigationMenuController *controller =
                ClassRegistry::create<NavigationMenuController, MyDocumentController *>(name, owner))
            return std::shared_ptr<NavigationMenuController>(controller);
    }
    return std::make_shared<NavigationMenuController>();
}
