/*
 * Presents change-log entries and their changes as a two-level Qt item model. fetch() rebuilds the
 * top level from the context: it drops deleted and filtered-out entries, then sorts the rest by
 * date. The changes of an entry are read through subEntriesOf() when a row below it is first
 * needed, and stay cached until the next fetch(). Indexes hold row numbers and no pointers, so
 * recordAtIndex() turns an index back into its record, and data() builds on that.
 */
#include "app/FunctionPanes/Edit/ChangeLog/ChangeLogOutlineModel.h"

#include "app/Controls/ApplicationTexts.h"

#include "KinweaveCore/Model/Entities/ChangeLogEntry.h"
#include "KinweaveCore/Model/Entities/ChangeLogSubEntry.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include <QFont>
#include <QLocale>
#include <QSize>

#include <algorithm>

namespace {
// Entries carry their row in the internal id; changes carry their entry's row plus one, so the id
// of a top-level index is 0.
constexpr quintptr topLevel = 0;

QString dateText(const QDateTime &date)
{
    // Converted first, so the text shows the user's local time whatever time zone the date
    // carries.
    return QLocale().toString(date.toLocalTime(), QLocale::ShortFormat);
}
} // namespace

ChangeLogOutlineModel::ChangeLogOutlineModel(QObject *parent)
    : QAbstractItemModel(parent)
{
}

// Only stores the filter; the rows stay as they are until fetch() runs. While hasPredicate is
// false the predicate is not evaluated.
void ChangeLogOutlineModel::setFilterPredicate(const Predicate &predicate, bool hasPredicate)
{
    m_predicate = predicate;
    m_hasPredicate = hasPredicate;
}

void ChangeLogOutlineModel::fetch()
{
    // The reset brackets the whole rebuild because ids and cache keys are row numbers: after a new
    // sort or filter, an old index would name another record.
    beginResetModel();
    m_subEntries.clear();
    m_entries.clear();
    if (m_context) {
        const QList<ManagedObject *> all = m_context->objectsOfEntity(ChangeLogEntry::entityNameOfClass());
        m_entries.reserve(all.size());
        for (ManagedObject *o : all) {
            if (o->isDeleted())
                continue;
            if (m_hasPredicate && !m_predicate.evaluateWithObject(static_cast<const KeyValueCoding *>(o)))
                continue;
            m_entries.append(static_cast<ChangeLogEntry *>(o));
        }
        // The dates are read once: a comparison reading both each time costs more than the sort.
        std::vector<std::pair<qint64, ChangeLogEntry *>> keyed;
        keyed.reserve(size_t(m_entries.size()));
        for (ChangeLogEntry *entry : std::as_const(m_entries))
            keyed.emplace_back(entry->changeDateForSorting().toMSecsSinceEpoch(), entry);
        // The sort is stable in both directions, so entries with equal dates keep the order in
        // which the context returned them.
        if (m_newestFirst)
            std::stable_sort(
                keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
        else
            std::stable_sort(
                keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        // keyed holds exactly one pair per entry, so writing back by position replaces the whole
        // list without resizing it.
        for (size_t i = 0; i < keyed.size(); ++i)
            m_entries[qsizetype(i)] = keyed[i].second;
    }
    endResetModel();
}

const QList<ChangeLogSubEntry *> &ChangeLogOutlineModel::subEntriesOf(int entryRow) const
{
    auto it = m_subEntries.find(entryRow);
    if (it != m_subEntries.end())
        return *it;
    // value() yields null for a row out of range, which ends as an empty list here.
    QList<ChangeLogSubEntry *> subs =
        m_entries.value(entryRow) ? m_entries.at(entryRow)->subEntries() : QList<ChangeLogSubEntry *>();
    subs.removeIf([](ChangeLogSubEntry *s) { return s->isDeleted(); });
    std::stable_sort(subs.begin(), subs.end(), [](ChangeLogSubEntry *a, ChangeLogSubEntry *b) {
        return a->changeDateForSorting() > b->changeDateForSorting();
    });
    // The reference points into the hash, so use it before anything inserts into or clears
    // m_subEntries.
    return *m_subEntries.insert(entryRow, subs);
}

ManagedObject *ChangeLogOutlineModel::recordAtIndex(const QModelIndex &index) const
{
    if (!index.isValid())
        return nullptr;
    // The id must be tested before 1 is subtracted below, since a top-level index would otherwise
    // give entry row -1.
    if (index.internalId() == topLevel)
        return m_entries.value(index.row());
    const QList<ChangeLogSubEntry *> &subs = subEntriesOf(int(index.internalId()) - 1);
    return subs.value(index.row());
}

// Gives an invalid index for an entry that the last fetch() left out.
QModelIndex ChangeLogOutlineModel::indexOfEntry(const ChangeLogEntry *entry) const
{
    const qsizetype row = m_entries.indexOf(const_cast<ChangeLogEntry *>(entry));
    return row < 0 ? QModelIndex() : index(int(row), 0);
}

QModelIndex ChangeLogOutlineModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || column >= ColumnCount)
        return {};
    if (!parent.isValid())
        return row < m_entries.size() ? createIndex(row, column, topLevel) : QModelIndex();
    if (parent.internalId() != topLevel)
        return {};
    if (row >= subEntriesOf(parent.row()).size())
        return {};
    // The third change of the entry in row 4 gets row 2 and id 5; parent() takes 1 off again and
    // finds row 4.
    return createIndex(row, column, quintptr(parent.row()) + 1);
}

