#pragma once

// The map-mode window on the HUD canvas; adds the icons it draws to `icons`.

#include <vector>

namespace VantoEngine
{
class Sprite;
class Transform;
} // namespace VantoEngine

namespace Game
{
class MapModeWindow;
} // namespace Game

namespace Game::Authoring
{
class MapModeWindowBuilder
{
public:
    static MapModeWindow* BuildMapModeWindow(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite,
                                             std::vector<VantoEngine::Sprite*>& icons);
};
} // namespace Game::Authoring
