#include "KinweaveCore/Store/DatabaseChangesController.h"

#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/Model/AttributeSlot.h"
#include "KinweaveCore/Model/Entities/ChangeLogEntry.h"
#include "KinweaveCore/Model/Entities/ChangeLogSubEntry.h"
#include "KinweaveCore/Model/EntityDescription.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/NameFormatter.h"
#include "KinweaveCore/Model/UndoManager.h"
#include "KinweaveCore/Store/DatabaseMessages.h"
#include "KinweaveCore/Store/SQLiteStore.h"
#include "KinweaveCore/Store/StoreLogging.h"
#include "KinweaveCore/Support/Parallel.h"

#include "platform/Localization.h"

#include <QSet>

#include <algorithm>
#include <optional>

namespace {

// The records the log keeps an entry for; the parts a record owns (events, facts, notes) are
// logged as changes of their record.
const QStringList &loggedEntities()
{
    static const QStringList names {QStringLiteral("Person"), QStringLiteral("Family"),
        QStringLiteral("Source"), QStringLiteral("Place"), QStringLiteral("BaseMedia"),
        QStringLiteral("ToDo"), QStringLiteral("SourceRepository")};
    return names;
}

bool isLoggedEntity(const EntityDescription *entity)
{
    // Asked by kind and not by equal name, so an entity derived from a listed one is logged too.
    for (const QString &name : loggedEntities()) {
        if (entity->isKindOfEntity(name))
            return true;
    }
    return false;
}

// The keys by which a part reaches its record.
const QStringList &ownerKeys()
{
    static const QStringList keys {
        QStringLiteral("person"), QStringLiteral("family"), QStringLiteral("noteContainer")};
    return keys;
}

// What the log does with the objects of one entity, found once an entity: a large import saves
// hundreds of thousands of objects of a few entities.
struct EntityRole
{
    bool known = false;
    bool isRecord = false; // a record the log keeps an entry for
    bool isPart = false; // a part that may belong to one (see loggedOwnerOf)
    std::vector<int> ownerRelationships; // the to-one keys by which it reaches its record, in order
};

class EntityRoles
{
public:
    // Sized once: a role answered stays where it is while others are found.
    EntityRoles()
        : m_roles(size_t(ManagedObjectModel::shared().concreteEntities().size()))
    {
    }

    const EntityRole &of(const EntityDescription *entity)
    {
        EntityRole &role = m_roles[size_t(entity->concreteIndex())];
        if (!role.known) {
            role.known = true;
            role.isRecord = isLoggedEntity(entity);
            role.isPart = !role.isRecord && entity->isKindOfEntity(QStringLiteral("BaseObject"));
            if (role.isPart) {
                for (const QString &key : ownerKeys()) {
                    const RelationshipDescription *r = entity->relationship(key);
                    if (r && !r->toMany)
                        role.ownerRelationships.push_back(r->index);
                }
            }
        }
        return role;
    }

