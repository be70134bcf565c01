/*
 * Keeps three things in step for a record editor: the list's selection, the record named in the
 * pane's description, and the record shown in the edit sheet. Navigation, adding, handoff and the
 * large list popover all go through selectObject, which changes nothing but the list's selection.
 * The list answers through segmentedInspectorViewDidSelectObjects, and applySelection then writes
 * the description, m_currentObject and the sheet, in that order. Deletion asks first, removes the
 * record through the kind's hook and leaves the follow-up to the list's next selection report.
 * Buttons and the Touch Bar strip are made on demand, kept in guarded pointers and dropped in
 * teardown.
 */
#include "app/FunctionPanes/Edit/BaseObjectEditSheetPane.h"

#include "app/Controls/ButtonBar.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/DeleteQuestion.h"
#include "app/EditSheets/EditSheetView.h"
#include "app/EditSheets/SharedSubView_EditSheetView.h"
#include "app/Lists/SectionedListSubViewController.h"
#include "app/Lists/SegmentedInspectorContentView.h"
#include "app/MainWindow/FunctionPaneContainerView.h"
#include "app/MainWindow/FunctionPaneContainerViewSplitterView.h"
#include "app/MainWindow/FunctionPaneDescriptionsContainer.h"
#include "app/MainWindow/ObjectEditDescriptions.h"
#include "app/MainWindow/PathPaneContainerController.h"
#include "app/MainWindow/WindowDocument.h"
#include "app/MainWindow/WindowDocumentController.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Drawing/CommonColorsHelper.h"
#include "KinweaveCore/Model/ManagedObject.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"

#include <QMessageBox>
#include <QTimer>

#include <algorithm>

BaseObjectEditSheetPane::BaseObjectEditSheetPane(const FunctionPaneDescription &description)
    : BaseFunctionPaneController(description)
{
}

BaseObjectEditSheetPane::~BaseObjectEditSheetPane() = default;

// Gives null when the key is absent, holds something other than a record, or holds a record that
// is no longer alive, so callers need a single null test.
ManagedObject *BaseObjectEditSheetPane::validObjectOfDescription(
    const FunctionPaneDescription &description, const QString &key)
{
    auto *object = kvcObjectAs<ManagedObject>(description.localFunctionPaneAttribute(key));
    return object && object->isAlive() ? object : nullptr;
}

// Looked up through the content view on each call instead of being cached; the result can be null,
// and callers here test for it.
EditSheetView *BaseObjectEditSheetPane::editSheetView() const
{
    return SharedSubView_EditSheetView::editSheetViewInPaneContentView(
        contentView(), QString::fromLatin1(EditPaneKeys::EditSheetSubViewControllerName));
}

SectionedListSubViewController *BaseObjectEditSheetPane::listSubViewController() const
{
    auto *container = qobject_cast<FunctionPaneContainerView *>(contentView());
    return container ? qobject_cast<SectionedListSubViewController *>(
               container->functionPaneSubViewControllerWithName(listSubViewControllerName()))
                     : nullptr;
}

// Asks the list, not m_currentObject. The two differ while a filter empties the list's selection:
// the record then stays on screen but this returns null.
ManagedObject *BaseObjectEditSheetPane::firstSelectedObject() const
{
    SectionedListSubViewController *list = listSubViewController();
    if (!list)
        return nullptr;
    const QVariantList selected = list->selectedObjects();
    return selected.isEmpty() ? nullptr : kvcObjectAs<ManagedObject>(selected.first());
}

// Null clears the selection. Nothing on screen is touched here: the sheet follows when the list
// reports its selection to segmentedInspectorViewDidSelectObjects.
void BaseObjectEditSheetPane::selectObject(ManagedObject *object)
{
    if (SectionedListSubViewController *list = listSubViewController())
        list->setSelectedObjects(object ? QVariantList {kvcVariant(object)} : QVariantList());
}

void BaseObjectEditSheetPane::selectObjectAndAnimateFromRect(ManagedObject *object, const QRectF &rect)
{
    // Must be set before the selection, because applySelection reads it while the list reports the
    // change. It therefore works just for a report that arrives during selectObject.
    m_rectForEditSheetAnimation = rect;
    selectObject(object);
    // A choice the list did not take (the same record again) leaves no rectangle for the next one.
    m_rectForEditSheetAnimation = QRectF();
}

