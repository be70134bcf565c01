#pragma once

#include <QUuid>
#include <QtGlobal>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <type_traits>
#include <utility>

#include <sys/mman.h>

// A table of values by unique identifier for the millions: the values lie in one flat array beside
// their identifiers (open addressing, linear probing), so a look-up in a table much larger than the
// processor's caches costs one memory access where a node-based table costs two or three. A
// look-up can be announced ahead (prefetch) while other work goes on.
//
// Unordered; a change may move any entry, so pointers and iterators hold only until the next one.
template<typename Value>
class UuidTable
{
public:
    UuidTable() = default;
    UuidTable(const UuidTable &other) { *this = other; }
    UuidTable &operator=(const UuidTable &other)
    {
        if (this == &other)
            return *this;
        m_slots = allocate(other.m_capacity);
        m_capacity = other.m_capacity;
        m_size = other.m_size;
        m_null = other.m_null;
        if (m_capacity)
            std::memcpy(
                static_cast<void *>(m_slots.get()), other.m_slots.get(), sizeof(Slot) * size_t(m_capacity));
        return *this;
    }
    // The table moved from is left empty.
    UuidTable(UuidTable &&other) noexcept { *this = std::move(other); }
    UuidTable &operator=(UuidTable &&other) noexcept
    {
        if (this == &other)
            return *this;
        m_slots = std::move(other.m_slots);
        m_capacity = std::exchange(other.m_capacity, 0);
        m_size = std::exchange(other.m_size, 0);
        m_null = std::exchange(other.m_null, std::nullopt);
        return *this;
    }

    qsizetype size() const { return m_size + (m_null ? 1 : 0); }
    bool isEmpty() const { return size() == 0; }

    // Room for count entries without growing.
    void reserve(qsizetype count)
    {
        qsizetype capacity = 16;
        while (capacity - capacity / 4 < count)
            capacity *= 2;
        if (capacity > m_capacity)
            rehash(capacity);
    }

    void clear()
    {
        m_slots.reset();
        m_capacity = 0;
        m_size = 0;
        m_null.reset();
    }

    const Value *find(const QUuid &key) const
    {
        if (key.isNull())
            return m_null ? &*m_null : nullptr;
        if (!m_capacity)
            return nullptr;
        for (qsizetype i = indexOf(key);; i = (i + 1) & (m_capacity - 1)) {
            const Slot &slot = m_slots[i];
            if (slot.key == key)
                return &slot.value;
            if (slot.key.isNull())
                return nullptr;
        }
    }
    Value *find(const QUuid &key) { return const_cast<Value *>(std::as_const(*this).find(key)); }
    bool contains(const QUuid &key) const { return find(key) != nullptr; }

    // Brings the place where key would be into the processor's cache, for a look-up soon after.
    void prefetch(const QUuid &key) const
    {
        if (!m_capacity)
            return;
        const Slot *slot = m_slots.get() + indexOf(key);
#if defined(__x86_64__)
        // The compiler's own prefetch is dropped here (it counts it as without effect).
        asm volatile("prefetcht0 %0" : : "m"(*reinterpret_cast<const char *>(slot)));
#else
        __builtin_prefetch(slot);
#endif
    }

    // Sets key's value, replacing any.
    void insert(const QUuid &key, const Value &value)
    {
        if (key.isNull()) {
            m_null = value;
            return;
        }
        if (m_size + 1 > m_capacity - m_capacity / 4)
            rehash(m_capacity ? m_capacity * 2 : 16);
        for (qsizetype i = indexOf(key);; i = (i + 1) & (m_capacity - 1)) {
            Slot &slot = m_slots[i];
            if (slot.key.isNull()) {
                slot.key = key;
                slot.value = value;
                ++m_size;
                return;
            }
            if (slot.key == key) {
                slot.value = value;
                return;
            }
        }
    }

