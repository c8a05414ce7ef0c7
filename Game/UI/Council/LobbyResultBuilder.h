#pragma once

// The lobbying result over the main canvas's centre.

namespace VantoEngine
{
class Sprite;
class Transform;
} // namespace VantoEngine

namespace Game::Authoring
{
class LobbyResultBuilder
{
public:
    static void Build(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
};
} // namespace Game::Authoring
