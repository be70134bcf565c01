/*
 * Builds the three parts of the to-do edit sheet: a large title, a two-sided form and the list of
 * assigned objects. Each part takes its to-do from the content view's root object and keeps a raw
 * pointer, which teardown clears before the base class takes down the rest. The form writes
 * through bindings, apart from the due date, which also goes to the to-do during typing. The list
 * shows a cached copy of the assigned objects that updateRows refills, while adding and removing
 * change the to-do itself and not the cache.
 */
#include "app/FunctionPanes/Edit/EditToDoSheetPane/EditToDoSheetPaneContentViews.h"

#include "app/Controls/BaseFloatingWidget.h"
#include "app/Controls/DateCheckSupport.h"
#include "app/Controls/LightBorderedDateCheckTextField.h"
#include "app/Controls/LightBorderedPopUpButton.h"
#include "app/Controls/LightBorderedTextField.h"
#include "app/EditSheets/BaseEditSheetListControl.h"
#include "app/EditSheets/EditSheetViewContentView.h"
#include "app/FunctionPanes/Edit/EditToDoSheetPane/EditToDoSheetPane.h"
#include "app/Lists/SegmentedInspectorContentView.h"
#include "app/Lists/SelectionWidgets.h"
#include "app/ManagementSheets/ValueMenus.h"

#include "KinweaveCore/Model/Entities/BaseObject.h"
#include "KinweaveCore/Model/Entities/ToDo.h"
#include "KinweaveCore/Model/ListDisplayKeys.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ObjectsChangeObserver.h"

#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"
#include "platform/Widgets/Binding.h"

#include <QMenu>
#include <QPushButton>

KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(EditToDoSheetPane_TitleContentView)
KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(EditToDoSheetPane_InformationContentView)
KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(EditToDoSheetPane_ToDoObjectsContentView)

namespace {

QString text(const char *key)
{
    return L(EditToDoKeys::TextTable, key);
}

ToDo *toDoOf(EditSheetViewContentView *contentView)
{
    return contentView ? dynamic_cast<ToDo *>(contentView->rootObject()) : nullptr;
}

BaseObject *objectOf(const QVariant &object)
{
    return kvcObjectAs<BaseObject>(object);
}

// The right column's pop-ups, row by row: label, bound key, menu.
struct Choice
{
    const char *label;
    const char *key;
    QMenu *(*menu)(QWidget *);
};
// Indexed by the control's row, so the order here is the order on screen. Row 1, for example,
// gives the priority label, binds "priority" and uses the priority menu. The key also serves as
// the pop-up's object name.
const Choice choices[] = {{"_ToDo_Status", "status", &ToDoMenus::localizedStatusMenu},
    {"_ToDo_Priority", "priority", &ToDoMenus::localizedPriorityMenu},
    {"_ToDo_Type", "type", &ToDoMenus::localizedTypeMenu}};
// Must stay equal to the number of entries in choices and to numberOfControlRows() in the header,
// since it is the bound checked before choices[row] is read.
constexpr qint64 rows = 3;

} // namespace

// Title

EditToDoSheetPane_TitleContentView::EditToDoSheetPane_TitleContentView(
    EditSheetView *sheet, EditSheetViewContentView *contentView)
    : BaseLargeTitleContentSubView(sheet, contentView)
    , m_toDo(toDoOf(contentView))
{
    // Without a to-do there is nothing to observe and m_observer stays null, which teardown allows
    // for. Only changes of "title" cause a repaint.
    if (m_toDo) {
        m_observer = new ObjectsChangeObserver(
            this, [this](ManagedObject *, const QString &) { update(); }, this);
        m_observer->setObjectsToObserve({m_toDo}, {QStringLiteral("title")});
    }
}

QString EditToDoSheetPane_TitleContentView::title() const
{
    // A deleted to-do may still be pointed to until teardown, so isAlive is asked before its title
    // is read.
    return m_toDo && m_toDo->isAlive() ? m_toDo->titleOrUnnamedString() : QString();
}

