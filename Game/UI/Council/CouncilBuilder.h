#pragma once

// The council's resolution confirmation window.

namespace VantoEngine
{
class Sprite;
class Transform;
} // namespace VantoEngine

namespace Game::Authoring
{
class CouncilBuilder
{
public:
    static void BuildResolutionConfirmWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
};
} // namespace Game::Authoring
