/*
 * Answers prefix, equality, word and distinct-value queries, and sorts by several keys, from
 * columns whose rows match the positions in the object lists. These queries and the sort get their
 * columns through one lookup that builds a missing column from the whole list. When they cannot
 * answer, they return false before touching the caller's list, so the caller can still take
 * another path. The change notices update only columns that already exist, and must mirror each
 * list change in the same order, because an object's list index is also its row.
 */
#include "KinweaveCore/Model/TextColumnIndex.h"

#include "KinweaveCore/Model/FetchRequest.h"
#include "KinweaveCore/Model/ManagedObject.h"
#include "KinweaveCore/Support/Parallel.h"

#include <algorithm>
#include <cstring>

namespace {
// The upper half of a column key, which holds the entity's index; masking with it matches the
// columns of one entity whatever their attribute.
constexpr quint64 kEntityBits = 0xffffffff00000000ULL;

// A comparison a text column can answer: the predicate itself or one part of a top-level AND.
bool indexableComparison(const Predicate &predicate, Predicate::SimpleComparison *out)
{
    // Only an unmodified prefix or equality test against a non-empty string can be turned into a
    // range of folded ranks.
    const auto usable = [](const Predicate::SimpleComparison &c) {
        return c.modifier == Predicate::Modifier::Direct
            && (c.op == Predicate::Operator::BeginsWith || c.op == Predicate::Operator::EqualTo)
            && c.value.typeId() == QMetaType::QString && !c.value.toString().isEmpty();
    };
    if (predicate.simpleComparison(out))
        return usable(*out);
    // Every match of an AND satisfies each of its parts, so the candidates of one part cover them
    // all. With an OR, objects matching only another branch would be lost.
    if (predicate.type() != Predicate::Type::And)
        return false;
    // The first usable part wins. Parts tried before it may have overwritten out, so out means
    // something only when the answer is true.
    for (const Predicate &part : predicate.subpredicates()) {
        if (part.simpleComparison(out) && usable(*out))
            return true;
    }
    return false;
}
} // namespace

// Packs the entity index above the attribute index: entity 3 with attribute 5 gives
// 0x0000000300000005. The cast to 32 bits keeps the attribute from spilling into the entity half.
quint64 TextColumnIndex::keyOf(const EntityDescription *entity, int attributeIndex)
{
    return (quint64(entity->concreteIndex()) << 32) | quint32(attributeIndex);
}

// Destroys the columns, so a pointer obtained from column() earlier must not be used afterwards.
// Resuming builds nothing by itself; the next query that needs a column does.
void TextColumnIndex::suspend()
{
    m_columns.clear();
    m_suspended = true;
}

