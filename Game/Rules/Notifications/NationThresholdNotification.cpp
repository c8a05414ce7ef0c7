/*
 * Creates the threshold alert and re-tests it on each Update. The result goes through MarkDone,
 * and as Init leaves the alert untimed, one that was done becomes current again when the value
 * climbs back.
 */
#include "Game/Rules/Notifications/NationThresholdNotification.h"

#include "Game/Model/Nations/Nation.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Rules/Notifications/NotificationManager.h"

namespace Game
{
NationThresholdNotification* NationThresholdNotification::New(Nation* subject, NotificationManager* notifications)
{
    auto* made = static_cast<NationThresholdNotification*>(scriptrt::ObjectNew(StaticClass()));
    made->Init(kNotificationAlert, kCategory, kTypeId);
    made->manager = notifications;
    made->SetNation(subject);
    return made;
}

void NationThresholdNotification::SetThresholds(int32_t playerThreshold, int32_t otherThreshold)
{
    // Until this is called both are 0, which any value from 0 up satisfies.
    m_PlayerThreshold = playerThreshold;
    m_OtherThreshold = otherThreshold;
}

void NationThresholdNotification::Update()
{
    Nation* subject = GetNation();
    // Tested first, so the module is looked up only on a nation still in play.
    if (!Nation::IsAlive(subject) || subject->IsRemoved())
    {
        MarkDone(true);
        return;
    }
    const int32_t threshold = subject->IsPlayer() ? m_PlayerThreshold : m_OtherThreshold;
    auto* module = dynamic_cast<IntValueModule*>(subject->GetModuleOfKind(kValueModuleKind));
    // A missing module, or one of another type, counts as 0.
    const int32_t value = module == nullptr ? 0 : module->GetValue();
    // With a threshold of 50, a value of 49 ends the alert and 50 keeps it.
    MarkDone(value < threshold);
}

SCRIPTRT_CLASS(NationThresholdNotification, "Game.dll", "Game", "NationThresholdNotification", NationNotification)
{
    c.AddField("manager", &NationThresholdNotification::manager);
    c.AddMethod<&NationThresholdNotification::Update>("Update", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
}
} // namespace Game
