#pragma once

#include <QObject>
#include <QPointer>

#include "KinweaveCore/Model/ManagedObjectContext.h"

namespace FamilySearchKeys {
// Posted when the user signs in to FamilySearch or out again (object: the coordinator); panes that
// offer FamilySearch actions rebuild.
inline constexpr char FamilySearchDidLogInNotificationName[] = "FamilySearchDidLogIn";
inline constexpr char FamilySearchDidLogOutNotificationName[] = "FamilySearchDidLogOut";
} // namespace FamilySearchKeys

// The FamilySearch connection of one document: its login state and what the signed-in account may
// do. Until the service client exists nobody can sign in, so every answer is the logged-out one and
// the editors offer none of their FamilySearch actions.
class FamilySearchCoordinator : public QObject
{
    Q_OBJECT
public:
    explicit FamilySearchCoordinator(ManagedObjectContext *context, QObject *parent = nullptr);
    ~FamilySearchCoordinator() override;

    ManagedObjectContext *managedObjectContext() const;
    virtual bool isLoggedIn() const { return false; }
    virtual bool supportsUploadingOfInformation() const { return false; }
    // The signed-in user's entry; none without a current user.
    virtual QObject *currentUserEntry() const { return nullptr; }

private:
    QPointer<ManagedObjectContext> m_context;
};
