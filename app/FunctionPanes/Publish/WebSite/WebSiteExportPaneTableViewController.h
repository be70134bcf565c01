#pragma once

#include "app/Controls/AquaSelectionTableView.h"
#include "app/Controls/TableViewDataSource.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>

class WebSiteExportPreviewPane;

namespace WebSiteExportPaneTableKeys {
inline constexpr char DragType[] = "WebSiteExportPaneTableViewControllerDataType";
inline constexpr char NameColumn[] = "LOCALIZED_PROPERTY_NAME";
inline constexpr char ActiveColumn[] = "PROPERTY_ACTIVE";
} // namespace WebSiteExportPaneTableKeys

// One of the web-site pane's ordered, checkable tables (languages, person and family subsections,
// statistics): its rows are the row dictionaries of data, in the order of the site. Ticking a row
// or dragging it to another place changes data and refreshes the preview. A table that must keep
// one active row (the languages) ticks its last one again at once.
//
// A drag carries the table it came from and the row, so a drop from another table, or of a row
// that is no longer there, moves nothing.
class WebSiteExportPaneTableViewController : public QObject, public TableViewDataSource
{
    Q_OBJECT
public:
    WebSiteExportPaneTableViewController(AquaSelectionTableView *tableView, const QList<QVariantMap> &data,
        WebSiteExportPreviewPane *webSiteExportPane, const QString &localizationTable,
        QObject *parent = nullptr);
    ~WebSiteExportPaneTableViewController() override;

    AquaSelectionTableView *tableView() const { return m_tableView; }
    QList<QVariantMap> data() const { return m_data; }
    // The active rows, in table order.
    QList<QVariantMap> activeData() const;
    WebSiteExportPreviewPane *webSiteExportPane() const { return m_pane; }
    bool allowsNoActiveObjects() const { return m_allowsNoActiveObjects; }
    void setAllowsNoActiveObjects(bool allows) { m_allowsNoActiveObjects = allows; }
    QString localizationTable() const { return m_localizationTable; }
    TableViewDataSourceModel *model() const { return m_model; }

    int numberOfActiveObjects() const;
    // The user ticked or unticked row.
    void checkBoxAction(int row, bool checked);
    // The pasteboard of a drag of row, and a drop of it before row target (what the table does on
    // drag and drop).
    QMimeData *dragDataForRow(int row) const;
    bool acceptDrop(const QMimeData *data, int target);

    // TableViewDataSource.
    int numberOfRowsInTableView() const override { return int(m_data.size()); }
    QVariant tableViewObjectValue(const QString &column, int row) const override;
    void tableViewSetObjectValue(const QVariant &value, const QString &column, int row) override;
    bool tableViewIsCellEditable(const QString &column, int row) const override;
    QStringList tableViewPasteboardTypes() const override;
    QMimeData *tableViewWriteRows(const QList<int> &rows) const override;
    bool tableViewValidateDrop(const QMimeData *data, int row, bool onRow) const override;
    bool tableViewAcceptDrop(const QMimeData *data, int row, bool onRow) override;

private:
    // The dragged row when the drag came from this table and the row exists; -1 otherwise.
    int draggedRow(const QMimeData *data) const;
    void dataDidChange();

    QPointer<AquaSelectionTableView> m_tableView;
    QList<QVariantMap> m_data;
    QPointer<WebSiteExportPreviewPane> m_pane;
    bool m_allowsNoActiveObjects = true;
    QString m_localizationTable;
    TableViewDataSourceModel *m_model = nullptr;
    // Tells this table's drags from the others'.
    QByteArray m_token;
};
