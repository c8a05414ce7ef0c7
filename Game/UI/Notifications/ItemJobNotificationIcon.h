#pragma once

// The HUD icon of a registry order in its preparation: the entry's icon, the target's flag as a badge when
// the alert carries one (the progress bar then stands above the badge), a bar of the share of the phase
// already run, and a tooltip of the entry's name and the days left (none once no day is left to count).
// A notice of another class keeps the base behaviour. Main thread only.

#include "Game/UI/Notifications/NotificationIcon.h"

namespace VantoEngine
{
class GameObject;
namespace UI
{
class RawImage;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class ItemOperationNotification;

class ItemJobNotificationIcon : public NotificationIcon
{
    SCRIPTRT_MANAGED_CLASS(ItemJobNotificationIcon)
public:
    // Scene data: the progress bar's local y with and without the badge.
    float yWithBadge = 0.0f;
    float yWithoutBadge = 0.0f;
    VantoEngine::GameObject* badgeObject = nullptr;
    VantoEngine::UI::RawImage* badgeImage = nullptr;
    scriptrt::String* lineKey = nullptr; // the caption of the days left
    // State.
    scriptrt::String* lineText = nullptr;
    ItemOperationNotification* jobNotice = nullptr;

    bool Shows(Notification* notice) override;
    void Setup(Notification* bound) override;
    // The entry's icon, the badge and the bar, each written only when it changed.
    void Refresh() override;
    bool ShowTooltip() override;
};
} // namespace Game
