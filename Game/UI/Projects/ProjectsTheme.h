#pragma once

// The layout of the project window. The palette, sizes and fonts, and the numbers more than one family uses, are
// Theme.h's. The family's builders read these, and its pixel tests compute their expected colours from them.

#include "Game/UI/Authoring/Theme.h"

namespace Game::Authoring::Theme
{
// The project window's rows and action icons, and its build row's busy and unmet colours.
constexpr float kProjectRowHeight = 32.0f;
constexpr float kProjectIconWidth = 120.0f;
constexpr VantoEngine::Color kProjectBusyColour{0.45f, 0.45f, 0.45f, 1.0f};
constexpr VantoEngine::Color kProjectUnmetColour{0.90f, 0.25f, 0.20f, 1.0f};
} // namespace Game::Authoring::Theme
