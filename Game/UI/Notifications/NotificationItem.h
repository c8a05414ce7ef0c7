#pragma once

// One row of the notification list: the notification it shows, its icon and title, a click that runs
// the notification's own action, and the tooltip lines of a text. The variants for nations and war
// fronts add their own pictures and numbers. Main thread only.

#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine::UI
{
class Image;
class Text;
} // namespace VantoEngine::UI

namespace WidgetKit
{
class KitTween;
} // namespace WidgetKit

namespace Game
{
class Notification;
class NotificationList;
class NotificationManager;

class NotificationItem : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(NotificationItem)
public:
    // Scene data.
    VantoEngine::UI::Image* iconImage = nullptr;
    VantoEngine::UI::Text* titleLabel = nullptr;
    // Played from its start each time the item is given a notification.
    WidgetKit::KitTween* appearTween = nullptr;
    // The session's when not set.
    NotificationManager* notificationManager = nullptr;
    // State.
    Notification* notification = nullptr;

    // Overridable, in slot order.
    // Stores the notification, refreshes and plays the appearance again.
    virtual void SetNotification(Notification* shown);
    // Runs the notification's own action.
    virtual void OnClick();
    // The item leaves the list.
    virtual void OnRemoved() {}

    void OnPointerClick(VantoEngine::UI::PointerEventData*) { OnClick(); }
    // Each text becomes a line of the tooltip panel.
    static void AddTooltipLines(scriptrt::TypedArray<scriptrt::String*>* lines);
    Notification* GetNotification() const { return notification; }
    // The list that holds the item; none outside one.
    NotificationList* GetList();
    NotificationManager* GetNotificationManager() const;
};
} // namespace Game
