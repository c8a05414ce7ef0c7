#pragma once

// The tutorial window and the screen registry it registers with.

namespace VantoEngine
{
class Sprite;
class Transform;
} // namespace VantoEngine

namespace Game::Authoring
{
class TutorialsBuilder
{
public:
    static void BuildTutorialWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
};
} // namespace Game::Authoring
