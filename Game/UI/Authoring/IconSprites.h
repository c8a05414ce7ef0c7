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
    // A filled circle the size of the grid: the face of a round button or frame.
    Disc,
    // The unit types' pictures, named as the sample's unit types name their icons.
    Infantry,
    Armour,
    Air,
};

// The unit types' pictures, in the order of the enumeration.
inline constexpr Icon kUnitIcons[] = {Icon::Infantry, Icon::Armour, Icon::Air};

// A new sprite of the icon (one texture each), named for it.
VantoEngine::Sprite* IconSprite(Icon icon);
} // namespace Game::Authoring