void EditToDoSheetPane_TitleContentView::teardown()
{
    // Observation ends before the pointer is dropped, so no later title change reaches a view that
    // is being taken down.
    if (m_observer)
        m_observer->flushObservedObjects();
    m_toDo = nullptr;
    BaseLargeTitleContentSubView::teardown();
}

// Information

EditToDoSheetPane_InformationContentView::EditToDoSheetPane_InformationContentView(
    EditSheetView *sheet, EditSheetViewContentView *contentView)
    : EditSheetTwoFormColumnsContentSubView(sheet, contentView, 0.45f, 0.1f, 0.45f)
    , m_toDo(toDoOf(contentView))
{
}

QString EditToDoSheetPane_InformationContentView::title() const
{
    return text("_InformationContentViewTitle");
}

// Columns 0 and 1 hold the left label and field, columns 3 and 4 the right label and pop-up.
// Column 2 falls to the default and gets no control. The object names set here let a control be
// found by the attribute it edits.
QWidget *EditToDoSheetPane_InformationContentView::controlForRow(qint64 row, qint64 column)
{
    if (row < 0 || row >= rows)
        return nullptr;
    switch (column) {
    case 0:
        // The left side has only title and due date, so its third row stays empty beside the type
        // pop-up.
        if (row == 2)
            return nullptr;
        return standardLabelTextFieldWithLabel(text(row == 0 ? "_ToDoTitle" : "_ToDoDate"));
    case 1: {
        if (row == 2)
            return nullptr;
        if (row == 0) {
            LightBorderedTextField *field = standardTextField();
            field->setObjectName(QStringLiteral("title"));
            return field;
        }
        LightBorderedDateCheckTextField *date = standardDateTextField();
        date->setObjectName(QStringLiteral("dueDate"));
        // textEdited is emitted for the user's typing but not for setText, so text put in the
        // field by program code does not come back through dueDateEdited.
        connect(date->textFieldForBindings(), &QLineEdit::textEdited, this,
            &EditToDoSheetPane_InformationContentView::dueDateEdited);
        return date;
    }
    case 3:
        return standardLabelTextFieldWithLabel(text(choices[row].label));
    case 4: {
        LightBorderedPopUpButton *popUp = taggedPopUpButtonWithMenu(choices[row].menu(nullptr));
        popUp->setObjectName(QString::fromLatin1(choices[row].key));
        return popUp;
    }
    default:
        return nullptr;
    }
}

LightBorderedDateCheckTextField *EditToDoSheetPane_InformationContentView::dueDateField() const
{
    // Row 1, column 1 is where controlForRow puts the date field; the cast gives null if no such
    // control is there.
    return qobject_cast<LightBorderedDateCheckTextField *>(getControlAtRow(1, 1));
}

void EditToDoSheetPane_InformationContentView::dueDateEdited(const QString &typed)
{
    // Only a readable date (or none) while typing; the binding writes the final text.
    if (m_toDo && m_toDo->isAlive() && DateCheckSupport::isValidDateText(typed) && m_toDo->dueDate() != typed)
        m_toDo->setDueDate(typed);
}

// Uses the same row and column layout as controlForRow; labels in columns 0 and 3 are passed over.
// Text fields go through the base class's text binding, pop-ups bind their selected tag, so the
// menu items' tags are the values stored in the to-do.
void EditToDoSheetPane_InformationContentView::bindControl(QWidget *control, qint64 row, qint64 column)
{
    if (!control || !m_toDo || row < 0 || row >= rows)
        return;
    if (column == 1)
        bindTextControl(control, m_toDo, QString::fromLatin1(row == 0 ? "title" : "dueDate"));
    else if (column == 4)
        Binding::bind(control, QStringLiteral("selectedTag"), m_toDo, QString::fromLatin1(choices[row].key));
}

