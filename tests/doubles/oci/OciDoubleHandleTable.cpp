#include "tests/doubles/oci/OciDoubleHandleTable.h"

#include "tests/doubles/oci/OciDoubleCore.h"

#include <cstdint>
#include <utility>

namespace OciDouble {

namespace {

constexpr std::size_t NotFound = static_cast<std::size_t>(-1);
constexpr std::size_t FirstCapacity = 256;

} // namespace

THandleTable::~THandleTable()
{
    Clear();
}

std::size_t THandleTable::HomeSlot(const void *pointer) const
{
    // Heap blocks are 16-byte aligned, so the lowest four bits say nothing; the bits above a
    // megabyte are folded in so that blocks of different heaps do not all start together.
    auto address = static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(pointer)) >> 4;
    address ^= address >> 16;
    return address & (m_slots.size() - 1);
}

std::size_t THandleTable::SlotOf(const void *pointer) const
{
    if (m_slots.empty() || pointer == nullptr)
        return NotFound;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t slot = HomeSlot(pointer);; slot = (slot + 1) & mask) {
        const THandle *held = m_slots[slot].get();
        if (held == nullptr)
            return NotFound;
        if (held == pointer)
            return slot;
    }
}

THandle *THandleTable::Find(const void *pointer) const
{
    const std::size_t slot = SlotOf(pointer);
    return slot == NotFound ? nullptr : m_slots[slot].get();
}

void THandleTable::Grow()
{
    std::vector<std::unique_ptr<THandle>> old = std::move(m_slots);
    m_slots = std::vector<std::unique_ptr<THandle>>(old.empty() ? FirstCapacity : old.size() * 2);
    const std::size_t mask = m_slots.size() - 1;
    for (auto &handle : old) {
        if (handle == nullptr)
            continue;
        std::size_t slot = HomeSlot(handle.get());
        while (m_slots[slot] != nullptr)
            slot = (slot + 1) & mask;
        m_slots[slot] = std::move(handle);
    }
}

void THandleTable::Add(std::unique_ptr<THandle> handle)
{
    if ((m_count + 1) * 2 > m_slots.size())
        Grow();
    const std::size_t mask = m_slots.size() - 1;
    std::size_t slot = HomeSlot(handle.get());
    while (m_slots[slot] != nullptr)
        slot = (slot + 1) & mask;
    m_slots[slot] = std::move(handle);
    ++m_count;
}

void THandleTable::Remove(THandle *handle)
{
    std::size_t hole = SlotOf(handle);
    if (hole == NotFound)
        return;
    std::unique_ptr<THandle> removed = std::move(m_slots[hole]);
    --m_count;
    // Without tombstones: each later handle of the run that its first slot would no longer
    // reach past the hole moves back into it, so every search still ends at an empty slot.
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t slot = (hole + 1) & mask; m_slots[slot] != nullptr; slot = (slot + 1) & mask) {
        const std::size_t home = HomeSlot(m_slots[slot].get());
        // Whether home lies cyclically in (hole, slot]: then the handle stays where it is.
        const bool reachable = hole <= slot ? (hole < home && home <= slot) : (hole < home || home <= slot);
        if (reachable)
            continue;
        m_slots[hole] = std::move(m_slots[slot]);
        hole = slot;
    }
    // Destroyed once the table is whole again.
    removed.reset();
}

void THandleTable::Clear()
{
    std::vector<std::unique_ptr<THandle>> old = std::move(m_slots);
    m_slots.clear();
    m_count = 0;
    old.clear();
}

} // namespace OciDouble
