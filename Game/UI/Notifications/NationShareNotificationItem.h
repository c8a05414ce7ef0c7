#pragma once

// A notification bar's item for a nation's share: the nation's flag, the share in percent on its label
// (at least 1: a share below 0.01 counts as 0.01), and a tooltip titled with the style's format filled
// with the share and the nation's name. Another notification gets only the base item's handling.
// Main thread only.

#include "Game/UI/Notifications/NotificationItem.h"

namespace VantoEngine::UI
{
class RawImage;
} // namespace VantoEngine::UI

namespace Game
{
class NationShareNotification;

class NationShareNotificationItem : public NotificationItem
{
    SCRIPTRT_MANAGED_CLASS(NationShareNotificationItem)
public:
    // Appended to the share on the label.
    static constexpr const char* kShareSuffix = "%";

    // Scene data.
    VantoEngine::UI::Text* shareLabel = nullptr;
    VantoEngine::UI::RawImage* flag = nullptr;
    // State: the style's title format ("{0}" the share, "{1}" the nation) and the nation's name.
    scriptrt::String* titleFormat = nullptr;
    scriptrt::String* nationName = nullptr;
    NationShareNotification* shareNotification = nullptr;

    // The base's set-up; the title format and the name start empty.
    void SetUp() override;
    // The base's handling; a share alert then gives the flag, the name, the style's icon and title.
    void SetNotification(Notification* shown) override;
    // The share on the label and in the tooltip's title; the base's refresh for any other alert.
    void Refresh() override;

    // The share as the item writes it: at least 0.01, in percent, as a whole number.
    static scriptrt::String* ShareText(float share);
};
} // namespace Game
