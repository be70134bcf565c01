/*
 * Shows rows of check box, icon and label in a table that fills the view. The rows are kept in
 * m_items and the ticked identifiers in m_checkedIdentifiersSet; the table is only a picture of
 * the two, filled by reload. Adding and sorting do not touch the table, so finishedAdding has to
 * follow them. A tick by the user goes through cellEdited into the set and is then reported by
 * selectionChanged.
 */
#include "app/Controls/CheckBoxSelectionView.h"

#include "platform/ClassRegistry.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

KW_REGISTER_CLASS(CheckBoxSelectionView, QWidget, QWidget *)

namespace {
constexpr int fixedColumnWidth = 24;
}

CheckBoxSelectionView::CheckBoxSelectionView(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tableView = new QTableWidget(0, 3, this);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->horizontalHeader()->hide();
    m_tableView->verticalHeader()->hide();
    m_tableView->setShowGrid(false);
    m_tableView->setAlternatingRowColors(true);
    m_tableView->setFocusPolicy(Qt::NoFocus);
    m_tableView->setFrameShape(QFrame::StyledPanel);
    m_tableView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_tableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tableView->setSelectionMode(QAbstractItemView::NoSelection);
    m_tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tableView->setIconSize(QSize(16, 16));
    m_tableView->verticalHeader()->setDefaultSectionSize(20);
    QHeaderView *header = m_tableView->horizontalHeader();
    // The two narrow columns stay at 24 units each and the label takes the rest, so the columns
    // fit the view's width and no horizontal scroll bar is needed.
    header->setSectionResizeMode(CheckboxColumn, QHeaderView::Fixed);
    header->setSectionResizeMode(IconColumn, QHeaderView::Fixed);
    header->setSectionResizeMode(LabelColumn, QHeaderView::Stretch);
    header->resizeSection(CheckboxColumn, fixedColumnWidth);
    header->resizeSection(IconColumn, fixedColumnWidth);
    layout->addWidget(m_tableView);
    connect(m_tableView, &QTableWidget::itemChanged, this, &CheckBoxSelectionView::cellEdited);
}

CheckBoxSelectionView::~CheckBoxSelectionView() = default;

void CheckBoxSelectionView::addRow(
    const QVariant &identifier, const QString &label, const QIcon &icon, bool checked)
{
    m_items.append({identifier, label, icon});
    // An identifier is entered once even if several rows carry it. Adding an unchecked row does
    // not untick an identifier that is already in the set.
    if (checked && !isChecked(identifier))
        m_checkedIdentifiersSet.append(identifier);
}

void CheckBoxSelectionView::finishedAdding()
{
    reload();
}

void CheckBoxSelectionView::sortRowsByLabel()
{
    // Labels that differ only in case keep the order they were added in. Ticks need no sorting, as
    // they are held by identifier and not by row.
    std::stable_sort(m_items.begin(), m_items.end(),
        [](const Row &a, const Row &b) { return a.label.compare(b.label, Qt::CaseInsensitive) < 0; });
}

void CheckBoxSelectionView::setCheckedIdentifiers(const QVariantList &identifiers)
{
    // Replaces the whole set, dropping duplicates; identifiers without a row stay in it. The
    // changes action is not run, as it reports edits only.
    m_checkedIdentifiersSet.clear();
    for (const QVariant &identifier : identifiers) {
        if (!isChecked(identifier))
            m_checkedIdentifiersSet.append(identifier);
    }
    reload();
}

void CheckBoxSelectionView::reload()
{
    // Filling the table emits itemChanged as well. Without this flag cellEdited would take that
    // for edits by the user and toggle the identifiers.
    m_reloading = true;
    m_tableView->setRowCount(int(m_items.size()));
    for (int row = 0; row < int(m_items.size()); ++row) {
        const Row &entry = m_items[row];
        auto *checkbox = new QTableWidgetItem;
        checkbox->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        checkbox->setCheckState(isChecked(entry.identifier) ? Qt::Checked : Qt::Unchecked);
        // The table owns the item from here on and deletes the one it replaces, so repeated
        // reloads do not pile up items.
        m_tableView->setItem(row, CheckboxColumn, checkbox);
        auto *icon = new QTableWidgetItem(entry.icon, QString());
        icon->setFlags(Qt::ItemIsEnabled);
        m_tableView->setItem(row, IconColumn, icon);
        auto *label = new QTableWidgetItem(entry.label);
        label->setFlags(Qt::ItemIsEnabled);
        m_tableView->setItem(row, LabelColumn, label);
    }
    m_reloading = false;
}

void CheckBoxSelectionView::cellEdited(QTableWidgetItem *item)
{
    if (m_reloading || !item)
        return;
    const int row = item->row();
    // The table row is used as an index into m_items, which holds only while both have the same
    // order; a sort without a reload would toggle another row's identifier.
    if (row < 0 || row >= m_items.size())
        return;
    if (item->column() == CheckboxColumn) {
        // The new state itself is not used: an edit toggles the row's identifier.
        const QVariant identifier = m_items[row].identifier;
        if (isChecked(identifier))
            m_checkedIdentifiersSet.removeAll(identifier);
        else
            m_checkedIdentifiersSet.append(identifier);
    }
    selectionChanged();
}

void CheckBoxSelectionView::selectionChanged()
{
    // The action runs before the signal, and both find the set already changed.
    if (m_changesAction)
        m_changesAction(this);
    // A "value" binding writes the new set back through the view's user property.
    emit checkedIdentifiersDidChange();
}
