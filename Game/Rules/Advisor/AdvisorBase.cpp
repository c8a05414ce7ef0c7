/*
 * Turns the result of a condition into posting or ending the one alert of its type id. The map and
 * the bit set must change together, because CheckCondition skips ApplyCondition when the bit
 * already agrees with the result.
 */
#include "Game/Rules/Advisor/AdvisorBase.h"

#include "Game/Model/Base/Checked.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
void AdvisorBase::ApplyCondition(int32_t category, int32_t typeId, bool result)
{
    Notification* const* present = active.Find(typeId);
    if (present != nullptr && !result)
    {
        // Copied out first: present points into the map, whose entry the removal takes away.
        Notification* withdrawn = *present;
        active.Remove(typeId);
        activeTypes &= ~TypeBit(typeId);
        CountChange();
        withdrawn->MarkDone(true);
        return;
    }
    if (present == nullptr && result)
    {
        Notification* made = Notification::New(kNotificationAlert, category, typeId);
        // Recorded before the post, so a handler that checks this type again finds the alert.
        active.Set(typeId, made);
        activeTypes |= TypeBit(typeId);
        CountChange();
        Checked::Ref(manager, "the notification manager").Post(made);
    }
}

Notification* AdvisorBase::FindActive(int32_t typeId) const
{
    Notification* const* present = active.Find(typeId);
    return present != nullptr ? *present : nullptr;
}

void AdvisorBase::Withdraw()
{
    for (const auto& [typeId, notification] : active)
        notification->SetDismissed(true);
    active.Clear();
    activeTypes = 0;
    CountChange();
    NotificationSource::Withdraw();
}

SCRIPTRT_CLASS(AdvisorBase, "Game.dll", "Game", "AdvisorBase", NotificationSource) {}
} // namespace Game
