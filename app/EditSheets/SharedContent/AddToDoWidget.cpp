/*
 * Builds a floating form that attaches a fixed set of records to a to-do, either one created from
 * the form's fields or one picked from a table of those already in the context. The constructor
 * fills the menus and the table once. Both ways then end alike: the records are added, the to-do
 * is kept in m_committedToDo and commit() is called. When there is no context, no new to-do or no
 * usable selection, the slots return before any of that, so nothing is committed.
 */
#include "app/EditSheets/SharedContent/AddToDoWidget.h"

#include "app/Controls/DateCheckTextField.h"
#include "app/ManagementSheets/ModelMenuItem.h"
#include "app/ManagementSheets/ValueMenus.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/ToDo.h"
#include "KinweaveCore/Model/ListDisplayKeys.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/ClassRegistry.h"
#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

#include <memory>

// The argument types listed here match the first constructor below, the one taking ManagedObject
// pointers, so the two must change together.
KW_REGISTER_CLASS(AddToDoWidget, BaseFloatingWidget, ManagedObjectContext *, QList<ManagedObject *>)

namespace {

QString text(const char *key)
{
    return L("SharedEditSheetContentSubViews", key);
}

// Takes ownership of the menu and deletes it on return, so only copies of its entries survive.
// Each entry's tag becomes the combo box item's data, which addNewToDo() reads back as the
// priority or type; the position in the list carries no meaning.
void fillFromMenu(QComboBox *popUp, QMenu *menu)
{
    std::unique_ptr<QMenu> owned(menu);
    for (QAction *item : menu->actions())
        if (!item->isSeparator())
            popUp->addItem(item->icon(), item->text(), ModelMenuItem::tag(item));
}

QIcon iconOf(const QImage &image)
{
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

} // namespace

namespace {
// The pane hands over model objects; a to-do is attached to records.
QList<BaseObject *> recordsAmong(const QList<ManagedObject *> &objects)
{
    QList<BaseObject *> records;
    for (ManagedObject *object : objects) {
        // The cast yields null for null entries and for objects that are not a BaseObject, so both
        // are dropped. The order of the rest is kept, which matters because the last record
        // supplies the suggested title.
        if (auto *record = dynamic_cast<BaseObject *>(object))
            records.append(record);
    }
    return records;
}
} // namespace

AddToDoWidget::AddToDoWidget(ManagedObjectContext *context, const QList<ManagedObject *> &objectsForToDo)
    : AddToDoWidget(context, recordsAmong(objectsForToDo))
{
}

AddToDoWidget::AddToDoWidget(
    ManagedObjectContext *context, const QList<BaseObject *> &objectsForToDo, QObject *parent)
    : BaseFloatingWidget(parent)
    , m_context(context)
    , m_objectsForToDo(objectsForToDo)
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("AddToDoWidgetContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(12, 12, 12, 12);
    auto *form = new QFormLayout;
    m_titleTextField = new QLineEdit(content);
    m_dateTextField = new DateCheckTextField(content);
    m_priorityPopUpButton = new QComboBox(content);
    m_typePopUpButton = new QComboBox(content);
    m_noteTextView = new QPlainTextEdit(content);
    m_noteTextView->setFixedHeight(60);
    fillFromMenu(m_priorityPopUpButton, ToDoMenus::localizedPriorityMenu());
    fillFromMenu(m_typePopUpButton, ToDoMenus::localizedTypeMenu());
    form->addRow(L("CoreCommon", "_Common_Title") + QLatin1Char(':'), m_titleTextField);
    form->addRow(text("_AddToDoWidget_DueDate"), m_dateTextField);
    form->addRow(text("_AddToDoWidget_Priority"), m_priorityPopUpButton);
    form->addRow(text("_AddToDoWidget_Type"), m_typePopUpButton);
    form->addRow(text("_AddToDoWidget_Note"), m_noteTextView);
    column->addLayout(form);
    m_addNewButton = new QPushButton(text("_AddToDoWidget_AddNew"), content);
    column->addWidget(m_addNewButton, 0, Qt::AlignRight);

    m_toDosTableView = new QTreeWidget(content);
    m_toDosTableView->setRootIsDecorated(false);
    m_toDosTableView->setColumnCount(3);
    m_toDosTableView->setHeaderLabels({QString(), QString(), L("CoreCommon", "_Common_Title")});
    m_toDosTableView->headerItem()->setIcon(
        0, iconOf(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("ToDoStatusTableHeader"))));
    m_toDosTableView->headerItem()->setIcon(
        1, iconOf(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("ToDoPriorityTableHeader"))));
    m_toDosTableView->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_toDosTableView->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_toDosTableView->setMinimumHeight(110);
    // Without a context the table simply gets no to-dos and falls through to the placeholder row.
    // To-dos of every status are listed, since nothing is filtered here.
    if (m_context)
        for (ToDo *toDo : m_context->allToDosInContext()) {
            auto *item = new QTreeWidgetItem(m_toDosTableView);
            item->setIcon(0, iconOf(ListDisplayKeys::statusIcon(toDo->status())));
            item->setIcon(1, iconOf(ListDisplayKeys::priorityIcon(toDo->priority())));
            item->setText(2, toDo->title());
            // The row carries its to-do in column 0 under Qt::UserRole; addExistingToDo() must
            // read the same column and role.
            item->setData(0, Qt::UserRole, kvcVariant(toDo));
        }
    if (m_toDosTableView->topLevelItemCount() == 0) {
        auto *empty = new QTreeWidgetItem(m_toDosTableView);
        empty->setText(2, text("_AddToDoWidget_NoExistingToDosFound"));
        // With no flags the row can be neither selected nor activated, so the explanatory text is
        // never taken for a to-do.
        empty->setFlags(Qt::NoItemFlags);
    }
    column->addWidget(new QLabel(text("_AddToDoWidget_ExistingToDos"), content));
    column->addWidget(m_toDosTableView);
    m_addExistingButton = new QPushButton(text("_AddToDoWidget_AddExisting"), content);
    column->addWidget(m_addExistingButton, 0, Qt::AlignRight);
    // The emptiness test has to come first, because last() requires a non-empty list. With several
    // records the title is suggested from the last one only, and the user can overwrite it.
    if (!m_objectsForToDo.isEmpty() && m_objectsForToDo.last())
        m_titleTextField->setText(m_objectsForToDo.last()->objectDescription());
    content->resize(360, 470);
    setContentView(content);
    connect(m_addNewButton, &QPushButton::clicked, this, &AddToDoWidget::addNewToDo);
    connect(m_addExistingButton, &QPushButton::clicked, this, &AddToDoWidget::addExistingToDo);
    // The signal's item and column arguments are dropped; the slot works from the selection, which
    // the first press of the double click has already set.
    connect(m_toDosTableView, &QTreeWidget::itemDoubleClicked, this, &AddToDoWidget::addExistingToDo);
}

