/*
 * Stores a model object's attribute values and relationship links compactly, and changes them so
 * that both ends of a relationship agree. A to-many relationship goes from no entry, to one object
 * kept in the entry itself, to a heap-allocated set; attribute values lie in the context's arena
 * or on the heap. The tracked setters check and compare first, then write through the primitive
 * setters, register undo and tell the context last, while the bulk and cached-value paths leave
 * out some of these steps. To-many edits by key go through the to-one end, in setToOneTracked. An
 * object must have been through initialize() before its entity or context is used.
 */
#include "KinweaveCore/Model/ManagedObject.h"
#include "KinweaveCore/Model/RelationshipTargets.h"

#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ModelLogging.h"
#include "KinweaveCore/Model/ObjectArena.h"
#include "KinweaveCore/Model/UndoManager.h"
#include "platform/SoftCheck.h"

#include <QThread>

#include <algorithm>

#include <bit>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_map>

namespace {
// Compared with the capacity to decide the layout of a set, and with the size to decide whether an
// index is built. As the size cannot exceed the capacity, a set that builds an index has the extra
// word to keep it in.
constexpr int kIndexThreshold = 48;

// Bits set in a mask, without the library call the compiler makes for processors of any age.
inline int bitCount(quint32 v)
{
    // Adds the bits in parallel: first within pairs, then within groups of four, then within
    // bytes, whose sums the multiplication gathers in the top byte. For v = 11 (1011) the pairs
    // become 01 and 10, and the next line adds them to 3.
    v = v - ((v >> 1) & 0x55555555u);
    v = (v & 0x33333333u) + ((v >> 2) & 0x33333333u);
    return int((((v + (v >> 4)) & 0x0F0F0F0Fu) * 0x01010101u) >> 24);
}
} // namespace

// ToManySet ----------------------------------------------------------------------------------------

namespace {
// The pointer to the index stands behind the references, rounded up to a pointer's alignment. With
// 8-byte pointers, references that end at byte 204 put it at (204 + 7) & ~7 = 208.
size_t positionsOffset(quint32 capacity)
{
    return (sizeof(ToManySet) + sizeof(quint32) * capacity + alignof(void *) - 1) & ~(alignof(void *) - 1);
}
} // namespace

// The capacity alone decides whether the block has the extra word: 48 has none, 49 has one.
// positions() and setPositions() make the same test, so m_capacity must be the capacity the block
// was allocated with.
size_t ToManySet::bytesFor(quint32 capacity)
{
    return capacity > quint32(kIndexThreshold) ? positionsOffset(capacity) + sizeof(Positions *)
                                               : sizeof(ToManySet) + sizeof(Reference) * capacity;
}

ToManySet::Positions *ToManySet::positions() const
{
    if (m_capacity <= quint32(kIndexThreshold))
        return nullptr;
    // Copied bytewise, because the word lies in raw memory behind the references and is no
    // declared member.
    Positions *positions = nullptr;
    std::memcpy(
        &positions, reinterpret_cast<const char *>(this) + positionsOffset(m_capacity), sizeof positions);
    return positions;
}

// Replaces the pointer without freeing the index it named; whoever drops an index deletes it
// first. A small set has no place for one, so a pointer other than null would be lost there, which
// the assertion catches.
void ToManySet::setPositions(Positions *positions)
{
    Q_ASSERT(m_capacity > quint32(kIndexThreshold) || !positions);
    if (m_capacity > quint32(kIndexThreshold))
        std::memcpy(
            reinterpret_cast<char *>(this) + positionsOffset(m_capacity), &positions, sizeof positions);
}

// Gives -1 for an object that is not in the set. Although const, a lookup in a set of more than 48
// objects may build the index and so write to the set.
int ToManySet::indexOf(ManagedObject *object) const
{
    // Large sets get a position index on first lookup; appends alone never need one.
    Positions *positions = this->positions();
    if (!positions && m_size > quint32(kIndexThreshold))
        positions = const_cast<ToManySet *>(this)->buildIndex();
    if (positions)
        return positions->value(object, -1);
    // The object is turned into its reference once, so the scan compares 32-bit numbers and reads
    // none of the objects.
    const quint32 reference = ObjectArena::reference(object);
    const Reference *items = data();
    for (quint32 i = 0; i < m_size; ++i) {
        if (items[i] == reference)
            return int(i);
    }
    return -1;
}

// The set owns the index: insert(), an ordered remove() and destroy() delete it, while append()
// and an unordered remove() keep it up to date.
ToManySet::Positions *ToManySet::buildIndex()
{
    auto *positions = new Positions();
    // Room for twice the present objects lets later appends enter themselves without the index
    // having to grow at once.
    positions->reserve(qsizetype(m_size * 2));
    const ObjectRange objects = items();
    for (quint32 i = 0; i < m_size; ++i)
        positions->insert(objects[i], int(i));
    setPositions(positions);
    return positions;
}

// The block may move, so a caller must replace its pointer with the result; that is why the
// methods that grow a set take the pointer by reference. If memory runs out, the exception comes
// before any assignment, and the old block and the caller's pointer stay valid.
ToManySet *ToManySet::grown(ToManySet *set, quint32 capacity)
{
    // Read before the block is resized, since the place of the word depends on the old capacity.
    // Growing from 42 to 63 gives the set its first such word, and writing null there below is
    // what makes it readable.
    Positions *positions = set ? set->positions() : nullptr;
    // The header is plain data, so the block may move as a whole.
    void *memory = std::realloc(set, bytesFor(capacity));
    if (!memory)
        throw std::bad_alloc();
    auto *grownSet = static_cast<ToManySet *>(memory);
    // For a null set realloc works as malloc, so there is no header yet and it has to be
    // constructed.
    if (!set)
        new (grownSet) ToManySet;
    // The capacity must be set before setPositions(), which finds the word by it.
    grownSet->m_capacity = capacity;
    grownSet->setPositions(positions);
    return grownSet;
}

void ToManySet::reserveMore(ToManySet *&set, int count)
{
    // Grows to exactly what is needed, without spare room: 3 objects and 2 more give a capacity of
    // 5. A negative count is taken as 0. A null set is created even for a count of 0.
    const quint32 needed = (set ? set->m_size : 0) + quint32(std::max(count, 0));
    if (set && needed <= set->m_capacity)
        return;
    set = grown(set, needed);
}

// Does not look whether the object is there already; callers must know that it is not.
void ToManySet::append(ToManySet *&set, ManagedObject *object)
{
    if (!set || set->m_size == set->m_capacity) {
        // Most sets hold one to four objects: they grow by one at first, then by half.
        const quint32 capacity = set ? set->m_capacity : 0;
        // The capacities run 1, 2, 3, 4, 6, 9, 13, 19, 28, 42, 63, so a set grown by appends alone
        // first gets the word for an index at 63.
        set = grown(set, capacity < 4 ? capacity + 1 : capacity + capacity / 2);
    }
    set->data()[set->m_size] = ObjectArena::reference(object);
    // An index that exists must learn of the new object, since indexOf() trusts it alone. The size
    // is still the old one here and so is the new object's position.
    if (Positions *positions = set->positions())
        positions->insert(object, int(set->m_size));
    ++set->m_size;
}

void ToManySet::insert(ToManySet *&set, int index, ManagedObject *object)
{
    // Appending first takes care of the room and may move the block, so the items are read
    // afterwards. The appended copy is then overwritten: with X put at 1 in A B C, the steps are A
    // B C X, A B B C, A X B C.
    append(set, object);
    Reference *items = set->data();
    // An index below 0 means the front and one past the end means the last place.
    index = std::clamp(index, 0, int(set->m_size) - 1);
    std::move_backward(items + index, items + set->m_size - 1, items + set->m_size);
    items[index] = ObjectArena::reference(object);
    // The objects behind the index have all moved by one, so their known positions are wrong. The
    // next lookup in a large set builds the index anew.
    delete set->positions();
    set->setPositions(nullptr);
}

// Returns whether the object was there. The block keeps its capacity, also when the last object
// goes.
bool ToManySet::remove(ManagedObject *object, bool keepOrder)
{
    const int i = indexOf(object);
    if (i < 0)
        return false;
    Reference *items = data();
    // Read after indexOf(), which may just have built the index.
    Positions *positions = this->positions();
    if (keepOrder) {
        std::move(items + i + 1, items + m_size, items + i);
        --m_size;
        delete positions;
        setPositions(nullptr);
        return true;
    }
    // Without an order to keep, the last object fills the gap and nothing else moves: taking B
    // from A B C D leaves A D C.
    const quint32 last = items[m_size - 1];
    items[i] = last;
    --m_size;
    if (positions) {
        // The removed object leaves the index, then the moved one is entered at its new place. If
        // the removed object was itself the last, there is nothing to move, and entering it would
        // bring it back into the index.
        positions->remove(object);
        if (last != ObjectArena::reference(object))
            positions->insert(static_cast<ManagedObject *>(ObjectArena::memoryAt(last)), i);
    }
    return true;
}

