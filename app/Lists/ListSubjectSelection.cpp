/*
 * Keeps the subject chosen in a pane's object list and the one named by the pane's description in
 * step. A choice in the list arrives at didSelectObjects, which writes the description and then
 * rebuilds the content where needed. A description or Handoff dictionary travels the other way and
 * ends in setSelectedSubject, which selects the object in the list. Values read from the list, a
 * description or a fallback count only once liveSubject accepts them.
 */
#include "app/Lists/ListSubjectSelection.h"

#include "app/Lists/SectionedListSubViewController.h"
#include "app/MainWindow/BaseFunctionPaneController.h"
#include "app/MainWindow/FunctionPaneContainerView.h"
#include "app/MainWindow/FunctionPaneDescriptionsContainer.h"
#include "app/MainWindow/PathPaneContainerController.h"
#include "app/MainWindow/WindowDocument.h"
#include "app/MainWindow/WindowDocumentController.h"

#include "KinweaveCore/Model/ManagedObject.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/KeyValueCoding.h"

// The pane is kept as a plain pointer and used without a null check, so it must be non-null and
// outlive this object.
ListSubjectSelection::ListSubjectSelection(
    BaseFunctionPaneController *pane, Kind kind, QList<Fallback> fallbacks)
    : m_pane(pane)
    , m_kind(std::move(kind))
    , m_fallbacks(std::move(fallbacks))
{
}

ManagedObject *ListSubjectSelection::liveSubject(const QVariant &value, const QString &entityName)
{
    // The tests run left to right, so nothing is called on null. A value of another type, an
    // object no longer alive and one of another entity all give null.
    auto *object = kvcObjectAs<ManagedObject>(value);
    return object && object->isAlive() && object->isKindOfEntity(entityName) ? object : nullptr;
}

ManagedObject *ListSubjectSelection::subjectOfDescription(
    const FunctionPaneDescription &description, const Kind &kind)
{
    return liveSubject(description.localFunctionPaneAttribute(kind.descriptionKey), kind.entityName);
}

bool ListSubjectSelection::isPaneValidForFunctionPaneDescription(
    const FunctionPaneDescription &description, const Kind &kind)
{
    const QVariant value = description.localFunctionPaneAttribute(kind.descriptionKey);
    // An invalid value means no subject was named, which is allowed. subjectOfDescription returns
    // null both for that and for a dead subject, so the raw value is tested here.
    return !value.isValid() || liveSubject(value, kind.entityName);
}

bool ListSubjectSelection::canUpdateWithHandoffUserInformation(
    const QVariantMap &userInfo, WindowDocument *inDocument, const Kind &kind)
{
    ManagedObjectContext *context = inDocument ? inDocument->managedObjectContext() : nullptr;
    const QString uniqueID = userInfo.value(kind.handoffKey).toString();
    return context && !uniqueID.isEmpty() && context->objectForUniqueID(uniqueID, kind.entityName);
}

SectionedListSubViewController *ListSubjectSelection::listSubViewController() const
{
    // qobject_cast passes null through, so a pane with no content view, or another kind of
    // content, simply has no list.
    auto *container = qobject_cast<FunctionPaneContainerView *>(m_pane->contentView());
    return container ? qobject_cast<SectionedListSubViewController *>(
               container->functionPaneSubViewControllerWithName(m_kind.listName))
                     : nullptr;
}

ManagedObject *ListSubjectSelection::selectedSubject() const
{
    SectionedListSubViewController *list = listSubViewController();
    const QVariantList selected = list ? list->selectedObjects() : QVariantList();
    return selected.isEmpty() ? nullptr : liveSubject(selected.first(), m_kind.entityName);
}

void ListSubjectSelection::setSelectedSubject(ManagedObject *object)
{
    if (!object)
        return;
    // Without a list the choice is dropped, so a caller that needs it kept must also write it to
    // the description.
    if (SectionedListSubViewController *list = listSubViewController())
        list->setSelectedObjects({kvcVariant(object)});
}

