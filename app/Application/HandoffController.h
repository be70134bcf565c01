#pragma once

#include <memory>

class MyDocumentController;

// Publishes the pane of the frontmost document window as the current user activity and continues
// activities from elsewhere. This base publishes nothing and is used until an implementation is
// registered in the class registry under the name "HandoffController" (constructor taking the
// document controller).
class HandoffController
{
public:
    HandoffController() = default;
    explicit HandoffController(MyDocumentController *) { }
    HandoffController(const HandoffController &) = delete;
    HandoffController &operator=(const HandoffController &) = delete;
    virtual ~HandoffController();

    // Publishes or withdraws the activity for the window now in front.
    virtual void delayedUpdateHandoffState() { }

    // The registered implementation, or this base.
    static std::shared_ptr<HandoffController> create(MyDocumentController *owner);
};