// Frees the index and the block, not the objects, which the set merely refers to. The block comes
// from realloc, hence free() and the explicit destructor call instead of delete.
void ToManySet::destroy(ToManySet *set)
{
    if (!set)
        return;
    delete set->positions();
    set->~ToManySet();
    std::free(set);
}

// The to-many relationships of one object that hold objects: a bit for each relationship (by its
// slot), and an entry for each bit set, in slot order: the one object itself while it is the only
// one (most relationships hold one), else its set. Most objects use a few of the many
// relationships their entity names, and this keeps the others from costing anything.
struct ManagedObject::ManySets
{
    // Thirty-two bits, so a slot must be below 32. A set bit says that an entry exists, not that
    // it holds something: a new entry is null until it is filled.
    quint32 mask;
    quint32 singles; // bits whose entry is the object itself
    // Declared with one element but allocated with as many as the mask has bits; entry i belongs
    // to the i-th lowest bit set.
    void *entries[1];

    // Counts from the offset of the entries, since sizeof would include the one declared. With
    // 8-byte pointers three entries take 8 + 24 = 32 bytes.
    static size_t bytesFor(int count) { return offsetof(ManySets, entries) + sizeof(void *) * size_t(count); }
    // The number of lower bits set is the entry's place: for mask 10110 and bit 10000 two lower
    // bits are set, so the entry is at 2. This also holds for a bit not yet set, which is how
    // addManyEntry() finds where a new entry belongs.
    int position(quint32 bit) const { return bitCount(mask & (bit - 1)); }
    int count() const { return bitCount(mask); }
};

namespace {
// A relationship's index counts its entity's relationships, while its slot is the number used for
// the mask and the inline bits. The two must not be mixed up.
quint32 slotBit(const EntityDescription *entity, int relationshipIndex)
{
    return quint32(1) << entity->relationships()[size_t(relationshipIndex)].slot;
}
quint32 slotOf(const EntityDescription *entity, int relationshipIndex)
{
    return quint32(entity->relationships()[size_t(relationshipIndex)].slot);
}
// While one to-many relationship alone holds objects (most objects have one in use, holding one
// object), its entry stands in the table's own slot and no table is made: bits 0-4 of the object's
// spare bits name that relationship's slot + 1 (slot 31 always has a table), bit 5 is set while
// the entry is the object itself.
constexpr quint32 kInlineSlot = 0x1f;
// Zero in the lower five bits means that nothing stands inline, hence the slot + 1. Slot 4 holding
// a single object reads 5 | 0x20 = 0x25.
constexpr quint32 kInlineSingle = 0x20;

// The one object of a relationship stands in its entry as its reference in the word's upper half:
// the lower half stays clear for the counts loading tags with bit 0, and ObjectRange reads the
// reference where it stands.
static_assert(std::endian::native == std::endian::little);
// Reference 7 becomes 0x0000000700000000. Bit 0 is clear, so the entry cannot be mistaken for a
// count.
void *singleEntry(ManagedObject *object)
{
    return reinterpret_cast<void *>(quintptr(ObjectArena::reference(object)) << 32);
}
// Valid for an entry flagged as single. The pointer to a set, read this way, would give a
// meaningless reference.
ManagedObject *objectInEntry(const void *entry)
{
    return static_cast<ManagedObject *>(
        ObjectArena::memoryAt(quint32(reinterpret_cast<quintptr>(entry) >> 32)));
}
} // namespace

// Links put off during bulk changes wait in the context's list, not in the sets, so an object
// flagged LinksDeferred has to settle them before its to-many entries are read. On another thread
// this does nothing and the entries are read as they stand.
void ManagedObject::settleDeferredLinks() const
{
    ManagedObjectContext *c = context();
    // Only the context's own thread makes and adds them.
    if (c && !c->m_deferredLinks.empty() && QThread::currentThread() == c->thread())
        c->addDeferredLinks();
}

// Gives the address of the entry so that callers can replace what it holds, or null if the
// relationship has none. *single is written only when an entry is found, so callers set it to
// false beforehand. The address does not outlive the next added or removed entry, which may move
// the table or its entries.
void **ManagedObject::manyEntry(int relationshipIndex, bool *single) const
{
    // Comes before anything is read, because adding the waiting links can turn the inline entry
    // into a table.
    if (m_flags & LinksDeferred) [[unlikely]]
        settleDeferredLinks();
    const quint32 slot = slotOf(entity(), relationshipIndex);
    const quint32 inlined = m_attrs.spare();
    if (inlined & kInlineSlot) {
        // An inline entry means that no other relationship holds objects, so any other is empty.
        if ((inlined & kInlineSlot) != slot + 1)
            return nullptr;
        *single = inlined & kInlineSingle;
        // The member that otherwise points to the table is itself the entry here, so its own
        // address is returned.
        return reinterpret_cast<void **>(&manySets());
    }
    ManySets *table = manySets();
    const quint32 bit = quint32(1) << slot;
    if (!table || !(table->mask & bit))
        return nullptr;
    *single = table->singles & bit;
    return &table->entries[table->position(bit)];
}

// The flag must follow every change of what the entry holds, for it alone tells a reference from a
// pointer to a set. The entry must exist already: without an inline one, the table is used
// unchecked.
void ManagedObject::setManySingle(int relationshipIndex, bool single)
{
    const quint32 inlined = m_attrs.spare();
    if (inlined & kInlineSlot) {
        m_attrs.setSpare(single ? inlined | kInlineSingle : inlined & ~kInlineSingle);
        return;
    }
    ManySets *table = manySets();
    const quint32 bit = slotBit(entity(), relationshipIndex);
    if (single)
        table->singles |= bit;
    else
        table->singles &= ~bit;
}

// Finds the relationship's entry or makes an empty one, so the result is never null, though
// *result may be. A new entry leaves *single as the caller set it.
void **ManagedObject::addManyEntry(int relationshipIndex, bool *single)
{
    if (m_flags & LinksDeferred) [[unlikely]]
        settleDeferredLinks();
    ManySets *&table = manySets();
    const quint32 slot = slotOf(entity(), relationshipIndex);
    const quint32 inlined = m_attrs.spare();
    if (inlined & kInlineSlot) {
        if ((inlined & kInlineSlot) == slot + 1) {
            if (single)
                *single = inlined & kInlineSingle;
            return reinterpret_cast<void **>(&table);
        }
        // A second relationship in use: the entry in the slot moves into a table.
        void *entry = table;
        // Allocated with malloc, because the table is later resized with realloc and released with
        // free().
        auto *made = static_cast<ManySets *>(std::malloc(ManySets::bytesFor(1)));
        if (!made)
            throw std::bad_alloc();
        // Turns the stored number back into the slot: 5 stands for slot 4, bit 10000.
        const quint32 inlinedBit = quint32(1) << ((inlined & kInlineSlot) - 1);
        made->mask = inlinedBit;
        made->singles = (inlined & kInlineSingle) ? inlinedBit : 0;
        made->entries[0] = entry;
        // The table is put in place once it is filled in; if the allocation failed, the inline
        // entry is still as it was.
        table = made;
        // With the inline bits cleared, the member is read as a pointer to the table again. The
        // code then goes on to add the second relationship's entry to it.
        m_attrs.setSpare(inlined & ~(kInlineSlot | kInlineSingle));
    } else if (!table && slot < kInlineSlot) {
        // The first relationship in use needs no allocation. Slot 31 would be stored as 32, which
        // five bits cannot hold, so it goes on to get a table.
        m_attrs.setSpare((inlined & ~(kInlineSlot | kInlineSingle)) | (slot + 1));
        return reinterpret_cast<void **>(&table);
    }
    const quint32 bit = quint32(1) << slot;
    if (table && (table->mask & bit)) {
        if (single)
            *single = table->singles & bit;
        return &table->entries[table->position(bit)];
    }
    const int count = table ? table->count() : 0;
    // Sized to the entries exactly: an object gains a relationship in use only a few times.
    void *memory = std::realloc(table, ManySets::bytesFor(count + 1));
    if (!memory)
        throw std::bad_alloc();
    auto *grown = static_cast<ManySets *>(memory);
    if (!table) {
        // Memory fresh from realloc is not cleared, and the mask is read below to find the
        // position.
        grown->mask = 0;
        grown->singles = 0;
    }
    table = grown;
    const int position = table->position(bit);
    // Opens a gap so that the entries stay in slot order. With slots 1 and 6 in use, slot 4 gets
    // position 1 and the entry of slot 6 moves from 1 to 2.
    std::move_backward(table->entries + position, table->entries + count, table->entries + count + 1);
    table->entries[position] = nullptr;
    table->mask |= bit;
    return &table->entries[position];
}