// Finds the column or builds it from the entity's current list. The map owns it through a
// unique_ptr, so the pointer stays good while further columns are added, which sort() relies on
// when it gathers several. Null means that building is suspended.
StringColumn *TextColumnIndex::column(const EntityDescription *entity, int attributeIndex)
{
    const quint64 key = keyOf(entity, attributeIndex);
    auto it = m_columns.find(key);
    if (it != m_columns.end())
        return it->second.get();
    if (m_suspended)
        return nullptr;
    const auto &list = m_objectsByEntity[size_t(entity->concreteIndex())];
    constexpr size_t piece = 8192;
    // Rounds up so the last, partly filled piece is counted: 20000 objects give 3 pieces, the
    // third covering positions 16384 to 19999. An empty list gives none.
    const int pieces = int((list.size() + piece - 1) / piece);
    auto column = std::make_unique<StringColumn>();
    const AttributeDescription &attribute = entity->attributes()[size_t(attributeIndex)];
    if (attribute.type == AttributeType::String) {
        // The texts are read in place: names share their storage among many objects, and taking a
        // reference of it on several threads at once would make them wait for one another.
        const QString fallback = attribute.defaultValue.isValid() && !attribute.defaultValue.isNull()
            ? attribute.defaultValue.toString()
            : QString();
        // What an object without a slot reads as: the default text, or a null view when there is
        // no default. It points into fallback, which must therefore outlive the texts.
        const QStringView none = attribute.defaultValue.isValid() && !attribute.defaultValue.isNull()
            ? (fallback.isNull() ? QStringView(u"") : QStringView(fallback))
            : QStringView();
        // Sized beforehand so that each piece writes only its own range and the threads need no
        // lock.
        std::vector<QStringView> texts(list.size());
        Parallel::forEach(pieces, [&](int p) {
            const size_t end = std::min(list.size(), size_t(p + 1) * piece);
            for (size_t i = size_t(p) * piece; i < end; ++i) {
                const AttributeSlot *slot = list[i]->findSlot(attributeIndex);
                const QStringView text = slot ? slot->textView() : none;
                // A stored text with a null view becomes an empty, non-null one, leaving null to
                // mean that there is neither a slot nor a default.
                texts[i] = slot && text.isNull() ? QStringView(u"") : text;
            }
        });
        column->buildFromTexts(texts);
        return m_columns.emplace(key, std::move(column)).first->second.get();
    }
    // Gathering the values only reads the objects: a large list does it on several threads.
    std::vector<QVariant> values(list.size());
    Parallel::forEach(pieces, [&](int p) {
        const size_t end = std::min(list.size(), size_t(p + 1) * piece);
        for (size_t i = size_t(p) * piece; i < end; ++i)
            values[i] = list[i]->attributeValue(attributeIndex);
    });
    column->build(values);
    // Letting the values go touches every text's storage again: on several threads too.
    Parallel::forEach(int((values.size() + piece - 1) / piece), [&](int p) {
        const size_t end = std::min(values.size(), size_t(p + 1) * piece);
        for (size_t i = size_t(p) * piece; i < end; ++i)
            values[i] = QVariant();
    });
    return m_columns.emplace(key, std::move(column)).first->second.get();
}

// Call it once for each append to the list, with no query in between: a column built after the
// append already holds the object, and would get it twice.
void TextColumnIndex::objectAppended(const ManagedObject *object)
{
    if (m_columns.empty())
        return;
    const EntityDescription *entity = object->entity();
    for (const AttributeDescription &a : entity->attributes()) {
        // Looks the column up without building it; a column made later reads the whole list, this
        // object included.
        auto it = m_columns.find(keyOf(entity, a.index));
        if (it != m_columns.end())
            it->second->append(object->attributeValue(a.index));
    }
}

// The position must be the one the list itself used, or every later row of these columns could
// describe the wrong object.
void TextColumnIndex::objectSwapRemoved(const EntityDescription *entity, size_t position)
{
    const quint64 entityBits = keyOf(entity, 0) & kEntityBits;
    for (auto &entry : m_columns) {
        if ((entry.first & kEntityBits) == entityBits)
            entry.second->swapRemove(position);
    }
}

void TextColumnIndex::valueChanged(const ManagedObject *object, int attributeIndex, const QVariant &value)
{
    // An object with a negative index is in no list and so has no row to update.
    if (object->m_listIndex < 0)
        return;
    auto it = m_columns.find(keyOf(object->entity(), attributeIndex));
    if (it != m_columns.end())
        it->second->set(size_t(object->m_listIndex), value);
}

bool TextColumnIndex::narrow(
    const FetchRequest &request, const EntityDescription *entity, QList<ManagedObject *> &result)
{
    Predicate::SimpleComparison comparison;
    if (request.predicate.isNull() || !indexableComparison(request.predicate, &comparison))
        return false;
    QList<const EntityDescription *> entities;
    if (request.includesSubentities)
        entities = entity->concreteEntities();
    else if (!entity->isAbstract())
        entities = {entity};
    // All entities are checked before anything is appended, so a refusal leaves result as it was.
    for (const EntityDescription *e : std::as_const(entities)) {
        const AttributeDescription *a = e->attribute(comparison.key);
        if (!a || a->type != AttributeType::String)
            return false;
    }
    // The folded column gives every object that can match; the predicate decides.
    const QString folded = StringColumn::foldedText(comparison.value.toString());
    for (const EntityDescription *e : std::as_const(entities)) {
        StringColumn *textColumn = column(e, e->attributeIndex(comparison.key));
        if (!textColumn)
            return false;
        // A half-open range of folded ranks: 4 to 7 takes ranks 4, 5 and 6.
        const auto range = comparison.op == Predicate::Operator::BeginsWith
            ? textColumn->foldedPrefixRange(folded)
            : textColumn->foldedEqualRange(folded);
        if (range.first == range.second)
            continue;
        const auto &list = m_objectsByEntity[size_t(e->concreteIndex())];
        // Walks by position rather than by rank, which keeps the matches in list order.
        for (size_t position = 0; position < list.size(); ++position) {
            const uint32_t rank = textColumn->foldedRank(position);
            // The cheap rank test discards most work before the predicate runs. The predicate is
            // still needed, because texts differing only in case or accents can share a rank and
            // an AND has further parts to satisfy.
            if (rank >= range.first && rank < range.second
                && request.predicate.evaluateWithObject(list[position]))
                result.append(list[position]);
        }
    }
    return true;
}

