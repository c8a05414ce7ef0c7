#pragma once

// The layout and colours of the objectives screens: the window's slots, the completed window, the
// tracker dialog's rows and the HUD's objectives button beside the module window button. The palette,
// sizes and fonts are Theme.h's; the pixel tests compute their expected colours from these.

#include <iterator>

#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Nation/NationTheme.h"

namespace Game::Authoring::Theme
{
// The window: a column of slots, each a title line, a text line and a line of rewards and links.
constexpr float kObjectiveSlotHeight = 84.0f;
constexpr float kObjectiveSlotGap = 6.0f;
constexpr float kObjectiveLineHeight = 24.0f;
constexpr float kObjectiveLinkSize = 24.0f;
constexpr VantoEngine::Color kObjectiveSlotColour{0.22f, 0.25f, 0.30f, 1.0f};
constexpr VantoEngine::Color kObjectiveGoalSlotColour{0.26f, 0.24f, 0.18f, 1.0f};
constexpr VantoEngine::Rect ObjectivesWindowRect()
{
    return {kReferenceWidth / 4.0f, kReferenceHeight / 6.0f, kReferenceWidth / 2.0f, 2.0f * kReferenceHeight / 3.0f};
}
// The completed window: title, text, four reward lines and the confirm button.
constexpr float kObjectiveCompletedWidth = 420.0f;
constexpr float kObjectiveCompletedHeight = 300.0f;
constexpr VantoEngine::Rect ObjectiveCompletedRect()
{
    return {(kReferenceWidth - kObjectiveCompletedWidth) / 2.0f, (kReferenceHeight - kObjectiveCompletedHeight) / 2.0f,
            kObjectiveCompletedWidth, kObjectiveCompletedHeight};
}
// The tracker dialog and its rows: a row is its background, the title at the left, the value and the two
// counters at the right.
constexpr float kTrackerWidth = 320.0f;
constexpr float kTrackerRowHeight = 32.0f;
constexpr float kTrackerCounterWidth = 36.0f;
constexpr VantoEngine::Color kTrackerRowColour{0.20f, 0.36f, 0.30f, 1.0f};
constexpr VantoEngine::Color kTrackerCounterColour{0.85f, 0.55f, 0.15f, 1.0f};
// The HUD button, left of the module window button, and its pulsing marker in its top right corner.
constexpr float kObjectivesButtonSize = 40.0f;
constexpr float kObjectivesMarkerSize = 12.0f;
constexpr VantoEngine::Rect ObjectivesButtonRect()
{
    return {kReferenceWidth - kCategoryMargin - kBarButtonSize - 2.0f * kBarGap - kModuleButtonSize -
                kObjectivesButtonSize,
            kBarTop - static_cast<float>(std::size(kTrayChannels)) * (kBarButtonSize + kBarGap) - kObjectivesButtonSize,
            kObjectivesButtonSize, kObjectivesButtonSize};
}
} // namespace Game::Authoring::Theme