    // Whether there was an entry for key.
    bool remove(const QUuid &key)
    {
        if (key.isNull()) {
            const bool had = m_null.has_value();
            m_null.reset();
            return had;
        }
        if (!m_capacity)
            return false;
        const qsizetype mask = m_capacity - 1;
        qsizetype hole = indexOf(key);
        while (!(m_slots[hole].key == key)) {
            if (m_slots[hole].key.isNull())
                return false;
            hole = (hole + 1) & mask;
        }
        // The entries after it that would no longer be found from their own place move back into
        // the hole, so no look-up ever needs to step over a removed entry.
        for (qsizetype next = (hole + 1) & mask; !m_slots[next].key.isNull(); next = (next + 1) & mask) {
            const qsizetype home = indexOf(m_slots[next].key);
            if (((next - home) & mask) >= ((next - hole) & mask)) {
                m_slots[hole] = m_slots[next];
                hole = next;
            }
        }
        m_slots[hole].key = QUuid();
        --m_size;
        return true;
    }

    // Calls f(key, value) for each entry, in no particular order.
    template<typename F>
    void forEach(F f) const
    {
        if (m_null)
            f(QUuid(), *m_null);
        for (qsizetype i = 0; i < m_capacity; ++i) {
            if (!m_slots[i].key.isNull())
                f(m_slots[i].key, m_slots[i].value);
        }
    }

private:
    // A free slot's id is null (zeros), so a new array needs no writing: its pages come zeroed.
    struct Slot
    {
        QUuid key; // null: free
        Value value;
    };
    static_assert(std::is_trivially_copyable_v<Value>, "entries are moved as bytes");
    struct Free
    {
        size_t mapped = 0; // the bytes mapped for a large array; 0: allocated
        void operator()(Slot *array) const
        {
            if (mapped)
                munmap(array, mapped);
            else
                std::free(array);
        }
    };
    using Slots = std::unique_ptr<Slot[], Free>;

    static Slots allocate(qsizetype capacity)
    {
        if (!capacity)
            return Slots();
        const size_t bytes = size_t(capacity) * sizeof(Slot);
        // A large table lies in huge pages where the system allows: a look-up anywhere in a hundred
        // megabytes then finds its page in the processor's page cache instead of walking the page
        // tables, which costs as much as the memory access itself.
        constexpr size_t hugePage = size_t(2) * 1024 * 1024;
        if (bytes >= 2 * hugePage) {
            const size_t size = (bytes + hugePage - 1) / hugePage * hugePage;
            void *mapping =
                mmap(nullptr, size + hugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (mapping != MAP_FAILED) {
                // Aligned to a huge page; the rest of the mapping is given back.
                char *const base = static_cast<char *>(mapping);
                char *const start =
                    base + (hugePage - reinterpret_cast<quintptr>(base) % hugePage) % hugePage;
                if (start > base)
                    munmap(base, size_t(start - base));
                if (base + size + hugePage > start + size)
                    munmap(start + size, size_t(base + size + hugePage - (start + size)));
                madvise(start, size, MADV_HUGEPAGE);
                return Slots(reinterpret_cast<Slot *>(start), Free {size});
            }
        }
        void *memory = std::calloc(size_t(capacity), sizeof(Slot));
        if (!memory)
            throw std::bad_alloc();
        return Slots(static_cast<Slot *>(memory));
    }

    qsizetype indexOf(const QUuid &key) const
    {
        quint64 halves[2];
        static_assert(sizeof(QUuid) == sizeof halves);
        std::memcpy(halves, &key, sizeof halves);
        // Identifiers are mostly random, but not all need be: both halves are mixed in.
        quint64 h = (halves[0] ^ (halves[1] * 0x9e3779b97f4a7c15ULL)) * 0xbf58476d1ce4e5b9ULL;
        h ^= h >> 31;
        return qsizetype(h & quint64(m_capacity - 1));
    }

    void rehash(qsizetype capacity)
    {
        Slots old = std::move(m_slots);
        const qsizetype oldCapacity = m_capacity;
        m_slots = allocate(capacity);
        m_capacity = capacity;
        for (qsizetype o = 0; o < oldCapacity; ++o) {
            if (old[o].key.isNull())
                continue;
            qsizetype i = indexOf(old[o].key);
            while (!m_slots[i].key.isNull())
                i = (i + 1) & (capacity - 1);
            std::memcpy(static_cast<void *>(&m_slots[i]), &old[o], sizeof(Slot));
        }
    }

    Slots m_slots;
    qsizetype m_capacity = 0; // a power of two, or 0
    qsizetype m_size = 0; // in the slots
    std::optional<Value> m_null; // the null identifier's, which marks free slots
};
