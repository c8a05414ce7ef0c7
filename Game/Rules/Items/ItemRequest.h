#pragma once

// An item opened for a nation and waiting for its confirmation: what confirming does, the source, the
// registry entry, the target (none for a nation's own items) and the province selected when it was
// opened. The item panel shows it and confirms it.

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
    enum class Action : int32_t
    {
        StartOrder = 0,  // the entry's order started at its cost
        CancelOrder = 1, // the running order of the entry toward the target cancelled
        StartItem = 2,   // the nation's own item started
        RevokeItem = 3,  // the nation's completed item revoked
    };

    static ItemRequest* New(Nation* source, Nation* target, ItemRegistryEntry* entry, Province* province, bool allowed,
                            Action action = Action::StartOrder);

    Nation* GetSource() const { return source; }
    Nation* GetTarget() const { return target; }
    ItemRegistryEntry* GetEntry() const { return entry; }
    Province* GetProvince() const { return province; }
    // Whether the entry may be carried out now; a request that may not is shown, not confirmed.
    bool IsAllowed() const { return allowed; }
    Action GetAction() const { return action; }

    // The panel's confirmation, through the source's item module: the order it started, cancelled or
    // revokes with; null when the request is not allowed, its source has left play or nothing was done.
    ItemOrder* Confirm();

private:
    Nation* source = nullptr;
    Nation* target = nullptr;
    ItemRegistryEntry* entry = nullptr;
    Province* province = nullptr;
    bool allowed = false;
    Action action = Action::StartOrder;
};
} // namespace Game
