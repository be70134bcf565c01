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
// The system's huge page: the range starts on one, so blocks of them can lie on their boundaries.
constexpr size_t kHugePage = size_t(2) << 20;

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

ObjectArena::Block ObjectArena::takeBlock(size_t size, size_t bytesToCome)
{
    size = (size + kGranule - 1) & ~(kGranule - 1);
    // Huge pages only where the bytes to come fill every one of them.
    const size_t hugeSize = (size + kHugePage - 1) & ~(kHugePage - 1);
    const bool huge = bytesToCome >= hugeSize;
    Range &r = range();
    const std::lock_guard<std::mutex> lock(r.mutex);
    if (!s_base) {
        // Reserved without memory behind it: a smaller range where the system refuses the whole.
        for (size_t reach = kRangeSize; reach >= 64 * kGranule && !s_base; reach /= 2) {
            void *reserved = mmap(
                nullptr, reach + kHugePage, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
            if (reserved != MAP_FAILED) {
                auto *start = static_cast<char *>(reserved);
                s_base =
                    reinterpret_cast<char *>((quintptr(start) + kHugePage - 1) & ~quintptr(kHugePage - 1));
                if (s_base > start)
                    munmap(start, size_t(s_base - start));
                munmap(s_base + reach, kHugePage - size_t(s_base - start));
                // The last granule is never handed out: four bytes of all ones name no memory.
                r.size = reach - kGranule;
            }
        }
        if (!s_base)
            throw std::bad_alloc();
    }
    if (huge) {
        // From the range not yet used, on a huge page's boundary; a granule passed over serves
        // later blocks of small pages.
        const size_t start = (r.highWater + kHugePage - 1) & ~(kHugePage - 1);
        if (start + hugeSize <= r.size
            && mprotect(s_base + r.highWater, start + hugeSize - r.highWater, PROT_READ | PROT_WRITE) == 0) {
            if (start > r.highWater)
                r.freeBlocks.emplace(r.highWater, start - r.highWater);
            r.highWater = start + hugeSize;
            madvise(s_base + start, hugeSize, MADV_HUGEPAGE);
            return {s_base + start, hugeSize, true};
        }
    }
    for (auto it = r.freeBlocks.begin(); it != r.freeBlocks.end(); ++it) {
        if (it->second < size)
            continue;
        const size_t offset = it->first;
        const size_t left = it->second - size;
        r.freeBlocks.erase(it);
        if (left)
            r.freeBlocks.emplace(offset + size, left);
        return {s_base + offset, size, false};
    }
    if (r.highWater + size > r.size)
        throw std::bad_alloc();
    if (mprotect(s_base + r.highWater, size, PROT_READ | PROT_WRITE) != 0)
        throw std::bad_alloc();
    const Block block {s_base + r.highWater, size, false};
    r.highWater += size;
    return block;
}

void ObjectArena::giveBack(const Block &block)
{
    // The memory goes back to the system; the addresses stay ours, to be handed out again, in
    // small pages.
    madvise(block.start, block.size, MADV_DONTNEED);
    if (block.huge)
        madvise(block.start, block.size, MADV_NOHUGEPAGE);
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
        m_blocks.push_back(takeBlock(std::max<size_t>(size, 1), m_bytesToCome));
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
    // The block's bytes are uninitialized, so empty slots must be written explicitly.
    std::fill(slots_, slots_ + count, nullptr);
    return slots_;
}
