/*
 * Brings the records of one context into another, once it is decided which are merged with an
 * existing record and which are dropped. Those decisions must be in before run(), which calls
 * map() for the live records of the copied entities and then fills the gaps of merged ones. map()
 * finds or makes the counterpart of one record, following its owner and to-one links recursively,
 * and keeps the answer in m_map; null means that the record stays out. Both contexts must share
 * their entity descriptions, since these are compared by pointer and attribute indexes are used
 * across both sides.
 */
#include "KinweaveCore/Merge/MergeRecordCopier.h"

#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/EntityDescription.h"
#include "KinweaveCore/Model/ManagedObject.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/MediaFiles.h"
#include "KinweaveCore/Model/StringFolding.h"

#include "platform/SoftCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace {
constexpr StringFolding::Options folding =
    StringFolding::CaseInsensitive | StringFolding::DiacriticInsensitive;

// What belongs to a record, by the relationship to what it belongs to, and the other ends it is
// nothing without.
struct Ownership
{
    const char *entity;
    const char *owner;
    // Null where the owner alone is enough.
    const char *required;
};
// A record whose entity is not listed stands on its own and is looked up by findExisting().
// Dropping a child, for example, leaves its family in place but keeps out the ChildRelation
// between them, since that needs both ends.
constexpr Ownership ownerships[] = {
    {"PersonEvent", "person", nullptr},
    {"FamilyEvent", "family", nullptr},
    {"PersonFact", "person", nullptr},
    {"AdditionalName", "person", nullptr},
    {"ChildRelation", "family", "child"},
    {"AssociateRelation", "associatedContainer", "associatedPerson"},
    {"Coordinate", "place", nullptr},
    {"LabelRelation", "baseObject", "label"},
    {"ToDoRelation", "baseObject", "toDo"},
    {"MediaRelation", "mediaContainer", "baseMedia"},
    {"MediaRelationAssignmentPicture", "mediaRelation", nullptr},
    {"SourceRelation", "sourceContainer", "source"},
    {"Note", "noteContainer", nullptr},
};

// Compares the exact name, so a sub-entity needs a row of its own; without one it is treated as
// having no owner.
const Ownership *ownershipOf(const EntityDescription *entity)
{
    for (const Ownership &ownership : ownerships) {
        if (entity->name() == QLatin1String(ownership.entity))
            return &ownership;
    }
    return nullptr;
}

// Entities that are kept per database: views, charts, reports, books, the change log and history.
bool isCopied(const EntityDescription *entity)
{
    static const QStringList notCopied = {QStringLiteral("Scope"), QStringLiteral("SavedChart"),
        QStringLiteral("SavedReport"), QStringLiteral("Book"), QStringLiteral("BookBaseItem"),
        QStringLiteral("ChangeLogEntry"), QStringLiteral("ChangeLogSubEntry"),
        QStringLiteral("HistoryCategory"), QStringLiteral("HistoryEvent")};
    for (const QString &name : notCopied) {
        // This also covers entities derived from the listed ones.
        if (entity->isKindOfEntity(name))
            return false;
    }
    return true;
}

// These values do not tell whether two records are the same, so they are left out of comparing and
// filling. copy() does not use this list: a new record takes over its creation date and bookmark,
// though not isStartPerson or kekule.
bool isRecordDateOrBookkeeping(const QString &key)
{
    static const QStringList keys = {QStringLiteral("creationDate"), QStringLiteral("changeDate"),
        QStringLiteral("kekule"), QStringLiteral("isStartPerson"), QStringLiteral("gedcomID"),
        QStringLiteral("knownBadFamilySearchMatchIDs"),
        QStringLiteral("excludedPlausibilityAnalyzerClassNames"), QStringLiteral("isBookmarked"),
        QStringLiteral("order")};
    return keys.contains(key);
}

// Makes the key for lookups by name: " Zoë " and "zoe" give the same text.
QString foldedText(const ManagedObject *object, const char *key)
{
    return StringFolding::fold(object->stringValue(QLatin1String(key)).trimmed(), folding);
}
} // namespace

MergeRecordCopier::MergeRecordCopier(ManagedObjectContext *from, ManagedObjectContext *into)
    : m_from(from)
    , m_into(into)
{
    // Both lookups hold what the target has at construction; copy() does not add to them. Of two
    // labels with the same folded title the later one is kept.
    for (ManagedObject *label : m_into->objectsOfEntity(QStringLiteral("Label")))
        m_labelsByTitle.insert(foldedText(label, "title"), label);
    for (ManagedObject *repository : m_into->objectsOfEntity(QStringLiteral("SourceRepository")))
        m_repositoriesByName.insert(foldedText(repository, "name"), repository);
}

