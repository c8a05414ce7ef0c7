#pragma once

// The peace window with its tabs and term row template, and the province pick window.

namespace VantoEngine
{
class Sprite;
class Transform;
} // namespace VantoEngine

namespace Game::Authoring
{
class PeaceBuilder
{
public:
    static void BuildPeaceWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
};
} // namespace Game::Authoring
