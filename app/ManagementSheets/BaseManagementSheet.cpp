/*
 * Gives the list-managing sheets their shared behaviour: undo and redo keys bound to the
 * database's undo manager, committing of unfinished typing, list set-up and a bottom bar. The keys
 * are installed when the sheet first appears, since they need the sheet's widget. Text being typed
 * reaches the model only when its editor commits, so endEditing has to run before anything that
 * relies on the model being current.
 */
#include "app/ManagementSheets/BaseManagementSheet.h"

#include "app/Controls/AquaSelectionTableView.h"
#include "app/ManagementSheets/ManagementSheetObjectsModel.h"

#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/UndoManager.h"

#include "platform/Localization.h"
#include "platform/NotificationCenter.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QAction>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>

BaseManagementSheet::BaseManagementSheet(ManagedObjectContext *context, QObject *parent)
    : BaseSheet(parent)
    , m_context(context)
{
}

void BaseManagementSheet::sheetWillAppear()
{
    BaseSheet::sheetWillAppear();
    // Runs once per sheet object: a second pair of actions with the same shortcuts would make the
    // keys ambiguous, and Qt would then trigger neither. Without a sheet the flag stays unset, so
    // a later appearance can still install them.
    if (m_undoInstalled || !sheet())
        return;
    m_undoInstalled = true;
    // Return ends the typing in a field; it must not also press a button of the sheet (adding,
    // removing or closing behind the user's back).
    for (QPushButton *button : sheet()->findChildren<QPushButton *>()) {
        // Push buttons in a dialog are auto-default unless told otherwise. Only buttons that exist
        // at the first appearance are reached; one added later must be set by its creator.
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    // A focused text field keeps its own undo while it is being typed in; everywhere else the keys
    // reach these actions.
    auto *undo = new QAction(sheet());
    undo->setObjectName(QStringLiteral("undoAction"));
    undo->setShortcut(QKeySequence::Undo);
    undo->setShortcutContext(Qt::WindowShortcut);
    connect(undo, &QAction::triggered, this, [this] {
        // Looked up at each key press, because the context is held weakly and may be gone by then.
        UndoManager *manager = m_context ? m_context->undoManager() : nullptr;
        if (manager && !m_context->isReadOnly() && manager->canUndo())
            manager->undo();
    });
    auto *redo = new QAction(sheet());
    redo->setObjectName(QStringLiteral("redoAction"));
    redo->setShortcut(QKeySequence::Redo);
    redo->setShortcutContext(Qt::WindowShortcut);
    connect(redo, &QAction::triggered, this, [this] {
        UndoManager *manager = m_context ? m_context->undoManager() : nullptr;
        if (manager && !m_context->isReadOnly() && manager->canRedo())
            manager->redo();
    });
    // A shortcut works only once its action is added to a widget; being the sheet's child is not
    // enough.
    sheet()->addAction(undo);
    sheet()->addAction(redo);
}

void BaseManagementSheet::endEditing()
{
    if (!sheet())
        return;
    endCellEditing();
    // A field commits when it loses the focus.
    if (QWidget *focus = sheet()->focusWidget())
        focus->clearFocus();
}

void BaseManagementSheet::commitCellEditingBeforeReset(QAbstractItemModel *model)
{
    // A list read again closes its editors: what was typed is kept first.
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &BaseManagementSheet::endCellEditing);
}

void BaseManagementSheet::endCellEditing()
{
    if (!sheet())
        return;
    // An open cell editor is a child of its view's viewport: its text goes to the view.
    for (QAbstractItemView *view : sheet()->findChildren<QAbstractItemView *>()) {
        for (QWidget *editor :
            view->viewport()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            // A closed editor is hidden at once but deleted later, so skipping hidden ones avoids
            // committing it twice.
            if (!editor->isVisible())
                continue;
            // Committing comes first, as closing releases the editor and its text with it. NoHint
            // keeps the view from opening an editor in a neighbouring cell.
            emit view->itemDelegate()->commitData(editor);
            emit view->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
}

void BaseManagementSheet::setUpList(
    AquaSelectionTableView *table, ManagementSheetObjectsModel *model, bool showHeader)
{
    table->setModel(model);
    table->horizontalHeader()->setVisible(showHeader);
    table->horizontalHeader()->setStretchLastSection(!showHeader);
    table->setIconSize(QSize(16, 16));
    // Must follow setModel, which gives the table the selection model that is passed on here.
    model->setSelectionModel(table->selectionModel());
}

QModelIndex BaseManagementSheet::selectObject(
    QAbstractItemView *table, ManagementSheetObjectsModel *model, const ManagedObject *object)
{
    const int row = model->rowOfObject(object);
    // For an object that is not listed, the present selection is left as it was.
    if (row < 0)
        return QModelIndex();
    const QModelIndex index = model->index(row, 0);
    table->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    table->scrollTo(index);
    return index;
}

void BaseManagementSheet::createBottomBar(int width, const QList<QPushButton *> &leftButtons)
{
    auto *bar = new QWidget;
    bar->resize(width, 44);
    auto *buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(12, 8, 12, 8);
    for (QPushButton *button : leftButtons) {
        // The bar takes over the caller's buttons and deletes them with itself; they keep the
        // order of the list.
        button->setParent(bar);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    auto *closeButton =
        new QPushButton(L(QStringLiteral("CoreCommon"), QStringLiteral("_Common_CloseButton")), bar);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    buttons->addWidget(closeButton);
    connect(closeButton, &QPushButton::clicked, this, [this] { BaseSheet::close(this); });
    setBottomBarContentView(bar);
}

void BaseManagementSheet::postNotification(const char *name)
{
    NotificationCenter::defaultCenter()->post(QString::fromLatin1(name));
}
