#include "app/program/UCopyHeap.h"

#ifdef __GLIBC__
#include <cstdint>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

// A copy from the command line touches its rows' memory once and keeps it until the end: on
// the 4 KB pages of the heap that is thousands of page faults, each dearer than the value
// copies it precedes. So the heap grows in one large step, kept to the end and marked for
// the system's large pages where it offers them, and blocks of up to a few megabytes come
// from it rather than from mappings of their own that every block would map and fault in
// again. Larger blocks (large objects) still get mappings, which go back when freed.
void UCopyHeap::Prepare()
{
#ifdef __GLIBC__
    constexpr std::size_t Step = 32 * 1024 * 1024;
    constexpr std::size_t OwnMapping = 4 * 1024 * 1024;
    constexpr std::uintptr_t LargePage = 2 * 1024 * 1024;
    if (mallopt(M_TOP_PAD, static_cast<int>(Step)) == 0 ||
        mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * Step)) == 0 ||
        mallopt(M_MMAP_THRESHOLD, static_cast<int>(OwnMapping)) == 0)
        return;
    const auto before = reinterpret_cast<std::uintptr_t>(sbrk(0));
    // A block the top of the heap cannot hold brings the step; freed, the step stays. Held
    // in a volatile, so that the compiler keeps the pair.
    void *volatile block = malloc(OwnMapping / 2);
    free(block);
    const auto after = reinterpret_cast<std::uintptr_t>(sbrk(0));
    const std::uintptr_t start = (before + LargePage - 1) / LargePage * LargePage;
    const std::uintptr_t end = after / LargePage * LargePage;
    // Refused (large pages switched off), the heap keeps its small pages.
    if (end > start)
        madvise(reinterpret_cast<void *>(start), end - start, MADV_HUGEPAGE);
#endif
}
