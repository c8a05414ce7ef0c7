#pragma once

// An item opened for a nation and waiting for its confirmation: the source, the registry entry, the
// target (none for a nation's own items) and the province selected when it was opened. The item
// panel shows it and confirms it; confirming starts the entry's order at its cost.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class ItemOrder;
class ItemRegistryEntry;
class Nation;
class Province;

class ItemRequest : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ItemRequest)
public:
    static ItemRequest* New(Nation* source, Nation* target, ItemRegistryEntry* entry, Province* province, bool allowed);

    Nation* GetSource() const { return source; }
    Nation* GetTarget() const { return target; }
    ItemRegistryEntry* GetEntry() const { return entry; }
    Province* GetProvince() const { return province; }
    // Whether the entry may be carried out now; a request that may not is shown, not confirmed.
    bool IsAllowed() const { return allowed; }

    // The panel's confirmation: the source's order of the entry started, paid, with the entry's own
    // duration. Null when the request is not allowed, its source has left play or the order is refused.
    ItemOrder* Confirm();

private:
    Nation* source = nullptr;
    Nation* target = nullptr;
    ItemRegistryEntry* entry = nullptr;
    Province* province = nullptr;
    bool allowed = false;
};
} // namespace Game
