/*
 * Builds the title and the form shown by the editors of person events, family events and person
 * facts. Title and form each take the root object from their content view when constructed and
 * watch it with an observer of their own, so a change made elsewhere redraws the title and updates
 * the form. The shared form class handles the type itself, from the chosen menu item to the
 * model's setter, while the event and fact forms add their other rows and tie them to model keys
 * with bindings. Teardown detaches the observers before the object pointers are cleared.
 */
#include "app/FunctionPanes/Edit/EditEventSheetPanes/EditEventSheetPaneContentViews.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/LightBorderedDateCheckInnerTextField.h"
#include "app/Controls/LightBorderedDateCheckTextField.h"
#include "app/Controls/LightBorderedPopUpButton.h"
#include "app/Controls/LightBorderedTextField.h"
#include "app/EditSheets/EditSheetViewContentView.h"
#include "app/FunctionPanes/Edit/EditEventSheetPanes/BaseEventEditSheetPane.h"
#include "app/ManagementSheets/ConclusionTypeMenus.h"
#include "app/ManagementSheets/EditConclusionTypesSheet.h"
#include "app/ManagementSheets/ModelMenuItem.h"
#include "app/ManagementSheets/ValueMenus.h"

#include "KinweaveCore/Model/Entities/BaseObject.h"
#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Event.h"
#include "KinweaveCore/Model/Entities/PersonFact.h"
#include "KinweaveCore/Model/ManagedObject.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ObjectsChangeObserver.h"

#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"
#include "platform/Widgets/Binding.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

// The panes list these classes as strings in contentSubViewClassNames(), so renaming a class means
// changing its string there as well.
KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(EditPersonEventSheetPane_TitleContentView)
KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(EditFamilyEventSheetPane_TitleContentView)
KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(EditPersonFactSheetPane_TitleContentView)
KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(EditPersonEventSheetPane_EventPropertiesContentView)
KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(EditFamilyEventSheetPane_EventPropertiesContentView)
KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(EditPersonFactSheetPane_FactPropertiesContentView)

namespace {
const QString conclusionTypeKey = QStringLiteral("conclusionType");
const QString valueBinding = QStringLiteral("value");
const QString selectedTagBinding = QStringLiteral("selectedTag");

// Positions in eventRows: reordering that table means changing these too, as well as the literal 1
// that controlForRow() uses for the date.
constexpr qint64 typeRow = 0;
constexpr qint64 templeRow = 6;
constexpr qint64 statusRow = 7;

// The rows of an event's form below the type: label and bound key.
struct EventRow
{
    const char *label;
    // Null for the type row, which has no binding: its pop-up writes through typePopUpDidChange().
    const char *key;
};
const EventRow eventRows[] = {
    {"_TypeTextField", nullptr},
    {"_DateTextField", "date"},
    {"_DescriptionTextField", "userDescription"},
    {"_AddressTextField", "address"},
    {"_AgencyTextField", "agency"},
    {"_CauseTextField", "cause"},
    {"_LDSTemplePopUp", "templeCodeIndex"},
    {"_LDSStatusPopUp", "ldsStatus"},
};
// The temple and status rows stand last, so a plain event shows entries 0 to 5 and an ordinance
// simply continues with 6 and 7.
constexpr qint64 plainEventRowCount = 6;
constexpr qint64 ldsEventRowCount = 8;

// Without a content view or a root object the views hold null and create no observer.
ManagedObject *rootOf(EditSheetViewContentView *contentView)
{
    return contentView ? contentView->rootObject() : nullptr;
}

// Null stands both for an object without a type and for one that is gone, and callers treat the
// two alike.
ConclusionType *typeOf(const ManagedObject *object)
{
    return object && object->isAlive() ? kvcObjectAs<ConclusionType>(object->valueForKey(conclusionTypeKey))
                                       : nullptr;
}

// The widget a control's value is bound on.
QWidget *bindingTarget(QWidget *control)
{
    // The date control wraps an inner text field that carries the value. Binding and unbinding
    // both come through here, so they address the same widget.
    if (auto *date = qobject_cast<LightBorderedDateCheckTextField *>(control))
        return date->textFieldForBindings();
    return control;
}
} // namespace

