#pragma once

// The layout of the nation screens: the nation record window's choice panels and the stage cards. The palette,
// sizes and fonts, and the numbers more than one family uses, are Theme.h's. The family's builders read these,
// and its pixel tests compute their expected colours from them.

#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Items/ItemsTheme.h"
#include "Game/UI/Notifications/NotificationsTheme.h"

namespace Game::Authoring::Theme
{
// The nation record window: its three choice panels side by side in the queued window's panel, each
// with its three figure boxes over its entry rows, under the window's heading.
constexpr float kChoiceMargin = 12.0f;
constexpr float kChoiceHeadingHeight = 20.0f;
constexpr float kChoicePanelWidth = (kReferenceWidth / 2.0f - 4.0f * kChoiceMargin) / 3.0f;
constexpr float kChoicePanelHeight = kReferenceHeight / 2.0f - 2.0f * kChoiceMargin - kChoiceHeadingHeight;
constexpr float kChoiceBoxHeight = 24.0f;
constexpr float kChoiceRowHeight = 20.0f;
constexpr float kChoiceIconSize = 16.0f;
// The figures' column at the right of a box or row; its name or title takes the rest of the width.
constexpr float kChoiceValueWidth = 28.0f;
// A row's figure is a weight with its sign and two decimals ("+0.27"): a narrower label wraps it and
// shows only its whole part. The boxes and rows sit closer to the panel's sides than the panels to each
// other, so that the longest stat name still fits beside such a figure.
constexpr float kChoiceRowValueWidth = 44.0f;
constexpr float kChoiceInset = 4.0f;
// Each panel names its component in a caption over its figures; the whole panel takes the tap.
constexpr float kChoiceCaptionHeight = 24.0f;
constexpr VantoEngine::Color kChoicePanelColour{0.22f, 0.25f, 0.30f, 1.0f};
constexpr VantoEngine::Rect ChoicePanelRect(int index)
{
    return {kChoiceMargin + static_cast<float>(index) * (kChoicePanelWidth + kChoiceMargin), kChoiceMargin,
            kChoicePanelWidth, kChoicePanelHeight};
}
constexpr VantoEngine::Rect ChoiceHeadingRect()
{
    return {kChoiceMargin, kChoiceMargin + kChoicePanelHeight, kReferenceWidth / 2.0f - 2.0f * kChoiceMargin,
            kChoiceHeadingHeight};
}
// A stage card: its name, then one line per figure (caption left, value right); the overview's cards
// side by side. Values short of their need in the short colour.
constexpr float kStageCardWidth = 220.0f;
constexpr float kStageCardHeight = 236.0f;
// The strips of a card the overview adds for a stage beyond its own cards.
constexpr float kStageSelectStripWidth = 6.0f;
constexpr float kStageCardLineHeight = 24.0f;
constexpr float kStageCardGap = 16.0f;
constexpr VantoEngine::Color kStageCardColour{0.20f, 0.24f, 0.32f, 1.0f};
constexpr VantoEngine::Color kStageCardShortColour{0.90f, 0.40f, 0.35f, 1.0f};
// The Stages screen: the summary's lines over the ladder's action cards (a stage card with its
// button below), centred on the screen. The cards' three state colours, one set each.
constexpr float kStagesMargin = 16.0f;
constexpr float kStagesTitleHeight = 32.0f;
constexpr float kStagesSummaryLine = 24.0f;
constexpr float kStageActionButtonHeight = 32.0f;
constexpr float kStageActionCardHeight = kStageCardHeight + kStageActionButtonHeight + 8.0f;
constexpr int kStagesLadderCards = 3;
constexpr float kStagesWidth = kStageCardGap + kStagesLadderCards * (kStageCardWidth + kStageCardGap);
constexpr float kStagesHeight = 3.0f * kStagesMargin + kStagesTitleHeight + 3.0f * kStagesSummaryLine +
                                kStageActionCardHeight + kStageActionButtonHeight + kStagesMargin;
constexpr VantoEngine::Rect StagesWindowRect()
{
    return {(kReferenceWidth - kStagesWidth) / 2.0f, (kReferenceHeight - kStagesHeight) / 2.0f, kStagesWidth,
            kStagesHeight};
}
constexpr VantoEngine::Color kStageStartableColour{0.25f, 0.55f, 0.35f, 1.0f};
constexpr VantoEngine::Color kStageRunningColour{0.30f, 0.45f, 0.75f, 1.0f};
constexpr VantoEngine::Color kStageUnavailableColour{0.35f, 0.35f, 0.38f, 1.0f};
// The option chooser on the HUD, a bar at the bottom between the tabs and the fade slider: the master
// toggle and its state caption, the option rows side by side, the reset button at the right end. A row
// is its option's icon and name over a mark that shows while the row is on.
constexpr float kOptionChooserLeft = 300.0f;
// Above the news ticker, which runs along the foot of the screen under it.
constexpr float kOptionChooserBottom = kCategoryMargin + kTickerHeight + kCategoryMargin;
constexpr float kOptionChooserWidth = 500.0f;
constexpr float kOptionChooserHeight = 48.0f;
constexpr float kOptionInset = 4.0f;
constexpr float kOptionControlSize = kOptionChooserHeight - 2.0f * kOptionInset;
constexpr float kOptionStateWidth = 72.0f;
constexpr float kOptionResetWidth = 64.0f;
constexpr float kOptionRowWidth = 96.0f;
constexpr float kOptionIconSize = 20.0f;
constexpr float kOptionMarkHeight = 4.0f;
constexpr VantoEngine::Color kOptionChooserColour = kWindowColour;
constexpr VantoEngine::Color kOptionRowColour = kButtonColour;
constexpr VantoEngine::Color kOptionMarkColour = kToggleOnColour;
constexpr VantoEngine::Rect OptionChooserRect()
{
    return {kOptionChooserLeft, kOptionChooserBottom, kOptionChooserWidth, kOptionChooserHeight};
}
constexpr VantoEngine::Rect OptionMasterRect()
{
    return {kOptionInset, kOptionInset, kOptionControlSize, kOptionControlSize};
}
constexpr VantoEngine::Rect OptionStateRect()
{
    return {2.0f * kOptionInset + kOptionControlSize, kOptionInset, kOptionStateWidth, kOptionControlSize};
}
constexpr VantoEngine::Rect OptionRowsRect()
{
    const float left = 3.0f * kOptionInset + kOptionControlSize + kOptionStateWidth;
    return {left, kOptionInset, kOptionChooserWidth - left - 2.0f * kOptionInset - kOptionResetWidth,
            kOptionControlSize};
}
constexpr VantoEngine::Rect OptionResetRect()
{
    return {kOptionChooserWidth - kOptionInset - kOptionResetWidth, kOptionInset, kOptionResetWidth,
            kOptionControlSize};
}
} // namespace Game::Authoring::Theme

