/*
 * Gives the panes that edit a single event or fact their shared behaviour: title, icon, one edit
 * sheet filling the pane, and buttons for the map and for deleting. The record is not stored; it
 * is looked up from the pane's description each time, and a null result means there is nothing
 * valid to edit. Once the pane is on the path, the sheet is built around that record. Deleting
 * reverses this: the sheet lets go, the pane leaves the path, and only then is the record removed
 * as one undo step.
 */
#include "app/FunctionPanes/Edit/EditEventSheetPanes/BaseEventEditSheetPane.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/BaseFloatingWidget.h"
#include "app/Controls/ButtonBar.h"
#include "app/Controls/ButtonBarPopUpButton.h"
#include "app/EditSheets/EditSheetView.h"
#include "app/EditSheets/SharedSubView_EditSheetView.h"
#include "app/FunctionPanes/Edit/BaseObjectEditSheetPane.h"
#include "app/MainWindow/FunctionPaneContainerView.h"
#include "app/MainWindow/ObjectEditDescriptions.h"
#include "app/MainWindow/PathPaneContainerController.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/PersonFact.h"
#include "KinweaveCore/Model/ManagedObject.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/UndoManager.h"

#include "platform/ClassRegistry.h"
#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"

#include <QAction>
#include <QMenu>

namespace {
// Used both to read the type and to watch it for title changes, so the two cannot drift apart.
const QString conclusionTypeKey = QStringLiteral("conclusionType");

// Reads the type by key, so one helper serves each kind of record that answers to it. Callers must
// expect null.
ConclusionType *typeOf(const ManagedObject *object)
{
    return object ? kvcObjectAs<ConclusionType>(object->valueForKey(conclusionTypeKey)) : nullptr;
}
} // namespace

BaseEventEditSheetPane::BaseEventEditSheetPane(const FunctionPaneDescription &description)
    : BaseFunctionPaneController(description)
{
}

BaseEventEditSheetPane::~BaseEventEditSheetPane() = default;

ManagedObject *BaseEventEditSheetPane::objectOfDescription(
    const FunctionPaneDescription &description, const QString &key)
{
    return BaseObjectEditSheetPane::validObjectOfDescription(description, key);
}

// Looked up anew at each call, so the answer can turn null while the pane is open; each caller
// checks for that or passes the null on.
ManagedObject *BaseEventEditSheetPane::editedObject() const
{
    return objectOfDescription(functionPaneDescription(), objectParameterKey());
}

// A family event gives its family's description, a person's event or fact the person's full name.
// Everything else, null included, gives an empty string. Both the record and its owner are checked
// for being alive before they are read.
QString BaseEventEditSheetPane::ownerNameOf(const ManagedObject *object)
{
    if (auto *event = dynamic_cast<const FamilyEvent *>(object)) {
        Family *family = event->isAlive() ? event->family() : nullptr;
        return family && family->isAlive() ? family->objectDescription() : QString();
    }
    Person *person = nullptr;
    if (auto *event = dynamic_cast<const PersonEvent *>(object))
        person = event->isAlive() ? event->person() : nullptr;
    else if (auto *fact = dynamic_cast<const PersonFact *>(object))
        person = fact->isAlive() ? fact->person() : nullptr;
    return person && person->isAlive() ? person->fullName() : QString();
}

// Builds the title from up to three parts: pane name "Family Event", type "Marriage" and owner
// "Anna Berg" give "Family Event Marriage – Anna Berg". Without a valid record only the pane name
// is left.
QString BaseEventEditSheetPane::displayNameOfDescription(
    const FunctionPaneDescription &description, const QString &key, const QString &paneNameKey)
{
    QString name = ApplicationTexts::mainTableText(paneNameKey);
    ManagedObject *object = objectOfDescription(description, key);
    if (ConclusionType *type = typeOf(object))
        name += QLatin1Char(' ') + type->localizedTypeNameStringForDisplay();
    // "Family Event Marriage" alone does not say whose marriage it is.
    if (const QString owner = ownerNameOf(object); !owner.trimmed().isEmpty())
        name += QStringLiteral(" – ") + owner;
    return name;
}

// Without a record or a type the icon is a null image.
QImage BaseEventEditSheetPane::displayIconOfDescription(
    const FunctionPaneDescription &description, const QString &key)
{
    ConclusionType *type = typeOf(objectOfDescription(description, key));
    return type ? type->platformIcon() : QImage();
}