// Titles

BaseEventTitleContentView::BaseEventTitleContentView(
    EditSheetView *sheet, EditSheetViewContentView *contentView)
    : BaseLargeTitleContentSubView(sheet, contentView)
    , m_object(rootOf(contentView))
{
    if (m_object) {
        m_observer = new ObjectsChangeObserver(
            this, [this](ManagedObject *, const QString &) { update(); }, this);
        // The description is made of the type and the date of an event, the type and value of a fact.
        const bool isEvent = dynamic_cast<Event *>(m_object) != nullptr;
        // The path to typeName catches a renamed type, which leaves the conclusionType reference
        // itself unchanged.
        m_observer->setObjectsToObserve({m_object},
            {conclusionTypeKey, isEvent ? QStringLiteral("date") : QStringLiteral("value"),
                QStringLiteral("conclusionType.typeName")});
    }
}

QString BaseEventTitleContentView::title() const
{
    // The cast of a null pointer yields null, so after teardown this falls back to the untitled
    // text, just as it does for a deleted object or an empty description.
    auto *object = dynamic_cast<BaseObject *>(m_object);
    const QString description = object && object->isAlive() ? object->objectDescription() : QString();
    return description.isEmpty() ? untitledText() : description;
}

QString BaseEventTitleContentView::subTitle() const
{
    return BaseEventEditSheetPane::ownerNameOf(m_object);
}

ManagedObject *BaseEventTitleContentView::objectForMedia() const
{
    // A deleted object is withheld, so no pictures are looked up on it.
    return m_object && m_object->isAlive() ? m_object : nullptr;
}

void BaseEventTitleContentView::teardown()
{
    // The observer is not deleted here, so it has to be detached by hand; otherwise a later change
    // could still call into a view that has let go of its object.
    if (m_observer) {
        m_observer->setTarget(nullptr);
        m_observer->flushObservedObjects();
    }
    m_object = nullptr;
    BaseLargeTitleContentSubView::teardown();
}

QString EditPersonEventSheetPane_TitleContentView::untitledText() const
{
    return ApplicationTexts::mainTableText(QStringLiteral("_EditPersonEventPaneName"));
}

QString EditFamilyEventSheetPane_TitleContentView::untitledText() const
{
    return ApplicationTexts::mainTableText(QStringLiteral("_EditFamilyEventPaneName"));
}

QString EditPersonFactSheetPane_TitleContentView::untitledText() const
{
    return ApplicationTexts::mainTableText(QStringLiteral("_EditPersonFactPaneName"));
}

// The type and the label column

BaseConclusionPropertiesContentView::BaseConclusionPropertiesContentView(
    EditSheetView *sheet, EditSheetViewContentView *contentView)
    : BaseEditSheetControlMatrixContentSubView(sheet, contentView)
    , m_object(rootOf(contentView))
{
    if (m_object) {
        m_typeObserver = new ObjectsChangeObserver(
            this, [this](ManagedObject *, const QString &) { conclusionTypeDidChange(); }, this);
        // The pop-up's handler only sets the type. Refreshing the form is left to this observer,
        // so the user's choice and a change from elsewhere take the same path.
        m_typeObserver->setObjectsToObserve({m_object}, {conclusionTypeKey});
    }
}

void BaseConclusionPropertiesContentView::conclusionTypeDidChange()
{
    // Selecting again is enough where the rows do not depend on the type, as with facts; the event
    // form overrides this to rebuild its controls.
    selectCurrentType(typePopUp());
}

void BaseConclusionPropertiesContentView::teardown()
{
    if (m_typeObserver) {
        m_typeObserver->setTarget(nullptr);
        m_typeObserver->flushObservedObjects();
    }
    // The base class is torn down while m_object is still set, so overrides it may call can still
    // reach the object; the pointer is cleared last.
    BaseEditSheetControlMatrixContentSubView::teardown();
    m_object = nullptr;
}

