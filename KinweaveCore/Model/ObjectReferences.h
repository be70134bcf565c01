#pragma once

#include "KinweaveCore/Model/ObjectArena.h"

#include <compare>
#include <iterator>
#include <vector>

class ManagedObject;

// The objects of a to-many relationship as the object holds them: valid until a to-many
// relationship of that object next changes. Copies into a vector where it must outlive a change.
// The relationship holds each object in four bytes (see ObjectArena::reference).
class ObjectRange
{
public:
    // May name any memory: one object alone stands in a word the object's table holds as a pointer.
    typedef quint32 __attribute__((__may_alias__)) Reference;
    class iterator
    {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = ManagedObject *;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = ManagedObject *;
        iterator() = default;
        explicit iterator(const Reference *at)
            : m_at(at)
        {
        }
        ManagedObject *operator*() const { return objectAt(*m_at); }
        ManagedObject *operator[](difference_type i) const { return objectAt(m_at[i]); }
        iterator &operator++()
        {
            ++m_at;
            return *this;
        }
        iterator operator++(int) { return iterator(m_at++); }
        iterator &operator--()
        {
            --m_at;
            return *this;
        }
        iterator operator--(int) { return iterator(m_at--); }
        iterator &operator+=(difference_type n)
        {
            m_at += n;
            return *this;
        }
        iterator &operator-=(difference_type n)
        {
            m_at -= n;
            return *this;
        }
        friend iterator operator+(iterator it, difference_type n) { return iterator(it.m_at + n); }
        friend iterator operator+(difference_type n, iterator it) { return iterator(it.m_at + n); }
        friend iterator operator-(iterator it, difference_type n) { return iterator(it.m_at - n); }
        friend difference_type operator-(iterator a, iterator b) { return a.m_at - b.m_at; }
        friend bool operator==(iterator a, iterator b) { return a.m_at == b.m_at; }
        friend auto operator<=>(iterator a, iterator b) { return a.m_at <=> b.m_at; }

    private:
        const Reference *m_at = nullptr;
    };
    using const_iterator = iterator;

    ObjectRange() = default;
    ObjectRange(const Reference *begin, const Reference *end)
        : m_begin(begin)
        , m_end(end)
    {
    }
    iterator begin() const { return iterator(m_begin); }
    iterator end() const { return iterator(m_end); }
    size_t size() const { return size_t(m_end - m_begin); }
    bool empty() const { return m_begin == m_end; }
    ManagedObject *operator[](size_t i) const { return objectAt(m_begin[i]); }
    ManagedObject *front() const { return objectAt(*m_begin); }
    ManagedObject *back() const { return objectAt(m_end[-1]); }
    operator std::vector<ManagedObject *>() const { return std::vector<ManagedObject *>(begin(), end()); }

private:
    static ManagedObject *objectAt(quint32 reference)
    {
        return static_cast<ManagedObject *>(ObjectArena::memoryAt(reference));
    }
    const Reference *m_begin = nullptr;
    const Reference *m_end = nullptr;
};

// A list of objects that holds each in four bytes (see ObjectArena::reference), read like a vector
// of pointers: a context's objects of one entity.
class ObjectList
{
public:
    using iterator = ObjectRange::iterator;
    using const_iterator = iterator;

    iterator begin() const { return iterator(data()); }
    iterator end() const { return iterator(data() + m_references.size()); }
    size_t size() const { return m_references.size(); }
    bool empty() const { return m_references.empty(); }
    ManagedObject *operator[](size_t i) const { return objectAt(m_references[i]); }
    ManagedObject *front() const { return objectAt(m_references.front()); }
    ManagedObject *back() const { return objectAt(m_references.back()); }
    // Distinct places may be set on several threads at once.
    void set(size_t i, ManagedObject *object) { m_references[i] = ObjectArena::reference(object); }
    void push_back(ManagedObject *object) { m_references.push_back(ObjectArena::reference(object)); }
    void pop_back() { m_references.pop_back(); }
    void resize(size_t size) { m_references.resize(size); }
    void reserve(size_t size) { m_references.reserve(size); }
    void clear() { m_references.clear(); }

private:
    static ManagedObject *objectAt(quint32 reference)
    {
        return static_cast<ManagedObject *>(ObjectArena::memoryAt(reference));
    }
    const ObjectRange::Reference *data() const
    {
        return reinterpret_cast<const ObjectRange::Reference *>(m_references.data());
    }
    std::vector<quint32> m_references;
};