void ListSubjectSelection::didSelectObjects(const QVariantList &objects, bool contentShown,
    const std::function<void(ManagedObject *)> &beforeRebuild, const std::function<void()> &regenerate)
{
    ManagedObject *subject = objects.isEmpty() ? nullptr : liveSubject(objects.first(), m_kind.entityName);
    const FunctionPaneDescription &description = m_pane->functionPaneDescription();
    PathPaneContainerController *path = m_pane->pathPaneContainerController();
    // A choice of the user is a step Back returns to; one made by navigation, or the first one into an
    // empty pane, is not.
    if (subject && !m_isCurrentlyUpdating && contentShown
        && subject != subjectOfDescription(description, m_kind) && path)
        if (FunctionPaneDescriptionsContainer *navigation = path->functionPaneDescriptionContainer())
            navigation->takeHistorySnapshotOfCurrentFunctionPaneDescriptions();
    // Written only after the snapshot, which needs the description still naming the previous
    // subject.
    if (subject)
        description.setLocalFunctionPaneAttribute(m_kind.descriptionKey, kvcVariant(subject));
    else
        description.localFunctionPaneAttributes().remove(m_kind.descriptionKey);
    if (path)
        path->manualUpdateForDisplayNameChange();
    // Gets null when nothing usable is selected, and runs even if no rebuild follows.
    // lastSubjectUsedForRebuild still gives the previous subject here.
    if (beforeRebuild)
        beforeRebuild(subject);
    // With A shown, choosing A again skips the rebuild, while choosing B or clearing the selection
    // runs it. If no content is shown, A is rebuilt too.
    if (subject != m_lastSubjectUsedForRebuild || !contentShown) {
        m_lastSubjectUsedForRebuild = subject;
        if (regenerate)
            regenerate();
    }
    if (WindowDocumentController *documents = WindowDocumentController::shared())
        documents->updateHandoffState();
}

std::optional<QVariantList> ListSubjectSelection::objectsToSelectInitially() const
{
    ManagedObject *subject = subjectOfDescription(m_pane->functionPaneDescription(), m_kind);
    ManagedObjectContext *context = m_pane->managedObjectContext();
    // The description's subject wins over the fallbacks. If the first fallback gives null and the
    // second a live object, a third is not called. Empty functions are skipped, as calling one
    // would throw.
    for (const Fallback &fallback : m_fallbacks) {
        if (subject || !context)
            break;
        subject = fallback ? liveSubject(kvcVariant(fallback(context)), m_kind.entityName) : nullptr;
    }
    // Finding nothing gives an empty list, not an empty optional.
    return subject ? QVariantList {kvcVariant(subject)} : QVariantList();
}

bool ListSubjectSelection::canUpdateWithFunctionPaneDescription(
    const FunctionPaneDescription &description) const
{
    return description.functionPaneName() == QString::fromLatin1(m_pane->metaObject()->className())
        && subjectOfDescription(description, m_kind);
}

void ListSubjectSelection::updateWithFunctionPaneDescription(
    const FunctionPaneDescription &description, const std::function<void()> &storeDescription)
{
    // While this is set, didSelectObjects takes no history snapshot, so it must span the selection
    // change below.
    m_isCurrentlyUpdating = true;
    if (storeDescription)
        storeDescription();
    setSelectedSubject(subjectOfDescription(description, m_kind));
    m_isCurrentlyUpdating = false;
}

QVariantMap ListSubjectSelection::handoffUserInformation() const
{
    // Read from the list, not the description, so the result is empty while the list does not
    // exist.
    ManagedObject *subject = selectedSubject();
    return subject ? QVariantMap {{m_kind.handoffKey, subject->uniqueID()}} : QVariantMap();
}

void ListSubjectSelection::updateWithHandoffUserInformation(const QVariantMap &userInfo)
{
    ManagedObjectContext *context = m_pane->managedObjectContext();
    const QString uniqueID = userInfo.value(m_kind.handoffKey).toString();
    if (!context || uniqueID.isEmpty())
        return;
    ManagedObject *subject =
        liveSubject(kvcVariant(context->objectForUniqueID(uniqueID, m_kind.entityName)), m_kind.entityName);
    if (!subject)
        return;
    // A pane opened for the activity may still be behind its loading screen, without its list: the
    // description names the subject, so the list starts with it.
    m_pane->functionPaneDescription().setLocalFunctionPaneAttribute(
        m_kind.descriptionKey, kvcVariant(subject));
    // The updating flag is not set here. The description already names this subject, so
    // didSelectObjects sees no change and takes no snapshot.
    setSelectedSubject(subject);
}