bool BaseObjectEditSheetPane::manuallyCreateContentView()
{
    auto *view = new FunctionPaneContainerView;
    view->resize(300, 300);
    view->setFunctionPaneController(this);
    setContentView(view);
    return true;
}

QStringList BaseObjectEditSheetPane::subViewControllerClassNames() const
{
    // These names are also the keys by which editSheetView, listSubViewController and listLayout
    // find the two parts again, so they must stay the same in all of these places.
    return {QString::fromLatin1(EditPaneKeys::EditSheetSubViewControllerName), listSubViewControllerName()};
}

QString BaseObjectEditSheetPane::subViewControllerNameToAttachBottomButtonBarTo() const
{
    return QString::fromLatin1(EditPaneKeys::EditSheetSubViewControllerName);
}

ListBesideContentLayout BaseObjectEditSheetPane::listLayout() const
{
    // The layout asks the pane for its parts; it makes splitters that belong to the pane.
    return ListBesideContentLayout(const_cast<BaseObjectEditSheetPane *>(this),
        QString::fromLatin1(EditPaneKeys::EditSheetSubViewControllerName), listSubViewControllerName(),
        listSplitterIdentifier());
}

bool BaseObjectEditSheetPane::isListVisible() const
{
    return listLayout().isListVisible();
}

qint64 BaseObjectEditSheetPane::splitterOffset(FunctionPaneContainerViewSplitterView *splitter) const
{
    return ListBesideContentLayout::splitterOffset(splitter);
}

qint64 BaseObjectEditSheetPane::listSplitterPosition(const QRectF &bounds) const
{
    return listLayout().listSplitterPosition(bounds);
}

QRectF BaseObjectEditSheetPane::rectOfSubViewController(
    BaseFunctionPaneContainerSubViewController *controller, const QRectF &forBounds,
    FunctionPaneContainerView *)
{
    return listLayout().rectOfSubViewController(controller, forBounds);
}

QList<FunctionPaneContainerViewSplitterView *> BaseObjectEditSheetPane::subViewControllerSplittersForBounds(
    const QRectF &bounds)
{
    return listLayout().subViewControllerSplittersForBounds(bounds);
}

// The minimum and maximum outputs are left unwritten; the layout computes the position from the
// bounds alone.
qint64 BaseObjectEditSheetPane::positionOfSplitter(FunctionPaneContainerViewSplitterView *splitter, qint64 *,
    qint64 *, const QRectF &inBounds, FunctionPaneContainerView *)
{
    return listLayout().positionOfSplitter(splitter, inBounds);
}

void BaseObjectEditSheetPane::splitterHasBeenDraggedByDelta(
    FunctionPaneContainerViewSplitterView *splitter, qint64 delta, const QRectF &)
{
    listLayout().splitterHasBeenDraggedByDelta(splitter, delta);
}

bool BaseObjectEditSheetPane::canUpdateWithFunctionPaneDescription(const FunctionPaneDescription &description)
{
    // metaObject() is virtual, so this compares with the class name of the concrete editor, not of
    // this base. A description of the same kind whose record is gone is refused too.
    return description.functionPaneName() == QString::fromLatin1(metaObject()->className())
        && validObjectOfDescription(description, objectParameterKey());
}

void BaseObjectEditSheetPane::updateWithFunctionPaneDescription(const FunctionPaneDescription &description)
{
    // Marks selection reports that arrive during this call as navigation, so that
    // segmentedInspectorViewDidSelectObjects takes no history snapshot for them. The flag has to
    // enclose selectObject; without it, going Back would itself add a step to the history.
    m_isCurrentlyUpdatingFunctionPaneDescription = true;
    BaseFunctionPaneController::updateWithFunctionPaneDescription(description);
    selectObject(validObjectOfDescription(description, objectParameterKey()));
    m_isCurrentlyUpdatingFunctionPaneDescription = false;
}

void BaseObjectEditSheetPane::rebuildPaneUnlessAnimating()
{
    PathPaneContainerController *path = pathPaneContainerController();
    // A pane that is not the current one must not ask for the reload, since reloadCurrentPane
    // would then rebuild somebody else's pane.
    if (!path || path->currentPaneController() != this || path->areAnyPaneAnimationsInProgress())
        return;
    path->reloadCurrentPane();
}

