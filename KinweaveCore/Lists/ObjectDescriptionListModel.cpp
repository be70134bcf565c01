/*
 * Presents chosen entries of an ObjectDescriptionIndex as a flat Qt list, holding its own copies
 * of keys and descriptions so that the rows stay readable after the index is rebuilt.
 */
#include "KinweaveCore/Lists/ObjectDescriptionListModel.h"

#include "KinweaveCore/Model/ManagedObject.h"

ObjectDescriptionListModel::ObjectDescriptionListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void ObjectDescriptionListModel::setEntries(const std::vector<const ObjectDescriptionIndex::Entry *> &entries)
{
    beginResetModel();
    m_keys.clear();
    m_keys.reserve(entries.size());
    m_descriptions.clear();
    m_descriptions.reserve(qsizetype(entries.size()));
    for (const ObjectDescriptionIndex::Entry *entry : entries) {
        // Both containers grow together: a row number selects the key and the description of the
        // same object.
        m_keys.push_back(entry->object->primaryKey());
        m_descriptions.append(entry->description);
    }
    endResetModel();
}

int ObjectDescriptionListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_keys.size());
}

QVariant ObjectDescriptionListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_keys.size()) || role != Qt::DisplayRole)
        return QVariant();
    return m_descriptions.at(index.row());
}
