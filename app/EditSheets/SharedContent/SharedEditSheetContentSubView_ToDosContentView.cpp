/*
 * Lists the to-dos attached to the root object and lets the user add, edit, delete or detach them
 * and change their status and priority. A change in the object's relations or in a listed to-do is
 * watched, and updateRows refills the list and renews the row watch. Cells read from and write to
 * the to-do directly, by column index, so the column table and the two value methods must agree.
 * Status and priority are changed through the options menu of a row. Read-only mode removes the
 * ways to change data but leaves the edit item in that menu.
 */
#include "app/EditSheets/SharedContent/SharedEditSheetContentSubView_ToDosContentView.h"

#include "app/Controls/ControlsUserDefaultsKeys.h"
#include "app/Controls/DeleteQuestion.h"
#include "app/EditSheets/BaseEditSheetListControl.h"
#include "app/EditSheets/EditSheetView.h"
#include "app/EditSheets/EditSheetViewContentView.h"
#include "app/EditSheets/EditSheetViewDelegate.h"
#include "app/EditSheets/SharedContent/AddToDoWidget.h"
#include "app/ManagementSheets/ModelMenuItem.h"
#include "app/ManagementSheets/ValueMenus.h"

#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/Model/Entities/BaseObject.h"
#include "KinweaveCore/Model/Entities/ToDo.h"
#include "KinweaveCore/Model/ListDisplayKeys.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ObjectsChangeObserver.h"

#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"

#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

namespace {

QString text(const char *key)
{
    return L("SharedEditSheetContentSubViews", key);
}

// Unwraps the to-do behind a row or button; callers check the result for null before using it.
ToDo *toDoOf(const QVariant &object)
{
    return kvcObjectAs<ToDo>(object);
}

} // namespace

KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(SharedEditSheetContentSubView_ToDosContentView)

SharedEditSheetContentSubView_ToDosContentView::SharedEditSheetContentSubView_ToDosContentView(
    EditSheetView *sheet, EditSheetViewContentView *contentView)
    : SharedEditSheetObjectListContentSubView(sheet, contentView)
    , m_objectForToDos(contentView ? dynamic_cast<BaseObject *>(contentView->rootObject()) : nullptr)
{
    // A root object that is not a BaseObject leaves the pointer null, and the list then stays
    // empty.
    watchRootObject(m_objectForToDos, {QStringLiteral("toDoRelations")});
    // Virtual, but called from this constructor it runs the version of this class, which is the
    // one wanted here.
    updateRows();
}

SharedEditSheetContentSubView_ToDosContentView::~SharedEditSheetContentSubView_ToDosContentView() = default;

// Replaces the list and renews the watch inside one callback, so the watched objects match the
// rows just loaded. A missing or deleted root object gives an empty list.
void SharedEditSheetContentSubView_ToDosContentView::updateRows()
{
    reloadRowsAnnouncingCount([this] {
        m_allToDos = m_objectForToDos && m_objectForToDos->isAlive() ? m_objectForToDos->allAssignedToDos()
                                                                     : QList<ToDo *>();
        QList<ManagedObject *> watched(m_allToDos.cbegin(), m_allToDos.cend());
        // These four keys are the ones shown in the columns; a new column needs its key added here
        // to follow changes.
        watchRows(watched,
            {QStringLiteral("title"), QStringLiteral("dueDate"), QStringLiteral("status"),
                QStringLiteral("priority")});
    });
}

// A row outside the list gives an invalid QVariant; with 3 to-dos, rows 0 to 2 are valid and 3 is
// not.
QVariant SharedEditSheetContentSubView_ToDosContentView::representedObjectForRow(qint64 row)
{
    return row >= 0 && row < m_allToDos.size() ? kvcVariant(m_allToDos.at(row)) : QVariant();
}

const QList<EditSheetListColumn> &SharedEditSheetContentSubView_ToDosContentView::listColumns() const
{
    using Column = EditSheetListColumn;
    using Cell = EditSheetListColumn::Cell;
    // A to-do gone from the database sorts nowhere.
    static const auto living = [](const QVariant &object) -> ToDo * {
        ToDo *toDo = toDoOf(object);
        return toDo && toDo->isAlive() ? toDo : nullptr;
    };
    // Built once and shared by all blocks of this class, so the functions in it capture nothing
    // and work from the row object they are given. The order sets the indexes used by valueForRow
    // and setValueOfRow: 0 status, 1 priority, 2 title, 3 due date.
    static const QList<EditSheetListColumn> columns = {
        Column::imageColumn("status", "ToDoStatusTableHeader",
            [](const QVariant &object) -> QVariant {
                // Sorts by the status code, whereas valueForRow supplies the icon for the same
                // cell.
                ToDo *toDo = living(object);
                return toDo ? QVariant(toDo->status()) : QVariant();
            }),
        Column::imageColumn("priority", "ToDoPriorityTableHeader",
            [](const QVariant &object) -> QVariant {
                ToDo *toDo = living(object);
                return toDo ? QVariant(toDo->priority()) : QVariant();
            }),
        {.key = "title",
            .titleTable = "CoreCommon",
            .titleKey = "_Common_Title",
            .width = Column::shareLessFixedColumns(0.8f),
            .cell = Cell::TextField},
        {.key = "dueDate",
            .titleTable = "CoreCommon",
            .titleKey = "_Common_Date",
            .width = Column::share(0.2f),
            .cell = Cell::Date,
            .sortValue = [](const QVariant &object) -> QVariant {
                // The due date is stored as text, so it is parsed for sorting; compared as plain
                // text, dates would not fall in order of time.
                ToDo *toDo = living(object);
                return toDo ? QVariant(DateParser::dateFromString(toDo->dueDate())) : QVariant();
            }},
    };
    return columns;
}

