#pragma once

// The player's alert about one of its wars (kind 0, category 1): type id 17 for a rebellion war, 16
// for a secession war, 15 for any other. Its click opens the war's front in the war panel while the
// front fights, or the peace talks once it has closed or concluded.

#include <cstdint>

#include "Game/Rules/Notifications/Notification.h"

namespace Game
{
class War;

class WarNotificationAction : public NotificationAction
{
    SCRIPTRT_MANAGED_CLASS(WarNotificationAction)
public:
    static WarNotificationAction* New(War* war);
    // A fighting front (state 2): the war panel on it. A closed or concluded one (3, 4): unless a
    // blocking panel is shown, the player's peace talks for the war. Any other state, or no screen to
    // open: nothing.
    bool Open() override;

    War* war = nullptr;
};

class WarNotification : public Notification
{
    SCRIPTRT_MANAGED_CLASS(WarNotification)
public:
    static constexpr int32_t kCategory = 1;
    static constexpr int32_t kOtherWarTypeId = 15;
    static constexpr int32_t kSecessionWarTypeId = 16;
    static constexpr int32_t kRebellionWarTypeId = 17;

    // The type id that fits the war.
    static int32_t TypeIdFor(const War& war);
    static WarNotification* New(War* war, int32_t typeId);

    void Init(War* war, int32_t typeId);
    // "attacker joined-by defender". A secession war's second part is its chain's war text naming the
    // defender's first province (empty without a secession record). Nothing without the war or either
    // side.
    void BuildText();
    // Done without the war or its front; for a war the player is not in whose defender is gone or not
    // spawned; for a decided secession war; for a rebellion war whose front has closed or concluded.
    void CheckDone();
    void Update() override { CheckDone(); }
    War* GetWar() const { return war; }

    War* war = nullptr;
};
} // namespace Game
