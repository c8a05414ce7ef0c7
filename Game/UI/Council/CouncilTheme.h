#pragma once

// The layout of the council's resolution confirmation, its window and its HUD button. The palette, sizes and fonts, and
// the numbers more than one family uses, are Theme.h's. The family's builders read these, and its pixel tests compute
// their expected colours from them.

#include <cstdint>

#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Nation/NationTheme.h"

namespace Game::Authoring::Theme
{
constexpr float kResolutionConfirmWidth = 360.0f;
constexpr float kResolutionConfirmHeight = 220.0f;
constexpr VantoEngine::Rect ResolutionConfirmRect()
{
    return {(kReferenceWidth - kResolutionConfirmWidth) / 2.0f, (kReferenceHeight - kResolutionConfirmHeight) / 2.0f,
            kResolutionConfirmWidth, kResolutionConfirmHeight};
}

// The council window: a title, the proposable and in-force lists on the left, the selected row's detail
// panel on the right.
constexpr float kCouncilWindowWidth = 760.0f;
constexpr float kCouncilWindowHeight = 580.0f;
constexpr float kCouncilWindowMargin = 12.0f;
constexpr float kCouncilTitleHeight = 28.0f;
constexpr float kCouncilRowHeight = 24.0f;
constexpr float kCouncilListWidth = 330.0f;
constexpr float kCouncilProposableHeight = 150.0f;
constexpr float kCouncilInForceHeight = 110.0f;
constexpr float kCouncilFlagSize = 20.0f;
constexpr int32_t kCouncilTargetFlagCount = 5;
// The effect icons: a row's squares (and how many the proposable row leaves room for), and the lines of
// a detail panel's list of them, each a picture and its text.
constexpr float kCouncilRowIconSize = 18.0f;
constexpr int32_t kCouncilRowIconCount = 4;
constexpr float kCouncilPanelIconLines = 3.0f;
constexpr VantoEngine::Rect CouncilWindowRect()
{
    return {(kReferenceWidth - kCouncilWindowWidth) / 2.0f, (kReferenceHeight - kCouncilWindowHeight) / 2.0f,
            kCouncilWindowWidth, kCouncilWindowHeight};
}
// A row: white, green while selected, grey while the player cannot propose it; its texts dark on it.
constexpr VantoEngine::Color kCouncilRowColour = kUsableColour;
constexpr VantoEngine::Color kCouncilRowSelectedColour{0.35f, 0.80f, 0.40f, 1.0f};
constexpr VantoEngine::Color kCouncilRowBarredColour = kUnusableColour;
constexpr VantoEngine::Color kCouncilRowTextColour = kRunCaptionColour;
constexpr VantoEngine::Color kCouncilPassBarColour = kSliderFillColour;
// A vote's support once it would pass (short of it: the cost-short red).
constexpr VantoEngine::Color kCouncilPassingColour{0.30f, 0.70f, 0.35f, 1.0f};
constexpr float kCouncilActiveHeight = 110.0f;
// The members: the election and seats line over two columns of member flags (eight seats fit).
constexpr float kCouncilMembersHeight = 120.0f;

// The lobbying result: a title over one row per seat.
constexpr float kLobbyResultWidth = 440.0f;
constexpr float kLobbyResultHeight = 320.0f;
constexpr const char* kLobbyResultTitleKey = "council.lobby.title";
constexpr VantoEngine::Rect LobbyResultRect()
{
    return {(kReferenceWidth - kLobbyResultWidth) / 2.0f, (kReferenceHeight - kLobbyResultHeight) / 2.0f,
            kLobbyResultWidth, kLobbyResultHeight};
}

// The council button: the module button's size, two places to its left (the objectives button takes the
// place between them).
constexpr float kCouncilButtonGap = 8.0f;
inline VantoEngine::Rect CouncilButtonRect()
{
    const VantoEngine::Rect module = ModuleWindowButtonRect();
    return {module.get_x() - 2.0f * (kCouncilButtonGap + kModuleButtonSize), module.get_y(), kModuleButtonSize,
            kModuleButtonSize};
}
// The indicator's frame around the button, transparent until it pulses.
constexpr float kCouncilIndicatorOutset = 4.0f;
constexpr VantoEngine::Color kCouncilIndicatorColour = kTrayBadgeColour;

// The council window on the widget kit: the council window's place, three sections side by side below
// the title (members, votes, in force), each a grid of one column of rows, a progress bar along the
// bottom.
constexpr float kCouncilKitSectionGap = 8.0f;
constexpr float kCouncilKitRowHeight = 40.0f;
constexpr float kCouncilKitBarHeight = 12.0f;
constexpr float CouncilKitSectionWidth()
{
    return (kCouncilWindowWidth - 2.0f * kCouncilWindowMargin - 2.0f * kCouncilKitSectionGap) / 3.0f;
}
} // namespace Game::Authoring::Theme
