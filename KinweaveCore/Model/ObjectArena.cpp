/*
 * Hands out memory by advancing an offset in the newest block; the unused tail of an older block
 * is not revisited.
 */
#include "KinweaveCore/Model/ObjectArena.h"

#include <algorithm>

void *ObjectArena::allocateBytes(size_t size, size_t alignment)
{
    // Blocks come from operator new[], aligned for every type of ours.
    size_t start = (m_used + alignment - 1) & ~(alignment - 1);
    // The offset is rounded up first: 13 used bytes with alignment 8 start at 16. The empty() test
    // covers a zero-byte first request.
    if (m_blocks.empty() || start + size > m_size) {
        m_size = std::max<size_t>(size, size_t(1) << 20);
        m_blocks.push_back(std::unique_ptr<char[]>(new char[m_size]));
        start = 0;
    }
    void *memory = m_blocks.back().get() + start;
    m_used = start + size;
    return memory;
}

void **ObjectArena::allocateSlots(size_t count)
{
    auto **slots_ = static_cast<void **>(allocateBytes(count * sizeof(void *), alignof(void *)));
    // The block's bytes are uninitialized, so empty slots must be written explicitly.
    std::fill(slots_, slots_ + count, nullptr);
    return slots_;
}
