#pragma once

// The base of the player's advisor: keeps at most one active alert per type id in step with a
// condition. An alert is posted when its type is enabled and its condition turns true, and marked done
// (and forgotten) once either no longer holds; the condition is not evaluated while the type is off.

#include <cstdint>

#include "Game/Model/Base/OrderedMap.h"
#include "Game/Rules/Notifications/NotificationSource.h"

namespace Game
{
class AdvisorBase : public NotificationSource
{
    SCRIPTRT_MANAGED_CLASS(AdvisorBase)
public:
    template <class Condition> void CheckCondition(int32_t category, int32_t typeId, Condition&& condition)
    {
        const bool result = IsTypeEnabled(typeId) && condition();
        if (!HoldsAlready(typeId, result))
            ApplyCondition(category, typeId, result);
    }

    // The active alert of the type id; null when there is none.
    Notification* FindActive(int32_t typeId) const;
    // Every active alert is dismissed (a new game replaces the advisor).
    void Withdraw() override;

private:
    void ApplyCondition(int32_t category, int32_t typeId, bool result);
    // Type ids 0..63 each have a bit, set while the type has an active alert: most checks find their
    // alert as it was (present and the condition true, or absent and false), which changes nothing.
    static uint64_t TypeBit(int32_t typeId) { return typeId >= 0 && typeId < 64 ? uint64_t{1} << typeId : 0; }
    bool HoldsAlready(int32_t typeId, bool result) const
    {
        const uint64_t bit = TypeBit(typeId);
        return bit != 0 && ((activeTypes & bit) != 0) == result;
    }

    OrderedMap<int32_t, Notification*> active;
    uint64_t activeTypes = 0; // the bits of the type ids `active` holds
};
} // namespace Game