void BaseObjectEditSheetPane::selectAnotherObjectSoonWhenNoneIsShown()
{
    // True when the current record is missing or dead while the context still holds records of the
    // kind. With a count of 0 there is nothing to choose, and the empty state stays.
    const auto noneShown = [](const BaseObjectEditSheetPane *pane) {
        return !(pane->m_currentObject && pane->m_currentObject->isAlive())
            && pane->objectCountInContext() > 0;
    };
    if (!noneShown(this))
        return;
    // Runs on a later turn of the event loop and tests again, because the list may have chosen a
    // record by itself in the meantime; that choice is then left alone. Passing this as the
    // timer's context drops the call if the pane is destroyed first.
    QTimer::singleShot(0, this, [self = QPointer<BaseObjectEditSheetPane>(this), noneShown] {
        if (self && noneShown(self))
            self->selectObject(self->anyObjectInContext());
    });
}

void BaseObjectEditSheetPane::pathPaneContainerControllerDidFinishAddingPane()
{
    BaseFunctionPaneController::pathPaneContainerControllerDidFinishAddingPane();
    countPaneUsage();
    // The list may have chosen before the sheet was in place; with nothing to show the rebuild puts
    // up the placeholder of an empty database.
    if (EditSheetView *sheet = editSheetView();
        sheet && (sheet->currentRootObject() != m_currentObject || !m_currentObject))
        sheet->rebuildWithRootObject(m_currentObject);
}

// May be called again for a new bar: existing buttons are reused, so the table and labels count
// just the first time. In read-only mode no button is made or added.
void BaseObjectEditSheetPane::addStandardButtonsToBottomButtonBar(
    ButtonBar *bar, const QString &table, const QString &addLabel, const QString &removeLabel)
{
    if (!bar || isInReadOnlyMode())
        return;
    if (!m_addButton)
        m_addButton =
            new ButtonBarButton(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("LargeAddButton")),
                L(table, addLabel), QString(), this, [this](QWidget *) { addObject(); });
    if (!m_removeButton)
        m_removeButton =
            new ButtonBarButton(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("LargeRemoveButton")),
                L(table, removeLabel), QString(), this, [this](QWidget *) { deleteSelectedObject(); });
    m_addButton->setObjectName(QStringLiteral("addButton"));
    m_removeButton->setObjectName(QStringLiteral("removeButton"));
    // applySelection updates the button just when it exists. A bar filled after the first
    // selection gets the right state here.
    m_removeButton->setEnabled(m_currentObject != nullptr);
    bar->addView(m_addButton, true, ButtonBar::PositionCenter);
    bar->addView(m_removeButton, true, ButtonBar::PositionCenter);
}

void BaseObjectEditSheetPane::populateBottomButtonBar(ButtonBar *bar)
{
    BaseFunctionPaneController::populateBottomButtonBar(bar);
}

QVariantMap BaseObjectEditSheetPane::handoffUserInformation() const
{
    // Describes the list's selection, so the map is empty when nothing is selected there.
    ManagedObject *object = firstSelectedObject();
    return object ? QVariantMap {{handoffObjectIDKey(), object->uniqueID()}} : QVariantMap();
}

void BaseObjectEditSheetPane::updateWithHandoffUserInformation(const QVariantMap &userInfo)
{
    ManagedObjectContext *context = managedObjectContext();
    if (!context)
        return;
    // The lookup is limited to this kind's entity name. When it finds no record, the present
    // selection stays as it is.
    if (ManagedObject *object =
            context->objectForUniqueID(userInfo.value(handoffObjectIDKey()).toString(), entityName()))
        selectObject(object);
}

void BaseObjectEditSheetPane::teardown()
{
    // The base class is torn down first, then an open deletion question is closed so it does not
    // outlast the pane's content. The deleted buttons and strip are held in QPointers, which
    // become null by themselves, so a second teardown deletes nothing twice.
    BaseFunctionPaneController::teardown();
    if (m_deleteQuestion)
        m_deleteQuestion->close();
    m_currentObject = nullptr;
    delete m_addButton;
    delete m_removeButton;
    delete m_largeListButton;
    delete m_touchBar;
}

