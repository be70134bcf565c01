#include "app/Controls/AquaSelectionContextualTableView.h"

#include "app/Controls/AquaSelectionContextualMenuDelegate.h"
#include "app/Controls/AquaSelectionContextualSupport.h"

#include "platform/ClassRegistry.h"

#include <QContextMenuEvent>
#include <QMenu>

AquaSelectionContextualTableView::AquaSelectionContextualTableView(QWidget *parent)
    : AquaSelectionInfoTableView(parent)
{
    setContextMenuPolicy(Qt::DefaultContextMenu);
}

AquaSelectionContextualTableView::~AquaSelectionContextualTableView()
{
    teardown();
}

void AquaSelectionContextualTableView::teardown()
{
    m_keyboardDelegate = nullptr;
    m_contextualMenuDelegate = nullptr;
}

QMenu *AquaSelectionContextualTableView::menuForEvent(const QPoint &pos)
{
    if (selectionModel() && selectionModel()->selectedRows().size() < 2) {
        const int row = rowAt(pos.y());
        if (row >= 0) {
            const QModelIndex index = model()->index(row, 0, rootIndex());
            selectionModel()->setCurrentIndex(
                index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
    }
    if (!m_contextualMenuDelegate)
        return nullptr;
    const std::optional<QVariantList> objects = m_contextualMenuDelegate->selectedObjectsForContextualMenu();
    if (!objects)
        return nullptr;
    return m_contextualMenuDelegate->menuForSelectedObjects(*objects);
}

void AquaSelectionContextualTableView::contextMenuEvent(QContextMenuEvent *event)
{
    // Item views get the position in viewport coordinates.
    if (QMenu *menu = menuForEvent(event->pos()))
        menu->popup(event->globalPos());
    event->accept();
}

void AquaSelectionContextualTableView::keyPressEvent(QKeyEvent *event)
{
    if (AquaSelectionContextualSupport::offerKeyToDelegate(m_keyboardDelegate, event, true)) {
        event->accept();
        return;
    }
    AquaSelectionInfoTableView::keyPressEvent(event);
}

void AquaSelectionContextualTableView::performDeleteCommand()
{
    AquaSelectionContextualSupport::performDeleteCommand(m_keyboardDelegate);
}

bool AquaSelectionContextualTableView::validateMenuItem(const QString &actionName) const
{
    return AquaSelectionContextualSupport::validateMenuItem(m_keyboardDelegate, actionName);
}

KW_REGISTER_CLASS(AquaSelectionContextualTableView, QWidget, QWidget *)