ManagedObjectContext *BaseConclusionPropertiesContentView::managedObjectContext() const
{
    // Once the object is gone its context can't be asked of it, so the base class answers instead.
    if (m_object && m_object->isAlive())
        return m_object->managedObjectContext();
    return BaseEditSheetControlMatrixContentSubView::managedObjectContext();
}

LightBorderedPopUpButton *BaseConclusionPropertiesContentView::typePopUp() const
{
    // The stored size is checked first because the matrix may hold no controls yet, or no rows at
    // all when an event is no longer alive. Column 1 needs at least two stored columns.
    return storedNumberOfRows() > typeRow && storedNumberOfColumns() > 1
        ? qobject_cast<LightBorderedPopUpButton *>(getControlAtRow(typeRow, 1))
        : nullptr;
}

QRectF BaseConclusionPropertiesContentView::controlFrameOfControl(
    QWidget *control, const QRectF &bounds, qint64, qint64 column)
{
    return labelColumnControlFrame(control, bounds, column);
}

float BaseConclusionPropertiesContentView::percentageWidthOfColumn(qint64 column, qint64 width)
{
    if (column == 0 || column == 1)
        return labelColumnPercentageWidthOfColumn(column, width);
    return BaseEditSheetControlMatrixContentSubView::percentageWidthOfColumn(column, width);
}

QWidget *BaseConclusionPropertiesContentView::labelForKey(const char *labelKey)
{
    // The text comes from the concrete editor's table, so one key such as "_TypeTextField" can
    // read differently for events and facts.
    return standardLabelTextFieldWithLabel(L(textTable(), QString::fromLatin1(labelKey)));
}

LightBorderedPopUpButton *BaseConclusionPropertiesContentView::makeTypePopUp()
{
    EditSheetViewContentView *content = editSheetViewContentView();
    const bool readOnly = content && content->isInReadOnlyMode();
    // The menu's callback holds a guarded pointer, so it does nothing if it runs after this view
    // has been deleted.
    QPointer<BaseConclusionPropertiesContentView> self(this);
    // Stays empty in read-only mode, so the menu receives no way to open the management of types.
    std::function<void()> edit;
    if (!readOnly)
        edit = [self] {
            if (self)
                self->editEventTypes();
        };
    QMenu *menu = ConclusionTypeMenus::conclusionMenuInManageObjectContext(
        conclusionTypeEntityName(), managedObjectContext(), edit, editTypesLabel());
    LightBorderedPopUpButton *popUp = standardPopUpButtonWithMenu(menu);
    popUp->setObjectName(QStringLiteral("typePopUp"));
    // Queued after the item's own action, which the pop-up runs first.
    connect(popUp, &QComboBox::activated, this, &BaseConclusionPropertiesContentView::typePopUpDidChange);
    // The new pop-up is passed directly because typePopUp() can't find it until it has been
    // returned and stored in the matrix.
    selectCurrentType(popUp);
    return popUp;
}

// Finds the item by the identity of the type it represents, not by its title. Setting the index in
// code does not emit activated, so this never leads back into typePopUpDidChange().
void BaseConclusionPropertiesContentView::selectCurrentType(LightBorderedPopUpButton *popUp)
{
    if (!popUp)
        return;
    ConclusionType *current = typeOf(m_object);
    for (int index = 0; index < popUp->count(); ++index) {
        QAction *item = menuItemOfStandardPopUpButton(popUp, index);
        // Testing current first matters: without it, an object with no type would match the first
        // item that represents nothing, such as the management item.
        if (current && item && ModelMenuItem::representedObject(item) == current) {
            popUp->setCurrentIndex(index);
            return;
        }
    }
    // A type that is not offered (switched off, or none) selects nothing.
    popUp->setCurrentIndex(-1);
}

