#pragma once

#include "KinweaveCore/Lists/ObjectDescriptionIndex.h"

#include <QAbstractListModel>
#include <QStringList>

#include <vector>

// One row per object of an ObjectDescriptionIndex's choosing, showing its description. The rows keep
// the objects' primary keys, never the objects, so a row whose object went away reads as none; a
// refill is one reset whatever the number of rows, and the view asks only for the rows it shows.
class ObjectDescriptionListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit ObjectDescriptionListModel(QObject *parent = nullptr);

    void setEntries(const std::vector<const ObjectDescriptionIndex::Entry *> &entries);
    qint64 primaryKeyAtRow(int row) const
    {
        return row >= 0 && size_t(row) < m_keys.size() ? m_keys[size_t(row)] : -1;
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    std::vector<qint64> m_keys;
    QStringList m_descriptions;
};
