/*
 * Turns a list of texts into integer ranks, so that sorting and prefix or equality tests can
 * compare numbers instead of strings. A full build reduces the list to its distinct texts, partly
 * on worker threads, then folds and sorts those and hands each position its folded rank, collation
 * rank and exact id. Later edits go through set, append and swapRemove, which keep the three
 * per-position vectors the same length and in step with the object list. Dictionary values are not
 * removed by edits, so a rank may exist that no position holds.
 */
#include "KinweaveCore/Model/StringColumn.h"

#include "KinweaveCore/Model/StringFolding.h"
#include "KinweaveCore/Support/Parallel.h"

#include <QHash>

#include <algorithm>
#include <numeric>

namespace {
QString collationKeyOf(const QVariant &value)
{
    return (value.isValid() && !value.isNull()) ? StringFolding::collationKey(value.toString()) : QString();
}
QString foldedOf(const QVariant &value)
{
    return (value.isValid() && !value.isNull()) ? StringColumn::foldedText(value.toString()) : QString();
}
} // namespace

// Query texts passed to the folded lookups must be folded with these same options, or they will
// not line up with the dictionary.
QString StringColumn::foldedText(const QString &text)
{
    return StringFolding::fold(text, StringFolding::CaseInsensitive | StringFolding::DiacriticInsensitive);
}

std::vector<bool> StringColumn::foldedRanksContainingAll(const QStringList &foldedWords) const
{
    // One extra slot because ranks start at 1; slot 0 stays false for positions without a value.
    std::vector<bool> ranks(m_folded.values.size() + 1, false);
    for (size_t i = 0; i < m_folded.values.size(); ++i) {
        const QString &value = m_folded.values[i];
        // An empty value never matches, even when the word list is empty; any other value matches
        // an empty word list.
        bool all = !value.isEmpty();
        for (const QString &word : foldedWords) {
            if (!value.contains(word)) {
                all = false;
                break;
            }
        }
        ranks[i + 1] = all;
    }
    return ranks;
}

int StringColumn::Dictionary::compare(const QString &a, const QString &b) const
{
    if (byCollation)
        return StringFolding::compareKeys(a, b);
    return QStringView(a).compare(QStringView(b));
}

// Gives the index of the first value not less than key, which is also where key has to be inserted
// to keep the dictionary sorted.
size_t StringColumn::Dictionary::lowerBound(const QString &key) const
{
    auto it = std::lower_bound(values.begin(), values.end(), key,
        [this](const QString &a, const QString &b) { return compare(a, b) < 0; });
    return size_t(it - values.begin());
}

// Sorts the indices of the non-null keys and numbers the distinct keys from 1. Keys {b, a, b} give
// values {a, b} and ranks {2, 1, 2}; a null key keeps rank 0.
void StringColumn::rebuild(
    Dictionary &dictionary, std::vector<uint32_t> &ranks, const std::vector<QString> &keys)
{
    std::vector<size_t> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::vector<size_t> present;
    present.reserve(keys.size());
    for (size_t i : order) {
        if (!keys[i].isNull())
            present.push_back(i);
    }
    std::sort(present.begin(), present.end(),
        [&](size_t a, size_t b) { return dictionary.compare(keys[a], keys[b]) < 0; });
    dictionary.values.clear();
    ranks.assign(keys.size(), 0);
    for (size_t i : present) {
        // Equal keys are neighbours after the sort, so comparing with the last value added is
        // enough to find duplicates.
        if (dictionary.values.empty() || dictionary.compare(dictionary.values.back(), keys[i]) != 0)
            dictionary.values.push_back(keys[i]);
        ranks[i] = uint32_t(dictionary.values.size());
    }
}

void StringColumn::build(const std::vector<QVariant> &values)
{
    // Owns the strings converted from other types while the views point at them. It is sized up
    // front because growing it would move the strings and leave views dangling.
    std::vector<QString> converted(values.size());
    std::vector<QStringView> texts(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        const QVariant &v = values[i];
        if (!v.isValid() || v.isNull())
            continue;
        // A text is read where the value holds it: no copy, no conversion.
        const QString *text = v.metaType() == QMetaType::fromType<QString>()
            ? static_cast<const QString *>(v.constData())
            : &(converted[i] = v.toString());
        // A null view means no value to buildFromTexts, so a null string inside a non-null variant
        // is passed as an empty, non-null view.
        texts[i] = text->isNull() ? QStringView(u"") : QStringView(*text);
    }
    buildFromTexts(texts);
}