void BaseObjectEditSheetPane::editSheetViewRequestsEditForObject(EditSheetView *, ManagedObject *object)
{
    ObjectEditDescriptions::showEditorOfObject(pathPaneContainerController(), object);
}

std::optional<QVariantList> BaseObjectEditSheetPane::objectsToSelectInitiallyForSegmentedInspectorView(
    SegmentedInspectorView *)
{
    // The record named by the description wins, so opening the pane through a path shows that
    // record. Otherwise any record of the kind is taken, and in an empty database the result is an
    // empty list, not an absent one.
    ManagedObject *object = validObjectOfDescription(functionPaneDescription(), objectParameterKey());
    if (!object)
        object = anyObjectInContext();
    return object ? QVariantList {kvcVariant(object)} : QVariantList();
}

// Decides what a change in the list means. With A on screen and the user choosing B, a history
// snapshot is taken and B is applied. If B comes from navigation, or A is reported again, it is
// applied without a snapshot. An empty selection clears the pane only when no records remain or
// the shown one is dead.
void BaseObjectEditSheetPane::segmentedInspectorViewDidSelectObjects(
    SegmentedInspectorView *, const QVariantList &objects)
{
    ManagedObject *first = objects.isEmpty() ? nullptr : kvcObjectAs<ManagedObject>(objects.first());
    // The sheet's own root object is compared first, as that is what the user sees;
    // m_currentObject stands in while there is no sheet or it has no root.
    EditSheetView *sheet = editSheetView();
    ManagedObject *shown = sheet ? sheet->currentRootObject() : nullptr;
    if (!shown)
        shown = m_currentObject;
    // A choice of the user is a step Back returns to; one made by navigation is not.
    if (!m_isCurrentlyUpdatingFunctionPaneDescription && shown && first && first != shown) {
        // The snapshot must come before applySelection, which overwrites the record in the
        // description. Taken afterwards it would hold B instead of A, and Back would lead to the
        // record already shown. Without a path the choice is still applied, just without a history
        // step.
        if (PathPaneContainerController *path = pathPaneContainerController())
            if (FunctionPaneDescriptionsContainer *container = path->functionPaneDescriptionContainer())
                container->takeHistorySnapshotOfCurrentFunctionPaneDescriptions();
        applySelection(first);
    } else if (first) {
        applySelection(first);
    } else if (shown && (objectCountInContext() == 0 || !shown->isAlive())) {
        applySelection(nullptr);
    }
    // An empty selection while the list filters keeps the record on screen.
    if (WindowDocumentController *documents = WindowDocumentController::shared())
        documents->updateHandoffState();
    // Done even when the record stayed the same. It follows applySelection because the strip's
    // items depend on the record in the description.
    updateTouchBar();
}

// The single place that changes m_currentObject to a record. Null stands for an empty pane: the
// parameter is removed from the description, the sheet is rebuilt without a record and the remove
// button is disabled.
void BaseObjectEditSheetPane::applySelection(ManagedObject *object)
{
    if (object)
        functionPaneDescription().setLocalFunctionPaneAttribute(objectParameterKey(), kvcVariant(object));
    else
        functionPaneDescription().localFunctionPaneAttributes().remove(objectParameterKey());
    // Comes after the description is written, since the path's display name is refreshed for the
    // record it now names.
    if (PathPaneContainerController *path = pathPaneContainerController())
        path->manualUpdateForDisplayNameChange();
    m_currentObject = object;
    if (EditSheetView *sheet = editSheetView()) {
        if (m_rectForEditSheetAnimation.isNull())
            sheet->rebuildWithRootObject(object);
        else
            sheet->rebuildWithRootObjectAndAnimateContentViewFromRect(object, m_rectForEditSheetAnimation);
    }
    // A rectangle serves one rebuild; the next selection appears without the animation unless it
    // brings its own.
    m_rectForEditSheetAnimation = QRectF();
    if (m_removeButton)
        m_removeButton->setEnabled(object != nullptr);
    // Called last, so the kind's hook finds the description, m_currentObject and the sheet already
    // set to the new record.
    currentObjectDidChange();
}

void BaseObjectEditSheetPane::addObject()
{
    ManagedObjectContext *context = managedObjectContext();
    if (!context || isInReadOnlyMode())
        return;
    ManagedObject *object = createNewObject();
    // The insertion is processed before the list is asked to select the record, so the selection
    // does not run ahead of the change it depends on.
    context->processPendingChanges();
    selectObject(object);
}

