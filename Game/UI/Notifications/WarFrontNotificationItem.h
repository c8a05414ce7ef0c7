#pragma once

// The notification list's item for a war alert, kept up to date every frame from the war's front: a
// countdown bar until the front's mobilisation ends, then the end objects; two bars for the front's
// balance seen from the player's side; the flag behind the front's first side; the result objects once
// the front has closed or concluded. When the player's side of the front is gone while the war is no
// rebellion, the item marks its notification done, once. Main thread only.

#include "Game/UI/Notifications/NotificationItem.h"

namespace VantoEngine
{
class Sprite;
}

namespace Game
{
class FrontSide;
class WarFront;
class WarNotification;

class WarFrontNotificationItem : public NotificationItem
{
    SCRIPTRT_MANAGED_CLASS(WarFrontNotificationItem)
public:
    // Scene data.
    VantoEngine::UI::Image* flagImage = nullptr;
    VantoEngine::UI::Image* countdownBar = nullptr;
    VantoEngine::UI::Image* firstBalanceBar = nullptr;
    VantoEngine::UI::Image* secondBalanceBar = nullptr;
    VantoEngine::GameObject* progressObject = nullptr;
    scriptrt::List<VantoEngine::GameObject*>* endObjects = nullptr;
    scriptrt::List<VantoEngine::GameObject*>* resultObjects = nullptr;
    VantoEngine::Sprite* defaultIcon = nullptr;
    // State.
    WarNotification* warNotification = nullptr;
    WarFront* link = nullptr;
    FrontSide* sideRecord = nullptr;
    bool linkSought = false;
    bool sideSought = false;
    bool endReached = false;
    bool finished = false;

    // Engine message: the tooltip timer, then the refresh.
    void Update();

    void SetNotification(Notification* shown) override;
    void Refresh() override;
    // Only where the map mode shows the item.
    void OnClick() override;
    // The notification lets its war go, then the base step.
    void OnRemoved() override;

private:
    void ShowCountdown();
    void ShowBalance();
    void ShowResult();
    void ShowOpponentFlag();
};
} // namespace Game
