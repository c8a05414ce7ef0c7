#pragma once

// One tray of alerts per channel at the HUD's right edge; adds the icons it draws to `icons`.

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
    static void BuildNotificationTrays(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite,
                                       std::vector<VantoEngine::Sprite*>& icons);
};
} // namespace Game::Authoring
