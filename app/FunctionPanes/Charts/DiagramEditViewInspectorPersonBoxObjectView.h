#pragma once

#include "app/FunctionPanes/Charts/BaseDiagramEditViewInspectorView.h"

#include "KinweaveCore/Charts/DiagramPersonBoxObject.h"

#include <QAbstractTableModel>

class DiagramEditViewInspectorPersonBoxObjectView;
class QComboBox;
class QTableView;

// One of the person-box view's tables: the box's events, facts or notes, each with a tick that
// shows or hides its line in the box.
class DiagramEditViewInspectorPersonBoxObjectView_RowsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Rows { NoteRows, EventRows, FactRows };

    DiagramEditViewInspectorPersonBoxObjectView_RowsModel(
        DiagramEditViewInspectorPersonBoxObjectView *view, Rows rows, QObject *parent = nullptr);

    // The columns by identifier: "enabled" and "text" for notes, "enabled" and "type" otherwise.
    QString identifierOfColumn(int column) const;
    void reload();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

private:
    DiagramEditViewInspectorPersonBoxObjectView *m_view;
    Rows m_rows;
    QList<DiagramPersonBoxObject::InfoRow> m_shown;
};

// The chart editor's inspector view of person boxes: style, colouring, shadow and font for all
// selected boxes, and for a single box the lines it shows of the person's events, facts and notes.
class DiagramEditViewInspectorPersonBoxObjectView : public BaseDiagramEditViewInspectorView
{
    Q_OBJECT
public:
    using RowsModel = DiagramEditViewInspectorPersonBoxObjectView_RowsModel;

    Q_INVOKABLE explicit DiagramEditViewInspectorPersonBoxObjectView(QWidget *parent = nullptr);

    void nibDidLoad() override;
    QVariant initialFont() const override;
    bool fontDidChange() override;

    QComboBox *stylePopUpButton() const { return m_stylePopUpButton; }
    QComboBox *shadowPopUpButton() const { return m_shadowPopUpButton; }
    QTableView *notesTableView() const { return m_notesTableView; }
    QTableView *eventsTableView() const { return m_eventsTableView; }
    QTableView *factsTableView() const { return m_factsTableView; }

    // The rows a table shows: none while more than one box is edited.
    QList<DiagramPersonBoxObject::InfoRow> rowsOf(RowsModel::Rows rows) const;
    // Shows or hides one line of the box, then tells every edited box.
    void setRowEnabled(RowsModel::Rows rows, int row, bool enabled);
    void reloadTables();

private:
    QTableView *setUpTable(const char *name, RowsModel::Rows rows);

    QComboBox *m_stylePopUpButton = nullptr;
    QComboBox *m_shadowPopUpButton = nullptr;
    QTableView *m_notesTableView = nullptr;
    QTableView *m_eventsTableView = nullptr;
    QTableView *m_factsTableView = nullptr;
    QList<RowsModel *> m_models;
};
