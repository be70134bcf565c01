#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class AquaSelectionTableView;
class BookBaseObjectSection;

// The reports of a person or family section as a table: the section's reports first, ticked, in
// their order, then every other report the section can hold, unticked. A tick toggles a report; a
// row dragged between two others moves there. The table holds one row selected at a time, so a
// drag moves exactly the row the user sees moving. Nothing is written: the sheet reads the ticked
// classes on Done.
class BaseReportGeneratorsTableViewController : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { ReportGeneratorActiveColumn = 0, LocalizedReportGeneratorNameColumn = 1, ColumnCount = 2 };

    struct Row
    {
        QString reportGeneratorClass;
        QString localizedReportGeneratorName;
        bool reportGeneratorActive = false;
    };

    static constexpr char DataType[] = "BaseReportGeneratorsTableViewControllerDataType";

    BaseReportGeneratorsTableViewController(AquaSelectionTableView *tableView,
        BookBaseObjectSection *baseObjectSection, QObject *parent = nullptr);

    AquaSelectionTableView *tableView() const { return m_tableView; }
    BookBaseObjectSection *baseObjectSection() const { return m_baseObjectSection; }
    const QList<Row> &data() const { return m_data; }
    // The classes of the ticked rows, in table order.
    QStringList activeReportGeneratorClasses() const;

    static QList<Row> generateData(const BookBaseObjectSection *section);
    // The check box of the row changed.
    void checkBoxAction(int row, bool checked);
    // The row moves to the place before the row `to` (the number of rows: to the end).
    bool moveRowTo(int from, int to);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
        const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
        const QModelIndex &parent) override;

private:
    // The dragged row the data names; -1 when it names none of this table's rows.
    int draggedRow(const QMimeData *data) const;

    QPointer<AquaSelectionTableView> m_tableView;
    BookBaseObjectSection *m_baseObjectSection = nullptr;
    QList<Row> m_data;
};
