#pragma once

// The layout of the nation choice. The palette, sizes and fonts, and the numbers more than one family uses, are
// Theme.h's. The family's builders read these, and its pixel tests compute their expected colours from them.

#include "Game/UI/Authoring/Theme.h"

namespace Game::Authoring::Theme
{
// The nation choice: the window over the whole canvas, the scenario buttons on the left, the nation
// grid in the middle (its padding and spacing by the nation count), the play and back buttons below.
constexpr float kChoiceScenarioWidth = 220.0f;
constexpr float kChoiceScenarioHeight = 56.0f;
constexpr float kChoiceNationWidth = 120.0f;
constexpr float kChoiceNationHeight = 48.0f;
constexpr float kChoiceButtonWidth = 160.0f;
constexpr float kChoiceButtonHeight = 44.0f;
// The panel spans the whole canvas, clear over the map; a strip above this height covers the HUD's top row,
// so that before play no HUD control shows or acts there. Its content keeps below that strip.
constexpr float kChoiceContentTop = 700.0f;
// The strip along the bottom that covers the HUD's category row, the back and play buttons on it.
constexpr float kChoiceBottomStripHeight = 92.0f;
constexpr VantoEngine::Rect ChoicePanelRect()
{
    return {0.0f, 0.0f, kReferenceWidth, kReferenceHeight};
}
constexpr VantoEngine::Rect ChoiceScenarioRect()
{
    return {24.0f, 120.0f, kChoiceScenarioWidth, kChoiceContentTop - 144.0f};
}
// A caption over each of the focused nation's two star rows.
constexpr float kChoiceRatingCaptionHeight = 20.0f;
constexpr VantoEngine::Rect ChoiceGridRect()
{
    return {260.0f, 200.0f, 720.0f, 360.0f};
}
// Padding (left, right, top, bottom) of the grid: narrow for four nations or fewer, wide for more.
constexpr int kChoiceNarrowPadding[4] = {60, 60, 40, 0};
constexpr int kChoiceWidePadding[4] = {8, 8, 16, 0};
constexpr float kChoiceNarrowSpacing = 29.0f;
constexpr float kChoiceWideSpacing = 4.0f;
constexpr VantoEngine::Rect ChoicePlayRect()
{
    return {kReferenceWidth - 24.0f - kChoiceButtonWidth, 24.0f, kChoiceButtonWidth, kChoiceButtonHeight};
}
constexpr VantoEngine::Rect ChoiceBackRect()
{
    return {24.0f, 24.0f, kChoiceButtonWidth, kChoiceButtonHeight};
}
} // namespace Game::Authoring::Theme
