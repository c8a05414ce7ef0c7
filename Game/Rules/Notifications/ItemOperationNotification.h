#pragma once

// The player's alert about an order of the item registry in its preparation (kind 0, type id 19):
// done once the order has left its preparation or was discarded. It carries the target's two flag
// images (for a bloc annexation, kind 26, the second is the target's bloc leader's) and an action with
// the order, for the screens that show it.

#include <cstdint>

#include "Game/Rules/Notifications/Notification.h"

namespace VantoEngine
{
class Object;
}

namespace Game
{
class ItemOrder;

class ItemOperationAction : public NotificationAction
{
    SCRIPTRT_MANAGED_CLASS(ItemOperationAction)
public:
    static ItemOperationAction* New(ItemOrder* order);

    scriptrt::String* text = nullptr;
    ItemOrder* order = nullptr;
};

class ItemOperationNotification : public Notification
{
    SCRIPTRT_MANAGED_CLASS(ItemOperationNotification)
public:
    static constexpr int32_t kTypeId = 19;
    static constexpr int32_t kBlocAnnexationKind = 26;

    static ItemOperationNotification* New(ItemOrder* order, int32_t channel);

    ItemOrder* GetOperation() const { return order; }
    VantoEngine::Object* GetFlagImage() const { return flagImage; }
    void SetFlagImage(VantoEngine::Object* image) { flagImage = image; }
    VantoEngine::Object* GetSecondImage() const { return secondImage; }
    void SetSecondImage(VantoEngine::Object* image) { secondImage = image; }
    // The entry's icon name and icon object; null without an entry.
    scriptrt::String* GetIconName() const;
    VantoEngine::Object* GetIcon() const;

    // Done unless the order exists, is preparing and was not discarded.
    void UpdateDone();
    void Update() override { UpdateDone(); }

    ItemOrder* order = nullptr;
    VantoEngine::Object* flagImage = nullptr;
    VantoEngine::Object* secondImage = nullptr;
};
} // namespace Game