bool BaseEventEditSheetPane::isDescriptionValid(
    const FunctionPaneDescription &description, const QString &key)
{
    return objectOfDescription(description, key) != nullptr;
}

// Finds the sheet by its controller's name inside the content view. Callers test the result for
// null.
EditSheetView *BaseEventEditSheetPane::editSheetView() const
{
    return SharedSubView_EditSheetView::editSheetViewInPaneContentView(
        contentView(), QString::fromLatin1(EditPaneKeys::EditSheetSubViewControllerName));
}

bool BaseEventEditSheetPane::manuallyCreateContentView()
{
    auto *view = new FunctionPaneContainerView;
    view->resize(300, 300);
    view->setFunctionPaneController(this);
    setContentView(view);
    return true;
}

// The pane has this one sub view, which is why the layout methods below give it the full bounds
// and report no splitters.
QStringList BaseEventEditSheetPane::subViewControllerClassNames() const
{
    return {QString::fromLatin1(EditPaneKeys::EditSheetSubViewControllerName)};
}

QRectF BaseEventEditSheetPane::rectOfSubViewController(
    BaseFunctionPaneContainerSubViewController *, const QRectF &forBounds, FunctionPaneContainerView *)
{
    return forBounds;
}

QList<FunctionPaneContainerViewSplitterView *> BaseEventEditSheetPane::subViewControllerSplittersForBounds(
    const QRectF &)
{
    return {};
}

// With no splitters there is no position to give, and the output pointers are left untouched.
qint64 BaseEventEditSheetPane::positionOfSplitter(
    FunctionPaneContainerViewSplitterView *, qint64 *, qint64 *, const QRectF &, FunctionPaneContainerView *)
{
    return -1;
}

// Must be a name that subViewControllerClassNames() lists.
QString BaseEventEditSheetPane::subViewControllerNameToAttachBottomButtonBarTo() const
{
    return QString::fromLatin1(EditPaneKeys::EditSheetSubViewControllerName);
}

KeyValueCoding *BaseEventEditSheetPane::objectToObserveForDisplayNameChange() const
{
    return editedObject();
}

// The type is part of the title, so a change of type has to renew it.
QStringList BaseEventEditSheetPane::keysForObjectToObserveForDisplayNameChange() const
{
    return {conclusionTypeKey};
}

void BaseEventEditSheetPane::pathPaneContainerControllerDidFinishAddingPane()
{
    BaseFunctionPaneController::pathPaneContainerControllerDidFinishAddingPane();
    // The sheet gets its record here, after the base class has done its own part of the step.
    if (EditSheetView *sheet = editSheetView())
        sheet->rebuildWithRootObject(editedObject());
    countPaneUsage();
}

QList<ManagedObject *> BaseEventEditSheetPane::objectsToAddToToDo() const
{
    ManagedObject *object = editedObject();
    return object ? QList<ManagedObject *> {object} : QList<ManagedObject *>();
}

// May run more than once: each button is made on the first need and then reused, while the state
// of the delete item is set afresh each time. Without a bar, or when the pane offers no event
// actions, only the base class adds its share.
void BaseEventEditSheetPane::populateBottomButtonBar(ButtonBar *bar)
{
    if (bar && offersEventActions()) {
        if (MapKitWidgetKeys::isMapWidgetAvailable()) {
            if (!m_showMapWidgetButton) {
                m_showMapWidgetButton =
                    new ButtonBarButton(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("OpenMapWidget")),
                        L(EditEventPaneKeys::PersonPaneTextTable, "_OpenMapWidget"), QString(), this,
                        [this](QWidget *sender) { openMapWidget(sender); });
                m_showMapWidgetButton->setObjectName(QStringLiteral("showMapWidgetButton"));
            }
            bar->addView(m_showMapWidgetButton, true, ButtonBar::PositionCenter);
        }
        // Button, menu and delete item are made together, so the item exists whenever the button
        // does. The item belongs to the menu and the menu to the button, so they go with it.
        if (!m_furtherActionsButton) {
            m_furtherActionsButton = new ButtonBarPopUpButton(
                BRDrawing_ImagesHelper::imageNamed(QStringLiteral("EditObjectButton")),
                L(textTable(), QStringLiteral("_FurtherActionsButton")));
            m_furtherActionsButton->setObjectName(QStringLiteral("furtherActionsButton"));
            auto *menu = new QMenu(m_furtherActionsButton);
            m_deleteEventItem = menu->addAction(L(textTable(), QStringLiteral("_DeleteEvent")));
            m_deleteEventItem->setObjectName(QStringLiteral("deleteEventItem"));
            connect(m_deleteEventItem, &QAction::triggered, this, &BaseEventEditSheetPane::deleteEvent);
            m_furtherActionsButton->setMenu(menu);
        }
        // A read-only database keeps its events.
        m_deleteEventItem->setEnabled(!isInReadOnlyMode());
        bar->addView(m_furtherActionsButton, true, ButtonBar::PositionCenter);
    }
    // Called last, so the base class adds its items after the ones above.
    BaseFunctionPaneController::populateBottomButtonBar(bar);
}

