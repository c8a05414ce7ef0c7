#pragma once

// The player's alert (kind 0, category 2, type id 25) that a construction has started; it carries the
// construction, so the panel it opens shows its progress. It stays while the construction runs in a
// province of the player's.
// also called ProvinceProjectNotification, BuildingStartedNotification

#include <cstdint>

#include "Game/Rules/Notifications/Notification.h"

namespace Game
{
class Construction;

class ConstructionNotification : public Notification
{
    SCRIPTRT_MANAGED_CLASS(ConstructionNotification)
public:
    static constexpr int32_t kCategory = 2;
    static constexpr int32_t kTypeId = 25;

    // The title is the started text of the text table with the building's name.
    static ConstructionNotification* New(Construction* construction);

    // Done once the construction has no days left or its province is no longer the player's. A
    // running construction without a province, or whose province has no owner, is logged each time and
    // the alert kept as it is.
    void Update() override;

    Construction* construction = nullptr;
};
} // namespace Game