bool TextColumnIndex::containingAllWords(const EntityDescription *entity, const QString &key,
    const QStringList &words, QList<ManagedObject *> &result)
{
    const QList<const EntityDescription *> &entities = entity->concreteEntities();
    for (const EntityDescription *e : entities) {
        const AttributeDescription *a = e->attribute(key);
        if (!a || a->type != AttributeType::String)
            return false;
    }
    QStringList folded;
    for (const QString &word : words)
        folded.append(StringColumn::foldedText(word));
    for (const EntityDescription *e : entities) {
        StringColumn *textColumn = column(e, e->attributeIndex(key));
        if (!textColumn)
            return false;
        // One answer per folded rank, so objects whose texts fold alike share a single test and
        // each object costs one lookup.
        const std::vector<bool> matching = textColumn->foldedRanksContainingAll(folded);
        const auto &list = m_objectsByEntity[size_t(e->concreteIndex())];
        for (size_t position = 0; position < list.size(); ++position) {
            if (matching[textColumn->foldedRank(position)])
                result.append(list[position]);
        }
    }
    return true;
}

bool TextColumnIndex::distinctValues(
    const EntityDescription *entity, const QString &key, const QString &prefix, QStringList &result)
{
    const QList<const EntityDescription *> &entities = entity->concreteEntities();
    for (const EntityDescription *e : entities) {
        const AttributeDescription *a = e->attribute(key);
        if (!a || a->type != AttributeType::String)
            return false;
    }
    const QString folded = StringColumn::foldedText(prefix);
    QStringList values;
    for (const EntityDescription *e : entities) {
        StringColumn *textColumn = column(e, e->attributeIndex(key));
        if (!textColumn)
            return false;
        values.append(textColumn->distinctValuesWithFoldedPrefix(folded));
    }
    // Only values from different entities can repeat here, as one column already gives each value
    // once.
    if (entities.size() > 1)
        values.removeDuplicates();
    result = values;
    return true;
}

