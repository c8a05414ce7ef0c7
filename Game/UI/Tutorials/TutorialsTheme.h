#pragma once

// The layout of the tutorial window. The palette, sizes and fonts, and the numbers more than one family uses,
// are Theme.h's. The family's builders read these, and its pixel tests compute their expected colours from them.

#include "Game/UI/Authoring/Theme.h"

namespace Game::Authoring::Theme
{
// The tutorial window: picture, page buttons and counter in its bottom row, the don't-show toggle.
constexpr float kTutorialPictureSize = 128.0f;
constexpr float kTutorialButtonWidth = 96.0f;
constexpr float kTutorialButtonHeight = 36.0f;
constexpr float kTutorialToggleSize = 28.0f;
constexpr float kTutorialFadeSeconds = 0.2f;
} // namespace Game::Authoring::Theme