void BaseObjectEditSheetPane::addObjectOrExplainReadOnly()
{
    if (isInReadOnlyMode()) {
        WindowDocument::showDatabaseIsReadOnlyAlert();
        return;
    }
    addObject();
}

void BaseObjectEditSheetPane::deleteSelectedObject()
{
    // objectToDelete is a hook; by default it is the list's first selected record, so nothing is
    // asked when the list has no selection.
    if (ManagedObject *object = objectToDelete())
        deleteObjectWithSafetyQuestion(object);
}

void BaseObjectEditSheetPane::segmentedInspectorViewDeleteSelectedObjects(
    SegmentedInspectorView *, const QVariantList &objects)
{
    // The list allows no multiple selection, so the first object stands for the whole request.
    if (!objects.isEmpty())
        deleteObjectWithSafetyQuestion(kvcObjectAs<ManagedObject>(objects.first()));
}

void BaseObjectEditSheetPane::deleteObjectWithSafetyQuestion(ManagedObject *object)
{
    if (!object || isInReadOnlyMode())
        return;
    QWidget *window = contentView() ? contentView()->window() : nullptr;
    QPointer<BaseObjectEditSheetPane> self(this);
    // The removal runs from the callback, which may come long after this method has returned; the
    // guarded pointer makes the answer do nothing once the pane is gone. The suppress key belongs
    // to the kind, so turning the question off can be remembered per kind.
    m_deleteQuestion = askBeforeDeleting(
        window, deleteAlertMessageForObject(object), suppressDeleteAlertKey(), [self, object] {
            if (self)
                self->deleteObjectWithSafetyQuestionNow(object);
        });
}

// Removes without asking. Read-only mode is tested in deleteObjectWithSafetyQuestion and not here,
// so a direct caller has to test it beforehand.
void BaseObjectEditSheetPane::deleteObjectWithSafetyQuestionNow(ManagedObject *object)
{
    if (!object || !object->isAlive())
        return;
    // Fields end their editing before the record goes.
    if (object == firstSelectedObject())
        if (EditSheetView *sheet = editSheetView())
            sheet->currentRootObjectHasBecomeInvalid();
    removeObject(object);
    // Processes the deletion at once instead of leaving it pending, so the context's observers can
    // react before this method returns.
    if (ManagedObjectContext *context = managedObjectContext())
        context->processPendingChanges();
}

void BaseObjectEditSheetPane::addLargeListButtonToBottomButtonBar(
    ButtonBar *bar, const QString &table, const QString &label, const QString &imageName)
{
    if (!bar)
        return;
    if (!m_largeListButton) {
        m_largeListButton = new ButtonBarButton(BRDrawing_ImagesHelper::imageNamed(imageName),
            L(table, label), QString(), this, [this](QWidget *sender) { openLargeListWidget(sender); });
        m_largeListButton->setObjectName(QStringLiteral("largeListButton"));
    }
    const QString className = largeListWidgetClassName();
    // Worked out again on each call, unlike the image and label, which are fixed when the button
    // is made. An empty class name disables the button without asking canOpen.
    m_largeListButton->setEnabled(!className.isEmpty() && LargeListWidgetOpening::canOpen(className));
    bar->addView(m_largeListButton, true, ButtonBar::PositionRight);
}

void BaseObjectEditSheetPane::openLargeListWidget(QWidget *sender)
{
    ManagedObjectContext *context = managedObjectContext();
    const QString className = largeListWidgetClassName();
    if (!context || className.isEmpty())
        return;
    // The record on screen, also while the sheet's rebuild for it is still to come.
    EditSheetView *sheet = editSheetView();
    // The sheet's root counts only when no rebuild is pending, because until then it is still the
    // previous record. Example: B was just chosen over A and the sheet has yet to rebuild; its
    // root may be A, so m_currentObject, already B, is passed.
    ManagedObject *shown = sheet && sheet->currentRootObject() && !sheet->isRebuildPending()
        ? sheet->currentRootObject()
        : m_currentObject;
    // The popover needs a widget to open from; without a sender the large list button takes that
    // part.
    LargeListWidgetOpening::open(className, context, shown, this, largeListAllowsMultiselect(),
        isInReadOnlyMode(), this, sender ? sender : m_largeListButton.data(), largeListWidgetSize());
}