// The range refers to the object's own storage, either the set or the entry itself, so it must not
// be used after the relationship has changed.
ObjectRange ManagedObject::manyItems(int relationshipIndex) const
{
    bool single = false;
    void **entry = manyEntry(relationshipIndex, &single);
    if (!entry || !*entry)
        return ObjectRange();
    if (single) {
        // On a little-endian machine the upper half of the word is the second 32-bit number, hence
        // the + 1. The single reference is then a range of length one without any set.
        const auto *reference = reinterpret_cast<const ObjectRange::Reference *>(entry) + 1;
        return ObjectRange(reference, reference + 1);
    }
    return static_cast<const ToManySet *>(*entry)->items();
}

int ManagedObject::indexInMany(int relationshipIndex, ManagedObject *object) const
{
    bool single = false;
    void **entry = manyEntry(relationshipIndex, &single);
    if (!entry || !*entry)
        return -1;
    if (single)
        return objectInEntry(*entry) == object ? 0 : -1;
    return static_cast<const ToManySet *>(*entry)->indexOf(object);
}

void ManagedObject::appendToMany(int relationshipIndex, ManagedObject *object)
{
    bool single = false;
    void **entry = addManyEntry(relationshipIndex, &single);
    // True for a new entry, and also for one that sizeCountedMany() left empty since a single
    // object was counted.
    if (!*entry) {
        *entry = singleEntry(object);
        // Written right after the entry; until then the reference in it would be taken for the
        // address of a set.
        setManySingle(relationshipIndex, true);
        return;
    }
    if (single) {
        // A second object: the entry becomes a set of both.
        ToManySet *set = nullptr;
        // Reserving for two at once saves the second allocation that growing by one would take.
        ToManySet::reserveMore(set, 2);
        ToManySet::append(set, objectInEntry(*entry));
        ToManySet::append(set, object);
        *entry = set;
        setManySingle(relationshipIndex, false);
        return;
    }
    // The entry is passed by reference, since the set may move when it grows and the entry must
    // follow it.
    ToManySet::append(reinterpret_cast<ToManySet *&>(*entry), object);
}

// The object must not be in the relationship yet; callers take it out first. Appending settles
// whether the entry is a single object or a set, and a single object has no other place to go.
void ManagedObject::insertIntoManyAt(int relationshipIndex, int index, ManagedObject *object)
{
    appendToMany(relationshipIndex, object);
    bool single = false;
    void **entry = manyEntry(relationshipIndex, &single);
    if (single)
        return;
    auto *&set = reinterpret_cast<ToManySet *&>(*entry);
    // Takes the object off the end again, so the index counts the others alone: X for place 1 in A
    // B goes through A B X and A B to A X B.
    set->remove(object, true);
    ToManySet::insert(set, index, object);
}

// Returns whether the object was there. An entry with a single object disappears altogether, while
// a set stays a set, even with one object left or none.
bool ManagedObject::removeFromManySet(int relationshipIndex, ManagedObject *object, bool keepOrder)
{
    bool single = false;
    void **entry = manyEntry(relationshipIndex, &single);
    if (!entry || !*entry)
        return false;
    if (!single)
        return static_cast<ToManySet *>(*entry)->remove(object, keepOrder);
    if (objectInEntry(*entry) != object)
        return false;
    const quint32 inlined = m_attrs.spare();
    if (inlined & kInlineSlot) {
        *entry = nullptr;
        // Clearing the bits frees the inline place for whichever relationship is used next.
        m_attrs.setSpare(inlined & ~(kInlineSlot | kInlineSingle));
        return true;
    }
    // The entry goes; the table keeps its memory for the next.
    ManySets *table = manySets();
    const quint32 bit = slotBit(entity(), relationshipIndex);
    const int position = table->position(bit);
    const int count = table->count();
    // Closes the gap, since positions are counted from the mask, which loses its bit next.
    // Position and count had to be taken from the mask before that.
    std::move(table->entries + position + 1, table->entries + count, table->entries + position);
    table->mask &= ~bit;
    // A leftover bit here would mark the entry as single when the relationship is used again,
    // before it holds anything.
    table->singles &= ~bit;
    return true;
}

// Bit 0 is the tag and the bits above it are the count: the entry goes from null to 3, 5, 7 for
// one, two, three objects. Until sizeCountedMany() has run, the entry is neither an object nor a
// set, so the relationship must not be read or appended to.
void ManagedObject::countForMany(int relationshipIndex)
{
    // The entry holds the count, tagged so it is told from an object or a set, until sized.
    void **entry = addManyEntry(relationshipIndex);
    *entry = reinterpret_cast<void *>((reinterpret_cast<quintptr>(*entry) + 2) | 1);
}

// Ends the counting of countForMany() and makes room for the objects to come. An entry without the
// tag is left alone, so a second call does nothing.
void ManagedObject::sizeCountedMany(int relationshipIndex)
{
    bool single = false;
    void **entry = manyEntry(relationshipIndex, &single);
    if (!entry)
        return;
    const quintptr tagged = reinterpret_cast<quintptr>(*entry);
    if (!(tagged & 1))
        return;
    *entry = nullptr;
    // A tagged 7 gives 3 and reserves exactly three places. For a count of one the entry stays
    // null, and appendToMany() later puts the object straight into it.
    if (const int count = int(tagged >> 1); count > 1)
        ToManySet::reserveMore(reinterpret_cast<ToManySet *&>(*entry), count);
}

// Releases the memory of the sets and the table and leaves the object without to-many links. The
// objects at the other end are not told.
void ManagedObject::destroyManySets()
{
    const quint32 inlined = m_attrs.spare();
    if (inlined & kInlineSlot) {
        void *&entry = reinterpret_cast<void *&>(manySets());
        // A single entry is a reference, not an allocation, so there is nothing to free.
        if (!(inlined & kInlineSingle))
            ToManySet::destroy(static_cast<ToManySet *>(entry));
        entry = nullptr;
        m_attrs.setSpare(inlined & ~(kInlineSlot | kInlineSingle));
        return;
    }
    ManySets *table = manySets();
    if (!table)
        return;
    // Entries stand in the order of their bits, lowest first.
    const int count = table->count();
    quint32 bits = table->mask;
    for (int i = 0; i < count; ++i) {
        // Isolates the lowest bit: 10110 gives 00010. Taking the bits from the lowest up pairs the
        // i-th bit with entry i.
        const quint32 bit = bits & (~bits + 1);
        bits &= ~bit;
        if (!(table->singles & bit))
            ToManySet::destroy(static_cast<ToManySet *>(table->entries[i]));
    }
    std::free(table);
    manySets() = nullptr;
}

// Values -----------------------------------------------------------------------------------------

QVariant coerceAttributeValue(const QVariant &value, AttributeType type)
{
    // An object is no attribute value, so it is stored as none, as a null value is.
    if (!value.isValid() || value.isNull() || kvcIsObject(value))
        return QVariant();
    switch (type) {
    case AttributeType::String: {
        const QString s = value.toString();
        // An emptied text is stored as none, so NULL tests and emptiness agree.
        return s.isEmpty() ? QVariant() : QVariant(s);
    }
    case AttributeType::Integer32:
    case AttributeType::Integer64: {
        if (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())
            return QVariant();
        bool ok = false;
        qlonglong n = value.toLongLong(&ok);
        if (!ok) {
            // A text such as "12.7" is no whole number but reads as a double, which the cast then
            // cuts to 12.
            const double d = value.toDouble(&ok);
            if (!ok)
                return QVariant();
            n = qlonglong(d);
        }
        // Keeps the low 32 bits instead of refusing: 4294967297 becomes 1.
        if (type == AttributeType::Integer32)
            return QVariant(int(n));
        return QVariant(n);
    }
    case AttributeType::Boolean:
        if (value.typeId() == QMetaType::QString) {
            const QString s = value.toString().trimmed().toLower();
            // Text is true when it is "true", "yes" or a number other than 0, in any case and with
            // spaces around it. Any other text is false and not none, so "no" and a blank text
            // both give false.
            return QVariant(s == QLatin1String("true") || s == QLatin1String("yes") || s.toLongLong() != 0);
        }
        return QVariant(value.toBool());
    case AttributeType::Double: {
        bool ok = false;
        const double d = value.toDouble(&ok);
        return ok ? QVariant(d) : QVariant();
    }
    case AttributeType::Date:
        if (value.typeId() == QMetaType::QDate) {
            const QDate d = value.toDate();
            // A plain date becomes midnight UTC of that same day, so the day does not shift with
            // the local time zone.
            return d.isValid() ? QVariant(d.startOfDay(Qt::UTC)) : QVariant();
        }
        if (value.canConvert<QDateTime>()) {
            const QDateTime dt = value.toDateTime();
            // Every stored date is in UTC; isCoercedAlready() relies on this form when it skips
            // the conversion.
            return dt.isValid() ? QVariant(dt.toUTC()) : QVariant();
        }
        return QVariant();
    case AttributeType::Data:
        // A null byte array is stored as none, while one that is empty but not null is kept as a
        // value.
        if (value.typeId() == QMetaType::QByteArray)
            return value.toByteArray().isNull() ? QVariant() : value;
        return QVariant(value.toByteArray());
    }
    return QVariant();
}

