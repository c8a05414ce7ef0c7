#pragma once

// What the screens read of the action entry of one kind: the number of effects an order of it runs, the
// failure percentage it stores (so its chance of success) and its action-point cost from one nation
// toward another. A view over the registry's entry, read at once and not kept; without an entry of the
// kind every figure is 0.

#include <cstdint>

namespace Game
{
class ItemRegistryEntry;
class Nation;

class ItemActionRecord
{
public:
    ItemActionRecord() = default;
    explicit ItemActionRecord(const ItemRegistryEntry* entry) : entry(entry) {}

    const ItemRegistryEntry* GetEntry() const { return entry; }
    // The effects an order of the entry runs; an entry without any has no outcome to put a chance on.
    int32_t GetCount() const;
    int32_t GetStoredPercent() const;
    int32_t GetChancePercent() const { return entry != nullptr ? 100 - GetStoredPercent() : 0; }
    int32_t GetCost(Nation* source, Nation* target) const;

private:
    const ItemRegistryEntry* entry = nullptr;
};
} // namespace Game
