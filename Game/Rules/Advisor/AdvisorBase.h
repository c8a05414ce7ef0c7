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
        ApplyCondition(category, typeId, result);
    }

    // The active alert of the type id; null when there is none.
    Notification* FindActive(int32_t typeId) const;
    // Every active alert is dismissed (a new game replaces the advisor).
    void Withdraw() override;

private:
    void ApplyCondition(int32_t category, int32_t typeId, bool result);

    OrderedMap<int32_t, Notification*> active;
};
} // namespace Game
