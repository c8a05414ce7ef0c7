#pragma once

// A notification bar's item for a registry order in its preparation: the target's flag with the entry's
// icon beside it (or the entry's icon alone in the item's own icon when the target has no flag), the
// entry's name as the tooltip's title, and a bar of the share of the phase still to run. Main thread only.

#include "Game/UI/Notifications/NotificationItem.h"

namespace VantoEngine::UI
{
class RawImage;
} // namespace VantoEngine::UI

namespace Game
{
class ItemOperationNotification;

class ItemOperationNotificationItem : public NotificationItem
{
    SCRIPTRT_MANAGED_CLASS(ItemOperationNotificationItem)
public:
    // Scene data.
    VantoEngine::UI::Image* progressBar = nullptr;
    VantoEngine::UI::RawImage* flagWidget = nullptr;
    VantoEngine::UI::Image* entryIconWidget = nullptr;
    // State.
    ItemOperationNotification* operationNotification = nullptr;

    // An order's alert is kept (any other leaves the kept one), then the view is refreshed.
    void SetNotification(Notification* shown) override;
    // The flag or the icon alone, then the tooltip titled with the entry's name.
    void Refresh() override;
    // Engine message: the tooltip timer, then the progress.
    void Update();
    void UpdateProgress();
    ItemOperationNotification* GetOperationNotification() const { return operationNotification; }
};
} // namespace Game