void StringColumn::buildFromTexts(const std::vector<QStringView> &texts)
{
    // Has to be set before m_collation is rebuilt, since the sort and the duplicate test there
    // depend on it.
    m_collation.byCollation = true;
    // Work on the distinct values only: names repeat a lot. Each piece of the list finds its own
    // distinct values on a worker thread (hashing every text is most of the work); the pieces'
    // values are then merged here in list order, so the ids are those of one pass over the list.
    constexpr size_t piece = 8192;
    // Rounds up: 20000 texts make 3 pieces, the last covering positions 16384 to 19999.
    const size_t pieces = (texts.size() + piece - 1) / piece;
    struct Part
    {
        QHash<QStringView, uint32_t> index;
        std::vector<QStringView> distinct;
        std::vector<uint32_t> toMerged;
    };
    std::vector<Part> parts(pieces);
    std::vector<int64_t> valueToDistinct(texts.size(), -1);
    // Each call writes only its own Part and its own slice of valueToDistinct, so no locking is
    // needed. The ids stored here are local to the piece.
    Parallel::forEach(int(pieces), [&](int p) {
        Part &part = parts[size_t(p)];
        const size_t end = std::min(texts.size(), size_t(p + 1) * piece);
        for (size_t i = size_t(p) * piece; i < end; ++i) {
            const QStringView text = texts[i];
            if (text.isNull())
                continue;
            auto it = part.index.constFind(text);
            if (it == part.index.cend()) {
                it = part.index.insert(text, uint32_t(part.distinct.size()));
                part.distinct.push_back(text);
            }
            valueToDistinct[i] = it.value();
        }
    });
    QHash<QString, uint32_t> distinctIndex;
    std::vector<QString> distinct;
    QHash<QStringView, uint32_t> mergedIndex;
    for (Part &part : parts) {
        part.index = {};
        part.toMerged.reserve(part.distinct.size());
        // If piece 0 found [a, b] and piece 1 found [b, c], the merged list is [a, b, c] and piece
        // 1 gets toMerged {1, 2}.
        for (const QStringView text : part.distinct) {
            auto it = mergedIndex.constFind(text);
            if (it == mergedIndex.cend()) {
                it = mergedIndex.insert(text, uint32_t(distinct.size()));
                distinct.push_back(text.toString());
                distinctIndex.insert(distinct.back(), it.value());
            }
            part.toMerged.push_back(it.value());
        }
    }
    // Replaces local ids by merged ones. The slices must be cut exactly as in the first pass,
    // because an id has meaning only with its own piece's table.
    Parallel::forEach(int(pieces), [&](int p) {
        const std::vector<uint32_t> &toMerged = parts[size_t(p)].toMerged;
        const size_t end = std::min(texts.size(), size_t(p + 1) * piece);
        for (size_t i = size_t(p) * piece; i < end; ++i)
            if (valueToDistinct[i] >= 0)
                valueToDistinct[i] = toMerged[size_t(valueToDistinct[i])];
    });
    parts.clear();
    std::vector<QString> folded(distinct.size()), collation(distinct.size());
    constexpr size_t distinctPiece = 2048;
    Parallel::forEach(int((distinct.size() + distinctPiece - 1) / distinctPiece), [&](int p) {
        const size_t end = std::min(distinct.size(), size_t(p + 1) * distinctPiece);
        for (size_t d = size_t(p) * distinctPiece; d < end; ++d) {
            folded[d] = foldedText(distinct[d]);
            collation[d] = StringFolding::collationKey(distinct[d]);
        }
    });
    std::vector<uint32_t> foldedRanks, collationRanks;
    // Different exact texts can share a key: "Müller" and "MULLER" both fold to "muller" and so
    // get one folded rank while keeping two exact ids.
    rebuild(m_folded, foldedRanks, folded);
    rebuild(m_collation, collationRanks, collation);
    m_foldedRank.assign(texts.size(), 0);
    m_collationRank.assign(texts.size(), 0);
    m_exactValues = distinct;
    m_exactCounts.assign(distinct.size(), 0);
    m_exactIndex = std::move(distinctIndex);
    m_exactId.assign(texts.size(), 0);
    for (size_t i = 0; i < texts.size(); ++i) {
        if (valueToDistinct[i] < 0)
            continue;
        m_foldedRank[i] = foldedRanks[size_t(valueToDistinct[i])];
        m_collationRank[i] = collationRanks[size_t(valueToDistinct[i])];
        // Shifted by one so that 0 can stand for no value.
        m_exactId[i] = uint32_t(valueToDistinct[i] + 1);
        ++m_exactCounts[size_t(valueToDistinct[i])];
    }
}

