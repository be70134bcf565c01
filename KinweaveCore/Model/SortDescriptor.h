#pragma once

#include "KinweaveCore/Model/Predicates/PredicateKeyPath.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <vector>

class KeyValueCoding;

// One sort criterion: a key path, a direction and a way of comparing its values.
//
// Values of different kinds sort NULL first, then numbers and booleans, dates, strings and
// everything else (which keeps its order). Strings:
// - Compare: by code unit, case-sensitive;
// - CaseInsensitiveCompare: case folded, then by code unit;
// - LocalizedCompare and LocalizedCaseInsensitiveCompare (the same here): a language-neutral
//   collation that ignores case, puts letters with diacritics next to their base letter
//   ("Muller", "Müller", "Mumford") and spaces and punctuation before digits before letters.
// Dates and date-times sort by their day and time of day in their own time spec (a QDate at the
// start of its day), which is chronological for the values of one key.
// Descending reverses the whole order, so NULL then comes last. Sorting is stable.
class SortDescriptor
{
public:
    enum class Comparison {
        Compare,
        CaseInsensitiveCompare,
        LocalizedCompare,
        LocalizedCaseInsensitiveCompare
    };

    SortDescriptor(const QString &key, bool ascending = true, Comparison comparison = Comparison::Compare);
    static SortDescriptor sortDescriptorWithKey(
        const QString &key, bool ascending, Comparison comparison = Comparison::Compare)
    {
        return SortDescriptor(key, ascending, comparison);
    }

    const QString &key() const { return m_key; }
    bool ascending() const { return m_ascending; }
    Comparison comparison() const { return m_comparison; }
    // False when the key is not a valid key path; such a descriptor sees every value as NULL.
    bool isValid() const { return m_path.isValid(); }
    SortDescriptor reversedSortDescriptor() const
    {
        return SortDescriptor(m_key, !m_ascending, m_comparison);
    }

    QVariant valueForObject(const QVariant &object) const { return m_path.valueForValue(object); }
    QVariant valueForObject(const KeyValueCoding *object) const { return m_path.valueForObject(object); }

    // <0, 0 or >0 in this descriptor's order (direction included).
    int compareValues(const QVariant &a, const QVariant &b) const;
    int compareObjects(const QVariant &a, const QVariant &b) const;
    static int compareObjects(const QVariant &a, const QVariant &b, const QList<SortDescriptor> &descriptors);

    // Sorting computes each object's sort keys once, then sorts stably.
    template<class T>
    static void sortObjects(QList<T *> &objects, const QList<SortDescriptor> &descriptors)
    {
        if (objects.size() < 2 || descriptors.isEmpty())
            return;
        std::vector<const KeyValueCoding *> plain;
        plain.reserve(size_t(objects.size()));
        for (T *o : objects)
            plain.push_back(static_cast<const KeyValueCoding *>(o));
        const std::vector<int> order = sortPermutation(plain, descriptors);
        QList<T *> sorted;
        sorted.reserve(objects.size());
        for (int i : order)
            sorted.append(objects[i]);
        objects = std::move(sorted);
    }
    template<class T>
    static QList<T *> sortedList(QList<T *> objects, const QList<SortDescriptor> &descriptors)
    {
        sortObjects(objects, descriptors);
        return objects;
    }
    // Elements may be objects (in QVariant) or plain values (sorted by "self" or their accessors).
    static QVariantList sortedArray(const QVariantList &values, const QList<SortDescriptor> &descriptors);
    // The stable order of such elements: result[k] is the index of the k-th one.
    static std::vector<int> sortPermutationOfValues(
        const QVariantList &values, const QList<SortDescriptor> &descriptors);

    // The stable order of the objects: result[k] is the index of the k-th object.
    static std::vector<int> sortPermutation(
        const std::vector<const KeyValueCoding *> &objects, const QList<SortDescriptor> &descriptors);

    bool operator==(const SortDescriptor &other) const
    {
        return m_key == other.m_key && m_ascending == other.m_ascending && m_comparison == other.m_comparison;
    }

private:
    QString m_key;
    PredicateKeyPath m_path;
    bool m_ascending;
    Comparison m_comparison;
};
