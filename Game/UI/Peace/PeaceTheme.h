#pragma once

// The layout of the peace window and its province pick. The palette, sizes and fonts, and the numbers more than
// one family uses, are Theme.h's. The family's builders read these, and its pixel tests compute their expected
// colours from them.

#include "Game/UI/Authoring/Theme.h"

namespace Game::Authoring::Theme
{
// The peace window: title and subtitle, both nations with their flags and values, the balance bar
// (coloured from red at -100 to green at +100) with its number and the cost, the three tabs, each
// tab's content (term rows on the left, the totals on the right) and the confirm and reject buttons
// with the waiting marker between them. The province pick window stands at the left edge, off the map's
// middle, with the worth, the chosen names and its two buttons.
constexpr float kPeaceWindowWidth = 800.0f;
constexpr float kPeaceWindowHeight = 640.0f;
constexpr float kPeaceLine = 28.0f;
constexpr float kPeaceTabWidth = 180.0f;
constexpr float kPeaceTabStripHeight = 4.0f;
constexpr float kPeaceBarWidth = 300.0f;
constexpr float kPeaceTotalsWidth = 180.0f;
constexpr float kPeaceTermRowHeight = 52.0f;
constexpr float kPeaceFigureWidth = 40.0f;
// The panel shrinks round its selected tab's content, never below this many lines of it.
constexpr float kPeaceMinContentLines = 3.0f;
constexpr VantoEngine::Color kPeaceBalanceLowColour{1.0f, 0.0f, 0.0f, 1.0f};
constexpr VantoEngine::Color kPeaceBalanceHighColour{0.0f, 1.0f, 0.0f, 1.0f};
constexpr VantoEngine::Color kPeaceWaitingColour{0.95f, 0.80f, 0.30f, 1.0f};
constexpr VantoEngine::Rect PeaceWindowRect()
{
    return {(kReferenceWidth - kPeaceWindowWidth) / 2.0f, (kReferenceHeight - kPeaceWindowHeight) / 2.0f,
            kPeaceWindowWidth, kPeaceWindowHeight};
}
constexpr float kPeacePickWidth = 280.0f;
constexpr float kPeacePickHeight = 220.0f;
// At the right edge: the pick brings the category window to the province list on the left.
constexpr VantoEngine::Rect PeacePickRect()
{
    return {kReferenceWidth - kPeacePickWidth - 16.0f, (kReferenceHeight - kPeacePickHeight) / 2.0f, kPeacePickWidth,
            kPeacePickHeight};
}
} // namespace Game::Authoring::Theme
