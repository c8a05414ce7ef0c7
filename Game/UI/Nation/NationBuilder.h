#pragma once

// The nation record window with its three choice panels (NationRecordBuilder.cpp).

namespace VantoEngine
{
class Sprite;
class Transform;
} // namespace VantoEngine

namespace Game::Authoring
{
class NationBuilder
{
public:
    static void BuildNationRecordWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
};
} // namespace Game::Authoring
