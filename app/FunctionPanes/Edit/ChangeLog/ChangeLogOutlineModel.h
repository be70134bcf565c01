#pragma once

#include "KinweaveCore/Model/Predicates/Predicate.h"

#include <QAbstractItemModel>
#include <QList>
#include <QPointer>

class ChangeLogEntry;
class ChangeLogSubEntry;
class ManagedObject;
class ManagedObjectContext;

// The change log of a database as an outline: the entries that pass the filter, ordered by their
// date, each with its changes (newest first) below it. Columns: what (the record's name or the
// change), the kind of record, the date.
class ChangeLogOutlineModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum Column { NameColumn = 0, KindColumn = 1, DateColumn = 2, ColumnCount = 3 };
    static constexpr int entryRowHeight = 22;
    static constexpr int subEntryRowHeight = 18;

    explicit ChangeLogOutlineModel(QObject *parent = nullptr);

    void setContext(ManagedObjectContext *context) { m_context = context; }
    // None: every entry.
    void setFilterPredicate(const Predicate &predicate, bool hasPredicate);
    void setNewestFirst(bool newestFirst) { m_newestFirst = newestFirst; }
    // Reads the entries again from the context.
    void fetch();

    const QList<ChangeLogEntry *> &entries() const { return m_entries; }
    ManagedObject *recordAtIndex(const QModelIndex &index) const;
    QModelIndex indexOfEntry(const ChangeLogEntry *entry) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;

private:
    const QList<ChangeLogSubEntry *> &subEntriesOf(int entryRow) const;

    QPointer<ManagedObjectContext> m_context;
    Predicate m_predicate;
    bool m_hasPredicate = false;
    bool m_newestFirst = true;
    QList<ChangeLogEntry *> m_entries;
    // The changes of an entry, read when its row is first asked for them.
    mutable QHash<int, QList<ChangeLogSubEntry *>> m_subEntries;
};