// ManagedObject ----------------------------------------------------------------------------------

ManagedObject::ManagedObject() = default;

namespace {
// Guards the next index and the table of contexts while places are given out and released.
std::mutex s_contextsMutex;
quint32 s_nextContextIndex = 1;
} // namespace

quint32 ManagedObject::takeContextIndex(ManagedObjectContext *context)
{
    // Place 0 names no context; the places are taken in turn, so a place left is not taken again
    // right away.
    const std::lock_guard<std::mutex> lock(s_contextsMutex);
    constexpr quint32 places = quint32(1) << kContextBits;
    // Makes places - 1 tries, which looks at each place from 1 up exactly once before giving up.
    for (quint32 tried = 1; tried < places; ++tried) {
        const quint32 index = s_nextContextIndex;
        // Wraps round to 1 and so leaves out place 0. With 8 places, 7 is followed by 1.
        s_nextContextIndex = index + 1 < places ? index + 1 : 1;
        if (!s_contexts[index]) {
            s_contexts[index] = context;
            return index;
        }
    }
    qFatal("More managed object contexts alive than objects can name");
}

void ManagedObject::releaseContextIndex(quint32 index)
{
    const std::lock_guard<std::mutex> lock(s_contextsMutex);
    s_contexts[index] = nullptr;
}

// The sets and the table lie on the heap, even though the object itself lies in the arena, so they
// have to be freed here.
ManagedObject::~ManagedObject()
{
    // The slots themselves belong to the context's arena; only an object made there has an entity.
    if (m_entityIndex != kNoEntity && entity()->toManyCount() > 0)
        destroyManySets();
}

// Makes the bare object; it names no entity or context until initialize() has run. It lies in
// memory of the arena, so it must not be released with delete.
ManagedObject *ManagedObject::make(const EntityDescription *entity, ObjectArena &arena)
{
    if (!entity->canMakeObjects())
        return nullptr;
    // The relationship slots right behind the object: no pointer to them in every object. Aligned
    // to eight, as references (ObjectArena::reference) and the table of to-many sets need.
    char *memory = static_cast<char *>(
        arena.allocateBytes(entity->objectBytes(), std::max(entity->objectAlignment(), alignof(void *))));
    // The slots must start as zero, which reads as no target and no to-many entry. The bytes of
    // the object proper are left to its constructor.
    std::fill(memory + entity->objectSize(), memory + entity->objectBytes(), 0);
    return entity->constructObject(memory);
}

// The object keeps small indexes instead of pointers: the entity is found by its place in a list
// shared by all objects, so that list has to stay where it is while they are in use.
void ManagedObject::initialize(const EntityDescription *entity, ManagedObjectContext *context)
{
    const QList<const EntityDescription *> &entities = context->m_model.concreteEntities();
    Q_ASSERT(entity->concreteIndex() >= 0 && entity->concreteIndex() < kNoEntity
        && entities.value(entity->concreteIndex()) == entity);
    // Written once: objects are made on several threads at once, and a write of even the same
    // value takes the line from every core that reads it with each object's entity().
    if (s_entities != entities.constData())
        s_entities = entities.constData();
    m_entityIndex = quint32(entity->concreteIndex());
    m_contextIndex = context->m_contextIndex;
}

// An object whose deletion has been saved reports no context, although context() can still find
// it. Methods that create or delete children ask here and so refuse for such an object.
ManagedObjectContext *ManagedObject::managedObjectContext() const
{
    return (m_flags & DeletionSaved) ? nullptr : context();
}

bool ManagedObject::isDeleted() const
{
    return m_flags & Deleted;
}

// The Inserted flag alone is not enough: an object that has reached the store is no longer new,
// even with the flag still set.
bool ManagedObject::isInserted() const
{
    return (m_flags & Inserted) && !(m_flags & InStore);
}

QString ManagedObject::uniqueID() const
{
    return m_uuid.toString(QUuid::WithoutBraces);
}

// A null or unchanged identifier is ignored. The previous one is handed to the context together
// with the object, which already carries the new one. No undo is registered here.
void ManagedObject::setUniqueUuid(const QUuid &uuid)
{
    if (uuid.isNull() || !context() || !context()->canChange(this) || uuid == m_uuid)
        return;
    const QUuid previous = m_uuid;
    m_uuid = uuid;
    context()->uniqueIdentifierChanged(this, previous);
    context()->objectDidChange(this, QStringLiteral("uniqueID"), false);
}

QString ManagedObject::objectIDString() const
{
    return context() ? context()->idForObject(this) : QString();
}

namespace {
// The keys too large for an object's four bytes, by the place of the object's key. Loading threads
// reach it too.
struct KeysAside
{
    std::mutex mutex;
    // Found by the address of the key's slot, so an entry has to be erased before that memory
    // serves another slot, which would otherwise find a key that is not its own.
    std::unordered_map<const void *, qint64> keys;
};
KeysAside &keysAside()
{
    static KeysAside *const aside = new KeysAside; // objects may outlive the statics' destruction
    return *aside;
}
} // namespace

qint64 ManagedObject::StoredKey::aside() const
{
    KeysAside &a = keysAside();
    const std::lock_guard<std::mutex> lock(a.mutex);
    const auto it = a.keys.find(this);
    return it == a.keys.end() ? 0 : it->second;
}

// The mark in m_low tells readers to look in the shared map. The two must change together, so
// forget() clears both.
void ManagedObject::StoredKey::putAside(qint64 key)
{
    KeysAside &a = keysAside();
    const std::lock_guard<std::mutex> lock(a.mutex);
    a.keys[this] = key;
    m_low = kAside;
}

void ManagedObject::StoredKey::forget()
{
    KeysAside &a = keysAside();
    const std::lock_guard<std::mutex> lock(a.mutex);
    a.keys.erase(this);
    m_low = 0;
}

void ManagedObject::ToOneSlot::setLoadedKey(qint64 key)
{
    // A key kept aside must go first, or its entry would stay in the map when the new key fits
    // into the word. forgetKey() has released the mutex again by the time it is taken below;
    // std::mutex cannot be locked twice by one thread.
    if (m_word == kKeyAside)
        forgetKey();
    // Keys from 0 up to just below kKeyAside fit into the word. That value itself is the mark, so
    // an equal key goes aside, as larger and negative ones do.
    if (key >= 0 && key < qint64(kKeyAside)) {
        m_word = quint32(key);
        return;
    }
    KeysAside &a = keysAside();
    const std::lock_guard<std::mutex> lock(a.mutex);
    a.keys[this] = key;
    m_word = kKeyAside;
}

qint64 ManagedObject::ToOneSlot::keyAside() const
{
    KeysAside &a = keysAside();
    const std::lock_guard<std::mutex> lock(a.mutex);
    const auto it = a.keys.find(this);
    return it == a.keys.end() ? 0 : it->second;
}

void ManagedObject::ToOneSlot::forgetKey()
{
    KeysAside &a = keysAside();
    const std::lock_guard<std::mutex> lock(a.mutex);
    a.keys.erase(this);
    m_word = 0;
}

namespace {
// A heap array's room stands in the word in front of it.
constexpr size_t kRoomBytes = 4;
// The values start four bytes into the block, so a slot that needs a stricter alignment would be
// misplaced.
static_assert(alignof(AttributeSlot) <= kRoomBytes);
} // namespace

// The values are destroyed wherever they lie, as they may own memory. Their room is freed only on
// the heap, from the true start of the block, four bytes before the first value; arena room stays
// with the arena.
ManagedObject::AttributeStore::~AttributeStore()
{
    AttributeSlot *items = data();
    const int count = size();
    for (int i = 0; i < count; ++i)
        items[i].~AttributeSlot();
    if (isOnHeap())
        ::operator delete(reinterpret_cast<char *>(items) - kRoomBytes);
}

// Arena room has no count in front of it and is always just as large as the number of values, so a
// store there counts as full.
int ManagedObject::AttributeStore::capacity() const
{
    if (!isOnHeap())
        return size();
    return int(*reinterpret_cast<const quint32 *>(reinterpret_cast<const char *>(data()) - kRoomBytes));
}

// Address, size, heap flag and six spare bits share one word. The spare bits are carried over,
// because they say how the object's to-many entry is to be read and have nothing to do with the
// values.
void ManagedObject::AttributeStore::setData(AttributeSlot *items, int count, bool onHeap)
{
    const quint64 address = quint64(quintptr(items));
    if (address & ~kAddressMask)
        qFatal("An address beyond 48 bits cannot be kept");
    m_word = address | (quint64(count) << kSizeShift) | (onHeap ? kOnHeap : 0)
        | (m_word & (quint64(0x3f) << kSpareShift));
}

