#include "KinweaveCore/Model/ObjectArena.h"

#include <algorithm>

void *ObjectArena::allocateBytes(size_t size)
{
    size = (size + 15) & ~size_t(15);
    if (m_blocks.empty() || m_used + size > m_size) {
        m_size = std::max<size_t>(size, size_t(1) << 20);
        m_blocks.push_back(std::unique_ptr<char[]>(new char[m_size]));
        m_used = 0;
    }
    void *memory = m_blocks.back().get() + m_used;
    m_used += size;
    return memory;
}

void **ObjectArena::allocateSlots(size_t count)
{
    auto **slots_ = static_cast<void **>(allocateBytes(count * sizeof(void *)));
    std::fill(slots_, slots_ + count, nullptr);
    return slots_;
}
