#pragma once

// The HUD's alerts: one tray per channel at the right edge and, below them, one bar per channel; the
// ticker of the newest report; the icon strip of notices beside the war-effort button.

#include <vector>

namespace VantoEngine
{
class Sprite;
class Transform;
} // namespace VantoEngine

namespace Game::Authoring
{
class NotificationsBuilder
{
public:
    // The trays (NotificationsBuilder.cpp); adds the icons they draw to `icons`.
    static void BuildNotificationTrays(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite,
                                       std::vector<VantoEngine::Sprite*>& icons);
    // The icon strip right of the war-effort button (NotificationIconStripBuilder.cpp).
    static void BuildIconStrip(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite);
    // The ticker of the newest report at the foot of the HUD (NotificationTickerBuilder.cpp).
    static void BuildNotificationTicker(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite);
    // The banner of the newest report at the top of the HUD (NotificationBannerBuilder.cpp).
    static void BuildNotificationBanner(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite);
    // The bars with the trays' pictures, and the catalogue of their styles (NotificationBarsBuilder.cpp).
    static void BuildNotificationBars(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite,
                                      const std::vector<VantoEngine::Sprite*>& trayIcons);
};
} // namespace Game::Authoring