namespace {

// The slot of the attribute among a store's values, or none: every value set looks here first.
AttributeSlot *slotAmong(AttributeSlot *items, int count, int index)
{
    // The values are not sorted by index, so the scan has to go on to the end before it can say
    // that one is missing.
    for (int i = 0; i < count; ++i) {
        if (items[i].index() == index)
            return &items[i];
    }
    return nullptr;
}

} // namespace

const AttributeSlot *ManagedObject::AttributeStore::find(int index) const
{
    return slotAmong(data(), size(), index);
}

// An attribute without a value is simply ignored. On the heap the freed place can be used again,
// while an arena store shrinks its capacity along with its size.
void ManagedObject::AttributeStore::remove(int index)
{
    AttributeSlot *items = data();
    const int count = size();
    for (int i = 0; i < count; ++i) {
        if (items[i].index() != index)
            continue;
        // The later values each move down by one, which leaves a spent one at the end to be
        // destroyed.
        for (int j = i; j + 1 < count; ++j)
            items[j] = std::move(items[j + 1]);
        items[count - 1].~AttributeSlot();
        setSize(count - 1);
        return;
    }
}

// None is not stored as a value: the slot goes, and a reader then gets the attribute's default.
void ManagedObject::AttributeStore::set(int index, const QVariant &value, AttributeType type)
{
    if (!value.isValid())
        remove(index);
    else
        set(AttributeSlot(index, value, type));
}

void ManagedObject::AttributeStore::set(AttributeSlot &&slot)
{
    if (AttributeSlot *existing = slotAmong(data(), size(), slot.index())) {
        *existing = std::move(slot);
        return;
    }
    AttributeSlot *items = data();
    const int count = size();
    // A store grown this way gets room for 4, 8, 14 and then 23 values. An arena store counts as
    // full, so adding a new attribute here moves its values to the heap.
    if (count == capacity()) {
        // Records get a handful of values at once; room grows by half.
        reserveMore(std::max(4, count / 2 + 2));
        items = data();
    }
    // The room behind the last value is raw memory, so the slot is constructed there and not
    // assigned.
    new (items + count) AttributeSlot(std::move(slot));
    setSize(count + 1);
}

void ManagedObject::AttributeStore::setGrowingIn(ObjectArena &arena, AttributeSlot &&slot)
{
    if (AttributeSlot *existing = slotAmong(data(), size(), slot.index())) {
        *existing = std::move(slot);
        return;
    }
    AttributeSlot *items = data();
    const int count = size();
    if (!isOnHeap()) {
        // Room taken from the arena is never given back alone: only what is used is taken.
        if (count == 0)
            items = static_cast<AttributeSlot *>(
                arena.allocateBytes(sizeof(AttributeSlot), alignof(AttributeSlot)));
        else if (!arena.extendLast(items + count, sizeof(AttributeSlot)))
            items = nullptr;
        // Null means that the arena could not extend this array in place. The slot has not been
        // moved from yet, so it can still go the ordinary way below, which takes the values to the
        // heap.
        if (items) {
            new (items + count) AttributeSlot(std::move(slot));
            setData(items, count + 1, false);
            return;
        }
    }
    // On the heap, or the arena's room taken by something else: as any other value.
    set(std::move(slot));
}

// Takes room for both values in one step and looks for neither, so the store must be empty and the
// two indexes must differ.
void ManagedObject::AttributeStore::setFirstIn(
    ObjectArena &arena, AttributeSlot &&first, AttributeSlot &&second)
{
    Q_ASSERT(size() == 0 && !isOnHeap() && first.index() != second.index());
    auto *items =
        static_cast<AttributeSlot *>(arena.allocateBytes(2 * sizeof(AttributeSlot), alignof(AttributeSlot)));
    new (items) AttributeSlot(std::move(first));
    new (items + 1) AttributeSlot(std::move(second));
    setData(items, 2, false);
}

// Makes room for count values more than there are, with nothing to spare. Pointers to slots do not
// survive the move.
void ManagedObject::AttributeStore::reserveMore(int count)
{
    const int used = size();
    if (used + count <= capacity())
        return;
    const int room = used + count;
    char *memory = static_cast<char *>(::operator new(kRoomBytes + sizeof(AttributeSlot) * size_t(room)));
    *reinterpret_cast<quint32 *>(memory) = quint32(room);
    auto *items = reinterpret_cast<AttributeSlot *>(memory + kRoomBytes);
    AttributeSlot *old = data();
    for (int i = 0; i < used; ++i) {
        new (items + i) AttributeSlot(std::move(old[i]));
        old[i].~AttributeSlot();
    }
    // The flag still describes the old room here; setData() overwrites it, so the old block has to
    // be freed first.
    if (isOnHeap())
        ::operator delete(reinterpret_cast<char *>(old) - kRoomBytes);
    setData(items, used, true);
}

// Takes over values that already stand constructed in room this store will not free. They are
// still destroyed with the store.
void ManagedObject::AttributeStore::adopt(AttributeSlot *items, int count)
{
    Q_ASSERT(size() == 0 && !isOnHeap());
    setData(items, count, false);
}

// Quietly ignored for an object not made in bulk, an unknown attribute or a cache. The date goes
// to the context and not among the object's values.
void ManagedObject::setBulkDateHint(int attributeIndex, const QDate &date)
{
    if (isMadeInBulk() && isAttributeIndex(attributeIndex)
        && !entity()->attributes()[size_t(attributeIndex)].isCache)
        context()->setBulkDateHint(this, attributeIndex, date);
}

bool ManagedObject::bulkDateHint(int attributeIndex, QDate *date) const
{
    return isMadeInBulk() && context()->bulkDateHint(this, attributeIndex, date);
}

void ManagedObject::forgetBulkHint(int attributeIndex)
{
    // Hints are told of one attribute of an entity: every other value set passes by here.
    ManagedObjectContext *c = context();
    // The hints are kept by entity index in a list that may end before this entity, so the bound
    // must be checked before the access below.
    if (!c || m_entityIndex >= c->m_bulkDateHints.size()) [[likely]]
        return;
    if (c->m_bulkDateHints[m_entityIndex].attributeIndex == attributeIndex)
        c->forgetBulkDateHint(this, attributeIndex);
}

// Takes a value as it is, without coercion, undo or announcement. Callers make sure there is a
// context, whose arena is used for entities without caches.
void ManagedObject::setMadeInBulk(AttributeSlot &&slot)
{
    // A hint for this attribute is out of date once a real value is set.
    forgetBulkHint(slot.index());
    // The cache pass at the end of the changes adds values to objects with caches, which then
    // move: their first room stays on the heap, where it serves again once they moved.
    if (entity()->hasCaches())
        m_attrs.set(std::move(slot));
    else
        m_attrs.setGrowingIn(context()->arena(), std::move(slot));
}

void ManagedObject::setFirstMadeInBulk(AttributeSlot &&first, AttributeSlot &&second)
{
    Q_ASSERT(m_attrs.size() == 0);
    if (entity()->hasCaches()) {
        // Room the maker reserved (see setMadeInBulk), else room of its own.
        m_attrs.reserveMore(2);
        m_attrs.append(std::move(first));
        m_attrs.append(std::move(second));
    } else {
        m_attrs.setFirstIn(context()->arena(), std::move(first), std::move(second));
    }
}

// Writes the value without undo or change notice; the text columns are still told. The value must
// be coerced already. None takes the ordinary path even in bulk, since it removes a slot and the
// bulk path can only add or replace one.
void ManagedObject::setPrimitive(int index, const QVariant &value)
{
    forgetBulkHint(index);
    const AttributeType type = entity()->attributes()[size_t(index)].type;
    if (value.isValid() && isMadeInBulk() && context())
        setMadeInBulk(AttributeSlot(index, value, type));
    else
        m_attrs.set(index, value, type);
    if (context() && !context()->m_textColumns.isEmpty())
        context()->m_textColumns.valueChanged(this, index, value);
}

// Tells a stored value from a default, which attributeValue() does not: it returns the default for
// an attribute without a slot.
bool ManagedObject::hasStoredValue(int attributeIndex) const
{
    KW_CHECK(isAttributeIndex(attributeIndex), return false);
    return findSlot(attributeIndex) != nullptr;
}

QVariant ManagedObject::attributeValue(int attributeIndex) const
{
    KW_CHECK(isAttributeIndex(attributeIndex), return QVariant());
    if (const AttributeSlot *slot = findSlot(attributeIndex))
        return slot->value();
    return entity()->attributes()[size_t(attributeIndex)].defaultValue;
}

