#pragma once

// One item of the notification list or of a notification bar: the notification it shows, its icon and
// title, a click that runs the notification's own action, and the tooltip lines of a text. On a bar the
// item's hover tooltip tells the style's title and the notification's detail. The variants for nations,
// war fronts and wars add their own pictures and numbers. Main thread only.

#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine
{
class Sprite;
namespace UI
{
class Image;
class Text;
} // namespace UI
} // namespace VantoEngine

namespace WidgetKit
{
class KitTween;
} // namespace WidgetKit

namespace Game
{
class GameSession;
class HoverTooltip;
class Nation;
class Notification;
class NotificationList;
class NotificationManager;
class TextTable;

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
    // Found and cached as the item wakes.
    HoverTooltip* hoverTip = nullptr;
    scriptrt::String* titleKey = nullptr;
    Nation* playerNation = nullptr;
    GameSession* gameSession = nullptr;
    TextTable* textTable = nullptr;

    // The base's set-up, then the hover tooltip on the object and the session's services.
    void SetUp() override;
    // With a hover tooltip: its body cleared; a dated notification's title as the body, any other's
    // style icon and the style's tooltip text as the header; then the notification's detail as a line.
    void Refresh() override;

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
    HoverTooltip* GetHoverTip() const { return hoverTip; }
    scriptrt::String* GetTitleKey() const { return titleKey; }
    Nation* GetPlayerNation() const { return playerNation; }
    GameSession* GetGameSession() const { return gameSession; }
    TextTable* GetTextTable() const { return textTable; }
    void SetIcon(VantoEngine::Sprite* icon);
    // The notification tests again whether it is still current.
    void RefreshNotification();
    // The list that holds the item; none outside one.
    NotificationList* GetList();
    NotificationManager* GetNotificationManager() const;
};
} // namespace Game
