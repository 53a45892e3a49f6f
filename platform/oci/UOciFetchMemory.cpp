#include "platform/oci/UOciFetchMemory.h"

#include <QtGlobal>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace {

#ifdef Q_OS_LINUX
// The size of the system's larger pages on x86-64 and arm64 with 4 KB base pages; a block
// below it gains nothing from them.
constexpr std::size_t LargePageBytes = 2 * 1024 * 1024;
constexpr std::size_t PageBytes = 4096;

std::size_t RoundUp(std::size_t value, std::size_t unit)
{
    return (value + unit - 1) / unit * unit;
}
#endif

} // namespace

TOciFetchMemory::TOciFetchMemory(std::size_t bytes)
{
    m_size = bytes;
#ifdef Q_OS_LINUX
    if (bytes >= LargePageBytes) {
        // Whole large pages, and one more for a rest that fills at least half of it: a
        // partly used one holds memory the array never touches, but no more than it uses.
        std::size_t large = bytes / LargePageBytes * LargePageBytes;
        if (bytes - large >= LargePageBytes / 2)
            large += LargePageBytes;
        // A mapping of its own, with room to start it at a large page's boundary; the parts
        // before and after the aligned block are given back at once.
        const std::size_t size = std::max(RoundUp(bytes, PageBytes), large);
        const std::size_t reserved = size + LargePageBytes;
        void *mapping = mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapping == MAP_FAILED)
            throw std::bad_alloc();
        const auto start = reinterpret_cast<std::uintptr_t>(mapping);
        const std::uintptr_t aligned = RoundUp(start, LargePageBytes);
        if (aligned > start)
            munmap(mapping, aligned - start);
        if (const std::uintptr_t end = aligned + size; end < start + reserved)
            munmap(reinterpret_cast<void *>(end), start + reserved - end);
        m_data = reinterpret_cast<char *>(aligned);
        m_mapped = size;
        // Refused (large pages switched off), the block keeps the small ones.
        madvise(m_data, large, MADV_HUGEPAGE);
        return;
    }
#endif
    m_data = static_cast<char *>(std::calloc(bytes > 0 ? bytes : 1, 1));
    if (m_data == nullptr)
        throw std::bad_alloc();
}

TOciFetchMemory::~TOciFetchMemory()
{
    Release();
}

TOciFetchMemory::TOciFetchMemory(TOciFetchMemory &&other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)),
      m_mapped(std::exchange(other.m_mapped, 0))
{
}

TOciFetchMemory &TOciFetchMemory::operator=(TOciFetchMemory &&other) noexcept
{
    if (this != &other) {
        Release();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_mapped = std::exchange(other.m_mapped, 0);
    }
    return *this;
}

void TOciFetchMemory::Release() noexcept
{
    if (m_data == nullptr)
        return;
#ifdef Q_OS_LINUX
    if (m_mapped != 0) {
        munmap(m_data, m_mapped);
        m_data = nullptr;
        return;
    }
#endif
    std::free(m_data);
    m_data = nullptr;
}
