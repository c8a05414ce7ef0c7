#pragma once

// The bloc proposal dialog behind the nation ring's bloc button.

namespace VantoEngine
{
class Sprite;
class Transform;
} // namespace VantoEngine

namespace Game::Authoring
{
class BlocsBuilder
{
public:
    static void BuildBlocProposalWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
};
} // namespace Game::Authoring