// Finds or adds the exact text and counts one more holder, so each call must be paired with a
// releaseExactId when the position gives the value up. A slot whose count fell to 0 is reused.
uint32_t StringColumn::exactIdFor(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return 0;
    const QString text = value.toString();
    auto it = m_exactIndex.constFind(text);
    uint32_t id;
    if (it != m_exactIndex.cend()) {
        id = it.value() + 1;
    } else {
        m_exactIndex.insert(text, uint32_t(m_exactValues.size()));
        m_exactValues.push_back(text);
        m_exactCounts.push_back(0);
        id = uint32_t(m_exactValues.size());
    }
    ++m_exactCounts[id - 1];
    return id;
}

// Lowers the count but leaves the slot in place, because removing it would shift the ids other
// positions hold. Id 0 is ignored.
void StringColumn::releaseExactId(uint32_t id)
{
    if (id > 0 && m_exactCounts[id - 1] > 0)
        --m_exactCounts[id - 1];
}

QStringList StringColumn::distinctValuesWithFoldedPrefix(const QString &foldedPrefix) const
{
    QStringList values;
    const StringFolding::Options options(
        StringFolding::CaseInsensitive | StringFolding::DiacriticInsensitive);
    for (size_t d = 0; d < m_exactValues.size(); ++d) {
        // Slots with count 0 belong to texts no position holds any more and must not be offered.
        if (m_exactCounts[d] > 0 && StringFolding::startsWithFolded(m_exactValues[d], foldedPrefix, options))
            values.append(m_exactValues[d]);
    }
    return values;
}

// Returns the key's rank, inserting it if new. With values {a, c}, adding b gives it rank 2 and
// raises every stored 2 to 3. An insertion therefore costs a pass over all positions.
uint32_t StringColumn::rankFor(Dictionary &dictionary, std::vector<uint32_t> &ranks, const QString &key)
{
    if (key.isNull())
        return 0;
    const size_t at = dictionary.lowerBound(key);
    if (at < dictionary.values.size() && dictionary.compare(dictionary.values[at], key) == 0)
        return uint32_t(at + 1);
    // A new distinct value: every rank after it moves up by one.
    dictionary.values.insert(dictionary.values.begin() + ptrdiff_t(at), key);
    const uint32_t rank = uint32_t(at + 1);
    for (uint32_t &r : ranks) {
        if (r >= rank)
            ++r;
    }
    return rank;
}

// Expects a valid position. Inserting a new key may also shift this position's old rank, which
// does no harm as the assignment then overwrites it.
void StringColumn::set(size_t position, const QVariant &value)
{
    releaseExactId(m_exactId[position]);
    m_exactId[position] = exactIdFor(value);
    m_foldedRank[position] = rankFor(m_folded, m_foldedRank, foldedOf(value));
    m_collationRank[position] = rankFor(m_collation, m_collationRank, collationKeyOf(value));
}

void StringColumn::append(const QVariant &value)
{
    // Placeholders that set can work on: id 0 releases nothing, and rank 0 is below every rank
    // that gets shifted.
    m_foldedRank.push_back(0);
    m_collationRank.push_back(0);
    m_exactId.push_back(0);
    set(m_foldedRank.size() - 1, value);
}

// Moves the last position into the gap, so the object list must be changed in the same way.
// Removing position 1 of 4 puts the former position 3 there.
void StringColumn::swapRemove(size_t position)
{
    if (position >= m_foldedRank.size())
        return;
    releaseExactId(m_exactId[position]);
    m_foldedRank[position] = m_foldedRank.back();
    m_collationRank[position] = m_collationRank.back();
    m_exactId[position] = m_exactId.back();
    m_foldedRank.pop_back();
    m_collationRank.pop_back();
    m_exactId.pop_back();
}

// Values sharing a prefix are contiguous in code unit order and start at its lower bound. For {ab,
// abc, b} and "ab" the result is [1, 3); without a match both ends are equal.
std::pair<uint32_t, uint32_t> StringColumn::foldedPrefixRange(const QString &foldedPrefix) const
{
    const size_t first = m_folded.lowerBound(foldedPrefix);
    size_t last = first;
    while (last < m_folded.values.size() && QStringView(m_folded.values[last]).startsWith(foldedPrefix))
        ++last;
    return {uint32_t(first + 1), uint32_t(last + 1)};
}

// Spans one rank at most, since dictionary values are distinct; an absent text gives an empty
// range.
std::pair<uint32_t, uint32_t> StringColumn::foldedEqualRange(const QString &folded) const
{
    const size_t first = m_folded.lowerBound(folded);
    const size_t last =
        (first < m_folded.values.size() && m_folded.values[first] == folded) ? first + 1 : first;
    return {uint32_t(first + 1), uint32_t(last + 1)};
}
