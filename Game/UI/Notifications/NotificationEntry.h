#pragma once

// One entry of a notification tray: the notification's icon, a tooltip of its text and body, and a tap
// that runs the notification's action. The tray creates it from its prefab, binds it once (Init) and
// destroys it when the notification goes. Main thread only.

#include "Game/UI/Notifications/NotificationItem.h"

namespace VantoEngine
{
class Sprite;
namespace UI
{
class Image;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class NotificationStyle;
class NotificationTray;

class NotificationEntry : public NotificationItem
{
    SCRIPTRT_MANAGED_CLASS(NotificationEntry)
public:
    // The type id of the dated reports, whose tooltip is their title over their body.
    static constexpr int32_t kDatedTypeId = 20;

    // Scene data: the background, and its picture for styles without and with the highlight flag.
    VantoEngine::UI::Image* background = nullptr;
    VantoEngine::Sprite* normalBackground = nullptr;
    VantoEngine::Sprite* highlightBackground = nullptr;
    // State.
    NotificationTray* tray = nullptr;
    // The notification's style, looked up as the entry is bound.
    NotificationStyle* style = nullptr;

    // Engine message: the tooltip's timer, then the entry's own view.
    void Update();

    // Called by the tray right after it made the entry: the notification, its icon (the manager's icon of
    // its type id; the prefab's own without one).
    virtual void Init(Notification* shown);
    // Per frame while the entry is active; the base shows nothing that changes.
    virtual void RefreshView() {}
    // Not a dated report: the lines of the entry's tooltip key (or, without one, of the notification's
    // title), then its body. A dated report: its title as the heading over its body.
    bool FillTooltip() override;
    // The background's picture by the style's highlight flag (the style looked up first when not yet).
    void UpdateBackground();

    NotificationTray* GetTray() const { return tray; }
    void SetTray(NotificationTray* value) { tray = value; }

private:
    // The text of the notification's title (a text key unless it is already text).
    scriptrt::String* TitleText() const;
};
} // namespace Game