// Mirrors bindControl but does not ask for m_toDo, so controls can still be unbound after teardown
// has set it to null.
void EditToDoSheetPane_InformationContentView::unbindControl(QWidget *control, qint64 row, qint64 column)
{
    if (!control || row < 0 || row >= rows)
        return;
    if (column == 1)
        unbindTextControl(control);
    else if (column == 4)
        Binding::unbind(control, QStringLiteral("selectedTag"));
}

void EditToDoSheetPane_InformationContentView::teardown()
{
    m_toDo = nullptr;
    EditSheetTwoFormColumnsContentSubView::teardown();
}

// Assigned objects

EditToDoSheetPane_ToDoObjectsContentView::EditToDoSheetPane_ToDoObjectsContentView(
    EditSheetView *sheet, EditSheetViewContentView *contentView)
    : SharedEditSheetObjectListContentSubView(sheet, contentView)
    , m_toDo(toDoOf(contentView))
{
    watchRootObject(m_toDo, {QStringLiteral("toDoRelations")});
    updateRows();
}

void EditToDoSheetPane_ToDoObjectsContentView::updateRows()
{
    // The cache is replaced inside the callback, so the base class has control before and after
    // the change. numberOfRows and representedObjectForRow both read this cache and therefore
    // agree with each other between reloads.
    reloadRowsAnnouncingCount([this] {
        m_toDoObjects = m_toDo && m_toDo->isAlive() ? m_toDo->objectsInToDo() : QList<BaseObject *>();
    });
}

ManagedObjectContext *EditToDoSheetPane_ToDoObjectsContentView::managedObjectContext() const
{
    return m_toDo ? m_toDo->managedObjectContext() : nullptr;
}

QVariant EditToDoSheetPane_ToDoObjectsContentView::representedObjectForRow(qint64 row)
{
    // A row outside the cache, such as row 3 of a three-row list, gives an invalid QVariant
    // instead of an out-of-range read.
    return row >= 0 && row < m_toDoObjects.size() ? kvcVariant(m_toDoObjects.at(row)) : QVariant();
}

const QList<EditSheetListColumn> &EditToDoSheetPane_ToDoObjectsContentView::listColumns() const
{
    using Column = EditSheetListColumn;
    using Cell = EditSheetListColumn::Cell;
    // Built once and shared by all instances. The order must match the cases in valueForRow: 0 is
    // the kind icon, 1 the label image, 2 the description.
    static const QList<EditSheetListColumn> columns = {
        Column::imageColumn("kind", "PersonEventTableHeader"),
        Column::imageColumn("labels", "LabelTableHeader"),
        {.key = "description",
            .titleTable = "CoreCommon",
            .titleKey = "_Common_Description",
            .width = Column::shareLessFixedColumns(1.0f),
            .cell = Cell::Label},
    };
    return columns;
}

QVariant EditToDoSheetPane_ToDoObjectsContentView::valueForRow(const QVariant &object, qint64 column)
{
    // A cached object may have been deleted since the last reload; its cells are then blank.
    BaseObject *assigned = objectOf(object);
    if (!assigned || !assigned->isAlive())
        return QVariant();
    switch (column) {
    case 0:
        return imageValue(ListDisplayKeys::objectIcon(assigned));
    case 1:
        return imageValue(ListDisplayKeys::labelImage(assigned));
    case 2:
        return assigned->objectDescription();
    default:
        return QVariant();
    }
}

void EditToDoSheetPane_ToDoObjectsContentView::rowHasBeenDoubleClicked(const QVariant &object)
{
    edit(objectOf(object));
}

QList<QWidget *> EditToDoSheetPane_ToDoObjectsContentView::buttonsForRow(const QVariant &object)
{
    return {optionsButtonForRow(object)};
}

