#pragma once
// The double's table of every live handle and descriptor, by address. Each OCI call looks its
// handles up here, so a freed or foreign pointer is answered with OCI_INVALID_HANDLE instead
// of a crash; an array fetch or insert looks up a descriptor for every value, so the table
// must find one at little more than the cost of reading it. It compares addresses only and
// never reads through one it was not given.

#include <cstddef>
#include <memory>
#include <vector>

namespace OciDouble {

struct THandle;

class THandleTable
{
public:
    THandleTable() = default;
    ~THandleTable();
    THandleTable(const THandleTable &) = delete;
    THandleTable &operator=(const THandleTable &) = delete;

    void Add(std::unique_ptr<THandle> handle);
    // Takes the handle out and destroys it; one the table does not hold is left alone.
    void Remove(THandle *handle);
    THandle *Find(const void *pointer) const;
    std::size_t Size() const { return m_count; }
    // Destroys every handle.
    void Clear();

    template <class Visit> void ForEach(Visit &&visit) const
    {
        for (const auto &slot : m_slots)
            if (slot != nullptr)
                visit(*slot);
    }

private:
    // Open addressing with linear probing, at most half full. A handle's first slot comes
    // from its address with the low bits kept in order, so handles allocated one after the
    // other (the descriptors of a define or a bind array) sit in neighbouring slots and a
    // run over them reads the table front to back.
    std::size_t HomeSlot(const void *pointer) const;
    std::size_t SlotOf(const void *pointer) const;
    void Grow();

    std::vector<std::unique_ptr<THandle>> m_slots;
    std::size_t m_count = 0;
};

} // namespace OciDouble