void MergeRecordCopier::mergeRecord(ManagedObject *incoming, ManagedObject *existing)
{
    // The pair is only noted here. map() later answers with the existing record, and run() fills
    // it, except for families, which come in as copies.
    m_merged.insert(incoming, existing);
}

void MergeRecordCopier::dropRecord(ManagedObject *incoming)
{
    // What the record owns, or what requires it as its other end, stays out too, because map()
    // answers null for it.
    m_dropped.insert(incoming);
}

void MergeRecordCopier::takeIncomingValue(ManagedObject *incoming, const QString &key)
{
    // Matters only for a record given to mergeRecord() that is not a family, and only where both
    // sides have a value: an empty incoming value replaces nothing.
    m_incomingValues[incoming].insert(key);
}

QList<int> MergeRecordCopier::comparedAttributes(const EntityDescription *entity)
{
    QList<int> result;
    for (const AttributeDescription &attribute : entity->attributes()) {
        if (!attribute.isCache && !isRecordDateOrBookkeeping(attribute.name))
            result.append(attribute.index);
    }
    return result;
}

// Text made of blanks counts as empty. Numbers and the like count as empty when they equal the
// attribute's default: with a default of 0 a stored 0 may be filled, while without a default it is
// a value to keep. Text and byte arrays are not compared with the default.
bool MergeRecordCopier::isEmptyValue(const QVariant &value, const QVariant &defaultValue)
{
    if (!value.isValid() || value.isNull())
        return true;
    if (value.typeId() == QMetaType::QString)
        return value.toString().trimmed().isEmpty();
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray().isEmpty();
    return defaultValue.isValid() && value == defaultValue;
}

void MergeRecordCopier::run()
{
    for (const EntityDescription *entity : m_from->model().concreteEntities()) {
        if (!isCopied(entity))
            continue;
        // Following links makes some counterparts ahead of this loop; for those map() just returns
        // the stored answer.
        for (ManagedObject *object : m_from->objectsOfEntity(entity->name())) {
            if (object->isAlive())
                map(object);
        }
    }
    for (auto it = m_merged.cbegin(); it != m_merged.cend(); ++it) {
        // An incoming family was copied with its values in map(), so there is nothing to fill in
        // the existing one here.
        if (!it.key()->isKindOfEntity(QStringLiteral("Family")))
            fillMergedRecord(it.key(), it.value());
    }
}

ManagedObject *MergeRecordCopier::map(ManagedObject *incoming)
{
    if (!incoming)
        return nullptr;
    // Looked up first, so that a record gets one counterpart however many links lead to it.
    if (const auto found = m_map.constFind(incoming); found != m_map.cend())
        return found.value();
    if (m_skipped.contains(incoming) || m_dropped.contains(incoming) || !isCopied(incoming->entity()))
        return nullptr;
    // An owned record enters m_map only after its owner is known, so m_map cannot stop a chain of
    // owners or required ends that leads back to it; this set does.
    KW_CHECK(!m_inProgress.contains(incoming), return nullptr);
    if (ManagedObject *existing = m_merged.value(incoming)) {
        // A family merged with an existing one comes in as a copy that is joined with it.
        if (incoming->isKindOfEntity(QStringLiteral("Family"))) {
            // copy() enters the new family in m_map, so the incoming family's events and child
            // relations attach to the copy and not to the existing family.
            ManagedObject *made = copy(incoming, nullptr, nullptr);
            m_familiesToJoin.append(
                QPair<Family *, Family *>(static_cast<Family *>(made), static_cast<Family *>(existing)));
            return made;
        }
        m_map.insert(incoming, existing);
        return existing;
    }
    const Ownership *ownership = ownershipOf(incoming->entity());
    if (!ownership) {
        // A record without an owner is looked up in the target before it is copied, so that shared
        // things such as labels and types are reused.
        if (ManagedObject *existing = findExisting(incoming)) {
            m_map.insert(incoming, existing);
            return existing;
        }
        return copy(incoming, nullptr, nullptr);
    }
    const RelationshipDescription *ownerRelation =
        incoming->entity()->relationship(QLatin1String(ownership->owner));
    KW_CHECK(ownerRelation, return nullptr);
    m_inProgress.insert(incoming);
    ManagedObject *owner = map(incoming->toOne(ownerRelation->index));
    // Where no other end is required the owner stands in for it, so one test below covers both
    // cases.
    ManagedObject *required =
        ownership->required ? map(incoming->toOne(QLatin1String(ownership->required))) : owner;
    m_inProgress.remove(incoming);
    if (!owner || !required) {
        // Remembered for the records that hang on this one: if a person is dropped, an event of
        // that person is skipped, and so is the event's SourceRelation.
        m_skipped.insert(incoming);
        return nullptr;
    }
    // An owner made in this run holds only what this run gave it, so it is not searched for an
    // equal record.
    if (!m_created.contains(owner)) {
        if (ManagedObject *same = equivalentChild(incoming, owner, ownerRelation)) {
            // From here on the existing record stands for the incoming one, so notes of an
            // incoming event, for instance, are compared with those of the existing event, and
            // only new ones are added.
            m_map.insert(incoming, same);
            return same;
        }
    }
    // Something of a merged family that the family has already is not brought in twice.
    for (const auto &[made, existing] : std::as_const(m_familiesToJoin)) {
        if (made == owner && equivalentChild(incoming, existing, ownerRelation)) {
            m_skipped.insert(incoming);
            return nullptr;
        }
    }
    return copy(incoming, ownerRelation, owner);
}

