#include "KinweaveCore/Support/SystemMemory.h"

#include <dlfcn.h>
#include <malloc.h>

namespace SystemMemory {

void releaseFreeMemory()
{
    // The thread-caching allocator the programs link when the system has it keeps freed memory
    // in its own page heap; the C library's allocator trims its own.
    using Release = void (*)();
    static const auto allocatorRelease =
        reinterpret_cast<Release>(dlsym(RTLD_DEFAULT, "MallocExtension_ReleaseFreeMemory"));
    if (allocatorRelease)
        allocatorRelease();
    else
        malloc_trim(0);
}

void releaseThreadCache()
{
    using Release = void (*)();
    static const auto allocatorRelease =
        reinterpret_cast<Release>(dlsym(RTLD_DEFAULT, "MallocExtension_MarkThreadTemporarilyIdle"));
    if (allocatorRelease)
        allocatorRelease();
}

} // namespace SystemMemory
