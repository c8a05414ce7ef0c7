#pragma once

// The scenario result window with its ranking row prototype.

namespace VantoEngine
{
class Sprite;
class Transform;
} // namespace VantoEngine

namespace Game::Authoring
{
class ScenarioResultBuilder
{
public:
    static void BuildScenarioResultWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
};
} // namespace Game::Authoring
