#pragma once

// The alert producer over the nation modules, the fourth the alert monitor makes and checks. No module
// alert has a rule yet, so its check posts nothing: a module alert is added here as a condition.

#include "Game/Rules/Notifications/NotificationSource.h"

namespace Game
{
class ModuleAlertProducer final : public NotificationSource
{
    SCRIPTRT_MANAGED_CLASS(ModuleAlertProducer)
public:
    static ModuleAlertProducer* New(NotificationManager* manager, Nation* player, WorldRegistry* registry);
};
} // namespace Game