void BaseConclusionPropertiesContentView::typePopUpDidChange(int index)
{
    LightBorderedPopUpButton *popUp = typePopUp();
    if (!popUp || !m_object || !m_object->isAlive())
        return;
    QAction *item = menuItemOfStandardPopUpButton(popUp, index);
    auto *type = item ? ModelMenuItem::representedObjectAs<ConclusionType>(item) : nullptr;
    if (!type) {
        // The management item chooses no type: the pop-up goes back to the current one.
        selectCurrentType(popUp);
        return;
    }
    // Choosing the current type again leaves the model untouched, so it triggers neither a change
    // nor a rebuild.
    if (type == typeOf(m_object))
        return;
    // The two classes have setters of their own, so the cast picks the one to call. For an event
    // the change can make the observer rebuild the controls, this pop-up included, so popUp must
    // not be used after this point.
    if (auto *event = dynamic_cast<Event *>(m_object))
        event->setConclusionType(type);
    else if (auto *fact = dynamic_cast<PersonFact *>(m_object))
        fact->setConclusionType(type);
}

void BaseConclusionPropertiesContentView::editEventTypes()
{
    ManagedObjectContext *context = managedObjectContext();
    EditSheetViewContentView *content = editSheetViewContentView();
    // The mode is tested here too, because this method is public and can be called without going
    // through the menu.
    if (!context || (content && content->isInReadOnlyMode()))
        return;
    auto *sheet = new EditConclusionTypesSheet(context, conclusionTypeEntityName());
    sheet->openAsSheetModalForWindow(window());
    // The open sheet holds itself; it goes once it has closed.
    sheet->release();
}

// Events

BaseEventPropertiesContentView::BaseEventPropertiesContentView(
    EditSheetView *sheet, EditSheetViewContentView *contentView)
    : BaseConclusionPropertiesContentView(sheet, contentView)
    , m_event(dynamic_cast<Event *>(rootOf(contentView)))
{
}

qint64 BaseEventPropertiesContentView::numberOfControlRows()
{
    if (!m_event || !m_event->isAlive())
        return 0;
    // Worked out from the current type on each call, so a rebuild after a type change gets the new
    // count: 8 for an ordinance, otherwise 6.
    return m_event->isLDSEvent() ? ldsEventRowCount : plainEventRowCount;
}

QWidget *BaseEventPropertiesContentView::controlForRow(qint64 row, qint64 column)
{
    // The row count is 0 for an event that is no longer alive, so this also refuses deleted
    // events. Row 6 of a plain event is refused as well, since 6 is not below its count of 6.
    if (row < 0 || row >= numberOfControlRows() || !m_event)
        return nullptr;
    const EventRow &entry = eventRows[row];
    if (column == 0)
        return labelForKey(entry.label);
    if (column != 1)
        return nullptr;
    QWidget *control = nullptr;
    if (row == typeRow) {
        control = makeTypePopUp();
    } else if (row == 1) {
        control = standardDateTextField();
    } else if (row == templeRow) {
        control = standardPopUpButtonWithMenu(EventLDSSupportMenus::ldsTempleMenu());
    } else if (row == statusRow) {
        // The statuses offered depend on the event's type, which is why a type change rebuilds the
        // controls instead of only selecting another item.
        control = standardPopUpButtonWithMenu(
            EventLDSSupportMenus::ldsStatusMenuForEventKey(m_event->typeIdentifier()));
    } else {
        // Rows 2 to 5, the description, address, agency and cause, are plain text fields.
        control = standardTextField();
    }
    // The type row has no key and keeps the name that makeTypePopUp() gave it.
    if (entry.key)
        control->setObjectName(QString::fromLatin1(entry.key));
    return control;
}

void BaseEventPropertiesContentView::bindControl(QWidget *control, qint64 row, qint64 column)
{
    // The type row is left out because it has no key to bind.
    if (!control || column != 1 || row <= typeRow || row >= numberOfControlRows() || !m_event)
        return;
    const QString key = QString::fromLatin1(eventRows[row].key);
    // The temple and the status are chosen by tag, the texts written when their editing ends.
    const bool byTag = row == templeRow || row == statusRow;
    // Row 1, for example, binds "value" of the inner date field to "date", while row 6 binds
    // "selectedTag" of the pop-up to "templeCodeIndex".
    Binding::bind(bindingTarget(control), byTag ? selectedTagBinding : valueBinding, m_event, key);
}

