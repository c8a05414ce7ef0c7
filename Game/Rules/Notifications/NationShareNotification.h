#pragma once

// An alert (kind 0) about a nation's share (0 to 1) of what its style names: the notification bars show
// it with the nation's flag and the share in percent. Its poster sets the share.

#include <cstdint>

#include "Game/Rules/Notifications/NationNotification.h"

namespace Game
{
class NationShareNotification : public NationNotification
{
    SCRIPTRT_MANAGED_CLASS(NationShareNotification)
public:
    static constexpr int32_t kTypeId = 38;

    static NationShareNotification* New(Nation* nation, float share, int32_t channel);

    float GetShare() const { return share; }
    void SetShare(float value) { share = value; }

    float share = 0.0f;
};
} // namespace Game
