/*
 * Keeps the interactive tree in step with the model and turns what the user does on its cards into
 * delegate calls or model changes. Changes in the context, the builder's settings or the layout
 * metrics queue a deferred rebuild, while a new root rebuilds at once. A rebuild replaces a
 * deleted root, has the builder make the scene, refreshes the infos from it, recomputes their
 * actions and carries the selection over by object. Signals and delegate calls come last, when
 * scene, infos and selection agree. After teardown the engine has no delegate and ignores further
 * rebuild requests.
 */
#include "KinweaveCore/InteractiveTree/InteractiveTreeEngine.h"

#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/InteractiveTree/InteractiveTreeViewDelegate.h"
#include "KinweaveCore/InteractiveTree/InteractiveTreeViewFamilyInfo.h"
#include "KinweaveCore/InteractiveTree/InteractiveTreeViewFamilySearchPersonInfo.h"
#include "KinweaveCore/InteractiveTree/InteractiveTreeViewInfoContainer.h"
#include "KinweaveCore/InteractiveTree/InteractiveTreeViewLocalPersonInfo.h"
#include "KinweaveCore/InteractiveTree/InteractiveTreeViewTreeBuilder.h"
#include "KinweaveCore/Kinship/KinshipNames.h"
#include "KinweaveCore/Kinship/RelationshipCalculator.h"
#include "KinweaveCore/Model/Entities/ChildRelation.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/RelativeCreation.h"

#include "platform/Deferred.h"
#include "platform/Localization.h"

namespace {

// The key under which the rebuild is queued; queueing, cancelling and asking whether one is
// pending must all use it to mean the same call.
const QString rebuildCallName = QStringLiteral("InteractiveTreeEngine.rebuild");

// The entities whose changes can change what the tree shows or how its cards look.
const char *const followedEntities[] = {"Person", "Family", "ChildRelation", "PersonEvent", "FamilyEvent",
    "Label", "LabelRelation", "MediaRelation", "Note", "AdditionalName"};

// Looks a key up in the engine's own text table; the cancel button's text comes from a shared
// table instead.
QString text(const char *key)
{
    return L(InteractiveTreeEngine::TextTable, key);
}

// Packs an object and, if given, a relative kind into the map an action carries. The default of -1
// leaves the kind out, whereas 0 counts as a kind and is stored.
QVariant userInfoOf(ManagedObject *object, int kind = -1)
{
    QVariantMap info {{QStringLiteral("object"), kvcVariant(object)}};
    if (kind >= 0)
        info.insert(QStringLiteral("kind"), kind);
    return info;
}

// Searches all living families the person is a child in, so the slots may be filled by different
// families: with a father in one and a mother in another, both count as taken. Deleted families
// are skipped, which frees their slots again.
bool hasParentInSlot(Person *person, bool man)
{
    for (Family *family : person->familiesWithPersonAsChild()) {
        if (family->isAlive() && (man ? family->man() : family->woman()))
            return true;
    }
    return false;
}

} // namespace

