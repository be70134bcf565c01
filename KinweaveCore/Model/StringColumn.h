#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <vector>

// The values of one stored text attribute of one entity, kept beside the entity's object list so
// fetches and sorts need not visit every object: each distinct value sits once in two sorted
// dictionaries (case- and diacritic-folded, and by collation), and every object holds its ranks in
// them. Rank 0 means no value.
class StringColumn
{
public:
    // Fills the column from the attribute values of the objects, in list order.
    void build(const std::vector<QVariant> &values);
    // The same from views of the texts, which must outlive the call; a null view is no value.
    void buildFromTexts(const std::vector<QStringView> &texts);
    // Follows the object list: a changed value, an appended object, a swap-removed position.
    void set(size_t position, const QVariant &value);
    void append(const QVariant &value);
    void swapRemove(size_t position);
    size_t size() const { return m_foldedRank.size(); }

    // Ranks of the folded values that begin with (or equal) the folded text: [first, last).
    std::pair<uint32_t, uint32_t> foldedPrefixRange(const QString &foldedPrefix) const;
    std::pair<uint32_t, uint32_t> foldedEqualRange(const QString &folded) const;
    uint32_t foldedRank(size_t position) const { return m_foldedRank[position]; }
    uint32_t collationRank(size_t position) const { return m_collationRank[position]; }

    static QString foldedText(const QString &text);
    // Per folded rank (index = rank, 0 for no value): whether the folded value contains every one of
    // the folded words. Each distinct value is looked at once, however many objects hold it.
    std::vector<bool> foldedRanksContainingAll(const QStringList &foldedWords) const;

    // The distinct values as stored (case and diacritics kept) whose folded form begins with the
    // folded text, in no particular order: suggestion lists read them without visiting objects.
    QStringList distinctValuesWithFoldedPrefix(const QString &foldedPrefix) const;

private:
    struct Dictionary
    {
        std::vector<QString> values; // sorted; rank = index + 1
        bool byCollation = false;
        int compare(const QString &a, const QString &b) const;
        size_t lowerBound(const QString &key) const;
    };
    uint32_t rankFor(Dictionary &dictionary, std::vector<uint32_t> &ranks, const QString &key);
    static void rebuild(
        Dictionary &dictionary, std::vector<uint32_t> &ranks, const std::vector<QString> &keys);

    // The exact values: each distinct one once, with the number of positions holding it (a value
    // no position holds any more keeps its slot with count 0), and per position its id (index + 1,
    // 0 for no value).
    uint32_t exactIdFor(const QVariant &value);
    void releaseExactId(uint32_t id);
    std::vector<QString> m_exactValues;
    std::vector<uint32_t> m_exactCounts;
    QHash<QString, uint32_t> m_exactIndex; // value → index in m_exactValues
    std::vector<uint32_t> m_exactId;

    Dictionary m_folded;
    Dictionary m_collation;
    std::vector<uint32_t> m_foldedRank;
    std::vector<uint32_t> m_collationRank;
};