QModelIndex ChangeLogOutlineModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == topLevel)
        return {};
    // Parents are given in column 0, the one column under which rowCount() reports children.
    return createIndex(int(child.internalId()) - 1, 0, topLevel);
}

int ChangeLogOutlineModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(m_entries.size());
    if (parent.internalId() != topLevel || parent.column() != 0)
        return 0;
    // Counting is what loads the changes of an entry, so it costs a read the first time.
    return int(subEntriesOf(parent.row()).size());
}

int ChangeLogOutlineModel::columnCount(const QModelIndex &) const
{
    return ColumnCount;
}

bool ChangeLogOutlineModel::hasChildren(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return !m_entries.isEmpty();
    // Every entry has changes; asking for them all would read every entry's changes at once.
    return parent.internalId() == topLevel && parent.column() == 0;
}

QVariant ChangeLogOutlineModel::data(const QModelIndex &index, int role) const
{
    // Also covers invalid indexes and stale rows, so record is not null below and the id tells
    // which class to cast to.
    ManagedObject *record = recordAtIndex(index);
    if (!record)
        return {};
    const bool isEntry = index.internalId() == topLevel;
    if (role == Qt::SizeHintRole)
        return QSize(-1, isEntry ? entryRowHeight : subEntryRowHeight);
    if (role == Qt::FontRole && isEntry && index.column() == NameColumn) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    if (isEntry) {
        auto *entry = static_cast<ChangeLogEntry *>(record);
        switch (index.column()) {
        case NameColumn: {
            const QString name = entry->objectName();
            return name.isEmpty() ? ApplicationTexts::mainTableText(QStringLiteral("_ChangeLogPane_Unnamed"))
                                  : name;
        }
        case KindColumn: {
            const QString kind = ApplicationTexts::mainTableTextOrEmpty(
                QStringLiteral("_ChangeLogPane_Kind_") + entry->objectClassName());
            // A kind without a text of its own shows the raw class name.
            const QString shown = kind.isEmpty() ? entry->objectClassName() : kind;
            return entry->isObjectStillPresent() ? shown
                                                 : shown + QStringLiteral(" ")
                    + ApplicationTexts::mainTableText(QStringLiteral("_ChangeLogPane_DeletedSuffix"));
        }
        case DateColumn:
            return dateText(entry->changeDateForSorting());
        default:
            return {};
        }
    }
    auto *sub = static_cast<ChangeLogSubEntry *>(record);
    switch (index.column()) {
    case NameColumn:
        return sub->changeDescription();
    case DateColumn:
        return dateText(sub->changeDateForSorting());
    // A change has no kind, so KindColumn ends here and stays blank.
    default:
        return {};
    }
}

QVariant ChangeLogOutlineModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case NameColumn:
        return ApplicationTexts::mainTableText(QStringLiteral("_ChangeLogPane_NameColumn"));
    case KindColumn:
        return ApplicationTexts::mainTableText(QStringLiteral("_ChangeLogPane_KindColumn"));
    case DateColumn:
        return ApplicationTexts::mainTableText(QStringLiteral("_ChangeLogPane_DateColumn"));
    default:
        return {};
    }
}