    // The record a part belongs to, when it belongs to one the log keeps.
    ManagedObject *loggedOwnerOf(const ManagedObject *part, const EntityRole &role)
    {
        for (int relationship : role.ownerRelationships) {
            ManagedObject *owner = part->toOne(relationship);
            if (owner && of(owner->entity()).isRecord)
                return owner;
        }
        return nullptr;
    }

private:
    std::vector<EntityRole> m_roles; // by the entity's concrete index
};

// Bookkeeping of every record that is no change of the user's.
bool isBookkeepingKey(const QString &key)
{
    static const QSet<QString> keys {
        QStringLiteral("changeDate"), QStringLiteral("creationDate"), QStringLiteral("uniqueID")};
    return keys.contains(key) || key.startsWith(QLatin1String("cached_"));
}

// A value as the log shows it: texts in quotes and cut short, dates and numbers as written.
QString describeValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return L(ChangeLogKeys::Table, "_ChangeLog_NoValue");
    switch (value.typeId()) {
    case QMetaType::QByteArray:
        return L(ChangeLogKeys::Table, "_ChangeLog_DataValue");
    case QMetaType::QDateTime:
        // Turned into local time here, and stored as text: the line keeps the time zone and
        // language of the moment it was recorded.
        return value.toDateTime().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    case QMetaType::Bool:
        return L(ChangeLogKeys::Table, value.toBool() ? "_ChangeLog_Yes" : "_ChangeLog_No");
    default:
        break;
    }
    QString text = value.toString().simplified();
    if (text.isEmpty())
        return L(ChangeLogKeys::Table, "_ChangeLog_NoValue");
    constexpr int longest = 80;
    // The limit counts the ellipsis: 80 characters stay whole, while 81 become the first 79 and
    // the ellipsis. The quotes come on top.
    if (text.size() > longest)
        text = text.left(longest - 1) + QChar(0x2026);
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// A key as the user knows it ("First name"), or as the model names it when the table has no title.
QString titleOfKey(const QString &key)
{
    const QString textKey = QStringLiteral("_ChangeLog_Key_") + key;
    const QString table = QLatin1String(ChangeLogKeys::Table);
    // The table is asked first, so that a key without a title falls back to the model's own name.
    return Localization::hasText(table, textKey) ? Localization::text(table, textKey) : key;
}

const QString &descriptionKey()
{
    static const QString key = QStringLiteral("objectDescription");
    return key;
}

// Whether simplified() leaves the text as it is: ASCII whose only white space is single spaces
// between words, as most names are. Anything else is left to simplified().
bool isSimplified(QStringView text)
{
    char16_t before = u' '; // a leading space is not simplified
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c >= 0x80 || (c >= 0x09 && c <= 0x0d) || (c == u' ' && before == u' '))
            return false;
        before = c;
    }
    return before != u' ';
}

// The name the log keeps: enough to find the record by, never a copy of a huge text. The getter
// of the record's description, when known, saves finding the key by its name for every record.
QString nameOf(const ManagedObject *object, DerivedGetter describe = nullptr)
{
    QString name = (describe ? describe(object) : object->valueForKey(descriptionKey())).toString();
    constexpr int longest = 200;
    if (name.size() > longest)
        name = name.left(longest - 1) + QChar(0x2026);
    if (isSimplified(name))
        return name;
    // In place: the name is this function's own.
    return std::move(name).simplified();
}

// The getter of each concrete entity's description, by its concrete index; none where the key
// is an attribute or a relationship, or not derived at all, which valueForKey answers.
std::vector<DerivedGetter> descriptionGetters()
{
    const auto &entities = ManagedObjectModel::shared().concreteEntities();
    std::vector<DerivedGetter> getters(size_t(entities.size()), nullptr);
    for (const EntityDescription *entity : entities) {
        if (entity->attributeIndex(descriptionKey()) >= 0 || entity->relationship(descriptionKey()))
            continue;
        if (const DerivedKeyDescription *d = entity->derivedKey(descriptionKey()))
            getters[size_t(entity->concreteIndex())] = d->getter;
    }
    return getters;
}

// The record's identifier an entry names, as the index keys it: sixteen bytes hash and compare
// far quicker than the text. An entry whose text is no identifier as records write theirs is never
// found by a record, and stays out.
std::optional<QUuid> indexKeyOf(const QString &objectUniqueID)
{
    const QUuid uuid = QUuid::fromString(objectUniqueID);
    if (uuid.isNull() || uuid.toString(QUuid::WithoutBraces) != objectUniqueID)
        return std::nullopt;
    return uuid;
}

// Whether no two of the records share an identifier, told by the identifiers' first halves (records
// whose first halves alone are equal are taken to share one): a sort of numbers costs a fraction of
// looking each record up by its identifier.
bool identifiersDiffer(const std::vector<ManagedObject *> &records)
{
    std::vector<quint64> halves;
    halves.reserve(records.size());
    for (const ManagedObject *record : records) {
        const QUuid &uuid = record->uniqueUuid();
        halves.push_back(quint64(uuid.data1) << 32 | quint64(uuid.data2) << 16 | uuid.data3);
    }
    std::sort(halves.begin(), halves.end());
    return std::adjacent_find(halves.begin(), halves.end()) == halves.end();
}

} // namespace

