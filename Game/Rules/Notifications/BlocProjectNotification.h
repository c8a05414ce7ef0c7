#pragma once

// The player's alert (kind 0, category 2, type id 40) that the player's bloc is establishing a project;
// the HUD's icon of it fills as the days pass. It stays while that project runs: once it is completed or
// cancelled (from the bloc window too) the alert is done.

#include <cstdint>

#include "Game/Rules/Notifications/Notification.h"

namespace Game
{
class BlocProject;

class BlocProjectNotification : public Notification
{
    SCRIPTRT_MANAGED_CLASS(BlocProjectNotification)
public:
    static constexpr int32_t kCategory = 2;
    static constexpr int32_t kTypeId = 40;

    static BlocProjectNotification* New(BlocProject* project);

    void Update() override;

    BlocProject* project = nullptr;
};
} // namespace Game
