#include "app/Application/HandoffController.h"

#include "platform/ClassRegistry.h"

HandoffController::~HandoffController() = default;

std::shared_ptr<HandoffController> HandoffController::create(MyDocumentController *owner)
{
    const QString name = QStringLiteral("HandoffController");
    if (ClassRegistry::canCreate<HandoffController, MyDocumentController *>(name)) {
        if (HandoffController *controller =
                ClassRegistry::create<HandoffController, MyDocumentController *>(name, owner))
            return std::shared_ptr<HandoffController>(controller);
    }
    return std::make_shared<HandoffController>();
}