QVariant SharedEditSheetContentSubView_ToDosContentView::valueForRow(const QVariant &object, qint64 column)
{
    ToDo *toDo = toDoOf(object);
    if (!toDo || !toDo->isAlive())
        return QVariant();
    // A code without an icon gives an empty value instead of a null image.
    auto image = [](const QImage &image) {
        return image.isNull() ? QVariant() : QVariant(image);
    };
    switch (column) {
    case 0:
        return image(ListDisplayKeys::statusIcon(toDo->status()));
    case 1:
        return image(ListDisplayKeys::priorityIcon(toDo->priority()));
    case 2:
        return toDo->title();
    case 3:
        // Returns the stored text, not the parsed date used for sorting, and setValueOfRow writes
        // text back in the same way.
        return toDo->dueDate();
    default:
        return QVariant();
    }
}

// Accepts title and due date; values for columns 0 and 1 are ignored, as those change through the
// options menu. Equal values are not written, so leaving a cell untouched does not mark the to-do
// as changed.
void SharedEditSheetContentSubView_ToDosContentView::setValueOfRow(
    const QVariant &value, const QVariant &object, qint64 column)
{
    ToDo *toDo = toDoOf(object);
    if (!toDo || !toDo->isAlive() || isReadOnly())
        return;
    if (column == 2 && toDo->title() != value.toString())
        toDo->setTitle(value.toString());
    else if (column == 3 && toDo->dueDate() != value.toString())
        toDo->setDueDate(value.toString());
}

void SharedEditSheetContentSubView_ToDosContentView::rowHasBeenDoubleClicked(const QVariant &object)
{
    editToDo(toDoOf(object));
}

QList<QWidget *> SharedEditSheetContentSubView_ToDosContentView::buttonsForRow(const QVariant &object)
{
    return {optionsButtonForRow(object)};
}

// Builds a new menu at each call, and it deletes itself when closed. If the to-do behind the
// button is gone, the menu comes back empty rather than null.
QMenu *SharedEditSheetContentSubView_ToDosContentView::menuForImagePopUpButton(ImagePopUpButton *button)
{
    auto *menu = new QMenu(button);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    ToDo *toDo = toDoOf(button->userData());
    if (!toDo || !toDo->isAlive())
        return menu;
    QPointer<SharedEditSheetContentSubView_ToDosContentView> self(this);
    // Turns a member function into a menu action for this to-do; the guarded pointer makes the
    // action do nothing once the block is gone.
    auto act = [self, toDo](void (SharedEditSheetContentSubView_ToDosContentView::*method)(ToDo *)) {
        return [self, toDo, method] {
            if (self)
                (self.data()->*method)(toDo);
        };
    };
    // Read once so that both checks below agree on the same mode.
    const bool readOnly = isReadOnly();
    menu->addAction(
        text("_EditToDoButton"), this, act(&SharedEditSheetContentSubView_ToDosContentView::editToDo));
    menu->addSeparator();
    if (!readOnly) {
        menu->addAction(text("_RemoveToDoButton"), this,
            act(&SharedEditSheetContentSubView_ToDosContentView::removeToDo));
        menu->addAction(text("_RemoveToDoFromObjectButton"), this,
            act(&SharedEditSheetContentSubView_ToDosContentView::removeToDoFromObject));
    }
    // In read-only mode this follows the earlier separator directly; QMenu collapses neighbouring
    // separators and hides trailing ones, so the edit item stands alone.
    menu->addSeparator();
    if (readOnly)
        return menu;
    // Items of a submenu act on the to-do by its identifier, so a to-do deleted meanwhile is left alone.
    auto addCodeMenu = [menu, toDo](const QString &title, QMenu *codes, int current, const QString &key) {
        codes->setTitle(title);
        // Passing the window flags along keeps the submenu a popup, since setParent without them
        // would turn it into a plain child widget. The parent also takes over deleting it.
        codes->setParent(menu, codes->windowFlags());
        menu->addMenu(codes);
        for (QAction *item : codes->actions()) {
            if (item->isSeparator())
                continue;
            // The tag is the code that gets stored: it decides which item is checked, and choosing
            // an item writes it under the given key.
            const int tag = ModelMenuItem::tag(item);
            item->setCheckable(true);
            item->setChecked(tag == current);
            ModelMenuItem::setRepresentedObject(item, toDo);
            // The item is its own context, so the connection ends with it. The write goes straight
            // to the to-do, and the row follows through the keys watched in updateRows.
            QObject::connect(item, &QAction::triggered, item, [item, tag, key] {
                if (ManagedObject *target = ModelMenuItem::representedObject(item))
                    target->setValueForKey(tag, key);
            });
        }
    };
    addCodeMenu(text("_ToDoStatusSubmenu"), ToDoMenus::localizedStatusMenu(), toDo->status(),
        QStringLiteral("status"));
    addCodeMenu(text("_ToDoPrioritySubmenu"), ToDoMenus::localizedPriorityMenu(), toDo->priority(),
        QStringLiteral("priority"));
    return menu;
}

