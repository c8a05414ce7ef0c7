#pragma once

// The player's alert (kind 0, category 2, type id 25) that a construction has started; it carries the
// construction, so the panel it opens shows its progress.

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

    Construction* construction = nullptr;
};
} // namespace Game