QVariant ManagedObject::attributeValue(const QString &key) const
{
    const int index = entity()->attributeIndex(key);
    if (index < 0) {
        qCWarning(lcModel).noquote() << entity()->name() << "has no attribute" << key;
        return QVariant();
    }
    return attributeValue(index);
}

void ManagedObject::setAttributeValue(const QString &key, const QVariant &value)
{
    const int index = entity()->attributeIndex(key);
    if (index < 0) {
        qCWarning(lcModel).noquote() << entity()->name() << "has no attribute" << key;
        return;
    }
    setAttributeValue(index, value);
}

void ManagedObject::setAttributeValue(int attributeIndex, const QVariant &value)
{
    KW_CHECK(isAttributeIndex(attributeIndex), return );
    const AttributeDescription &a = entity()->attributes()[size_t(attributeIndex)];
    const QVariant coerced = coerceAttributeValue(value, a.type);
    const AttributeSlot *slot = findSlot(attributeIndex);
    // Compared after coercion, so "5" written over a stored whole number 5 is no change. Setting
    // none where nothing is stored ends here as well.
    if (slot ? slot->holds(coerced) : !coerced.isValid())
        return;
    // For an unset attribute this is none, so undoing removes the slot and the default shows
    // again.
    const QVariant old = slot ? slot->value() : QVariant();
    // Writing the default into an unset attribute changes nothing a reader can see.
    if (!slot && coerced.isValid() && a.defaultValue.isValid() && kvcValuesEqual(coerced, a.defaultValue)
        && !a.isCache)
        return;
    // An object the bulk changes under way made has nothing to record or announce yet: it is
    // new, unsaved and queued for its caches already.
    if (isMadeInBulk()) {
        setPrimitive(attributeIndex, coerced);
        return;
    }
    if (context() && !context()->canChange(this))
        return;
    // Must come before the write, while the value to be kept is still known. Caches and objects
    // not in the store have no saved value to note.
    if (context() && context()->m_keepsSavedValues && (m_flags & InStore) && !a.isCache)
        context()->noteSavedValue(this, attributeIndex, old);
    setPrimitive(attributeIndex, coerced);
    if (!context())
        return;
    if (UndoManager *undo = context()->undoManager(); undo && context()->recordsUndoFor(this)) {
        // Undo goes through this same setter, so it is checked and announced like any other
        // change. The step holds a plain pointer and needs the object to live as long as it does.
        undo->registerUndo([this, attributeIndex, old]() { setAttributeValue(attributeIndex, old); });
    }
    context()->objectDidChange(this, a.name);
}

void ManagedObject::setAttributeValue(int attributeIndex, const QString &text)
{
    if (isMadeInBulk() && isAttributeIndex(attributeIndex)) {
        const AttributeDescription &a = entity()->attributes()[size_t(attributeIndex)];
        // Only for attributes without a default, since this shortcut does not compare the text
        // with one. All other cases go through the general setter at the end.
        if (a.type == AttributeType::String && !a.defaultValue.isValid()) {
            // An emptied text is stored as none, as coerceAttributeValue has it.
            if (text.isEmpty()) {
                forgetBulkHint(attributeIndex);
                m_attrs.remove(attributeIndex);
            } else if (context()) {
                setMadeInBulk(AttributeSlot(attributeIndex, QString(text)));
            } else {
                m_attrs.set(AttributeSlot(attributeIndex, QString(text)));
            }
            return;
        }
    }
    setAttributeValue(attributeIndex, QVariant(text));
}

namespace {
// A whole-number default is compared as a number: an import sets citations' qualities and
// persons' genders by the hundred thousand, and the general comparison of values costs a
// variant and type checks each time.
bool integerEqualsDefault(const AttributeDescription &a, qint64 number)
{
    const int type = a.defaultValue.typeId();
    if (type == QMetaType::Int)
        return *static_cast<const int *>(a.defaultValue.constData()) == number;
    if (type == QMetaType::LongLong)
        return *static_cast<const qlonglong *>(a.defaultValue.constData()) == number;
    return kvcValuesEqual(
        a.type == AttributeType::Integer32 ? QVariant(int(number)) : QVariant(number), a.defaultValue);
}
} // namespace

void ManagedObject::setIntegerAttributeValue(int attributeIndex, qint64 value)
{
    // The shortcut tells no text column about the value, so it is taken only while there are none.
    if (isMadeInBulk() && isAttributeIndex(attributeIndex) && context()
        && context()->m_textColumns.isEmpty()) {
        const AttributeDescription &a = entity()->attributes()[size_t(attributeIndex)];
        if ((a.type == AttributeType::Integer32 || a.type == AttributeType::Integer64) && !a.isCache) {
            // As the variant would be coerced: a 32-bit attribute keeps the low bits.
            const qint64 number = a.type == AttributeType::Integer32 ? qint64(int(value)) : value;
            // A stored value is compared directly. With none stored, a number equal to the default
            // is not written, as in the general setter.
            if (const AttributeSlot *slot = findSlot(attributeIndex)) {
                if (slot->integer() == number)
                    return;
            } else if (a.defaultValue.isValid() && integerEqualsDefault(a, number)) {
                return; // the default into an unset attribute changes nothing a reader can see
            }
            setMadeInBulk(AttributeSlot(attributeIndex, a.type, number));
            return;
        }
    }
    setAttributeValue(attributeIndex, QVariant(value));
}

ManagedObject *ManagedObject::toOne(int relationshipIndex) const
{
    KW_CHECK(isRelationshipIndex(relationshipIndex, false), return nullptr);
    return toOneSlot(relationshipIndex);
}

ManagedObject *ManagedObject::toOne(const QString &key) const
{
    const RelationshipDescription *r = entity()->relationship(key);
    if (!r || r->toMany) {
        qCWarning(lcModel).noquote() << entity()->name() << "has no to-one relationship" << key;
        return nullptr;
    }
    return toOne(r->index);
}

// Gives a view of the stored links and no copy. Code that changes the relationship while walking
// it has to copy the objects first, as setToMany() does.
ObjectRange ManagedObject::toMany(int relationshipIndex) const
{
    KW_CHECK(isRelationshipIndex(relationshipIndex, true), return ObjectRange());
    return manyItems(relationshipIndex);
}

ObjectRange ManagedObject::toMany(const QString &key) const
{
    const RelationshipDescription *r = entity()->relationship(key);
    if (!r || !r->toMany) {
        qCWarning(lcModel).noquote() << entity()->name() << "has no to-many relationship" << key;
        return ObjectRange();
    }
    return toMany(r->index);
}

int ManagedObject::countOf(const QString &toManyKey) const
{
    return int(toMany(toManyKey).size());
}

void ManagedObject::setToOne(const QString &key, ManagedObject *target)
{
    const RelationshipDescription *r = entity()->relationship(key);
    if (!r || r->toMany) {
        qCWarning(lcModel).noquote() << entity()->name() << "has no to-one relationship" << key;
        return;
    }
    setToOneTracked(*r, target);
}

void ManagedObject::setToOneAt(int relationshipIndex, ManagedObject *target)
{
    KW_CHECK(isRelationshipIndex(relationshipIndex, false), return );
    setToOneTracked(entity()->relationships()[size_t(relationshipIndex)], target);
}

