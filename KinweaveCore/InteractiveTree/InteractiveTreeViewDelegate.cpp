/*
 * Gives each delegate operation a default body, so an owner overrides just the ones it cares
 * about. Notifications do nothing, and the operations that return a value answer with a fixed one.
 * The engine calls these through the base class, so the defaults decide how a tree behaves when
 * its owner stays silent.
 */
#include "KinweaveCore/InteractiveTree/InteractiveTreeViewDelegate.h"

InteractiveTreeViewDelegate::~InteractiveTreeViewDelegate() = default;

void InteractiveTreeViewDelegate::interactiveTreeViewDidClickOnInfo(
    InteractiveTreeView *, InteractiveTreeViewBaseInfo *, int, const QPointF &)
{
}

void InteractiveTreeViewDelegate::interactiveTreeViewDidRightClickOnInfo(
    InteractiveTreeView *, InteractiveTreeViewBaseInfo *, int)
{
}

void InteractiveTreeViewDelegate::interactiveTreeViewDidPressReturnOnInfo(
    InteractiveTreeView *, InteractiveTreeViewBaseInfo *)
{
}

void InteractiveTreeViewDelegate::interactiveTreeViewDidClickOnFocusOnPersonInfo(
    InteractiveTreeView *, InteractiveTreeViewBaseInfo *)
{
}

void InteractiveTreeViewDelegate::interactiveTreeViewDidForceTouchOnInfo(
    InteractiveTreeView *, InteractiveTreeViewBaseInfo *, const QPointF &)
{
}

void InteractiveTreeViewDelegate::interactiveTreeViewDidHoverInfo(
    InteractiveTreeView *, InteractiveTreeViewBaseInfo *)
{
}

void InteractiveTreeViewDelegate::interactiveTreeViewDidClickIntoEmptySpace(
    InteractiveTreeView *, int, const QPointF &)
{
}

void InteractiveTreeViewDelegate::interactiveTreeViewDidRightClickIntoEmptySpace(InteractiveTreeView *, int)
{
}

void InteractiveTreeViewDelegate::interactiveTreeViewDidRebuild(InteractiveTreeView *, bool) { }

void InteractiveTreeViewDelegate::interactiveTreeViewDidShowNewlyUserCreatedInfo(
    InteractiveTreeView *, InteractiveTreeViewBaseInfo *)
{
}

void InteractiveTreeViewDelegate::interactiveTreeViewDidNotShowNewlyUserCreatedObject(
    InteractiveTreeView *, ManagedObject *)
{
}

void InteractiveTreeViewDelegate::interactiveTreeViewDidSelectObjects(
    InteractiveTreeView *, const QVariantList &)
{
}

bool InteractiveTreeViewDelegate::shouldShowCreateFirstPersonOverlayViewInInteractiveTreeView(
    InteractiveTreeView *)
{
    // The overlay stays hidden unless the owner asks for it.
    return false;
}

// The return action is never run here, so no existing person gets linked.
void InteractiveTreeViewDelegate::interactiveTreeViewRequestsExistingPersonForAdd(
    InteractiveTreeView *, QObject *, const ExistingPersonReturn &, const QVariant &)
{
}

void InteractiveTreeViewDelegate::interactiveTreeViewRequestsEditModeForObject(
    InteractiveTreeView *, ManagedObject *)
{
}

bool InteractiveTreeViewDelegate::interactiveTreeViewWantsToDeleteObject(
    InteractiveTreeView *, ManagedObject *)
{
    // False says that the owner did not take care of the deletion.
    return false;
}

// The callback is dropped without being called, so work that waits for the chosen option is not
// done.
void InteractiveTreeViewDelegate::interactiveTreeViewWantsToAskQuestionWithTitle(InteractiveTreeView *,
    const QString &, const QString &, const QStringList &, QObject *, const std::function<void(int)> &)
{
}

QVariant InteractiveTreeViewDelegate::interactiveTreeViewRootObjectHasBeenDeletedAndRequestsReplacementObject(
    InteractiveTreeView *, ManagedObject *)
{
    // An invalid variant stands for no replacement, which leaves the choice of a new root to the
    // tree.
    return QVariant();
}

void InteractiveTreeViewDelegate::interactiveTreeViewWantsToOpenCompareViewForFamilySearchID(
    InteractiveTreeView *, const QString &, Person *)
{
}

void InteractiveTreeViewDelegate::interactiveTreeViewWantsToShowMatchesForLocalPerson(
    InteractiveTreeView *, Person *)
{
}

bool InteractiveTreeViewDelegate::interactiveTreeViewWantsToUploadLocalPersonAndShouldProceed(
    InteractiveTreeView *, Person *, QObject *)
{
    // Unlike the other yes-or-no defaults this one agrees: an owner has to override it to hold an
    // upload back.
    return true;
}
