#pragma once

// The objectives screens: the objectives window with its slot prototypes, the objective completed
// window, the tracker dialog with its row prototype, and the HUD's objectives button with its indicator.

#include <vector>

namespace VantoEngine
{
class Sprite;
class Transform;
} // namespace VantoEngine

namespace Game::Authoring
{
class ObjectivesBuilder
{
public:
    static void BuildObjectivesWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    static void BuildObjectiveCompletedWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    static void BuildObjectiveTracker(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite);
    static void BuildObjectivesButton(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite,
                                      std::vector<VantoEngine::Sprite*>& icons);
};
} // namespace Game::Authoring