void BaseEventEditSheetPane::teardown()
{
    BaseFunctionPaneController::teardown();
    // Buttons that stand in a bar are the bar's; those never added are ours.
    for (QWidget *button : {static_cast<QWidget *>(m_showMapWidgetButton.data()),
             static_cast<QWidget *>(m_furtherActionsButton.data())}) {
        // A button with no parent was never put in a bar, so nothing else would delete it.
        if (button && !button->parentWidget())
            delete button;
    }
    // Cleared so that neither pointer is used again after the teardown.
    m_showMapWidgetButton = nullptr;
    m_furtherActionsButton = nullptr;
}

void BaseEventEditSheetPane::editSheetViewRequestsEditForObject(EditSheetView *, ManagedObject *object)
{
    ObjectEditDescriptions::showEditorOfObject(pathPaneContainerController(), object);
}

void BaseEventEditSheetPane::deleteEvent()
{
    ManagedObject *object = editedObject();
    // Checked again here, although the menu item is disabled in read-only mode, because the method
    // does not rely on its caller for that.
    if (!object || !offersEventActions() || isInReadOnlyMode())
        return;
    // Everything the deletion needs is taken now: leaving the path may end this pane.
    const std::function<void()> remove = removalOfObject(object);
    const QString actionName = L(textTable(), QStringLiteral("_DeleteEvent"));
    ManagedObjectContext *context = object->managedObjectContext();
    // The last point to give up: nothing has been changed so far, and the steps below are not
    // undone if one is missing.
    if (!remove || !context)
        return;
    // Fields end their editing before the event goes, so no late write lands on a deleted object.
    if (EditSheetView *sheet = editSheetView())
        sheet->currentRootObjectHasBecomeInvalid();
    // Off the path first: the window returns to the editor below, which then shows the owner
    // without the event.
    if (PathPaneContainerController *path = pathPaneContainerController())
        path->removeLastFunctionPane();
    // From here on only local values are used, since the pane may already be gone.
    UndoManager *undo = context->undoManager();
    if (undo)
        undo->beginUndoGrouping();
    remove();
    // Still inside the group, so undo work registered here joins the deletion in a single step.
    context->processPendingChanges();
    if (undo) {
        // The name is given while the group is open, so it belongs to this deletion. It was
        // translated earlier, because textTable() is a method of the pane.
        undo->setActionName(actionName);
        undo->endUndoGrouping();
    }
}

// Shows the map for this one record, in a widget anchored to the button that was clicked.
void BaseEventEditSheetPane::openMapWidget(QWidget *sender)
{
    ManagedObject *object = editedObject();
    if (!object)
        return;
    BaseFloatingWidget::closeCurrentTopmostWidget();
    // Created by its class name, so this pane needs no knowledge of the concrete widget. The
    // argument types must match the ones the class is registered with, hence the explicit list and
    // the cast to the delegate type.
    BaseFloatingWidget *widget = ClassRegistry::create<BaseFloatingWidget, QList<ManagedObject *>,
        ManagedObjectContext *, MapKitWidgetDelegate *>(QString::fromLatin1(MapKitWidgetKeys::ClassName),
        QList<ManagedObject *> {object}, object->managedObjectContext(),
        static_cast<MapKitWidgetDelegate *>(this));
    // Nothing is shown if the registry cannot supply the widget.
    if (!widget)
        return;
    // The open widget keeps itself and goes once closed.
    widget->showAttachedToView(sender, QSizeF(), BaseFloatingWidget::MinYEdge);
}
