#pragma once

// The layout of the nation choice. The palette, sizes and fonts, and the numbers more than one family uses, are
// Theme.h's. The family's builders read these, and its pixel tests compute their expected colours from them.

#include "Game/UI/Authoring/Theme.h"

namespace Game::Authoring::Theme
{
// The nation choice: the window over the whole canvas, the list panel down its left side (the scenario
// buttons at its top, the nations in one column of rows below them, the focused nation's two ratings at
// its foot), the play and back buttons below.
constexpr float kChoiceScenarioWidth = 236.0f;
constexpr float kChoiceScenarioHeight = 56.0f;
constexpr float kChoiceNationWidth = 236.0f;
constexpr float kChoiceNationHeight = 36.0f;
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
// The list's panel between the two strips, and its content's inset.
constexpr float kChoiceListInset = 12.0f;
constexpr VantoEngine::Rect ChoiceListRect()
{
    return {16.0f, kChoiceBottomStripHeight + 8.0f, kChoiceNationWidth + 2.0f * kChoiceListInset,
            kChoiceContentTop - kChoiceBottomStripHeight - 16.0f};
}
constexpr float kChoiceListTop = kChoiceContentTop - 8.0f - kChoiceListInset;
constexpr VantoEngine::Rect ChoiceScenarioRect()
{
    return {16.0f + kChoiceListInset, kChoiceListTop - 2.0f * kChoiceScenarioHeight - 8.0f, kChoiceScenarioWidth,
            2.0f * kChoiceScenarioHeight + 8.0f};
}
// A caption over each of the focused nation's two star rows.
constexpr float kChoiceRatingCaptionHeight = 20.0f;
// The column of nation rows below the scenarios, down to the ratings.
constexpr VantoEngine::Rect ChoiceGridRect()
{
    return {16.0f + kChoiceListInset, 200.0f, kChoiceNationWidth,
            kChoiceListTop - 2.0f * kChoiceScenarioHeight - 16.0f - 200.0f};
}
constexpr VantoEngine::Rect ChoiceFirstStarsRect()
{
    return {16.0f + kChoiceListInset, 124.0f, 110.0f, 24.0f};
}
constexpr VantoEngine::Rect ChoiceSecondStarsRect()
{
    return {16.0f + kChoiceListInset + 126.0f, 124.0f, 110.0f, 24.0f};
}
// The chosen row's mark: a strip along its left edge in the selection colour.
constexpr float kChoiceChosenMarkWidth = 6.0f;
constexpr VantoEngine::Color kChoiceChosenColour = kToggleOnColour;
// Padding (left, right, top, bottom) of the column: narrow for four nations or fewer, wide for more.
constexpr int kChoiceNarrowPadding[4] = {0, 0, 8, 0};
constexpr int kChoiceWidePadding[4] = {0, 0, 2, 0};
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
// The focused nation's briefing down the right side, above the play button: its title, a row of toggles (the
// scenario's own, then one per briefing entry) and the text below them.
constexpr VantoEngine::Rect ChoiceBriefingRect()
{
    return {kReferenceWidth - 16.0f - 300.0f, 152.0f, 300.0f, 428.0f};
}
// Under the briefing, over the bottom strip: the focused nation's customisation.
constexpr VantoEngine::Rect ChoiceCustomiseRect()
{
    return {kReferenceWidth - 16.0f - 300.0f, 100.0f, 300.0f, kChoiceButtonHeight};
}
constexpr float kChoiceBriefingInset = 10.0f;
constexpr float kChoiceBriefingTitleHeight = 28.0f;
// Two toggles a row, in two rows: a title as long as "Das Königreich Aster" keeps its words whole on two
// lines of the smaller type beside the icon.
constexpr float kChoiceBriefingToggleGap = 4.0f;
constexpr float kChoiceBriefingToggleWidth = (300.0f - 2.0f * kChoiceBriefingInset - kChoiceBriefingToggleGap) / 2.0f;
constexpr float kChoiceBriefingToggleHeight = 36.0f;
constexpr int kChoiceBriefingToggleRows = 2;
constexpr int kChoiceBriefingToggleFontSize = 12;
constexpr float kChoiceBriefingOnMarkHeight = 4.0f;
constexpr float kChoiceBriefingScrollbarWidth = 12.0f;
// The focused nation's objective-set choice on the bottom strip between the back and play buttons: its toggles
// in a row, the chosen set's title and description under them.
constexpr VantoEngine::Rect ChoiceObjectiveSetRect()
{
    return {200.0f, 4.0f, kReferenceWidth - 400.0f, kChoiceBottomStripHeight - 8.0f};
}
constexpr float kChoiceObjectiveSetInset = 4.0f;
constexpr float kChoiceObjectiveSetToggleWidth = 150.0f;
constexpr float kChoiceObjectiveSetToggleHeight = 40.0f;
constexpr float kChoiceObjectiveSetCheckHeight = 4.0f;
constexpr float kChoiceObjectiveSetTitleWidth = 150.0f;
} // namespace Game::Authoring::Theme