void BaseObjectEditSheetPane::largeSectionedMultiColumnBaseListWidgetDidSelectObject(
    BaseFloatingWidget *, KeyValueCoding *object)
{
    // The popover also reports section rows; only a live record of this kind is a choice.
    auto *record = dynamic_cast<ManagedObject *>(object);
    // A record from another context is refused even if its kind matches, since this pane's list
    // shows the records of its own context.
    if (!record || !record->isAlive() || record->managedObjectContext() != managedObjectContext()
        || !record->isKindOfEntity(entityName()))
        return;
    selectObject(record);
}

// The order here is the order on the strip. A writable database with a described record gives add,
// delete, the kind's items and the proxy; without a record it gives add and the proxy. A read-only
// one with a record starts with the kind's items.
QStringList BaseObjectEditSheetPane::touchBarDefaultItemIdentifiers() const
{
    QStringList identifiers;
    const bool writable = !isInReadOnlyMode();
    if (writable)
        identifiers.append(QString::fromLatin1(EditPaneKeys::TouchBarAddItem));
    ManagedObject *described = validObjectOfDescription(functionPaneDescription(), objectParameterKey());
    if (described && writable)
        identifiers.append(QString::fromLatin1(EditPaneKeys::TouchBarDeleteItem));
    if (described)
        identifiers.append(additionalTouchBarItemIdentifiers(described));
    identifiers.append(QString::fromLatin1(TouchBarKeys::OtherItemsProxyIdentifier));
    return identifiers;
}

// Const but creating: the strip is a cache in a mutable member, filled on the first call after
// updateTouchBar has emptied it.
QObject *BaseObjectEditSheetPane::touchBar() const
{
    if (!m_touchBar)
        m_touchBar = const_cast<BaseObjectEditSheetPane *>(this)->makeTouchBar();
    return m_touchBar;
}

TouchBar *BaseObjectEditSheetPane::makeTouchBar()
{
    auto *self = this;
    auto *bar = new TouchBar(self);
    const QStringList identifiers = touchBarDefaultItemIdentifiers();
    bar->setDefaultItemIdentifiers(identifiers);
    // Two identifiers with add in front mean add and the proxy, so add is the sole real item. The
    // test of the first one matters: a read-only strip with one item of the kind and the proxy
    // also has two.
    if (identifiers.size() == 2 && identifiers.first() == QLatin1String(EditPaneKeys::TouchBarAddItem))
        bar->setPrincipalItemIdentifier(identifiers.first());
    // The actions are stored in the strip and run later, so they hold a guarded pointer and do
    // nothing once the pane is destroyed.
    QPointer<BaseObjectEditSheetPane> guard(self);
    for (const QString &identifier : identifiers) {
        TouchBar::Item item;
        item.identifier = identifier;
        if (identifier == QLatin1String(EditPaneKeys::TouchBarAddItem)) {
            item.title = touchBarAddItemTitle();
            item.bezelColor = CommonColorsHelper::addTouchBarButtonBezelColor();
            item.action = [guard] {
                if (guard)
                    guard->addObject();
            };
        } else if (identifier == QLatin1String(EditPaneKeys::TouchBarDeleteItem)) {
            item.title = L("CoreCommon", "_Common_DeleteButton");
            item.bezelColor = CommonColorsHelper::deleteTouchBarButtonBezelColor();
            item.action = [guard] {
                if (guard)
                    guard->deleteSelectedObject();
            };
        } else if (!self->makeAdditionalTouchBarItem(identifier, &item)) {
            // Identifiers the kind does not fill get no item, though they stay in the default
            // list. With the base implementation this is the way of the other-items proxy.
            continue;
        }
        bar->addItem(item);
    }
    return bar;
}

// The old strip is deleted later, not at once, because this can run inside one of its own actions:
// add selects the new record, and the list's report leads here. The pointer is cleared before the
// signal so that a receiver asking for touchBar() gets a new strip instead of the old one.
void BaseObjectEditSheetPane::updateTouchBar()
{
    if (m_touchBar)
        m_touchBar->deleteLater();
    m_touchBar = nullptr;
    emit touchBarDidChange();
}
