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
    // The rings' round faces and frames are drawn sprites of their own, kept with the icons.
    static void BuildActionRings(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite,
                                 std::vector<VantoEngine::Sprite*>& icons);
};
} // namespace Game::Authoring
