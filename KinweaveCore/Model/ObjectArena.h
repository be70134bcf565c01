#pragma once

#include <cstddef>
#include <memory>
#include <vector>

// Memory for managed objects and their parts that live as long as their context (the objects,
// their relationship slot arrays, the attribute values of loaded objects): large blocks, handed
// out in order, freed all at once. One arena is used by one thread at a time.
class ObjectArena
{
public:
    void **allocateSlots(size_t count);
    // alignment: a power of two up to 16.
    void *allocateBytes(size_t size, size_t alignment = 16);

private:
    std::vector<std::unique_ptr<char[]>> m_blocks;
    size_t m_used = 0;
    size_t m_size = 0;
};
