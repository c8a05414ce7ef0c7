#pragma once

// The layout and colours of the scenario result window: title, text and picture above a column of
// ranking rows (flag, place, name, economy), the three buttons below.

#include "Game/UI/Authoring/Theme.h"

namespace Game::Authoring::Theme
{
constexpr float kScenarioResultWidth = 520.0f;
constexpr float kScenarioResultHeight = 600.0f;
constexpr float kScenarioResultImageHeight = 120.0f;
constexpr float kResultRowHeight = 28.0f;
constexpr float kResultRowGap = 2.0f;
// Room for the longest ranking the scenario data asks for with the player's row after it.
constexpr int kScenarioResultRowsShown = 11;
constexpr VantoEngine::Color kResultRowOtherColour{0.20f, 0.23f, 0.28f, 1.0f};
constexpr VantoEngine::Color kResultRowPlayerColour{0.55f, 0.45f, 0.15f, 1.0f};
// The contest standings: place rows on the left, each place's reward icons beside them on the right.
constexpr float kRankingWidth = 560.0f;
constexpr float kRankingHeight = 420.0f;
constexpr float kRankingRowsWidth = 300.0f;
constexpr float kRankingIconWidth = 110.0f;
constexpr int kRankingRowsShown = 6;
constexpr VantoEngine::Color kRankingBarColour{0.35f, 0.60f, 0.35f, 1.0f};
constexpr VantoEngine::Rect RankingRect()
{
    return {(kReferenceWidth - kRankingWidth) / 2.0f, (kReferenceHeight - kRankingHeight) / 2.0f, kRankingWidth,
            kRankingHeight};
}
constexpr VantoEngine::Rect ScenarioResultRect()
{
    return {(kReferenceWidth - kScenarioResultWidth) / 2.0f, (kReferenceHeight - kScenarioResultHeight) / 2.0f,
            kScenarioResultWidth, kScenarioResultHeight};
}
} // namespace Game::Authoring::Theme
