#include "app/EditSheets/SharedContent/BaseManagementSheet.h"

#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/UndoManager.h"

#include "platform/NotificationCenter.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QAction>
#include <QDialog>

BaseManagementSheet::BaseManagementSheet(ManagedObjectContext *context, QObject *parent)
    : BaseSheet(parent)
    , m_context(context)
{
}

void BaseManagementSheet::sheetWillAppear()
{
    BaseSheet::sheetWillAppear();
    if (m_undoInstalled || !sheet())
        return;
    m_undoInstalled = true;
    // A focused text field keeps its own undo while it is being typed in; everywhere else the keys
    // reach these actions.
    auto *undo = new QAction(sheet());
    undo->setObjectName(QStringLiteral("undoAction"));
    undo->setShortcut(QKeySequence::Undo);
    undo->setShortcutContext(Qt::WindowShortcut);
    connect(undo, &QAction::triggered, this, [this] {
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
    sheet()->addAction(undo);
    sheet()->addAction(redo);
}

void BaseManagementSheet::endEditing()
{
    QWidget *focus = sheet() ? sheet()->focusWidget() : nullptr;
    if (!focus)
        return;
    // A cell editor is a child of its view's viewport: hand its text to the view.
    for (QWidget *widget = focus->parentWidget(); widget; widget = widget->parentWidget()) {
        if (auto *view = qobject_cast<QAbstractItemView *>(widget)) {
            if (view->viewport()->isAncestorOf(focus)) {
                emit view->itemDelegate()->commitData(focus);
                emit view->itemDelegate()->closeEditor(focus, QAbstractItemDelegate::NoHint);
                return;
            }
            break;
        }
    }
    // A field commits when it loses the focus.
    focus->clearFocus();
}

void BaseManagementSheet::postNotification(const char *name)
{
    NotificationCenter::defaultCenter()->post(QString::fromLatin1(name));
}