bool TextColumnIndex::sort(QList<ManagedObject *> &objects, const QList<SortDescriptor> &descriptors)
{
    // A row holds four keys, hence the limit on descriptors. The minimum size also guarantees that
    // first() below has an object to return.
    if (objects.size() < 64 || descriptors.size() > 4)
        return false;
    const EntityDescription *entity = objects.first()->entity();
    // Text keys sort by their column's ranks; stored numbers, booleans and dates (compared as they
    // are) by their values, so lists ordered by names and then dates need no slow path either.
    std::vector<StringColumn *> columns;
    // Runs parallel to columns, one entry per descriptor; a null column means that the key comes
    // from the attribute's value.
    std::vector<const AttributeDescription *> values;
    for (const SortDescriptor &d : descriptors) {
        const AttributeDescription *a = entity->attribute(d.key());
        if (!a)
            return false;
        if (a->type != AttributeType::String) {
            if (a->type == AttributeType::Data || d.comparison() != SortDescriptor::Comparison::Compare)
                return false;
            columns.push_back(nullptr);
            values.push_back(a);
            continue;
        }
        if (d.comparison() != SortDescriptor::Comparison::LocalizedCompare
            && d.comparison() != SortDescriptor::Comparison::LocalizedCaseInsensitiveCompare)
            return false;
        StringColumn *textColumn = column(entity, a->index);
        if (!textColumn)
            return false;
        columns.push_back(textColumn);
        values.push_back(a);
    }
    // The attribute indexes and columns belong to one entity, and ranks are looked up by list
    // index, so one foreign or unlisted object rules out the whole sort.
    for (ManagedObject *o : objects) {
        if (o->entity() != entity || o->m_listIndex < 0)
            return false;
    }
    // A key whose unsigned order is the value order, NULL first.
    constexpr quint64 sign = quint64(1) << 63;
    // Negative numbers have all bits inverted, so a larger magnitude sorts lower; others get the
    // sign bit, which puts them above. Thus -2.0 gives 0x3FFF…, -1.0 gives 0x400F… and 1.0 gives
    // 0xBFF0….
    const auto doubleKey = [](double d) {
        quint64 bits;
        std::memcpy(&bits, &d, sizeof bits);
        return std::max<quint64>(1, (bits & sign) ? ~bits : (bits | sign));
    };
    // Only the smallest number shares its key with the next one: 0 is NULL's.
    const auto integerKey = [](qint64 n) {
        // Flipping the sign bit moves negatives below positives: -1 becomes 0x7FFF…FF, 0 becomes
        // 0x8000…00.
        return std::max<quint64>(1, quint64(n) ^ sign);
    };
    // A stored value wins over the default, and 0 is left for having neither. Defaults must land
    // on the same scale as stored values, so a date default is turned into milliseconds since the
    // epoch.
    const auto valueKey = [&](const ManagedObject *o, const AttributeDescription *a) -> quint64 {
        if (const AttributeSlot *slot = o->findSlot(a->index)) {
            if (a->type == AttributeType::Double)
                return doubleKey(slot->real());
            return integerKey(slot->integer());
        }
        const QVariant &value = a->defaultValue;
        if (!value.isValid())
            return 0;
        switch (a->type) {
        case AttributeType::Date: {
            const QDateTime date = value.toDateTime();
            return date.isValid() ? integerKey(date.toMSecsSinceEpoch()) : 0;
        }
        case AttributeType::Double:
            return doubleKey(value.toDouble());
        case AttributeType::Boolean:
            return integerKey(value.toBool() ? 1 : 0);
        default:
            return integerKey(value.toLongLong());
        }
    };
    struct Row
    {
        // Only as many keys as there are descriptors are filled and compared.
        quint64 keys[4];
        int input;
    };
    std::vector<Row> rows(size_t(objects.size()));
    // The keys only read the objects and the columns: a large list gathers them on several threads.
    constexpr qsizetype piece = 8192;
    Parallel::forEach(int((objects.size() + piece - 1) / piece), [&](int p) {
        const qsizetype end = std::min(objects.size(), qsizetype(p + 1) * piece);
        for (qsizetype i = qsizetype(p) * piece; i < end; ++i) {
            Row &row = rows[size_t(i)];
            row.input = int(i);
            for (size_t c = 0; c < columns.size(); ++c) {
                const quint64 key = columns[c]
                    ? quint64(columns[c]->collationRank(size_t(objects[i]->m_listIndex)))
                    : valueKey(objects[i], values[c]);
                // Inverting the bits reverses the order: keys 5 and 9 end in FA and F6, so 9 comes
                // first, and NULL's 0 becomes the largest key and goes last. The input position is
                // not inverted, so ties keep their order in both directions.
                row.keys[c] = descriptors[int(c)].ascending() ? key : ~key;
            }
        }
    });
    const size_t count = columns.size();
    // Equal keys keep their input order, as a stable sort would keep them.
    Parallel::sort(rows, [count](const Row &a, const Row &b) {
        for (size_t c = 0; c < count; ++c) {
            if (a.keys[c] != b.keys[c])
                return a.keys[c] < b.keys[c];
        }
        return a.input < b.input;
    });
    QList<ManagedObject *> sorted;
    sorted.reserve(objects.size());
    // The input positions refer to the old order, so objects must stay unchanged until every row
    // has been copied.
    for (const Row &row : rows)
        sorted.append(objects[row.input]);
    objects = std::move(sorted);
    return true;
}
