#pragma once

// An alert (kind 0, category 1, type id 5) about a nation whose value (its kind-4 module) has reached
// a threshold: the player's own or the one for every other nation. It stays while the value is at or
// above the threshold and is done once it drops below or the nation is gone or out of play.

#include <cstdint>

#include "Game/Rules/Notifications/NationNotification.h"

namespace Game
{
class NotificationManager;

class NationThresholdNotification : public NationNotification
{
    SCRIPTRT_MANAGED_CLASS(NationThresholdNotification)
public:
    static constexpr int32_t kCategory = 1;
    static constexpr int32_t kTypeId = 5;
    static constexpr int32_t kValueModuleKind = 4;

    static NationThresholdNotification* New(Nation* nation, NotificationManager* manager);

    // What the alert monitor gives: the threshold for the player's nation and for every other.
    void SetThresholds(int32_t playerThreshold, int32_t otherThreshold);

    void Update() override;

    NotificationManager* GetManager() const { return manager; }

    NotificationManager* manager = nullptr;

private:
    int32_t m_PlayerThreshold = 0;
    int32_t m_OtherThreshold = 0;
};
} // namespace Game
