#pragma once

// The layout of the map's action rings. The palette, sizes and fonts, and the numbers more than one family uses,
// are Theme.h's. The family's builders read these, and its pixel tests compute their expected colours from them.

#include "Game/UI/Authoring/Theme.h"

namespace Game::Authoring::Theme
{
// The map's action rings: button size, the radius for one to five visible buttons (a straight line
// through the first and the last), the easing speed.
constexpr float kRingButtonSize = 48.0f;
constexpr float kRingIconInset = 6.0f;
constexpr float kRingRadiusOne = 56.0f;
constexpr float kRingRadiusFive = 88.0f;
constexpr float kRingRadiusSpeed = 20.0f;
constexpr float kRingSmallScreenScale = 0.8f;
// The construction buttons' marker of a building that stands.
constexpr VantoEngine::Color kRingBuiltMarkerColour{0.2f, 0.7f, 0.3f, 1.0f};
} // namespace Game::Authoring::Theme
