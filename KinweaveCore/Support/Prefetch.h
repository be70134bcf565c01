#pragma once

// Asks for the line of memory at p to be brought into the processor's cache, for a read soon
// after, while other work goes on. Where nothing but prefetches follows from a loop the compiler
// counts the loop as without effect and drops its own prefetch with it: this one stays.
inline void prefetchForRead(const void *p)
{
#if defined(__x86_64__)
    asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char *>(p)));
#else
    __builtin_prefetch(p);
#endif
}