void BaseEventPropertiesContentView::unbindControl(QWidget *control, qint64 row, qint64 column)
{
    // Unlike bindControl(), this does not test the row count or the event. When an ordinance
    // becomes a plain event the count has already dropped to 6, yet the old controls in rows 6 and
    // 7 still have to be unbound.
    if (!control || column != 1 || row <= typeRow)
        return;
    const bool byTag = row == templeRow || row == statusRow;
    Binding::unbind(bindingTarget(control), byTag ? selectedTagBinding : valueBinding);
}

void BaseEventPropertiesContentView::teardown()
{
    // m_event is a second pointer to the object the base class holds, so it has to be cleared
    // separately, after the base class has finished.
    BaseConclusionPropertiesContentView::teardown();
    m_event = nullptr;
}

QString EditPersonEventSheetPane_EventPropertiesContentView::title() const
{
    return L(EditEventPaneKeys::PersonEventTextTable,
        "_EditPersonEventSheetPane_EventPropertiesContentView_Title");
}

QString EditPersonEventSheetPane_EventPropertiesContentView::conclusionTypeEntityName() const
{
    // This name decides both which types the pop-up offers and which ones the management sheet
    // opens with.
    return QStringLiteral("ConclusionPersonEventType");
}

QString EditPersonEventSheetPane_EventPropertiesContentView::textTable() const
{
    return QString::fromLatin1(EditEventPaneKeys::PersonEventTextTable);
}

QString EditFamilyEventSheetPane_EventPropertiesContentView::title() const
{
    return L(EditEventPaneKeys::FamilyEventTextTable,
        "_EditFamilyEventSheetPane_EventPropertiesContentView_Title");
}

QString EditFamilyEventSheetPane_EventPropertiesContentView::conclusionTypeEntityName() const
{
    return QStringLiteral("ConclusionFamilyEventType");
}

QString EditFamilyEventSheetPane_EventPropertiesContentView::textTable() const
{
    return QString::fromLatin1(EditEventPaneKeys::FamilyEventTextTable);
}

// Facts

QString EditPersonFactSheetPane_FactPropertiesContentView::title() const
{
    return L(
        EditEventPaneKeys::PersonFactTextTable, "_EditPersonFactSheetPane_FactPropertiesContentView_Title");
}

QString EditPersonFactSheetPane_FactPropertiesContentView::conclusionTypeEntityName() const
{
    return QStringLiteral("ConclusionPersonFactType");
}

QString EditPersonFactSheetPane_FactPropertiesContentView::textTable() const
{
    return QString::fromLatin1(EditEventPaneKeys::PersonFactTextTable);
}

QString EditPersonFactSheetPane_FactPropertiesContentView::editTypesLabel() const
{
    // Replaces the empty default, so the management item has a title of its own for facts.
    return ApplicationTexts::mainTableText(QStringLiteral("_ConclusionType_Menus_ManageFactTypes"));
}

QWidget *EditPersonFactSheetPane_FactPropertiesContentView::controlForRow(qint64 row, qint64 column)
{
    // A fact has just the rows 0 and 1, so the limits are written out here instead of coming from
    // a table like eventRows.
    if (row < 0 || row > 1 || !object())
        return nullptr;
    if (column == 0)
        return labelForKey(row == typeRow ? "_TypeTextField" : "_ValueTextField");
    if (column != 1)
        return nullptr;
    if (row == typeRow)
        return makeTypePopUp();
    LightBorderedTextField *field = standardTextField();
    field->setObjectName(QStringLiteral("value"));
    return field;
}

void EditPersonFactSheetPane_FactPropertiesContentView::bindControl(
    QWidget *control, qint64 row, qint64 column)
{
    // Every keystroke reaches the fact, so the value is in the model before editing ends.
    if (control && row == 1 && column == 1 && object())
        Binding::bind(control, valueBinding, object(), QStringLiteral("value"),
            BindingOptions {QString(), nullptr, true, QVariant()});
}

void EditPersonFactSheetPane_FactPropertiesContentView::unbindControl(
    QWidget *control, qint64 row, qint64 column)
{
    // The object is not required here, so the field can be unbound even after the pointer has been
    // cleared. Row 0 was never bound.
    if (control && row == 1 && column == 1)
        Binding::unbind(control, valueBinding);
}