namespace Game::Authoring::Theme
{
// The module overview, centred: its title line beside the close button over the entries' grid of two
// columns; the HUD's button that opens it, left of the separatism button's place below the alert bars.
constexpr float kModuleOverviewWidth = 560.0f;
constexpr float kModuleOverviewHeight = 600.0f;
constexpr float kModuleOverviewMargin = 16.0f;
constexpr float kModuleOverviewTitleHeight = 32.0f;
constexpr int kModuleOverviewColumns = 2;
constexpr float kModuleOverviewRowHeight = 18.0f;
constexpr VantoEngine::Rect ModuleOverviewRect()
{
    return {(kReferenceWidth - kModuleOverviewWidth) / 2.0f, (kReferenceHeight - kModuleOverviewHeight) / 2.0f,
            kModuleOverviewWidth, kModuleOverviewHeight};
}
constexpr float kModuleButtonSize = 40.0f;
constexpr VantoEngine::Rect ModuleWindowButtonRect()
{
    return {kReferenceWidth - kCategoryMargin - kBarButtonSize - kBarGap - kModuleButtonSize,
            kBarTop - static_cast<float>(std::size(kTrayChannels)) * (kBarButtonSize + kBarGap) - kModuleButtonSize,
            kModuleButtonSize, kModuleButtonSize};
}
// The nation action button: the module button's size, five places to its left (the objectives, council,
// bloc and integration buttons take the places between).
inline VantoEngine::Rect NationActionButtonRect()
{
    const VantoEngine::Rect module = ModuleWindowButtonRect();
    return {module.get_x() - 5.0f * (8.0f + kModuleButtonSize), module.get_y(), kModuleButtonSize, kModuleButtonSize};
}
// The relation of the focused nation toward the player's: one place left of the nation action button.
inline VantoEngine::Rect NationRelationLabelRect()
{
    const VantoEngine::Rect button = NationActionButtonRect();
    return {button.get_x() - 8.0f - kModuleButtonSize, button.get_y(), kModuleButtonSize, kModuleButtonSize};
}

// The nation ranking's window, centred: the title over the ten column headers (the name first) and the
// scrolling rows.
constexpr float kNationRankingWidth = 1000.0f;
constexpr float kNationRankingHeight = 560.0f;
constexpr float kNationRankingMargin = 12.0f;
constexpr float kNationRankingTitleHeight = 32.0f;
constexpr float kNationRankingHeaderHeight = 28.0f;
constexpr float kNationRankingRowHeight = 26.0f;
constexpr float kNationRankingNameWidth = 184.0f;
constexpr float kNationRankingFigureWidth = 88.0f;
constexpr VantoEngine::Color kNationRankingRowColour = kItemListRowColour;
constexpr VantoEngine::Color kNationRankingPlayerRowColour = kPlayerListRowColour;
constexpr VantoEngine::Rect NationRankingRect()
{
    return {(kReferenceWidth - kNationRankingWidth) / 2.0f, (kReferenceHeight - kNationRankingHeight) / 2.0f,
            kNationRankingWidth, kNationRankingHeight};
}

// The nation directory, centred: the title over the nations (left) and the player's items (right).
constexpr float kNationDirectoryMargin = 12.0f;
constexpr float kNationDirectoryTitleHeight = 32.0f;
constexpr float kNationDirectoryNationWidth = kNationRankingNameWidth + 8.0f;
constexpr float kNationDirectoryItemWidth =
    kItemListNameWidth + 3.0f * kItemListNumberWidth + kItemListOpenWidth + 8.0f;
constexpr float kNationDirectoryWidth =
    kNationDirectoryNationWidth + kNationDirectoryItemWidth + 3.0f * kNationDirectoryMargin;
constexpr float kNationDirectoryHeight = 520.0f;
constexpr VantoEngine::Rect NationDirectoryRect()
{
    return {(kReferenceWidth - kNationDirectoryWidth) / 2.0f, (kReferenceHeight - kNationDirectoryHeight) / 2.0f,
            kNationDirectoryWidth, kNationDirectoryHeight};
}
// The level decision window: its header over a column of answer buttons, one button high each.
constexpr float kLevelDecisionWidth = 420.0f;
constexpr float kLevelDecisionMargin = 16.0f;
constexpr float kLevelDecisionHeaderHeight = 32.0f;
constexpr float kLevelDecisionButtonHeight = 36.0f;
constexpr float kLevelDecisionGap = 6.0f;
constexpr int kLevelDecisionAnswers = 5;
// The clear cover over the whole screen under the decision's panel (it only takes the taps).
constexpr VantoEngine::Color kLevelDecisionCoverColour{0.0f, 0.0f, 0.0f, 0.0f};
constexpr float kLevelDecisionHeight = 3.0f * kLevelDecisionMargin + kLevelDecisionHeaderHeight +
                                       kLevelDecisionAnswers * (kLevelDecisionButtonHeight + kLevelDecisionGap);
constexpr VantoEngine::Rect LevelDecisionRect()
{
    return {(kReferenceWidth - kLevelDecisionWidth) / 2.0f, (kReferenceHeight - kLevelDecisionHeight) / 2.0f,
            kLevelDecisionWidth, kLevelDecisionHeight};
}
// The Economy screen: a captioned row per figure, the category bars two thin bars (value over limit)
// beside their numbers and card buttons. Its eleven rows in lines of 18 with gaps of 1, the level decision's
// button at the end of the balance row, fit the category window's content area (lines of 28 with gaps of 4
// ran the rows from the balance down past the window's bottom); the bars take the width the numbers leave.
constexpr float kEconomyLine = 18.0f;
constexpr float kEconomyGap = 1.0f;
// The caption's column: its label, then a gap before the figures, so that the longest caption
// ("Bevölkerungswachstum") ends clear of its value.
constexpr float kEconomyCaptionGap = 8.0f;
constexpr float kEconomyCaptionWidth = 172.0f + kEconomyCaptionGap;
constexpr float kEconomyNumberWidth = 80.0f;
constexpr float kEconomyBarHeight = 6.0f;
// The standard-funds button on the cash row, right of the cash figure.
constexpr float kEconomyFundsButtonWidth = 140.0f;

// The caption columns and buttons are as wide as their longest text in either table (the German ones,
// measured in the game's font: "Schulden / Wirtschaft", "Niedrigste", "Bevölkerungswachstum",
// "Bindungen gegen Stufenschwelle"); the bars give up the width, each screen within the 440 pixels of
// the category window's content.
// The Overview screen: its rows (civilisations, the enemies over two lines, the rank, the state set's level
// with its markers and buttons, budget and capability, the two ratios, the three level modules) in lines of
// 18 with gaps of 1 fill the category window's content area, so the shown nation's flag, name, primary
// civilisation and traits take a second page (the window cannot grow at 1024 x 768: the HUD's badges and
// buttons lie below it), its button and the first's square at the heading's end; the level panel window,
// one page per level module.
constexpr float kOverviewLine = 18.0f;
constexpr float kOverviewGap = 1.0f;
constexpr float kOverviewCaptionWidth = 156.0f;
constexpr float kOverviewNumberWidth = 72.0f;
constexpr float kOverviewBarWidth = 56.0f;
constexpr float kOverviewBarHeight = 8.0f;
constexpr float kOverviewMarkerSize = 8.0f;
constexpr float kOverviewButtonWidth = 74.0f;
constexpr float kOverviewFlagWidth = 36.0f;
constexpr float kOverviewPageButtonSize = 32.0f;
constexpr VantoEngine::Color kLevelMetColour = kTextColour;
constexpr VantoEngine::Color kLevelShortColour = kCostShortColour;
constexpr float kLevelPanelWidth = 360.0f;
constexpr float kLevelPanelHeight = 140.0f;
constexpr VantoEngine::Rect LevelPanelRect()
{
    return {(kReferenceWidth - kLevelPanelWidth) / 2.0f, (kReferenceHeight - kLevelPanelHeight) / 2.0f,
            kLevelPanelWidth, kLevelPanelHeight};
}

// The Budget screen in the category window: stacked rows of a caption and a value (or a bar), the rate's
// slider and its bounds' bars over the same range of rates.
constexpr float kBudgetLineHeight = 24.0f;
constexpr float kBudgetGap = 8.0f;
constexpr float kBudgetCaptionWidth = 240.0f;
constexpr float kBudgetValueWidth = 160.0f;
constexpr float kBudgetSliderWidth = 200.0f;
constexpr float kBudgetRateMinimum = 0.0f;
constexpr float kBudgetRateMaximum = 1.0f;
// The row of effect icons under the rate: the rate's and the free budget's lines, one square icon each.
constexpr float kBudgetEffectIconSize = 24.0f;
constexpr float kBudgetEffectGap = 4.0f;
constexpr VantoEngine::Color kBudgetEffectIconColour{0.85f, 0.75f, 0.35f, 1.0f};
// The nation customisation windows (in the queued window's panel): title and subtitle, the name field,
// the flag at twice its pixel size between the template steps, the three colour selectors (a step down,
// the swatch, a step up) and the row of randomise, reset and apply.
constexpr float kCustomiseMargin = 16.0f;
constexpr float kCustomiseRowHeight = 36.0f;
constexpr float kCustomiseFlagScale = 2.0f;
constexpr float kCustomiseStepSize = 40.0f;
constexpr float kCustomiseSwatchWidth = 48.0f;
constexpr float kCustomiseSelectorGap = 40.0f;
constexpr float kCustomiseFlagBottom = 112.0f;
constexpr float kCustomiseSelectorBottom = 64.0f;
// The HUD's button that opens the window: at the left edge, above the bloc badge.
constexpr VantoEngine::Rect CustomiseButtonRect()
{
    return {8.0f, 216.0f, 32.0f, 32.0f};
}
} // namespace Game::Authoring::Theme
