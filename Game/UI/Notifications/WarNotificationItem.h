#pragma once

// A notification bar's item for a war alert: a small live gauge of the war's front. First a preparation
// bar that fills while the front's first duration runs, then, from the end of its preparation, two
// bars of the front's balance from the item's side (a gain and a loss) with their markers, and a fixed
// finished view once the front has closed or concluded. The side is the player's, or the watched second
// side when the player fights on neither. Main thread only.

#include "Game/UI/Notifications/NotificationItem.h"

namespace Game
{
class FrontSide;
class WarFront;
class WarNotification;

class WarNotificationItem : public NotificationItem
{
    SCRIPTRT_MANAGED_CLASS(WarNotificationItem)
public:
    // Scene data: the bars fill 0 … 1.
    VantoEngine::UI::Image* gainBar = nullptr;
    VantoEngine::UI::Image* lossBar = nullptr;
    VantoEngine::UI::Image* preparationBar = nullptr;
    VantoEngine::GameObject* lossMarker = nullptr;
    VantoEngine::GameObject* gainMarker = nullptr;
    VantoEngine::GameObject* preparationObject = nullptr;
    scriptrt::List<VantoEngine::GameObject*>* runningObjects = nullptr;
    scriptrt::List<VantoEngine::GameObject*>* finishedObjects = nullptr;
    // State.
    bool finished = false;
    bool ready = false;
    WarNotification* warNotification = nullptr;
    FrontSide* side = nullptr;
    WarFront* link = nullptr;

    // A war alert is kept; any other notification leaves the kept one as it was.
    void SetNotification(Notification* shown) override;
    // One step a frame: the front, then the side, then the preparation, the balance or the finished view.
    void Update();
    void UpdatePreparation();
    void UpdateBalance();
    static void SetAllActive(scriptrt::List<VantoEngine::GameObject*>* objects, bool active);
};
} // namespace Game
