#pragma once

#include <cstddef>
#include <memory>
#include <vector>

// Memory for parts of managed objects that live as long as their context (relationship slot arrays,
// the attribute values of loaded objects): large blocks, handed out in order, freed all at once.
// One arena is used by one thread at a time.
class ObjectArena
{
public:
    void **allocateSlots(size_t count);
    void *allocateBytes(size_t size);

private:
    std::vector<std::unique_ptr<char[]>> m_blocks;
    size_t m_used = 0;
    size_t m_size = 0;
};