QLineEdit *AddToDoWidget::dateTextField() const
{
    return m_dateTextField;
}

// Creates the to-do only when the button is clicked, so closing the form unused leaves no empty
// record in the context. The field texts are passed on as typed, and priority and type come from
// the tags stored by fillFromMenu().
void AddToDoWidget::addNewToDo()
{
    if (!m_context)
        return;
    ToDo *toDo = m_context->createNewToDo();
    if (!toDo)
        return;
    toDo->addObjectsToToDo(m_objectsForToDo);
    toDo->setTitle(m_titleTextField->text());
    toDo->setDueDate(m_dateTextField->text());
    toDo->setNote(m_noteTextView->toPlainText());
    toDo->setPriority(m_priorityPopUpButton->currentData().toInt());
    toDo->setType(m_typePopUpButton->currentData().toInt());
    // Set ahead of commit(), so code running during that call already finds the to-do here.
    m_committedToDo = toDo;
    commit();
}

// Adds the records to the selected to-do and leaves its title, date, note, priority and type
// alone, whatever the form above contains.
void AddToDoWidget::addExistingToDo()
{
    const QList<QTreeWidgetItem *> selected = m_toDosTableView->selectedItems();
    ToDo *toDo = selected.isEmpty() ? nullptr : kvcObjectAs<ToDo>(selected.last()->data(0, Qt::UserRole));
    // The table is filled once and not refreshed, so a listed to-do may have been deleted since;
    // such a row is ignored and the form stays uncommitted.
    if (!toDo || !toDo->isAlive())
        return;
    toDo->addObjectsToToDo(m_objectsForToDo);
    m_committedToDo = toDo;
    commit();
}