DatabaseChangesController::DatabaseChangesController(ManagedObjectContext *context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{
    // The comparison in recordChangesOfUnsavedObjects needs the values as last saved, so the
    // context has to keep them from before the first edit that is to be logged.
    if (context)
        context->setKeepsSavedValues(true);
}

DatabaseChangesController::~DatabaseChangesController()
{
    if (m_context)
        m_context->setKeepsSavedValues(false);
}

bool DatabaseChangesController::isLoggedObject(const ManagedObject *object)
{
    return object && isLoggedEntity(object->entity());
}

void DatabaseChangesController::buildIndex() const
{
    if (m_indexBuilt || !m_context)
        return;
    m_indexBuilt = true;
    const QList<ManagedObject *> entries = m_context->objectsOfEntity(ChangeLogEntry::entityNameOfClass());
    m_entries.clear();
    m_unindexedEntries = false;
    m_entries.reserve(entries.size());
    for (ManagedObject *o : entries) {
        auto *entry = static_cast<ChangeLogEntry *>(o);
        if (entry->isDeleted())
            continue;
        if (const std::optional<QUuid> key = indexKeyOf(entry->objectUniqueID()))
            m_entries.insert(*key, entry);
    }
}

void DatabaseChangesController::findEntries(const std::vector<ManagedObject *> &records)
{
    if (m_indexBuilt || !m_context)
        return;
    // Beyond this many (an import into the tree, say) reading the whole log costs less.
    constexpr size_t mostLookedFor = 2000;
    if (!m_entryFinder || !m_context->hasObjectsToLoad() || records.size() > mostLookedFor) {
        buildIndex();
        return;
    }
    QStringList wanted;
    for (const ManagedObject *record : records) {
        if (!m_entries.contains(record->uniqueUuid()))
            wanted.append(record->uniqueID());
    }
    if (wanted.isEmpty())
        return;
    QList<ManagedObject *> found;
    if (!m_entryFinder(wanted, &found)) {
        buildIndex();
        return;
    }
    // As the whole index would have them: of two entries of one record, the later one.
    std::sort(found.begin(), found.end(),
        [](ManagedObject *a, ManagedObject *b) { return a->primaryKey() < b->primaryKey(); });
    for (ManagedObject *o : std::as_const(found)) {
        auto *entry = static_cast<ChangeLogEntry *>(o);
        if (entry->isDeleted())
            continue;
        if (const std::optional<QUuid> key = indexKeyOf(entry->objectUniqueID()))
            m_entries.insert(*key, entry);
    }
}

ChangeLogEntry *DatabaseChangesController::entryToExtend(
    const ManagedObject *object, QString &&id, QString &&name, qint64 when)
{
    // One lookup a record, its place kept for the entry made: an import makes one for each.
    ChangeLogEntry *&place = m_entries[object->uniqueUuid()];
    ChangeLogEntry *entry = place;
    if (entry && entry->isDeleted())
        entry = nullptr;
    if (!entry) {
        entry = newEntry(object, std::move(id), std::move(name), when);
        if (!entry) {
            m_entries.remove(object->uniqueUuid());
            return nullptr;
        }
        place = entry;
        return entry;
    }
    // An entry found keeps its name when the record now has none.
    if (!name.isEmpty() || entry->objectName().isEmpty())
        entry->setObjectName(name);
    entry->setChangeDateForSorting(QDateTime::fromMSecsSinceEpoch(when, Qt::UTC));
    return entry;
}

ChangeLogEntry *DatabaseChangesController::newEntry(
    const ManagedObject *object, QString &&id, QString &&name, qint64 when)
{
    AttributeSlot values[] = {
        {KW_ATTRIBUTE_INDEX_OF(ChangeLogEntry, "objectUniqueID"), std::move(id)},
        {KW_ATTRIBUTE_INDEX_OF(ChangeLogEntry, "objectClassName"), QString(object->entityName())},
        {KW_ATTRIBUTE_INDEX_OF(ChangeLogEntry, "objectName"), std::move(name)},
        {KW_ATTRIBUTE_INDEX_OF(ChangeLogEntry, "changeDateForSorting"), AttributeType::Date, when},
    };
    auto *entry = m_context->insertNewWithSlots<ChangeLogEntry>(values);
    if (entry)
        m_madeNow.append(entry);
    return entry;
}

void DatabaseChangesController::indexMadeEntries() const
{
    if (!m_unindexedEntries)
        return;
    m_indexBuilt = false;
    buildIndex();
}

void DatabaseChangesController::addSubEntry(ChangeLogEntry *entry, const QString &text, qint64 when)
{
    AttributeSlot values[] = {
        {KW_ATTRIBUTE_INDEX_OF(ChangeLogSubEntry, "changeDescription"), QString(text)},
        {KW_ATTRIBUTE_INDEX_OF(ChangeLogSubEntry, "changeDateForSorting"), AttributeType::Date, when},
    };
    auto *sub = m_context->insertNewWithSlots<ChangeLogSubEntry>(
        values, KW_RELATIONSHIP_INDEX_OF(ChangeLogSubEntry, "entry"), entry);
    if (sub)
        m_madeNow.append(sub);
}

void DatabaseChangesController::recordChangesOfUnsavedObjects()
{
    if (!m_context || m_context->isReadOnly())
        return;
    // Copied: the log's own objects join the unsaved objects while they are made.
    const std::vector<ManagedObject *> unsaved = m_context->unsavedObjects();
    if (unsaved.empty())
        return;
    UndoManager *undo = m_context->undoManager();
    // The log is no edit of the user's: undo does not take it back.
    if (undo)
        undo->disableUndoRegistration();
    // In milliseconds, as the log's objects store their times.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    EntityRoles roles;
    // By record, in the order first met: its changes.
    std::vector<std::pair<ManagedObject *, QStringList>> changesByRecord;
    // A record is met once as itself (each object is unsaved once); only a part's changes can join
    // a record met before, so the records are looked up by a hash only when a part has changes.
    bool partsChanged = false;
    // Looked up once: an import tells a creation for every record.
    const QString created = L(ChangeLogKeys::Table, "_ChangeLog_ObjectCreated");
    const QString deleted = L(ChangeLogKeys::Table, "_ChangeLog_ObjectDeleted");
    for (size_t i = 0; i < unsaved.size(); ++i) {
        // A large save's objects lie all over the memory: each is asked for a few ahead.
        if (i + 16 < unsaved.size())
            __builtin_prefetch(unsaved[i + 16]);
        ManagedObject *object = unsaved[i];
        const EntityRole &role = roles.of(object->entity());
        if (!role.isRecord && !role.isPart)
            continue;
        ManagedObject *record = role.isRecord ? object : roles.loggedOwnerOf(object, role);
        if (!record)
            continue;
        QStringList changes;
        if (object->isDeleted()) {
            if (object->isInserted())
                continue; // made and removed again before any save: never in the database
        } else if (object->isInserted() && role.isPart && record->isInserted()) {
            continue; // told by the record's own creation
        }
        // Only now: describing a part costs, and an import's parts are all told by their records.
        const QString partName = role.isPart ? nameOf(object) : QString();
        if (object->isDeleted()) {
            changes.append(
                role.isPart ? LF(ChangeLogKeys::Table, "_ChangeLog_PartRemoved", partName) : deleted);
        } else if (object->isInserted()) {
            changes.append(
                role.isPart ? LF(ChangeLogKeys::Table, "_ChangeLog_PartAdded", partName) : created);
        } else {
            for (const AttributeDescription &a : object->entity()->attributes()) {
                if (a.isCache || isBookkeepingKey(a.name))
                    continue;
                QVariant saved;
                if (!m_context->savedValueOfAttribute(object, a.index, &saved))
                    continue;
                const QVariant current = object->attributeValue(a.index);
                if (saved == current || (saved.isNull() && current.toString().isEmpty())
                    || (current.isNull() && saved.toString().isEmpty()))
                    continue; // changed and changed back
                const QString key =
                    role.isPart ? partName + QStringLiteral(", ") + titleOfKey(a.name) : titleOfKey(a.name);
                changes.append(LF(ChangeLogKeys::Table, "_ChangeLog_ValueChanged", key, describeValue(saved),
                    describeValue(current)));
            }
        }
        if (changes.isEmpty())
            continue;
        partsChanged = partsChanged || record != object;
        changesByRecord.emplace_back(record, std::move(changes));
    }
    if (partsChanged) {
        // Joined by record in the order first met.
        QHash<ManagedObject *, size_t> indexOfRecord;
        std::vector<std::pair<ManagedObject *, QStringList>> joined;
        for (auto &[record, changes] : changesByRecord) {
            const auto it = indexOfRecord.constFind(record);
            if (it == indexOfRecord.cend()) {
                indexOfRecord.insert(record, joined.size());
                joined.emplace_back(record, std::move(changes));
            } else {
                joined[it.value()].second.append(changes);
            }
        }
        changesByRecord = std::move(joined);
    }
    // A save that failed left what it logged: what it logged is not logged again.
    for (auto &[uuid, changes] : m_recordedNow) {
        QStringList &recorded = m_recordedSinceSave[uuid];
        recorded.append(changes);
    }
    m_recordedNow.clear();
    std::vector<ManagedObject *> loggedRecords;
    std::vector<QStringList> loggedChanges;
    loggedRecords.reserve(changesByRecord.size());
    loggedChanges.reserve(changesByRecord.size());
    m_recordedNow.reserve(changesByRecord.size());
    for (auto &[record, all] : changesByRecord) {
        const QStringList *before = nullptr;
        if (!m_recordedSinceSave.isEmpty()) {
            const auto found = m_recordedSinceSave.constFind(record->uniqueUuid());
            if (found != m_recordedSinceSave.cend())
                before = &found.value();
        }
        QStringList changes;
        if (!before && all.size() == 1) {
            changes = std::move(all);
        } else {
            for (const QString &change : std::as_const(all)) {
                if (!(before && before->contains(change)) && !changes.contains(change))
                    changes.append(change);
            }
        }
        if (changes.isEmpty())
            continue;
        m_recordedNow.emplace_back(record->uniqueUuid(), changes);
        loggedRecords.push_back(record);
        loggedChanges.push_back(std::move(changes));
    }
    changesByRecord = {};
    if (!loggedRecords.empty())
        findEntries(loggedRecords);
    // A log of no entries at all (a first save) gets a new one for each record, found by no lookup;
    // the index is built from the entries when it is first looked in, which after an import may
    // be never. Records of one identifier share their entry, and are looked up.
    const bool allNew =
        m_indexBuilt && m_entries.isEmpty() && !m_unindexedEntries && identifiersDiffer(loggedRecords);
    if (allNew)
        m_unindexedEntries = !loggedRecords.empty();
    else
        indexMadeEntries();
    // The records' names and identifiers only read them (the log's own objects are all this makes
    // or changes): a large import has them made on several threads, a wave ahead of the entries,
    // so that few wait for their entries (which keep copies).
    const size_t count = loggedRecords.size();
    constexpr size_t piece = 2048;
    constexpr size_t wave = 16 * piece;
    if (count > piece) {
        DateParser::prepareForConcurrentUse();
        NameFormatter::prepareForConcurrentUse();
    }
    struct Described
    {
        std::vector<QString> names;
        std::vector<QString> identifiers;
    };
    Described described[2];
    const std::vector<DerivedGetter> describers = descriptionGetters();
    const auto describe = [&](Described &into, size_t first, size_t last) {
        into.names.assign(last - first, QString());
        into.identifiers.assign(last - first, QString());
        Parallel::forEach(int((last - first + piece - 1) / piece), [&](int p) {
            const size_t end = std::min(last, first + size_t(p + 1) * piece);
            for (size_t i = first + size_t(p) * piece; i < end; ++i) {
                const ManagedObject *record = loggedRecords[i];
                into.names[i - first] = nameOf(record, describers[size_t(record->entity()->concreteIndex())]);
                into.identifiers[i - first] = loggedRecords[i]->uniqueID();
            }
        });
    };
    describe(described[0], 0, std::min(count, wave));
    if (!allNew)
        m_entries.reserve(m_entries.size() + qsizetype(count));
    size_t made = count;
    for (const QStringList &changes : loggedChanges)
        made += size_t(changes.size());
    m_context->beginInsertionRun(made);
    for (size_t first = 0, current = 0; first < count; first += wave, current ^= 1) {
        const size_t last = std::min(count, first + wave);
        std::optional<Parallel::BackgroundTask> ahead;
        if (last < count)
            ahead.emplace(
                [&, last, current] { describe(described[current ^ 1], last, std::min(count, last + wave)); });
        Described &ready = described[current];
        for (size_t i = first; i < last; ++i) {
            const ManagedObject *record = loggedRecords[i];
            QString &id = ready.identifiers[i - first];
            QString &name = ready.names[i - first];
            ChangeLogEntry *entry = allNew ? newEntry(record, std::move(id), std::move(name), now)
                                           : entryToExtend(record, std::move(id), std::move(name), now);
            for (const QString &change : std::as_const(loggedChanges[i]))
                addSubEntry(entry, change, now);
            loggedChanges[i] = QStringList();
        }
        if (ahead)
            ahead->wait();
    }
    m_context->endInsertionRun();
    // The log never takes the keys the store has left: the user's changes are saved without it.
    bool beyond = false;
    for (ManagedObject *made : std::as_const(m_madeNow))
        beyond = beyond || made->primaryKey() > SQLiteStore::largestKey;
    if (beyond) {
        qCWarning(lcStore, "The database has no keys left for its change log; this save is not logged");
        for (ManagedObject *made : std::as_const(m_madeNow)) {
            if (!made->isDeleted())
                m_context->deleteObject(made);
        }
        m_indexBuilt = false;
        m_entries.clear();
        m_unindexedEntries = false;
    }
    m_madeNow.clear();
    if (undo)
        undo->enableUndoRegistration();
}

// Deleted entries are not filtered out here, which is why the purges test isDeleted themselves.
// Entries with equal dates keep the context's order.
QList<ChangeLogEntry *> DatabaseChangesController::allChangeLogEntries() const
{
    if (!m_context)
        return {};
    QList<ChangeLogEntry *> entries =
        m_context->objectsOfEntityAs<ChangeLogEntry>(ChangeLogEntry::entityNameOfClass());
    std::stable_sort(entries.begin(), entries.end(), [](ChangeLogEntry *a, ChangeLogEntry *b) {
        return a->changeDateForSorting() > b->changeDateForSorting();
    });
    return entries;
}

ChangeLogEntry *DatabaseChangesController::changeLogEntryForObject(const ManagedObject *object) const
{
    if (!object || !m_context)
        return nullptr;
    buildIndex();
    indexMadeEntries();
    ChangeLogEntry *entry = m_entries.value(object->uniqueUuid());
    return entry && !entry->isDeleted() ? entry : nullptr;
}

QList<ChangeLogSubEntry *> DatabaseChangesController::fetchAllChangeLogSubEntriesForObject(
    const ManagedObject *object) const
{
    ChangeLogEntry *entry = changeLogEntryForObject(object);
    if (!entry)
        return {};
    QList<ChangeLogSubEntry *> subEntries = entry->subEntries();
    subEntries.removeIf([](ChangeLogSubEntry *s) { return s->isDeleted(); });
    std::stable_sort(subEntries.begin(), subEntries.end(), [](ChangeLogSubEntry *a, ChangeLogSubEntry *b) {
        return a->changeDateForSorting() > b->changeDateForSorting();
    });
    return subEntries;
}

bool DatabaseChangesController::removeAndSave(const QList<ManagedObject *> &records, Message *error)
{
    if (!m_context)
        return failWith(error, DatabaseMessages::make(DatabaseMessages::NotOpen), lcStore());
    if (m_context->isReadOnly())
        return failWith(error, DatabaseMessages::make(DatabaseMessages::ReadOnly), lcStore());
    if (records.isEmpty())
        return true;
    // An entry goes with all its changes: the whole log is read first.
    m_context->countForEntity(ChangeLogSubEntry::entityNameOfClass());
    // A private undo manager puts the records back should the save fail; the user's undo never
    // sees the purge.
    UndoManager *userUndo = m_context->undoManager();
    UndoManager rollback;
    rollback.setGroupsByEvent(false);
    m_context->setUndoManager(&rollback);
    rollback.beginUndoGrouping();
    for (ManagedObject *record : records) {
        if (!record->isDeleted())
            m_context->deleteObject(record);
    }
    rollback.endUndoGrouping();
    m_context->processPendingChanges();
    Message saveError;
    const bool saved = !m_saver || m_saver(&saveError);
    if (!saved) {
        rollback.undo();
        m_context->processPendingChanges();
    }
    m_context->setUndoManager(userUndo);
    m_indexBuilt = false;
    m_entries.clear();
    m_unindexedEntries = false;
    if (!saved) {
        if (error)
            *error = saveError;
        return false;
    }
    return true;
}

// An invalid date purges the whole log. The limit itself is excluded: a change made exactly at
// date stays.
bool DatabaseChangesController::purgeAllChangesBeforeDate(const QDateTime &date, Message *error)
{
    QList<ManagedObject *> records;
    for (ChangeLogEntry *entry : allChangeLogEntries()) {
        if (entry->isDeleted())
            continue;
        if (!date.isValid()) {
            records.append(entry);
            continue;
        }
        const QList<ChangeLogSubEntry *> subEntries = entry->subEntries();
        int older = 0;
        for (ChangeLogSubEntry *sub : subEntries) {
            if (sub->changeDateForSorting() < date) {
                records.append(sub);
                ++older;
            }
        }
        // An entry whose every change goes, goes with them.
        if (older == subEntries.size() && entry->changeDateForSorting() < date) {
            records.resize(records.size() - older);
            records.append(entry);
        }
    }
    return removeAndSave(records, error);
}

bool DatabaseChangesController::purgeAllChangeLogEntriesOfAlreadyDeletedObjects(Message *error)
{
    QList<ManagedObject *> records;
    for (ChangeLogEntry *entry : allChangeLogEntries()) {
        // The age of the entry plays no part here; one whose object is still present stays.
        if (!entry->isDeleted() && !entry->isObjectStillPresent())
            records.append(entry);
    }
    return removeAndSave(records, error);
}

bool DatabaseChangesController::deleteChangeLogEntry(ChangeLogEntry *entry, Message *error)
{
    return deleteChangeLogRecords({entry}, error);
}

bool DatabaseChangesController::deleteChangeLogSubEntry(ChangeLogSubEntry *subEntry, Message *error)
{
    return deleteChangeLogRecords({subEntry}, error);
}

// Null pointers, objects of another context and objects that are no log records are left out
// silently, so a person or family passed by mistake is not deleted. If nothing is left and the
// database is open and writable, the call still succeeds.
bool DatabaseChangesController::deleteChangeLogRecords(const QList<ManagedObject *> &records, Message *error)
{
    QList<ManagedObject *> removed;
    for (ManagedObject *record : records) {
        if (!record || record->managedObjectContext() != m_context)
            continue;
        if (dynamic_cast<ChangeLogEntry *>(record) || dynamic_cast<ChangeLogSubEntry *>(record))
            removed.append(record);
    }
    return removeAndSave(removed, error);
}
