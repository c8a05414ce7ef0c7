#pragma once

// The nation and province action rings in the HUD canvas; the rings add the icons they draw to `icons`.

#include <vector>

#include "ScriptingAPI/Math/Rect.h"

namespace VantoEngine
{
class Sprite;
class Transform;
} // namespace VantoEngine

namespace Game
{
class GameButton;
} // namespace Game

namespace Game::Authoring
{
class ActionRingBuilder
{
public:
    // The rings' round faces and frames are drawn sprites of their own, kept with the icons.
    static void BuildActionRings(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite,
                                 std::vector<VantoEngine::Sprite*>& icons);
    // A kit button of the game at the rectangle: a white face tinted by its state, a hover source, and
    // (when `tweened`) a fade that shows and hides it.
    static GameButton* BuildGameButton(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect,
                                       VantoEngine::Sprite* sprite, bool tweened);
};
} // namespace Game::Authoring
