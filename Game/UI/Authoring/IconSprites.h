#pragma once

// The HUD's icons, drawn when the scene is built: white shapes on a clear square, tinted by the image
// that shows them, so a button reads without art of its own.

namespace VantoEngine
{
class Sprite;
} // namespace VantoEngine

namespace Game::Authoring
{
enum class Icon
{
    Pause,
    Play,
    Fast,
    Nation,
    Diplomacy,
    War,
    MajorityGroup,
    Political,
    Relations,
    Culture,
    Economy,
    Weight,
    Star,
    Peace,
};

// A new sprite of the icon (one texture each), named for it.
VantoEngine::Sprite* IconSprite(Icon icon);
} // namespace Game::Authoring
