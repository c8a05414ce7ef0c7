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
    // A running contest's standings: title and texts, place rows beside their reward icons, the
    // player's entry, the days-left bar and a close button.
    static void BuildRankingWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
};
} // namespace Game::Authoring
