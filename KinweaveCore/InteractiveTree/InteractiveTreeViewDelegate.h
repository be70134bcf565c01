#pragma once

#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>

class InteractiveTreeView; // the widget that shows a tree; the engine hands it on as the sender
class InteractiveTreeViewBaseInfo;
class ManagedObject;
class Person;
class QObject;

// What the owner of an interactive tree is told and asked. Every operation has the answer of an owner
// that does not care: nothing happens, questions are not asked, nothing is deleted.
class InteractiveTreeViewDelegate
{
public:
    virtual ~InteractiveTreeViewDelegate();

    // What the user did with an item.
    virtual void interactiveTreeViewDidClickOnInfo(InteractiveTreeView *view,
        InteractiveTreeViewBaseInfo *info, int clickCount, const QPointF &pointInView);
    virtual void interactiveTreeViewDidRightClickOnInfo(
        InteractiveTreeView *view, InteractiveTreeViewBaseInfo *info, int clickCount);
    virtual void interactiveTreeViewDidPressReturnOnInfo(
        InteractiveTreeView *view, InteractiveTreeViewBaseInfo *info);
    // The item's "focus" button, and the "set as root" action.
    virtual void interactiveTreeViewDidClickOnFocusOnPersonInfo(
        InteractiveTreeView *view, InteractiveTreeViewBaseInfo *info);
    // A deep press (a middle-button click here).
    virtual void interactiveTreeViewDidForceTouchOnInfo(
        InteractiveTreeView *view, InteractiveTreeViewBaseInfo *info, const QPointF &pointInView);
    // The pointer entered an item, or left every item (none).
    virtual void interactiveTreeViewDidHoverInfo(
        InteractiveTreeView *view, InteractiveTreeViewBaseInfo *info);
    virtual void interactiveTreeViewDidClickIntoEmptySpace(
        InteractiveTreeView *view, int clickCount, const QPointF &screenPoint);
    virtual void interactiveTreeViewDidRightClickIntoEmptySpace(InteractiveTreeView *view, int clickCount);

    // What the tree did.
    virtual void interactiveTreeViewDidRebuild(InteractiveTreeView *view, bool rootObjectHasChanged);
    // An object the user created in the tree is on screen now, or is not (then only the owner can
    // bring it into view).
    virtual void interactiveTreeViewDidShowNewlyUserCreatedInfo(
        InteractiveTreeView *view, InteractiveTreeViewBaseInfo *info);
    virtual void interactiveTreeViewDidNotShowNewlyUserCreatedObject(
        InteractiveTreeView *view, ManagedObject *object);
    virtual void interactiveTreeViewDidSelectObjects(InteractiveTreeView *view, const QVariantList &objects);

    // What the tree asks.
    virtual bool shouldShowCreateFirstPersonOverlayViewInInteractiveTreeView(InteractiveTreeView *view);
    // The user wants to add an existing person: the owner lets the user pick one and then calls
    // returnAction with the person and user, while returnTarget lives.
    using ExistingPersonReturn = std::function<void(Person *selectedPerson, const QVariant &user)>;
    virtual void interactiveTreeViewRequestsExistingPersonForAdd(InteractiveTreeView *view,
        QObject *returnTarget, const ExistingPersonReturn &returnAction, const QVariant &user);
    virtual void interactiveTreeViewRequestsEditModeForObject(
        InteractiveTreeView *view, ManagedObject *object);
    // Answers whether the owner took care of the deletion (asking first, as it sees fit).
    virtual bool interactiveTreeViewWantsToDeleteObject(InteractiveTreeView *view, ManagedObject *object);
    // A question with one button per option; callback gets the index of the chosen option (from 0),
    // while callbackObject lives. An owner that does not ask leaves the question unanswered.
    virtual void interactiveTreeViewWantsToAskQuestionWithTitle(InteractiveTreeView *view,
        const QString &title, const QString &informative, const QStringList &options, QObject *callbackObject,
        const std::function<void(int option)> &callback);
    // The root was deleted: the object to show instead, or none to let the tree choose.
    virtual QVariant interactiveTreeViewRootObjectHasBeenDeletedAndRequestsReplacementObject(
        InteractiveTreeView *view, ManagedObject *previousRootObject);

    // FamilySearch.
    virtual void interactiveTreeViewWantsToOpenCompareViewForFamilySearchID(
        InteractiveTreeView *view, const QString &familySearchID, Person *localPerson);
    virtual void interactiveTreeViewWantsToShowMatchesForLocalPerson(
        InteractiveTreeView *view, Person *person);
    virtual bool interactiveTreeViewWantsToUploadLocalPersonAndShouldProceed(
        InteractiveTreeView *view, Person *person, QObject *sender);
};
