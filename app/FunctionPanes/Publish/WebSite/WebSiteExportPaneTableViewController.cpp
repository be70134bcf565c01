/*
 * Feeds one checkable, reorderable table from a list of row dictionaries and keeps that list in
 * step with what the user does. The table asks through the TableViewDataSource methods; a tick
 * goes to checkBoxAction and a drop to acceptDrop. Both change m_data, have the model show it and
 * then refresh the pane's preview through dataDidChange. The preview pane later takes activeData,
 * so the order of m_data is the order handed to the export.
 */
#include "app/FunctionPanes/Publish/WebSite/WebSiteExportPaneTableViewController.h"

#include "app/Controls/AquaSelectionTableView.h"
#include "app/FunctionPanes/Publish/WebSite/WebSiteExportPreviewPane.h"

#include "KinweaveCore/WebSite/WebSiteExportController.h"

#include "platform/Localization.h"

#include <QHeaderView>
#include <QMimeData>
#include <QUuid>

namespace K = WebSiteExportPaneTableKeys;
namespace C = WebSiteExportKeys;

WebSiteExportPaneTableViewController::WebSiteExportPaneTableViewController(AquaSelectionTableView *tableView,
    const QList<QVariantMap> &data, WebSiteExportPreviewPane *webSiteExportPane,
    const QString &localizationTable, QObject *parent)
    : QObject(parent)
    , m_tableView(tableView)
    , m_data(data)
    , m_pane(webSiteExportPane)
    , m_localizationTable(localizationTable)
    , m_token(QUuid::createUuid().toByteArray(QUuid::WithoutBraces))
{
    // The Check column comes first and is addressed by index 0 below. The empty titles are not
    // seen, as the header is hidden.
    m_model = new TableViewDataSourceModel(this,
        {{QLatin1String(K::ActiveColumn), QString(), TableViewDataSourceModel::ColumnKind::Check},
            {QLatin1String(K::NameColumn), QString(), TableViewDataSourceModel::ColumnKind::Text}},
        this);
    if (m_tableView) {
        // The model has to be set before the resize modes: until the table has columns, the header
        // has no section 0 to set one for.
        m_tableView->setModel(m_model);
        m_tableView->horizontalHeader()->hide();
        m_tableView->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
        m_tableView->horizontalHeader()->setStretchLastSection(true);
        TableViewDataSourceModel::enableRowDragging(m_tableView);
    }
}

WebSiteExportPaneTableViewController::~WebSiteExportPaneTableViewController() = default;

QList<QVariantMap> WebSiteExportPaneTableViewController::activeData() const
{
    QList<QVariantMap> active;
    for (const QVariantMap &row : m_data) {
        if (row.value(QLatin1String(C::PropertyActive)).toBool())
            active.append(row);
    }
    return active;
}

int WebSiteExportPaneTableViewController::numberOfActiveObjects() const
{
    return int(activeData().size());
}

QVariant WebSiteExportPaneTableViewController::tableViewObjectValue(const QString &column, int row) const
{
    if (row < 0 || row >= m_data.size())
        return {};
    const QVariantMap &entry = m_data.at(row);
    if (column == QLatin1String(K::ActiveColumn))
        return entry.value(QLatin1String(C::PropertyActive)).toBool();
    const QString name = entry.value(QLatin1String(C::LocalizedPropertyNameKey)).toString();
    // With an empty table name the row's name is shown as it stands, which suits rows whose names
    // are already in the user's language.
    return m_localizationTable.isEmpty() ? name : Localization::text(m_localizationTable, name);
}

void WebSiteExportPaneTableViewController::tableViewSetObjectValue(
    const QVariant &value, const QString &column, int row)
{
    if (column == QLatin1String(K::ActiveColumn))
        checkBoxAction(row, value.toBool());
}

bool WebSiteExportPaneTableViewController::tableViewIsCellEditable(const QString &column, int) const
{
    return column == QLatin1String(K::ActiveColumn);
}

void WebSiteExportPaneTableViewController::checkBoxAction(int row, bool checked)
{
    if (row < 0 || row >= m_data.size())
        return;
    const QString active = QLatin1String(C::PropertyActive);
    // Example: with one of five languages ticked, unticking it finds a count of 1 and is refused.
    // Unticking a row that is already off passes, since it cannot lower the count.
    if (!checked && !m_allowsNoActiveObjects && numberOfActiveObjects() <= 1
        && m_data.at(row).value(active).toBool()) {
        // The last one stays: the box goes on again and nothing changes.
        m_model->refreshRows();
        return;
    }
    m_data[row].insert(active, checked);
    m_model->refreshRows();
    dataDidChange();
}

QStringList WebSiteExportPaneTableViewController::tableViewPasteboardTypes() const
{
    return {QLatin1String(K::DragType)};
}

QMimeData *WebSiteExportPaneTableViewController::dragDataForRow(int row) const
{
    if (row < 0 || row >= m_data.size())
        return nullptr;
    auto *data = new QMimeData;
    // The payload is the token, a space and the row, as in "token 3". The token is a UUID without
    // braces and so holds no space, which lets draggedRow split it into exactly two parts.
    data->setData(QLatin1String(K::DragType), m_token + ' ' + QByteArray::number(row));
    return data;
}

QMimeData *WebSiteExportPaneTableViewController::tableViewWriteRows(const QList<int> &rows) const
{
    // Only the first dragged row moves.
    return rows.isEmpty() ? nullptr : dragDataForRow(rows.constFirst());
}

int WebSiteExportPaneTableViewController::draggedRow(const QMimeData *data) const
{
    if (!data)
        return -1;
    const QList<QByteArray> parts = data->data(QLatin1String(K::DragType)).split(' ');
    if (parts.size() != 2 || parts.first() != m_token)
        return -1;
    bool ok = false;
    const int row = parts.last().toInt(&ok);
    // The row is checked against the list as it is now, since the list may have changed after the
    // drag began.
    return ok && row >= 0 && row < m_data.size() ? row : -1;
}

bool WebSiteExportPaneTableViewController::tableViewValidateDrop(
    const QMimeData *data, int row, bool onRow) const
{
    // Drops go between rows, not onto one. A row equal to the size is valid and means below the
    // last.
    return !onRow && draggedRow(data) >= 0 && row >= 0 && row <= m_data.size();
}

bool WebSiteExportPaneTableViewController::tableViewAcceptDrop(const QMimeData *data, int row, bool onRow)
{
    return !onRow && acceptDrop(data, row);
}

bool WebSiteExportPaneTableViewController::acceptDrop(const QMimeData *data, int target)
{
    const int from = draggedRow(data);
    if (from < 0 || target < 0 || target > m_data.size())
        return false;
    // Copied before the list changes, as a reference into m_data would not survive the insert.
    // With A B C D, moving row 0 to target 2 inserts first (A B A C D), then removes row 0: B A C
    // D. Moving row 3 to target 1 removes first (A B C), then inserts: A D B C. Each order keeps
    // the second index valid.
    const QVariantMap entry = m_data.at(from);
    // Either way the row lands just above the one that was at target.
    if (from < target) {
        m_data.insert(target, entry);
        m_data.removeAt(from);
    } else {
        m_data.removeAt(from);
        m_data.insert(target, entry);
    }
    m_model->reloadData();
    dataDidChange();
    return true;
}

void WebSiteExportPaneTableViewController::dataDidChange()
{
    // The pane may be gone before the table controller, in which case the data changes without a
    // preview.
    if (m_pane)
        m_pane->updatePreview();
}
