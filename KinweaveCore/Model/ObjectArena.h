#pragma once

#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <vector>

// Memory for managed objects and their parts that live as long as their context (the objects,
// their relationship slot arrays, the attribute values of loaded objects): large blocks, handed
// out in order, freed all at once. One arena is used by one thread at a time.
//
// Every arena's blocks lie in one range of addresses the process reserves once, so an object can
// name another in four bytes: its distance from the range's start in units of eight bytes
// (ObjectArena::reference). The range's memory is taken from the system as it is used and given
// back when a block is freed.
class ObjectArena
{
public:
    ObjectArena() = default;
    ObjectArena(const ObjectArena &) = delete;
    ObjectArena &operator=(const ObjectArena &) = delete;
    ~ObjectArena();

    void **allocateSlots(size_t count);
    // alignment: a power of two up to 16.
    void *allocateBytes(size_t size, size_t alignment = 16);
    // Grows the memory handed out last, which ends at end, by size bytes where its block has the
    // room: whether it did (nothing was handed out after it).
    bool extendLast(const void *end, size_t size)
    {
        if (m_blocks.empty() || end != m_blocks.back().start + m_used || m_used == 0
            || m_used + size > m_size)
            return false;
        m_used += size;
        return true;
    }

    // Bytes that later requests are sure to ask for (objects a caller knows are coming). While
    // they fill a whole block of huge pages, new blocks come in huge pages: one fault of the
    // system where there were hundreds. Never beyond: a huge page is resident whole at once.
    void expectBytes(size_t bytes) { m_bytesToCome += bytes; }
    void forgetExpectedBytes(size_t bytes) { m_bytesToCome -= std::min(bytes, m_bytesToCome); }
    void forgetExpectedBytes() { m_bytesToCome = 0; }

    // Four bytes that name memory of an arena aligned to eight: zero names none.
    static quint32 reference(const void *memory)
    {
        return memory ? quint32(quintptr(static_cast<const char *>(memory) - s_base) >> 3) : 0;
    }
    static void *memoryAt(quint32 reference)
    {
        return reference ? s_base + (quintptr(reference) << 3) : nullptr;
    }

private:
    struct Block
    {
        char *start;
        size_t size;
        bool huge;
    };
    static inline char *s_base = nullptr;
    // A block of at least size bytes; of huge pages when bytesToCome fill them.
    static Block takeBlock(size_t size, size_t bytesToCome = 0);
    static void giveBack(const Block &block);
    std::vector<Block> m_blocks;
    size_t m_used = 0;
    size_t m_size = 0;
    size_t m_bytesToCome = 0;
};
