#pragma once

// The nation and province action rings in the HUD canvas; the rings add the icons they draw to `icons`.

#include <vector>

namespace VantoEngine
{
class Sprite;
class Transform;
} // namespace VantoEngine

namespace Game::Authoring
{
class ActionRingBuilder
{
public:
    static void BuildActionRings(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite,
                                 std::vector<VantoEngine::Sprite*>& icons);
};
} // namespace Game::Authoring