// A record found here is mapped but not filled, as run() fills only those in m_merged.
ManagedObject *MergeRecordCopier::findExisting(ManagedObject *incoming)
{
    const EntityDescription *entity = incoming->entity();
    if (entity->isKindOfEntity(QStringLiteral("ConclusionType"))) {
        // The identifier decides first. If it is empty or unknown in the target, the folded name
        // is tried among types of the same entity.
        const QString identifier = incoming->stringValue(QStringLiteral("identifier"));
        if (!identifier.isEmpty()) {
            if (ManagedObject *type = m_into->findConclusionTypeForIdentifier(identifier))
                return type;
        }
        const QString name = foldedText(incoming, "typeName");
        for (ManagedObject *type : m_into->objectsOfEntity(entity->name())) {
            if (foldedText(type, "typeName") == name)
                return type;
        }
        return nullptr;
    }
    if (entity->name() == QLatin1String("Label"))
        return m_labelsByTitle.value(foldedText(incoming, "title"));
    if (entity->name() == QLatin1String("SourceRepository")) {
        const QString name = foldedText(incoming, "name");
        // Repositories without a name are not matched, or they would all fall together with one
        // nameless record.
        return name.isEmpty() ? nullptr : m_repositoriesByName.value(name);
    }
    // The same object brought in by an earlier merge.
    ManagedObject *same = m_into->objectForUniqueID(incoming->uniqueUuid());
    return same && same->isAlive() && same->entity() == entity ? same : nullptr;
}

bool MergeRecordCopier::sameTarget(ManagedObject *incomingTarget, ManagedObject *existingTarget)
{
    // Two absent targets are equal; an absent one and a present one are not.
    if (!incomingTarget || !existingTarget)
        return incomingTarget == existingTarget;
    // map() may copy the target into the open database, so a comparison can add records even when
    // its result is false.
    return map(incomingTarget) == existingTarget;
}

ManagedObject *MergeRecordCopier::equivalentChild(
    ManagedObject *incoming, ManagedObject *owner, const RelationshipDescription *ownerRelation)
{
    const EntityDescription *entity = incoming->entity();
    // The owner's end of the link, through which the records it already has are reached.
    const RelationshipDescription *inverse = owner->entity()->relationship(ownerRelation->inverseName);
    if (!inverse)
        return nullptr;
    const QList<int> attributes = comparedAttributes(entity);
    const ObjectRange children = inverse->toMany ? owner->toMany(inverse->index) : ObjectRange();
    // Gathered into a list before comparing, because sameTarget() below can insert records while
    // the loop runs.
    std::vector<ManagedObject *> candidates(children.begin(), children.end());
    if (!inverse->toMany) {
        if (ManagedObject *only = owner->toOne(inverse->index))
            candidates.push_back(only);
    }
    for (ManagedObject *candidate : candidates) {
        if (candidate->entity() != entity || !candidate->isAlive())
            continue;
        bool same = true;
        for (int index : attributes) {
            // Values must be equal as stored: unlike the lookups by name, text is not folded here,
            // so "Born" and "born" differ.
            if (incoming->attributeValue(index) != candidate->attributeValue(index)) {
                same = false;
                break;
            }
        }
        for (size_t i = 0; same && i < entity->relationships().size(); ++i) {
            const RelationshipDescription &relation = entity->relationships()[i];
            // The owner is already known to fit, and owned records are not part of the comparison:
            // two events with the same values match even if their notes differ.
            if (relation.toMany || relation.index == ownerRelation->index
                || relation.deleteRule == DeleteRule::Cascade)
                continue;
            same = sameTarget(incoming->toOne(relation.index), candidate->toOne(relation.index));
        }
        if (same)
            return candidate;
    }
    return nullptr;
}