InteractiveTreeEngine::InteractiveTreeEngine(ManagedObjectContext *context,
    FamilySearchCoordinator *coordinator, InteractiveTreeViewTreeBuilder *builder, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_coordinator(coordinator)
    , m_builder(builder ? builder : new InteractiveTreeViewTreeBuilder)
    , m_infoContainer(new InteractiveTreeViewInfoContainer(this))
{
    // The engine becomes the parent of the builder whether it was passed in or made here, so a
    // builder handed over is deleted along with the engine and must not be shared.
    m_builder->setParent(this);
    m_builder->setManagedObjectContext(context);
    m_builder->setFamilySearchCoordinator(coordinator);
    // Goes through the deferred path, so a settings change never rebuilds inside the builder's own
    // signal.
    connect(m_builder, &InteractiveTreeViewTreeBuilder::settingsChanged, this,
        &InteractiveTreeEngine::setNeedsRebuild);
    // An engine without a context is allowed: it follows no changes and is never writable.
    if (context) {
        m_contextConnection = connect(context, &ManagedObjectContext::objectsDidChange, this,
            [this](const ObjectsChange &change) { contextDidChange(change); });
        // The context may go away before the engine does; tearing down at this signal drops the
        // infos, the kinship calculator and the root while the context is only announcing its end.
        connect(context, &ManagedObjectContext::willBeDestroyed, this, [this] { teardown(); });
    }
}

InteractiveTreeEngine::~InteractiveTreeEngine()
{
    teardown();
}

// Runs at most once with effect, although both the context's end and the destructor call it. It
// changes root and selection without emitting signals or telling the delegate.
void InteractiveTreeEngine::teardown()
{
    if (m_tornDown)
        return;
    // Set before anything is released, so a call that arrives during the cleanup already finds the
    // engine closed.
    m_tornDown = true;
    disconnect(m_contextConnection);
    // A queued rebuild would otherwise still run against the emptied state.
    Deferred::cancelAll(this);
    m_delegate = nullptr;
    m_kinship.reset();
    m_kinshipNames.clear();
    // The selection holds plain pointers to the container's infos, so it is emptied before the
    // container is.
    m_selectedInfos.clear();
    m_scene = InteractiveTreeScene();
    m_infoContainer->clear();
    m_rootObject = QVariant();
}

ManagedObjectContext *InteractiveTreeEngine::context() const
{
    return m_context;
}

FamilySearchCoordinator *InteractiveTreeEngine::familySearchCoordinator() const
{
    return m_coordinator;
}

// The single test for whether actions may change data: the engine's own read-only mode, a missing
// or read-only context and a finished teardown each forbid it.
bool InteractiveTreeEngine::writable() const
{
    return !m_readOnly && m_context && !m_context->isReadOnly() && !m_tornDown;
}

// Null when there is no root and also when the root is not a person, since a string may be the
// root as well.
Person *InteractiveTreeEngine::rootPerson() const
{
    return kvcObjectAs<Person>(m_rootObject);
}

// A negative root card index means the scene has no root card. The answer depends on scene and
// container matching, so within a rebuild it holds only after the container has been updated.
InteractiveTreeViewBaseInfo *InteractiveTreeEngine::rootObjectInfo() const
{
    return m_scene.rootCard >= 0 ? m_infoContainer->infoOfCard(m_scene.rootCard) : nullptr;
}

void InteractiveTreeEngine::setRootObject(const QVariant &rootObject)
{
    if (m_tornDown)
        return;
    // Objects are compared by identity and other values by content. If just one side is an object
    // the roots differ, even when the object pointers would both come out null. Two empty roots
    // are the same and cause no rebuild.
    const bool same = kvcIsObject(rootObject) || kvcIsObject(m_rootObject)
        ? kvcObject(rootObject) == kvcObject(m_rootObject)
            && kvcIsObject(rootObject) == kvcIsObject(m_rootObject)
        : rootObject == m_rootObject;
    if (same)
        return;
    m_rootObject = rootObject;
    // Remembered until the next rebuild, which passes it to the delegate and resets it.
    m_rootObjectChangedSinceBuild = true;
    didChangeValueForKey(QStringLiteral("rootObject"));
    emit rootObjectDidChange();
    // Runs immediately rather than deferred, so a caller can select objects of the new scene right
    // after setting the root, as createFirstPerson does.
    rebuild();
}

QVariantList InteractiveTreeEngine::selectedObjects() const
{
    QVariantList objects;
    for (InteractiveTreeViewBaseInfo *info : m_selectedInfos)
        objects.append(info->objectForSelection());
    return objects;
}

// Accepts only infos the container currently holds and keeps their order without repeats: A, null,
// A, B becomes A, B. The comparison respects order, so B, A after A, B counts as a new selection.
void InteractiveTreeEngine::setSelectedInfos(const QList<InteractiveTreeViewBaseInfo *> &infos)
{
    QList<InteractiveTreeViewBaseInfo *> kept;
    for (InteractiveTreeViewBaseInfo *info : infos) {
        if (info && m_infoContainer->allInfos().contains(info) && !kept.contains(info))
            kept.append(info);
    }
    if (kept == m_selectedInfos)
        return;
    // Stored before any notification, so observers and the delegate read the new selection.
    m_selectedInfos = kept;
    didChangeValueForKey(QStringLiteral("selectedInfos"));
    didChangeValueForKey(QStringLiteral("selectedObjects"));
    emit selectionDidChange();
    if (m_delegate)
        m_delegate->interactiveTreeViewDidSelectObjects(m_view, selectedObjects());
}

// Translates objects into the infos of the current scene. Objects without a card are dropped
// silently, and if none has one the selection becomes empty.
void InteractiveTreeEngine::setSelectedObjects(const QVariantList &objects)
{
    QList<InteractiveTreeViewBaseInfo *> infos;
    for (const QVariant &object : objects) {
        if (InteractiveTreeViewBaseInfo *info = m_infoContainer->infoForObject(object))
            infos.append(info);
    }
    setSelectedInfos(infos);
}

void InteractiveTreeEngine::setIsInReadOnlyMode(bool readOnly)
{
    if (m_readOnly == readOnly)
        return;
    m_readOnly = readOnly;
    // The mode affects which actions are offered but not which cards exist, so recomputing the
    // actions is enough and the scene is not built again.
    updateActions();
    emit sceneDidChange();
}

// Metrics feed the building of the scene, so a real change needs a new one; equal metrics are
// ignored to spare that work.
void InteractiveTreeEngine::setLayoutMetrics(const InteractiveTreeLayoutMetrics &metrics)
{
    if (metrics == m_metrics)
        return;
    m_metrics = metrics;
    setNeedsRebuild();
}

// The usual way to ask for a rebuild from a notification. The scene stays the old one until the
// deferred call runs; code that needs the new cards at once calls rebuild directly.
void InteractiveTreeEngine::setNeedsRebuild()
{
    if (!m_tornDown)
        Deferred::call(this, rebuildCallName, 0, [this] { rebuild(); });
}

bool InteractiveTreeEngine::needsRebuild() const
{
    return Deferred::isPending(const_cast<InteractiveTreeEngine *>(this), rebuildCallName);
}

// Filters the context's changes: an invalidation of everything always counts, otherwise one
// followed entity is enough and the search stops there, so a change touching several of them asks
// for one rebuild.
void InteractiveTreeEngine::contextDidChange(const ObjectsChange &change)
{
    if (m_tornDown)
        return;
    if (change.invalidatedAll) {
        setNeedsRebuild();
        return;
    }
    for (const char *entity : followedEntities) {
        if (change.containsEntity(QLatin1String(entity))) {
            setNeedsRebuild();
            return;
        }
    }
}

void InteractiveTreeEngine::replaceDeletedRoot()
{
    Person *root = rootPerson();
    // A root that is a string or empty has no person to check and stays as it is.
    if (!root || root->isAlive())
        return;
    QVariant replacement;
    if (m_delegate)
        replacement =
            m_delegate->interactiveTreeViewRootObjectHasBeenDeletedAndRequestsReplacementObject(m_view, root);
    auto *replacementPerson = kvcObjectAs<Person>(replacement);
    // The delegate's answer is taken if it is a living person or a non-empty string. A deleted
    // person, an empty string or no answer leads to the fallback.
    if (!(replacementPerson && replacementPerson->isAlive())
        && !(replacement.typeId() == QMetaType::QString && !replacement.toString().isEmpty())) {
        // The owner leaves it to the tree: the start person, else anybody, else nothing.
        Person *fallback = m_context ? m_context->startPerson() : nullptr;
        if (!fallback || !fallback->isAlive())
            fallback = m_context ? m_context->anyPersonInContext() : nullptr;
        replacement = fallback ? kvcVariant(fallback) : QVariant();
    }
    m_rootObject = replacement;
    // The rebuild in progress reports this as a root change; none is started here because the only
    // caller is rebuild itself.
    m_rootObjectChangedSinceBuild = true;
    didChangeValueForKey(QStringLiteral("rootObject"));
    emit rootObjectDidChange();
}

// Makes scene, infos, actions and selection agree again, and only then tells others. The order
// matters: each step up to the signals reads what the one before it has produced.
void InteractiveTreeEngine::rebuild()
{
    if (m_tornDown)
        return;
    // This run covers whatever a queued rebuild was asked for, so the queued one is dropped
    // instead of building the same scene twice.
    Deferred::cancel(this, rebuildCallName);
    // Comes before building, so the builder never receives a deleted person as root.
    replaceDeletedRoot();
    // Remembered as objects, taken before the container is updated, because the infos themselves
    // may not survive the update.
    const QVariantList previouslySelected = selectedObjects();
    m_scene = m_builder->buildScene(m_rootObject, m_metrics);
    m_infoContainer->updateForScene(m_scene);
    // Both kinship caches describe the old root and the old family links, so they are emptied
    // together before anybody asks for names of the new scene.
    m_kinship.reset();
    m_kinshipNames.clear();
    // Needs the new scene and the updated container, because the root's card gets no action to
    // make it the root.
    updateActions();

    // The selection keeps what is still shown.
    QList<InteractiveTreeViewBaseInfo *> stillSelected;
    for (const QVariant &object : previouslySelected) {
        if (InteractiveTreeViewBaseInfo *info = m_infoContainer->infoForObject(object))
            stillSelected.append(info);
    }
    // Differing pointers alone are enough to emit the signals, since observers may hold the old
    // infos.
    if (stillSelected != m_selectedInfos) {
        // The delegate is told only if an object was lost. With three selected and one deleted, 2
        // differs from 3 and it is called; if all three merely got new infos, it is not.
        const bool differentObjects = stillSelected.size() != previouslySelected.size();
        m_selectedInfos = stillSelected;
        didChangeValueForKey(QStringLiteral("selectedInfos"));
        didChangeValueForKey(QStringLiteral("selectedObjects"));
        emit selectionDidChange();
        if (differentObjects && m_delegate)
            m_delegate->interactiveTreeViewDidSelectObjects(m_view, selectedObjects());
    }
    emit sceneDidChange();
    // The flag is cleared before the delegate is called, so a rebuild started from within that
    // call does not report the same root change again.
    const bool rootChanged = std::exchange(m_rootObjectChangedSinceBuild, false);
    if (m_delegate)
        m_delegate->interactiveTreeViewDidRebuild(m_view, rootChanged);
    // Last, because the delegate is told whether each new object has a card, which only the
    // finished scene can answer.
    reportNewlyCreatedObjects();
}

void InteractiveTreeEngine::reportNewlyCreatedObjects()
{
    // Works on a local list taken from the container, so a delegate call that causes another
    // rebuild does not disturb this loop.
    const QList<ManagedObject *> created = m_infoContainer->takeNewlyUserCreatedObjects();
    for (ManagedObject *object : created) {
        // A new object may have been deleted again before its first rebuild; it is then passed
        // over and not reported as missing from the tree.
        if (!object->isAlive() || !m_delegate)
            continue;
        if (InteractiveTreeViewBaseInfo *info = m_infoContainer->infoForObject(kvcVariant(object)))
            m_delegate->interactiveTreeViewDidShowNewlyUserCreatedInfo(m_view, info);
        else
            m_delegate->interactiveTreeViewDidNotShowNewlyUserCreatedObject(m_view, object);
    }
}

// Replaces the actions of every info. It must run whenever something actionsForInfo reads has
// changed, such as the scene's root or the read-only mode.
void InteractiveTreeEngine::updateActions()
{
    for (InteractiveTreeViewBaseInfo *info : m_infoContainer->allInfos())
        info->setAvailableActions(actionsForInfo(info));
}

// Builds the entries for new relatives, with those for existing people nested in a group at the
// end. Only the parents are limited: a person with a father but no mother gets no father entry in
// either list, while partner, child and sibling entries are always there.
QList<InteractiveTreeViewInfoAction> InteractiveTreeEngine::addRelativeActions(Person *person)
{
    const auto add = [this, person](const char *identifier, const char *title, RelativeKind kind) {
        InteractiveTreeViewInfoAction action(
            QLatin1String(identifier), text(title), this,
            [this, person, kind](const QVariant &) { addNewRelative(person, kind); },
            userInfoOf(person, kind));
        action.setIconName(QStringLiteral("LargeAddButton"));
        return action;
    };
    // Unlike the entries for new relatives, these change nothing themselves: they ask the delegate
    // for a person, and adding follows in the callback.
    const auto addExisting = [this, person](const char *identifier, const char *title, RelativeKind kind) {
        return InteractiveTreeViewInfoAction(
            QLatin1String(identifier), text(title), this,
            [this, person, kind](const QVariant &) { requestExistingRelative(person, kind); },
            userInfoOf(person, kind));
    };
    QList<InteractiveTreeViewInfoAction> newOnes, existing;
    if (!hasParentInSlot(person, true)) {
        newOnes.append(add(AddFatherAction, "_InteractiveTreeView_Action_AddFather", Father));
        existing.append(
            addExisting(AddExistingFatherAction, "_InteractiveTreeView_Action_AddExistingFather", Father));
    }
    if (!hasParentInSlot(person, false)) {
        newOnes.append(add(AddMotherAction, "_InteractiveTreeView_Action_AddMother", Mother));
        existing.append(
            addExisting(AddExistingMotherAction, "_InteractiveTreeView_Action_AddExistingMother", Mother));
    }
    newOnes.append(add(AddPartnerAction, "_InteractiveTreeView_Action_AddPartner", Partner));
    newOnes.append(add(AddChildAction, "_InteractiveTreeView_Action_AddChild", Child));
    newOnes.append(add(AddBrotherAction, "_InteractiveTreeView_Action_AddBrother", Brother));
    newOnes.append(add(AddSisterAction, "_InteractiveTreeView_Action_AddSister", Sister));
    existing.append(
        addExisting(AddExistingPartnerAction, "_InteractiveTreeView_Action_AddExistingPartner", Partner));
    existing.append(
        addExisting(AddExistingChildAction, "_InteractiveTreeView_Action_AddExistingChild", Child));
    // One entry serves brothers and sisters, because the chosen person already exists; for a new
    // person the entry itself has to say which is wanted.
    existing.append(
        addExisting(AddExistingSiblingAction, "_InteractiveTreeView_Action_AddExistingSibling", Sibling));
    newOnes.append(InteractiveTreeViewInfoAction::separator());
    newOnes.append(InteractiveTreeViewInfoAction::group(QLatin1String(AddExistingRelativeAction),
        text("_InteractiveTreeView_Action_AddExistingRelative"), existing));
    return newOnes;
}

// Chooses the actions by the kind of info and by what is possible now: changes to the data need
// writable, FamilySearch actions need a signed-in coordinator. An info of none of the three kinds
// gets an empty list.
QList<InteractiveTreeViewInfoAction> InteractiveTreeEngine::actionsForInfo(InteractiveTreeViewBaseInfo *info)
{
    QList<InteractiveTreeViewInfoAction> actions;
    const bool isRoot = info == rootObjectInfo();
    const bool signedIn = m_coordinator && m_coordinator->isLoggedIn();
    const auto setAsRoot = [this, info] {
        // The action outlives this call and may be triggered after a rebuild has deleted the info,
        // so it holds a guarded pointer and does nothing once that is null. It does not set the
        // root itself but tells the delegate, just as a click on the card's focus does.
        InteractiveTreeViewInfoAction action(
            QLatin1String(SetAsRootAction), text("_InteractiveTreeView_Action_SetAsRoot"), this,
            [this, guarded = QPointer<InteractiveTreeViewBaseInfo>(info)](const QVariant &) {
                if (guarded)
                    clickOnFocusOfInfo(guarded);
            },
            info->objectForSelection());
        action.setIconName(QStringLiteral("InteractiveTreeMaskIcon"));
        return action;
    };
    if (auto *personInfo = qobject_cast<InteractiveTreeViewLocalPersonInfo *>(info)) {
        Person *person = personInfo->person();
        InteractiveTreeViewInfoAction edit(
            QLatin1String(EditAction), text("_InteractiveTreeView_Action_Edit"), this,
            [this, person](const QVariant &) {
                // Asked when the action is triggered, not when it is built, since the person may
                // have been deleted in between.
                if (m_delegate && person->isAlive())
                    m_delegate->interactiveTreeViewRequestsEditModeForObject(m_view, person);
            },
            userInfoOf(person));
        edit.setIconName(QStringLiteral("EditObjectButton"));
        actions.append(edit);
        if (!isRoot)
            actions.append(setAsRoot());
        if (writable()) {
            InteractiveTreeViewInfoAction addRelative =
                InteractiveTreeViewInfoAction::group(QLatin1String(AddRelativeAction),
                    text("_InteractiveTreeView_Action_AddRelative"), addRelativeActions(person));
            addRelative.setIconName(QStringLiteral("LargeAddButton"));
            actions.append(InteractiveTreeViewInfoAction::separator());
            actions.append(addRelative);
        }
        if (signedIn) {
            actions.append(InteractiveTreeViewInfoAction::separator());
            // An ID decides between two sets: a linked person can be compared, an unlinked one can
            // be matched and perhaps uploaded.
            if (!person->familySearchID().isEmpty()) {
                actions.append(InteractiveTreeViewInfoAction(
                    QLatin1String(CompareWithFamilySearchAction),
                    text("_InteractiveTreeView_Action_CompareWithFamilySearch"), this,
                    [this, person](const QVariant &) {
                        if (m_delegate)
                            m_delegate->interactiveTreeViewWantsToOpenCompareViewForFamilySearchID(
                                m_view, person->familySearchID(), person);
                    },
                    userInfoOf(person)));
            } else {
                actions.append(InteractiveTreeViewInfoAction(
                    QLatin1String(ShowFamilySearchMatchesAction),
                    text("_InteractiveTreeView_Action_ShowFamilySearchMatches"), this,
                    [this, person](const QVariant &) {
                        if (m_delegate)
                            m_delegate->interactiveTreeViewWantsToShowMatchesForLocalPerson(m_view, person);
                    },
                    userInfoOf(person)));
                // The coordinator needs no null check here, because being signed in already
                // implies there is one.
                if (writable() && m_coordinator->supportsUploadingOfInformation())
                    actions.append(InteractiveTreeViewInfoAction(
                        QLatin1String(UploadToFamilySearchAction),
                        text("_InteractiveTreeView_Action_UploadToFamilySearch"), this,
                        [this, person](const QVariant &) { requestUploadOfPerson(person, this); },
                        userInfoOf(person)));
            }
        }
        if (writable()) {
            InteractiveTreeViewInfoAction remove(
                QLatin1String(DeleteAction), text("_InteractiveTreeView_Action_Delete"), this,
                [this, person](const QVariant &) {
                    // Nothing is deleted here; the request goes to the delegate, which receives
                    // the person to delete.
                    if (m_delegate && person->isAlive())
                        m_delegate->interactiveTreeViewWantsToDeleteObject(m_view, person);
                },
                userInfoOf(person));
            remove.setIconName(QStringLiteral("LargeRemoveButton"));
            actions.append(InteractiveTreeViewInfoAction::separator());
            actions.append(remove);
        }
    } else if (auto *familyInfo = qobject_cast<InteractiveTreeViewFamilyInfo *>(info)) {
        Family *family = familyInfo->family();
        InteractiveTreeViewInfoAction edit(
            QLatin1String(EditAction), text("_InteractiveTreeView_Action_EditFamily"), this,
            [this, family](const QVariant &) {
                if (m_delegate && family->isAlive())
                    m_delegate->interactiveTreeViewRequestsEditModeForObject(m_view, family);
            },
            userInfoOf(family));
        edit.setIconName(QStringLiteral("EditObjectButton"));
        actions.append(edit);
        if (writable()) {
            InteractiveTreeViewInfoAction addChild(
                QLatin1String(AddChildAction), text("_InteractiveTreeView_Action_AddChild"), this,
                [this, family](const QVariant &) { addNewChildToFamily(family); }, userInfoOf(family, Child));
            addChild.setIconName(QStringLiteral("LargeAddButton"));
            actions.append(InteractiveTreeViewInfoAction::separator());
            actions.append(addChild);
            actions.append(InteractiveTreeViewInfoAction(
                QLatin1String(AddExistingChildAction), text("_InteractiveTreeView_Action_AddExistingChild"),
                this, [this, family](const QVariant &) { requestExistingChildForFamily(family); },
                userInfoOf(family, Child)));
        }
    } else if (auto *familySearchInfo = qobject_cast<InteractiveTreeViewFamilySearchPersonInfo *>(info)) {
        if (!isRoot)
            actions.append(setAsRoot());
        if (signedIn) {
            // Copied into the action, which therefore does not depend on the info still existing
            // when it is triggered. The compare view gets no local person, as this card stands for
            // none.
            const QString identifier = familySearchInfo->familySearchID();
            actions.append(InteractiveTreeViewInfoAction(
                QLatin1String(CompareWithFamilySearchAction),
                text("_InteractiveTreeView_Action_CompareWithFamilySearch"), this,
                [this, identifier](const QVariant &) {
                    if (m_delegate)
                        m_delegate->interactiveTreeViewWantsToOpenCompareViewForFamilySearchID(
                            m_view, identifier, nullptr);
                },
                identifier));
        }
    }
    return actions;
}

void InteractiveTreeEngine::clickOnInfo(
    InteractiveTreeViewBaseInfo *info, int clickCount, const QPointF &pointInView)
{
    // Without a delegate or an info the click is dropped. The engine does not change the selection
    // on a click; that happens only through the selection setters or a rebuild.
    if (m_delegate && info)
        m_delegate->interactiveTreeViewDidClickOnInfo(m_view, info, clickCount, pointInView);
}

void InteractiveTreeEngine::rightClickOnInfo(InteractiveTreeViewBaseInfo *info, int clickCount)
{
    if (m_delegate && info)
        m_delegate->interactiveTreeViewDidRightClickOnInfo(m_view, info, clickCount);
}

void InteractiveTreeEngine::pressReturnOnInfo(InteractiveTreeViewBaseInfo *info)
{
    if (m_delegate && info)
        m_delegate->interactiveTreeViewDidPressReturnOnInfo(m_view, info);
}

void InteractiveTreeEngine::clickOnFocusOfInfo(InteractiveTreeViewBaseInfo *info)
{
    if (m_delegate && info)
        m_delegate->interactiveTreeViewDidClickOnFocusOnPersonInfo(m_view, info);
}

void InteractiveTreeEngine::forceTouchOnInfo(InteractiveTreeViewBaseInfo *info, const QPointF &pointInView)
{
    if (m_delegate && info)
        m_delegate->interactiveTreeViewDidForceTouchOnInfo(m_view, info, pointInView);
}

void InteractiveTreeEngine::hoverInfo(InteractiveTreeViewBaseInfo *info)
{
    // A null info is passed on here, unlike in the click methods, so the delegate must be ready
    // for it.
    if (m_delegate)
        m_delegate->interactiveTreeViewDidHoverInfo(m_view, info);
}

void InteractiveTreeEngine::clickIntoEmptySpace(int clickCount, const QPointF &screenPoint)
{
    if (m_delegate)
        m_delegate->interactiveTreeViewDidClickIntoEmptySpace(m_view, clickCount, screenPoint);
}

void InteractiveTreeEngine::rightClickIntoEmptySpace(int clickCount)
{
    if (m_delegate)
        m_delegate->interactiveTreeViewDidRightClickIntoEmptySpace(m_view, clickCount);
}

// The delegate decides; without one, or after teardown, the answer is no.
bool InteractiveTreeEngine::shouldShowCreateFirstPersonOverlay()
{
    return m_delegate && !m_tornDown
        && m_delegate->shouldShowCreateFirstPersonOverlayViewInInteractiveTreeView(m_view);
}

bool InteractiveTreeEngine::canCreateFirstPerson() const
{
    // Being writable guarantees a context, so the count can be asked without another check.
    return writable() && m_context->personCountInContext() == 0;
}

Person *InteractiveTreeEngine::createFirstPerson()
{
    if (!canCreateFirstPerson())
        return nullptr;
    Person *person = m_context->createNewPerson();
    if (!person)
        return nullptr;
    m_context->setStartPerson(person);
    // Registered before the root is set, because setting it rebuilds at once and that rebuild is
    // where new objects are reported.
    m_infoContainer->addToNewlyUserCreatedObjects(person);
    setRootObject(kvcVariant(person));
    // Works only after the root is set: before that rebuild the person has no info to select.
    setSelectedObjects({kvcVariant(person)});
    return person;
}

// Names the person's relationship to the root and is empty for the root itself, for null and
// without a root person. Results are cached per person until the next rebuild, empty names
// included, so repeated questions cost one lookup.
QString InteractiveTreeEngine::kinshipNameOfPerson(Person *person) const
{
    Person *root = rootPerson();
    if (!person || !root || person == root)
        return QString();
    auto it = m_kinshipNames.constFind(person);
    if (it != m_kinshipNames.cend())
        return *it;
    // The calculator is made on first use and shared by all persons of the same root; one with
    // another origin would give names relative to the wrong person.
    if (!m_kinship || m_kinship->origin() != root)
        m_kinship = std::make_unique<RelationshipCalculator>(root);
    const QString name = KinshipNames::nameOfRelationship(m_kinship->relationshipTo(person));
    m_kinshipNames.insert(person, name);
    return name;
}

// Calls then at once, later after the user's answer, or not at all, so callers must put everything
// that follows into it. Deleted families are left out before counting.
void InteractiveTreeEngine::chooseFamilyOfNewChild(Person *person, const std::function<void(Family *)> &then)
{
    QList<Family *> families;
    for (Family *family : person->familiesWithPersonAsParent()) {
        if (family->isAlive())
            families.append(family);
    }
    // With exactly one family there is nothing to ask. With none, value(0) yields null, so then
    // must accept a null family.
    if (families.size() <= 1) {
        then(families.value(0));
        return;
    }
    // Several families: the user says which; Cancel (the last option) adds nobody.
    QStringList options;
    for (Family *family : std::as_const(families)) {
        Person *partner = family->partnerForPerson(person);
        options.append(partner ? Localization::format(
                           text("_InteractiveTreeView_ChooseFamily_WithPartnerFormat"), {partner->fullName()})
                               : text("_InteractiveTreeView_ChooseFamily_WithoutPartner"));
    }
    options.append(L("CoreCommon", "_Common_CancelButton"));
    if (!m_delegate)
        return;
    m_delegate->interactiveTreeViewWantsToAskQuestionWithTitle(m_view,
        Localization::format(text("_InteractiveTreeView_ChooseFamily_Title"), {person->fullName()}),
        text("_InteractiveTreeView_ChooseFamily_Informative"), options, this, [families, then](int option) {
            // The options match the families by index, with Cancel after them. For two families
            // the options are 0, 1 and 2; Cancel is 2, which is not below the size of 2, so
            // nothing happens. The chosen family may have been deleted while the question was open
            // and is checked again.
            if (option >= 0 && option < families.size() && families[option]->isAlive())
                then(families[option]);
        });
}

void InteractiveTreeEngine::addNewRelative(Person *person, RelativeKind kind)
{
    if (!writable() || !person || !person->isAlive())
        return;
    // A child is the one kind that needs a family chosen first, as a person may be a parent in
    // several; the others go on without one.
    if (kind == Child) {
        chooseFamilyOfNewChild(
            person, [this, person](Family *family) { createRelative(person, Child, family); });
        return;
    }
    createRelative(person, kind, nullptr);
}

void InteractiveTreeEngine::addNewChildToFamily(Family *family)
{
    if (!writable() || !family || !family->isAlive())
        return;
    // A null child means none was created, and then nothing is registered or rebuilt. The child is
    // registered before the rebuild so that this same rebuild reports it to the delegate.
    if (Person *child = RelativeCreation::createChildInFamily(family)) {
        m_infoContainer->addToNewlyUserCreatedObjects(child);
        rebuild();
    }
}

void InteractiveTreeEngine::requestExistingRelative(Person *person, RelativeKind kind)
{
    if (!writable() || !person || !person->isAlive() || !m_delegate)
        return;
    // The map with the person and the kind goes along with the request, and the callback takes
    // such a value back with the chosen person, so the engine stores nothing while the choice is
    // open.
    m_delegate->interactiveTreeViewRequestsExistingPersonForAdd(
        m_view, this,
        [this](Person *chosen, const QVariant &user) { addExistingPersonAsRelative(chosen, user); },
        userInfoOf(person, kind));
}

void InteractiveTreeEngine::requestExistingChildForFamily(Family *family)
{
    if (!writable() || !family || !family->isAlive() || !m_delegate)
        return;
    m_delegate->interactiveTreeViewRequestsExistingPersonForAdd(
        m_view, this,
        [this](Person *chosen, const QVariant &user) { addExistingPersonAsRelative(chosen, user); },
        userInfoOf(family, Child));
}

// Forwards the request together with its sender; the upload action in the cards' menus passes the
// engine itself as the sender.
void InteractiveTreeEngine::requestUploadOfPerson(Person *person, QObject *sender)
{
    if (!person || !m_delegate)
        return;
    // The owner may show the matches instead; the upload itself is the FamilySearch client's.
    m_delegate->interactiveTreeViewWantsToUploadLocalPersonAndShouldProceed(m_view, person, sender);
}
