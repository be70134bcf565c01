#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>

#include <functional>

// The rows of a maintenance tool's list: a count of rows and one text per row and column, computed
// when a row is shown (so a list of a hundred thousand matches costs what is on screen). A column
// can be a check box whose state the owner keeps.
class DatabaseMaintenanceRowsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    struct Column
    {
        QString identifier;
        QString title;
        std::function<QString(int row)> text; // none for a check-box column
        std::function<bool(int row)> checked;
        std::function<void(int row)> toggle;
    };

    explicit DatabaseMaintenanceRowsModel(QList<Column> columns, QObject *parent = nullptr);

    void setRowCount(int rows);
    void reload();
    int columnWithIdentifier(const QString &identifier) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<Column> m_columns;
    int m_rows = 0;
};