ManagedObject *MergeRecordCopier::copy(
    ManagedObject *incoming, const RelationshipDescription *ownerRelation, ManagedObject *owner)
{
    const EntityDescription *entity = incoming->entity();
    ManagedObject *made = m_into->insertNewObject(entity->name());
    KW_CHECK(made, return nullptr);
    // Entered before any link is followed, so that a link leading back to this record finds the
    // copy instead of making a second one.
    m_map.insert(incoming, made);
    m_created.insert(made);
    // The identifier comes along, so that merging the same database again finds what came before.
    if (!m_into->objectForUniqueID(incoming->uniqueUuid()))
        made->setUniqueUuid(incoming->uniqueUuid());
    // The other tree's start person and ancestor numbers mean nothing here.
    static const QStringList ownToTheTree = {QStringLiteral("isStartPerson"), QStringLiteral("kekule")};
    for (const AttributeDescription &attribute : entity->attributes()) {
        if (!attribute.isCache && !ownToTheTree.contains(attribute.name))
            made->setAttributeValue(attribute.index, incoming->attributeValue(attribute.index));
    }
    if (ownerRelation)
        made->setToOneAt(ownerRelation->index, owner);
    for (const RelationshipDescription &relation : entity->relationships()) {
        // To-many ends are not followed from here; an owned record sets its link to this copy when
        // it is mapped itself.
        if (relation.toMany || (ownerRelation && relation.index == ownerRelation->index))
            continue;
        // What the copy owns itself (a place's coordinate) comes with the owned object.
        if (relation.deleteRule == DeleteRule::Cascade)
            continue;
        // A null answer leaves the link unset, for instance when the target was dropped or its
        // entity is not copied.
        if (ManagedObject *target = map(incoming->toOne(relation.index)))
            made->setToOneAt(relation.index, target);
    }
    copyMediaFiles(incoming, made);
    return made;
}

void MergeRecordCopier::fillMergedRecord(ManagedObject *incoming, ManagedObject *existing)
{
    const QSet<QString> takeIncoming = m_incomingValues.value(incoming);
    // The indexes come from the incoming entity and are used on the existing record too, so both
    // must have the same attribute layout.
    for (int index : comparedAttributes(incoming->entity())) {
        const AttributeDescription &attribute = incoming->entity()->attributes()[size_t(index)];
        const QVariant value = incoming->attributeValue(index);
        if (isEmptyValue(value, attribute.defaultValue))
            continue;
        const QVariant current = existing->attributeValue(index);
        // An existing "Rome" stays against an incoming "Paris" unless the key was chosen with
        // takeIncomingValue(); an existing blank becomes "Paris" either way.
        if (isEmptyValue(current, attribute.defaultValue) || takeIncoming.contains(attribute.name)) {
            if (current != value)
                existing->setAttributeValue(index, value);
        }
    }
}

void MergeRecordCopier::copyMediaFiles(ManagedObject *incoming, ManagedObject *made)
{
    // Only copy() calls this, so media matched with an existing record keeps the file it has. If
    // either folder is not set, the record comes in without its files.
    if (!incoming->isKindOfEntity(QStringLiteral("BaseMedia")) || m_fromMedia.isEmpty()
        || m_intoMedia.isEmpty())
        return;
    for (const char *key : {"fileIdentifier", "pictureFileIdentifier"}) {
        // A media entity may lack one of the two keys.
        const int index = incoming->entity()->attributeIndex(QLatin1String(key));
        if (index < 0)
            continue;
        const QString identifier = incoming->attributeValue(index).toString();
        const QString from = MediaFiles::mediaFilePath(m_fromMedia, identifier);
        // A missing file does not stop the merge: the record still comes in, with its identifier
        // unchanged.
        if (identifier.isEmpty() || from.isEmpty() || !QFileInfo(from).isFile())
            continue;
        QDir().mkpath(m_intoMedia);
        QString name = identifier;
        QString to = MediaFiles::mediaFilePath(m_intoMedia, name);
        // A file of that name that is another file: the copy takes a name of its own.
        if (QFileInfo::exists(to) && QFileInfo(to).size() != QFileInfo(from).size()) {
            // The suffix is kept, so "portrait.jpg" becomes a new UUID followed by ".jpg"; a name
            // without a suffix becomes the bare UUID.
            const QString suffix = QFileInfo(identifier).suffix();
            name = QUuid::createUuid().toString(QUuid::WithoutBraces)
                + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
            to = MediaFiles::mediaFilePath(m_intoMedia, name);
        }
        if (to.isEmpty())
            continue;
        if (!QFileInfo::exists(to) && !QFile::copy(from, to))
            continue;
        // Needed only for a renamed file, since copy() has already brought over the original
        // identifier.
        if (name != identifier)
            made->setAttributeValue(index, name);
    }
}
