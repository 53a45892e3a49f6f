#pragma once
// The memory of one array fetch: every define buffer, indicator, length and return code of a
// cursor's array in one zero-filled block. An array of thousands of rows spans megabytes
// that the client writes all through on its first fetch; taken in 4 KB pages, each page
// costs a fault of its own, so a block that large asks the system for its larger pages.

#include <cstddef>

class TOciFetchMemory
{
public:
    TOciFetchMemory() = default;
    // bytes, zero-filled; throws std::bad_alloc when the system has no room.
    explicit TOciFetchMemory(std::size_t bytes);
    ~TOciFetchMemory();
    TOciFetchMemory(TOciFetchMemory &&other) noexcept;
    TOciFetchMemory &operator=(TOciFetchMemory &&other) noexcept;
    TOciFetchMemory(const TOciFetchMemory &) = delete;
    TOciFetchMemory &operator=(const TOciFetchMemory &) = delete;

    char *Data() const { return m_data; }
    std::size_t Size() const { return m_size; }

private:
    void Release() noexcept;

    char *m_data = nullptr;
    std::size_t m_size = 0;
    // The length of the mapping when the block is a mapping of its own, else 0.
    std::size_t m_mapped = 0;
};
