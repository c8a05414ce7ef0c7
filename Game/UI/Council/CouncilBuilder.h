#pragma once

#include <vector>

// The council's resolution confirmation window, its window and its HUD button.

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
    // With the council window on the widget kit beside it (CouncilKitBuilder.cpp).
    static void BuildCouncilWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    static void BuildCouncilWindowKit(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    // Beside the module button; its icon joins the HUD's icons.
    static void BuildCouncilButton(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite,
                                   std::vector<VantoEngine::Sprite*>& icons);
};
} // namespace Game::Authoring