void SharedEditSheetContentSubView_ToDosContentView::buildButtons()
{
    BaseEditSheetListContentSubView::buildButtons();
    // Without an add button, and with placeholder clicks ignored, a read-only list offers no way
    // to add.
    if (isReadOnly())
        return;
    m_addButton = standardButton();
    m_addButton->setText(text("_AddToDoButton"));
    connect(m_addButton, &QPushButton::clicked, this, [this] { addToDo(m_addButton); });
    addButton(m_addButton);
}

void SharedEditSheetContentSubView_ToDosContentView::placeholderTextHasBeenClicked()
{
    // There is no button to point at here, so the widget is attached to the block itself.
    if (!isReadOnly())
        addToDo(this);
}

void SharedEditSheetContentSubView_ToDosContentView::addToDo(QWidget *sender)
{
    if (!m_objectForToDos || !m_objectForToDos->isAlive())
        return;
    // Comes before the new widget is shown, so that closing the topmost one cannot hit the new
    // one.
    BaseFloatingWidget::closeCurrentTopmostWidget();
    // The widget gets the root object as the sole entry of its list of objects, along with the
    // context that object lives in.
    auto *widget =
        new AddToDoWidget(m_objectForToDos->managedObjectContext(), QList<BaseObject *> {m_objectForToDos});
    m_addToDoWidget = widget;
    widget->showAttachedToView(sender ? sender : this, QSizeF(), BaseFloatingWidget::MinYEdge);
}

void SharedEditSheetContentSubView_ToDosContentView::editToDo(ToDo *toDo)
{
    requestEditOfObject(toDo);
}

// Deletes the to-do after a question. Nothing is asked when the to-do is already gone or has no
// context.
void SharedEditSheetContentSubView_ToDosContentView::removeToDo(ToDo *toDo)
{
    ManagedObjectContext *context = toDo && toDo->isAlive() ? toDo->managedObjectContext() : nullptr;
    if (!context)
        return;
    // Deleting takes the to-do from every object it is attached to, so it asks like the to-do editor.
    const QString id = context->idForObject(toDo);
    // The answer can come after the to-do or its context has vanished, so the callback holds the
    // identifier and a guarded context instead of the to-do pointer.
    QPointer<ManagedObjectContext> guardedContext(context);
    m_openQuestion = askBeforeDeleting(window(), text("_DeleteToDoAlertMessage").arg(toDo->title()),
        QString::fromLatin1(ApplicationKeys::SuppressDeleteToDoAlertKey), [guardedContext, id] {
            if (!guardedContext)
                return;
            // Looked up again when the answer arrives; a to-do deleted in the meantime, or an
            // identifier that no longer leads to one, is left alone.
            if (auto *doomed = dynamic_cast<ToDo *>(guardedContext->objectForID(id));
                doomed && doomed->isAlive())
                guardedContext->removeToDo(doomed);
        });
}

// Detaches the to-do from this root object without a question, unlike removeToDo, which deletes it
// everywhere.
void SharedEditSheetContentSubView_ToDosContentView::removeToDoFromObject(ToDo *toDo)
{
    if (toDo && toDo->isAlive() && m_objectForToDos)
        toDo->removeObjectFromToDo(m_objectForToDos);
}

QString SharedEditSheetContentSubView_ToDosContentView::title() const
{
    return text("_SharedEditSheetContentSubView_ToDosContentView_Title");
}

// Counts the object's relations at the time of the call rather than the loaded rows, so it does
// not depend on updateRows having run. Without a living root object the count is 0.
QString SharedEditSheetContentSubView_ToDosContentView::countDisplayString() const
{
    const qint64 count =
        m_objectForToDos && m_objectForToDos->isAlive() ? m_objectForToDos->toDoRelations().size() : 0;
    return countString(count);
}

QString SharedEditSheetContentSubView_ToDosContentView::placeholderStringForEmptyList()
{
    return text("_NoToDosFound");
}

// Object and list are emptied before the base class is taken down, so a late request for a row
// finds none and the add and count methods stop at their null checks.
void SharedEditSheetContentSubView_ToDosContentView::teardown()
{
    m_objectForToDos = nullptr;
    m_allToDos.clear();
    SharedEditSheetObjectListContentSubView::teardown();
}