QMenu *EditToDoSheetPane_ToDoObjectsContentView::menuForImagePopUpButton(ImagePopUpButton *button)
{
    // The menu deletes itself when closed, and the button as its parent deletes it if it never
    // gets that far.
    auto *menu = new QMenu(button);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    BaseObject *assigned = objectOf(button->userData());
    // With no object behind the button the caller still gets a menu, just an empty one.
    if (!assigned)
        return menu;
    // The QPointer turns null if the view is destroyed, so an action triggered late does nothing.
    QPointer<EditToDoSheetPane_ToDoObjectsContentView> self(this);
    menu->addAction(text("_EditEntryButton"), this, [self, assigned] {
        if (self)
            self->edit(assigned);
    });
    // A read-only sheet still offers the edit entry, but not removal.
    if (!isReadOnly())
        menu->addAction(text("_RemoveEntryButton"), this, [self, assigned] {
            if (self)
                self->remove(assigned);
        });
    return menu;
}

void EditToDoSheetPane_ToDoObjectsContentView::buildButtons()
{
    // The base class's buttons come first. On a read-only sheet m_addObjectButton stays null, so
    // users of addObjectButton() must expect that.
    BaseEditSheetListContentSubView::buildButtons();
    if (isReadOnly())
        return;
    m_addObjectButton = standardButton();
    m_addObjectButton->setObjectName(QStringLiteral("addObjectToToDoButton"));
    m_addObjectButton->setText(text("_AddNewEntryToToDo"));
    connect(m_addObjectButton, &QPushButton::clicked, this, [this] { addObjectToToDo(m_addObjectButton); });
    addButton(m_addObjectButton);
}

void EditToDoSheetPane_ToDoObjectsContentView::addObjectToToDo(QWidget *attachTo)
{
    if (isReadOnly())
        return;
    // The selection is asked for by the entity name "BaseObject", and nothing is added until the
    // widget commits. m_openWidget is a QPointer and clears itself when the widget is destroyed.
    m_openWidget = openObjectSelectionWidget(QStringLiteral("BaseObject"), attachTo,
        [this](BaseFloatingWidget *widget) { addObjectToToDoWidgetDidCommit(widget); });
}

void EditToDoSheetPane_ToDoObjectsContentView::addObjectToToDoWidgetDidCommit(BaseFloatingWidget *widget)
{
    // The to-do can be deleted or torn down while the picker is open, so it is checked again here
    // along with the widget's type.
    auto *picker = qobject_cast<BaseObjectSelectionWidget *>(widget);
    if (!picker || !m_toDo || !m_toDo->isAlive())
        return;
    const QVariantList chosen = picker->selectedObjects();
    // Entries that are not objects or are no longer alive are skipped one by one, so the rest of
    // the selection is still added.
    for (const QVariant &entry : chosen)
        if (auto *object = kvcObjectAs<BaseObject>(entry); object && object->isAlive())
            m_toDo->addObjectsToToDo({object});
}

void EditToDoSheetPane_ToDoObjectsContentView::edit(BaseObject *object)
{
    requestEditOfObject(object);
}

void EditToDoSheetPane_ToDoObjectsContentView::remove(BaseObject *object)
{
    // Checks read-only itself, since it is public and can be called without the menu that hides
    // the entry.
    if (m_toDo && m_toDo->isAlive() && object && !isReadOnly())
        m_toDo->removeObjectFromToDo(object);
}

QString EditToDoSheetPane_ToDoObjectsContentView::title() const
{
    return text("_ToDoObjectsContentViewTitle");
}

QString EditToDoSheetPane_ToDoObjectsContentView::countDisplayString() const
{
    // Counts the to-do's assignments afresh at each call and does not use the cached rows; without
    // a living to-do it shows the count for 0.
    return countString(m_toDo && m_toDo->isAlive() ? m_toDo->toDoRelations().size() : 0);
}

QString EditToDoSheetPane_ToDoObjectsContentView::placeholderStringForEmptyList()
{
    return text("_NoToDoObjectsFound");
}

void EditToDoSheetPane_ToDoObjectsContentView::teardown()
{
    // Pointer and cache go first, so a query during the base teardown finds an empty list and no
    // to-do.
    m_toDo = nullptr;
    m_toDoObjects.clear();
    SharedEditSheetObjectListContentSubView::teardown();
}
