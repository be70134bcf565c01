#pragma once

#include "platform/UserActivity.h"

#include <memory>

class MyDocument;
class MyDocumentController;

namespace HandoffKeys {
inline constexpr char ActivityTypeSuffix[] = ".openPaneInTree";
inline constexpr char FunctionPaneIdentifier[] = "functionPaneIdentifier";
inline constexpr char FileName[] = "fileName";
// The program's identifier, which the activity type begins with.
inline constexpr char BundleIdentifier[] = "org.kinweave.Kinweave";
} // namespace HandoffKeys

// Publishes the pane of the frontmost document window as the current user activity and continues
// activities: the database is opened by name from the databases folder and the pane is shown.
// Only databases that take part in cloud synchronisation are continued, as only they exist on
// another machine under the same name.
class HandoffController
{
public:
    HandoffController() = default;
    explicit HandoffController(MyDocumentController *owner)
        : m_owner(owner)
    {
    }
    HandoffController(const HandoffController &) = delete;
    HandoffController &operator=(const HandoffController &) = delete;
    virtual ~HandoffController();

    static QString activityType();

    // Publishes or withdraws the activity for the window now in front.
    virtual void delayedUpdateHandoffState();
    // The published activity, none when withdrawn.
    const UserActivity *currentHandoffActivity() const { return m_activity.get(); }

    // Always answers false (the system is not asked to restore anything); what cannot be
    // continued is told.
    virtual bool continueUserActivity(const UserActivity &activity);
    // The database of the activity's "fileName", when it lies in the databases folder and may be
    // continued; empty otherwise.
    static QString databasePathForContinuing(const QVariantMap &userInfo);
    // Shows the function of the activity in document's window; answers whether one was found.
    static bool showActivityInDocument(const QVariantMap &userInfo, MyDocument *document);

    // The registered implementation, or this base.
    static std::shared_ptr<HandoffController> create(MyDocumentController *owner);

private:
    void withdraw();

    MyDocumentController *m_owner = nullptr;
    std::unique_ptr<UserActivity> m_activity;
};