// Every tracked change of a link comes through here, from either end. All refusals come before the
// first write, so a refused change leaves both ends as they were.
void ManagedObject::setToOneTracked(const RelationshipDescription &r, ManagedObject *target, bool mayDefer)
{
    ManagedObject *old = toOneSlot(r.index); // r is one of the entity's to-one relationships
    if (old == target)
        return;
    if (target) {
        // Checked for a new target alone; clearing a link needs no such test.
        switch (RelationshipTargets::refusal(r, target, target->m_contextIndex == m_contextIndex)) {
        case RelationshipTargets::Refusal::None:
            break;
        case RelationshipTargets::Refusal::Entity:
            qCWarning(lcModel).noquote()
                << "A" << target->entityName() << "cannot be the" << r.name << "of a" << entityName();
            return;
        case RelationshipTargets::Refusal::Context:
            qCWarning(lcModel).noquote() << "Objects of two contexts cannot be related:" << r.name;
            return;
        case RelationshipTargets::Refusal::Deleted:
            qCWarning(lcModel).noquote() << "A deleted object cannot be related:" << r.name;
            return;
        }
    }
    // The context is asked only to refuse, with its message: links are set by the hundred thousand.
    if (ManagedObjectContext *c = context();
        c && (c->m_readOnly || (m_flags & Deleted)) && !c->canChange(this))
        return;

    const RelationshipDescription *targetInverse = nullptr;
    if (target)
        targetInverse = RelationshipTargets::inverseIn(target, r);
    // A one-to-one link taken from another object is first removed there.
    if (targetInverse && !targetInverse->toMany) {
        // If A holds X and B now takes X, A's link is cleared first by a full tracked call, with
        // its own undo step and notices. That call has no target, so it cannot come back here.
        if (ManagedObject *previous = target->toOne(targetInverse->index); previous && previous != this) {
            if (const RelationshipDescription *pr = previous->entity()->relationship(r.name);
                pr && !pr->toMany)
                previous->setToOneTracked(*pr, nullptr);
        }
    }
    // A new object linked to a new target during bulk changes: nothing can have seen either, no
    // undo is recorded for it, and the target's set gets it with the others of that target later.
    if (mayDefer && !old && targetInverse && targetInverse->toMany && (m_flags & BulkInserted)
        && (target->m_flags & BulkInserted)) {
        // This end is written at once and can be read right away; the target's set is completed by
        // addDeferredLinks(). createChildObject() passes false for mayDefer to have the set
        // complete immediately.
        setToOnePrimitive(r.index, target);
        context()->deferLink(target, targetInverse->index, this);
        context()->objectDidChange(this, r.name);
        return;
    }
    int oldPosition = -1;
    bool oldOrdered = false;
    if (old) {
        const RelationshipDescription *oldInverse = RelationshipTargets::inverseIn(old, r);
        if (oldInverse) {
            if (oldInverse->toMany) {
                // The position must be read before the removal; the undo step needs it to restore
                // the order.
                oldPosition = old->indexInMany(oldInverse->index, this);
                if (oldPosition >= 0) {
                    oldOrdered = oldInverse->ordered;
                    // Only an ordered relationship pays for closing the gap; in others the last
                    // object takes the place.
                    old->removeFromManySet(oldInverse->index, this, oldInverse->ordered);
                }
            } else {
                old->setToOnePrimitive(oldInverse->index, nullptr);
            }
        }
    }
    setToOnePrimitive(r.index, target);
    if (targetInverse) {
        if (targetInverse->toMany)
            target->appendToMany(targetInverse->index, this);
        else
            target->setToOnePrimitive(targetInverse->index, this);
    }
    if (!context())
        return;
    if (UndoManager *undo = context()->undoManager(); undo && context()->recordsUndoFor(this)) {
        const QString name = r.name;
        const QString inverseName = r.inverseName;
        // Setting the old target again appends this object at its end, so its place has to be
        // restored. If B left A B C from position 1, undo gives A C B, then A C, then A B C.
        // Without the second part the order would be lost.
        undo->registerUndo([this, name, old, oldPosition, oldOrdered, inverseName]() {
            setToOne(name, old);
            // Put the object back where it was in an ordered relationship.
            if (old && oldOrdered && oldPosition >= 0) {
                if (const RelationshipDescription *inv = old->entity()->relationship(inverseName)) {
                    if (old->removeFromManySet(inv->index, this, true))
                        old->insertIntoManyAt(inv->index, oldPosition, this);
                }
            }
        });
    }
    // The notices come after both ends are written, so whoever is told finds the two in agreement.
    if (old)
        context()->objectDidChange(old, r.inverseName);
    if (target && targetInverse)
        context()->objectDidChange(target, r.inverseName);
    context()->objectDidChange(this, r.name);
}

// Writes nothing itself: it sets the object's to-one end, and the set follows from that. There
// must therefore be an inverse, and it must be to-one.
void ManagedObject::addToMany(const QString &key, ManagedObject *object)
{
    const RelationshipDescription *r = entity()->relationship(key);
    if (!r || !r->toMany || !object) {
        qCWarning(lcModel).noquote() << entity()->name() << "has no to-many relationship" << key;
        return;
    }
    const RelationshipDescription *inverse = object->entity()->relationship(r->inverseName);
    if (!inverse || inverse->toMany) {
        qCWarning(lcModel).noquote() << "No to-one inverse for" << key << "on" << object->entityName();
        return;
    }
    // An object already here keeps its place in an ordered relationship.
    if (object->toOne(inverse->index) == this)
        return;
    object->setToOneTracked(*inverse, this);
}

void ManagedObject::insertIntoMany(const QString &key, ManagedObject *object, int index)
{
    const RelationshipDescription *r = entity()->relationship(key);
    if (!r || !r->toMany || !object)
        return;
    addToMany(key, object);
    // Without an order the index has no meaning, and adding the object was all there is to do.
    if (!r->ordered)
        return;
    // Asked again after adding: -1 means that the link was refused, and then there is nothing to
    // move.
    const int current = indexInMany(r->index, object);
    if (current < 0 || current == index)
        return;
    // Taken out first, so the index counts places without the object: moving A to 2 in A B C goes
    // through B C to B C A.
    removeFromManySet(r->index, object, true);
    insertIntoManyAt(r->index, index, object);
    if (context()) {
        if (UndoManager *undo = context()->undoManager(); undo && context()->recordsUndoFor(this)) {
            const int relIndex = r->index;
            // Undoes the move alone; the link has its own step from setToOneTracked(). The object
            // is put back only if it is still in the relationship, so undoing cannot add it a
            // second time.
            undo->registerUndo([this, object, current, relIndex, key]() {
                if (removeFromManySet(relIndex, object, true)) {
                    insertIntoManyAt(relIndex, current, object);
                    context()->objectDidChange(this, key);
                }
            });
        }
        context()->objectDidChange(this, key);
    }
}

// Acts only if the object really points back here, so a call for an object that belongs elsewhere
// does not cut its link.
void ManagedObject::removeFromMany(const QString &key, ManagedObject *object)
{
    const RelationshipDescription *r = entity()->relationship(key);
    if (!r || !r->toMany || !object)
        return;
    const RelationshipDescription *inverse = object->entity()->relationship(r->inverseName);
    if (!inverse || object->toOne(inverse->index) != this)
        return;
    object->setToOneTracked(*inverse, nullptr);
}

void ManagedObject::setToMany(const QString &key, const QList<ManagedObject *> &objects)
{
    const RelationshipDescription *r = entity()->relationship(key);
    if (!r || !r->toMany)
        return;
    // Copied into a vector, because each removal changes the storage that the range refers to.
    const std::vector<ManagedObject *> current = toMany(r->index);
    for (ManagedObject *o : current) {
        if (!objects.contains(o))
            removeFromMany(key, o);
    }
    // Going from the front, each object lands in its final place and later ones leave it there. To
    // get C A from A B C, B is removed first, C moves to 0, and A is then already at 1.
    for (int i = 0; i < objects.size(); ++i) {
        if (r->ordered)
            insertIntoMany(key, objects[i], i);
        else
            addToMany(key, objects[i]);
    }
}

// Gives none, so a cache attribute without a computation of its own holds no value.
QVariant ManagedObject::computeCachedValue(const QString &key) const
{
    Q_UNUSED(key);
    return QVariant();
}

void ManagedObject::updateCachedValue(const QString &key)
{
    const int index = entity()->attributeIndex(key);
    if (index >= 0)
        setCachedValue(index, computeCachedValue(key));
}

// Writes and announces only a value that differs once coerced, so computing an unchanged cache
// again causes no notice. No undo is registered.
void ManagedObject::setCachedValue(int index, const QVariant &computed)
{
    KW_CHECK(isAttributeIndex(index), return );
    const QVariant value = coerceAttributeValue(computed, entity()->attributes()[size_t(index)].type);
    const AttributeSlot *slot = findSlot(index);
    if (slot ? !slot->holds(value) : value.isValid())
        storeCachedValue(index, value);
}

// Only gathers the values and writes nothing to the object. Comparing, writing and announcing are
// separate steps after it.
void ManagedObject::computeAllCachedValues(CachedValues &values) const
{
    for (const AttributeDescription &a : entity()->attributes()) {
        if (a.isCache)
            values.append({a.index, computeCachedValue(a.name)});
    }
}

namespace {
// Whether coerceAttributeValue would return the value as it is.
bool isCoercedAlready(const QVariant &value, AttributeType type)
{
    // Answering false is always allowed and merely costs the conversion. Answering true must be
    // certain, since the value is then stored as it is.
    if (type == AttributeType::String && value.typeId() == QMetaType::QString)
        return !static_cast<const QString *>(value.constData())->isEmpty();
    if (type == AttributeType::Date && value.typeId() == QMetaType::QDateTime) {
        const QDateTime *date = static_cast<const QDateTime *>(value.constData());
        return date->isValid() && date->timeSpec() == Qt::UTC;
    }
    return false;
}
} // namespace

// Packs the values that differ to the front, in their order, and cuts off the rest. If 1 and 3 of
// five values changed, they end up at 0 and 1 and the size becomes 2.
void ManagedObject::keepChangedCachedValues(CachedValues &values) const
{
    qsizetype kept = 0;
    for (qsizetype i = 0; i < values.size(); ++i) {
        CachedValue &v = values[i];
        KW_CHECK(isAttributeIndex(v.attributeIndex), continue);
        // The caches compute texts and UTC days mostly: those, and none, are coerced already.
        const AttributeType type = entity()->attributes()[size_t(v.attributeIndex)].type;
        if (v.value.isValid() && !isCoercedAlready(v.value, type))
            v.value = coerceAttributeValue(v.value, type);
        const AttributeSlot *slot = findSlot(v.attributeIndex);
        if (slot ? slot->holds(v.value) : !v.value.isValid())
            continue;
        // Keeps a value from being moved onto itself.
        if (kept != i)
            values[kept] = std::move(v);
        ++kept;
    }
    values.resize(kept);
}

