#pragma once

// The nation screens' windows.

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
    // The nation record window with its three choice panels (NationRecordBuilder.cpp).
    static void BuildNationRecordWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    // The Stages screen: the player's stage over the ladder's action cards (StagesBuilder.cpp).
    static void BuildStagesWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    // The player nation's option chooser on the HUD (NationOptionBuilder.cpp).
    static void BuildOptionChooser(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
};
} // namespace Game::Authoring
