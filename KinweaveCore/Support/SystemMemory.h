#pragma once

namespace SystemMemory {

// Gives memory the allocator holds free back to the system: after work whose scratch memory far
// exceeds what stays (opening or importing a large database), so the program does not keep the
// high-water mark of that work for as long as it runs. Costs a few milliseconds.
void releaseFreeMemory();

// Hands what the calling thread's allocator cache holds back to the shared heap, as a thread's end
// would: for threads kept waiting between pieces of work, so that what they freed is used again.
void releaseThreadCache();

} // namespace SystemMemory