void ManagedObject::storeCachedValue(int index, const QVariant &value)
{
    setPrimitive(index, value);
    if (context())
        context()->objectDidChange(this, entity()->attributes()[size_t(index)].name, false);
}

void ManagedObject::storeCachedValues(CachedValue *values, int count)
{
    writeCachedValues(values, count);
    announceCachedValues(values, count);
}

// The values must be coerced and have valid indexes. Texts are moved out of them, so the caller
// must not read them afterwards.
void ManagedObject::writeCachedValues(CachedValue *values, int count)
{
    // New values are mostly additions (a new object's caches): make room for them at once, and
    // add them without looking for them again.
    int added = 0;
    quint64 additions = 0; // by value, for the first 64
    for (int i = 0; i < count; ++i) {
        // Neither none nor a replacement needs new room.
        if (!values[i].value.isValid() || findSlot(values[i].attributeIndex))
            continue;
        ++added;
        // An attribute named twice is added once, then replaced.
        bool first = i < 64;
        // For attributes 4, 7, 4, all new, the first two are marked as additions. The third goes
        // through set(), which finds the slot made for the first and replaces its value, so no
        // attribute gets two slots.
        for (int k = 0; first && k < i; ++k)
            first = values[k].attributeIndex != values[i].attributeIndex;
        if (first)
            additions |= quint64(1) << i;
    }
    // Done before the loop so that the appends find their room. A repeated attribute is counted
    // twice, which leaves a place over but never one short.
    m_attrs.reserveMore(added);
    for (int i = 0; i < count; ++i) {
        const int index = values[i].attributeIndex;
        const AttributeType type = entity()->attributes()[size_t(index)].type;
        QVariant &value = values[i].value;
        if (!value.isValid()) {
            m_attrs.remove(index);
            continue;
        }
        // A text is moved into its slot: the values are spent once written.
        AttributeSlot slot = type == AttributeType::String && value.typeId() == QMetaType::QString
            ? AttributeSlot(index, std::move(*static_cast<QString *>(value.data())))
            : AttributeSlot(index, value, type);
        // From the 65th value on there is no bit to look at, so set() does the searching.
        if (i < 64 && (additions >> i) & 1)
            m_attrs.append(std::move(slot));
        else
            m_attrs.set(std::move(slot));
    }
}

void ManagedObject::announceCachedValues(const CachedValue *values, int count)
{
    if (!context())
        return;
    // An object the bulk changes under way made is dirty, unsaved and touched already, and no text
    // column follows it: telling the context would change nothing.
    if (isMadeInBulk() && context()->isInBulkChanges() && context()->m_textColumns.isEmpty())
        return;
    for (int i = 0; i < count; ++i) {
        const int index = values[i].attributeIndex;
        // Read back from the object, because writeCachedValues() has moved the texts out of the
        // given values.
        if (!context()->m_textColumns.isEmpty())
            context()->m_textColumns.valueChanged(this, index, storedValue(index));
        context()->objectDidChange(this, entity()->attributes()[size_t(index)].name, false);
    }
}

// Gives null if there is no context or the entity cannot be made. With an unsuitable relationship
// index the new child is still returned, but not linked.
ManagedObject *ManagedObject::createChildObject(const QString &entityName, int ownerRelationshipIndex)
{
    ManagedObjectContext *context = managedObjectContext();
    if (!context)
        return nullptr;
    ManagedObject *child = context->insertNewObject(entityName);
    if (!child)
        return nullptr;
    KW_CHECK(child->isRelationshipIndex(ownerRelationshipIndex, false), return child);
    child->setToOneTracked(child->entity()->relationships()[size_t(ownerRelationshipIndex)], this, false);
    return child;
}

// Deletes the child only if it belongs to this object through the given relationship; otherwise
// nothing happens.
void ManagedObject::removeChildObject(ManagedObject *child, int ownerRelationshipIndex)
{
    if (child && child->toOne(ownerRelationshipIndex) == this && managedObjectContext())
        managedObjectContext()->deleteObject(child);
}

// Everything is computed before anything is written, so each computation sees the caches as they
// were before this call.
void ManagedObject::updateAllCachedValues()
{
    if (!entity()->hasCaches())
        return;
    CachedValues values;
    computeAllCachedValues(values);
    keepChangedCachedValues(values);
    storeCachedValues(values.data(), int(values.size()));
}

// Without a context to pass the change on, the object tells its own observers directly.
void ManagedObject::announceDerivedChange(const QString &key)
{
    if (context())
        context()->objectDidChange(this, key, false);
    else
        didChangeValueForKey(key);
}

// The model's own names win: attributes, then relationships, then derived keys. The built-in names
// below are reached only if the entity does not use them itself.
QVariant ManagedObject::valueForKey(const QString &key) const
{
    if (const int a = entity()->attributeIndex(key); a >= 0)
        return attributeValue(a);
    if (const RelationshipDescription *r = entity()->relationship(key)) {
        if (!r->toMany)
            return kvcVariant(toOne(r->index));
        QVariantList list;
        const auto &items = toMany(r->index);
        list.reserve(qsizetype(items.size()));
        for (ManagedObject *o : items)
            list.append(kvcVariant(o));
        return list;
    }
    if (const DerivedKeyDescription *d = entity()->derivedKey(key))
        return d->getter(this);
    if (key == QLatin1String("uniqueID"))
        return uniqueID();
    if (key == QLatin1String("objectIDString"))
        return objectIDString();
    if (key == QLatin1String("self"))
        return kvcVariant(this);
    if (key == QLatin1String("entity"))
        return kvcVariant(entity());
    if (key == QLatin1String("entityName"))
        return entity()->name();
    if (key == QLatin1String("isDeleted"))
        return isDeleted();
    if (key == QLatin1String("isInserted"))
        return isInserted();
    return valueForUndefinedKey(key);
}

void ManagedObject::setValueForKey(const QVariant &value, const QString &key)
{
    if (const int a = entity()->attributeIndex(key); a >= 0) {
        setAttributeValue(a, value);
        return;
    }
    if (const RelationshipDescription *r = entity()->relationship(key)) {
        if (!r->toMany) {
            // An object that is not a managed object casts to null, so setting one clears the
            // relationship.
            setToOneTracked(*r, dynamic_cast<ManagedObject *>(kvcObject(value)));
        } else {
            QList<ManagedObject *> objects;
            for (const QVariant &v : value.toList()) {
                // Here such values are left out, and the rest become the whole content of the
                // relationship.
                if (auto *o = dynamic_cast<ManagedObject *>(kvcObject(v)))
                    objects.append(o);
            }
            setToMany(key, objects);
        }
        return;
    }
    // A derived key without a setter goes on to the built-in names and is finally treated as
    // undefined.
    if (const DerivedKeyDescription *d = entity()->derivedKey(key); d && d->setter) {
        d->setter(this, value);
        return;
    }
    if (key == QLatin1String("uniqueID")) {
        // A text that is no identifier gives a null one, which setUniqueUuid() ignores.
        setUniqueUuid(QUuid::fromString(value.toString()));
        return;
    }
    setValueForUndefinedKey(value, key);
}

namespace {
// Follows one name of the path per call, so it ends with the path even where objects refer to each
// other in a circle. An empty to-one or a name the entity does not know contributes nothing.
void collectAlongPath(
    ManagedObject *object, const QStringList &path, int step, QList<ManagedObject *> &objects)
{
    if (step == path.size()) {
        // Only objects at the end of the path are collected, each once, in the order they are
        // first reached. Anything the caller already had in the list counts as present.
        if (!objects.contains(object))
            objects.append(object);
        return;
    }
    const RelationshipDescription *r = object->entity()->relationship(path[step]);
    if (!r)
        return;
    if (r->toMany) {
        for (ManagedObject *o : object->toMany(r->index))
            collectAlongPath(o, path, step + 1, objects);
    } else if (ManagedObject *o = object->toOne(r->index)) {
        collectAlongPath(o, path, step + 1, objects);
    }
}
} // namespace

void ManagedObject::collectObjectsAlongPath(
    const QStringList &relationshipNames, QList<ManagedObject *> &objects) const
{
    // The object itself can end up in the list, either with an empty path or with one that leads
    // back to it, so it is passed on without const.
    collectAlongPath(const_cast<ManagedObject *>(this), relationshipNames, 0, objects);
}

static_assert(sizeof(ManagedObject) <= 48, "a managed object takes at most forty-eight bytes");
