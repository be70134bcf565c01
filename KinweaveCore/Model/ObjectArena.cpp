#include "KinweaveCore/Model/ObjectArena.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <new>

#include <sys/mman.h>

namespace {
// Blocks are whole multiples of this; the first is never handed out, so no memory is named zero.
constexpr size_t kGranule = size_t(1) << 20;
// What four bytes in units of eight reach.
constexpr size_t kRangeSize = size_t(1) << 35;

struct Range
{
    std::mutex mutex;
    size_t size = 0;
    size_t highWater = kGranule; // below: handed out at least once, readable and writable
    std::map<size_t, size_t> freeBlocks; // offset -> size, neighbours joined
};
Range &range()
{
    static Range *const range = new Range; // arenas may outlive the statics' destruction
    return *range;
}
} // namespace

ObjectArena::Block ObjectArena::takeBlock(size_t size)
{
    size = (size + kGranule - 1) & ~(kGranule - 1);
    Range &r = range();
    const std::lock_guard<std::mutex> lock(r.mutex);
    if (!s_base) {
        // Reserved without memory behind it: a smaller range where the system refuses the whole.
        for (size_t reach = kRangeSize; reach >= 64 * kGranule && !s_base; reach /= 2) {
            void *reserved =
                mmap(nullptr, reach, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
            if (reserved != MAP_FAILED) {
                s_base = static_cast<char *>(reserved);
                // The last granule is never handed out: four bytes of all ones name no memory.
                r.size = reach - kGranule;
            }
        }
        if (!s_base)
            throw std::bad_alloc();
    }
    for (auto it = r.freeBlocks.begin(); it != r.freeBlocks.end(); ++it) {
        if (it->second < size)
            continue;
        const size_t offset = it->first;
        const size_t left = it->second - size;
        r.freeBlocks.erase(it);
        if (left)
            r.freeBlocks.emplace(offset + size, left);
        return {s_base + offset, size};
    }
    if (r.highWater + size > r.size)
        throw std::bad_alloc();
    if (mprotect(s_base + r.highWater, size, PROT_READ | PROT_WRITE) != 0)
        throw std::bad_alloc();
    const Block block {s_base + r.highWater, size};
    r.highWater += size;
    return block;
}

void ObjectArena::giveBack(const Block &block)
{
    // The memory goes back to the system; the addresses stay ours, to be handed out again.
    madvise(block.start, block.size, MADV_DONTNEED);
    Range &r = range();
    const std::lock_guard<std::mutex> lock(r.mutex);
    size_t offset = size_t(block.start - s_base);
    size_t size = block.size;
    auto next = r.freeBlocks.lower_bound(offset);
    if (next != r.freeBlocks.end() && next->first == offset + size) {
        size += next->second;
        next = r.freeBlocks.erase(next);
    }
    if (next != r.freeBlocks.begin()) {
        auto previous = std::prev(next);
        if (previous->first + previous->second == offset) {
            previous->second += size;
            return;
        }
    }
    r.freeBlocks.emplace(offset, size);
}

ObjectArena::~ObjectArena()
{
    for (const Block &block : m_blocks)
        giveBack(block);
}

void *ObjectArena::allocateBytes(size_t size, size_t alignment)
{
    // Blocks start on a page, aligned for every type of ours.
    size_t start = (m_used + alignment - 1) & ~(alignment - 1);
    if (m_blocks.empty() || start + size > m_size) {
        m_blocks.push_back(takeBlock(std::max<size_t>(size, 1)));
        m_size = m_blocks.back().size;
        start = 0;
    }
    void *memory = m_blocks.back().start + start;
    m_used = start + size;
    return memory;
}

void **ObjectArena::allocateSlots(size_t count)
{
    auto **slots_ = static_cast<void **>(allocateBytes(count * sizeof(void *), alignof(void *)));
    std::fill(slots_, slots_ + count, nullptr);
    return slots_;
}
