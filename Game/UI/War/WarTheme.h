#pragma once

// The layout of the war screens: the war notice, the war window with its front action window, the army's window,
// the war effort and the war declaration. The palette, sizes and fonts, and the numbers more than one family
// uses, are Theme.h's. The family's builders read these, and its pixel tests compute their expected colours from
// them.

#include "Game/UI/Authoring/Theme.h"

namespace Game::Authoring::Theme
{
// The war notice: title, preset and details buttons, the details (count and two requirement rows), the
// deployment rows and the answers.
constexpr float kNoticeWidth = 560.0f;
constexpr float kNoticeHeight = 420.0f;
constexpr float kNoticeRowHeight = 28.0f;
constexpr float kUnitRowWidth = 264.0f;
constexpr float kUnitFreeWidth = 36.0f;
// A unit row's type picture, at its left.
constexpr float kUnitIconSize = 20.0f;
constexpr VantoEngine::Rect NoticeRect()
{
    return {(kReferenceWidth - kNoticeWidth) / 2.0f, (kReferenceHeight - kNoticeHeight) / 2.0f, kNoticeWidth,
            kNoticeHeight};
}
constexpr float kNoticePresetFractions[] = {0.0f, 0.5f, 1.0f};
// The side's requirement at the top of the deployment rows: up to three lines over one button.
constexpr float kRequirementRowHeight = 22.0f;
constexpr float kRequirementHeight = 3.0f * kRequirementRowHeight + 8.0f;

// The war window: a header with both sides' names and flags, the title and the balance bar; the two
// deployment panels at the sides, the two order panels between them (the first side's above), the
// peace, war-module, actions and close buttons and the campaign's progress below; the front action
// window over it, its rows on the left and the two sides' stock on the right.
constexpr float kWarWindowWidth = 900.0f;
constexpr float kWarWindowHeight = 680.0f;
constexpr float kWarHeaderHeight = 80.0f;
constexpr float kWarModuleButtonWidth = 100.0f;
constexpr VantoEngine::Color kWarBalanceFillColour{0.80f, 0.25f, 0.20f, 1.0f};
constexpr VantoEngine::Color kWarBalanceTrackColour{0.20f, 0.35f, 0.75f, 1.0f};
constexpr VantoEngine::Color kWarModuleReadyColour{1.0f, 1.0f, 1.0f, 1.0f};
constexpr VantoEngine::Color kWarModuleWaitingColour{0.5f, 0.5f, 0.5f, 1.0f};
constexpr VantoEngine::Color kWarPeaceCooldownColour{0.0f, 0.0f, 0.0f, 0.5f};
constexpr float kWarSideWidth = 260.0f;
// The side panel's rows of the nations taking part in the selected operation.
constexpr int32_t kWarParticipantRows = 3;
constexpr float kOrderPanelWidth = 316.0f;
constexpr float kOrderPanelHeight = 230.0f;
// The frame round the order panel of a side the player acts for, this far out of the panel's edges.
constexpr float kOwnOrderFrameMargin = 4.0f;
// The stalemate line under the balance bar, in the gap above the first order panel's frame.
constexpr float kWarStalemateLineHeight = 16.0f;
constexpr int32_t kWarStalemateFontSize = 12;
constexpr VantoEngine::Color kOwnOrderFrameColour{0.95f, 0.75f, 0.20f, 1.0f};
// The line of the player's completed items between the two order panels.
constexpr float kWarItemsLineHeight = 24.0f;
constexpr float kOrderRowHeight = 24.0f;
constexpr float kOrderIconSize = 24.0f;
// The requirements panel's breakdown tooltip, before it sizes itself to its text.
constexpr float kRequirementTooltipWidth = 160.0f;
constexpr float kRequirementTooltipHeight = 72.0f;
// Centred across, its top a margin below the category tabs' row, which stays to be tapped beside it.
constexpr VantoEngine::Rect WarWindowRect()
{
    return {(kReferenceWidth - kWarWindowWidth) / 2.0f,
            kReferenceHeight - 2.0f * kCategoryMargin - kCategoryTabHeight - kWarWindowHeight, kWarWindowWidth,
            kWarWindowHeight};
}
// The army's window.
constexpr float kWarModuleWindowWidth = 520.0f;
constexpr float kWarModuleWindowHeight = 360.0f;
constexpr VantoEngine::Rect WarModuleWindowRect()
{
    return {(kReferenceWidth - kWarModuleWindowWidth) / 2.0f, (kReferenceHeight - kWarModuleWindowHeight) / 2.0f,
            kWarModuleWindowWidth, kWarModuleWindowHeight};
}
constexpr float kActionWindowWidth = 760.0f;
// In a scenario without help the action window's panel stands this far right of the middle.
constexpr float kWarRecordWindowOffsetX = 140.0f;
constexpr float kActionWindowHeight = 520.0f;
constexpr float kActionRowWidth = 420.0f;
constexpr float kActionRowHeight = 96.0f;
constexpr float kActionRequirementWidth = 100.0f;
constexpr VantoEngine::Rect ActionWindowRect()
{
    return {(kReferenceWidth - kActionWindowWidth) / 2.0f, (kReferenceHeight - kActionWindowHeight) / 2.0f,
            kActionWindowWidth, kActionWindowHeight};
}
constexpr VantoEngine::Color kActionHighlightColour{1.0f, 1.0f, 1.0f, 1.0f};
// The war-effort window: its HUD button beside the category tabs; the overview's cards in one column with the
// cooldown and running-action indicators in their place; a card's title, condition tree and action rows;
// the run button white while usable and grey while not; the action result window.
constexpr VantoEngine::Rect WarEffortButtonRect()
{
    return {kCategoryMargin + 3.0f * (kCategoryTabWidth + kCategoryTabGap),
            kReferenceHeight - kCategoryMargin - kCategoryTabHeight, 112.0f, kCategoryTabHeight};
}
// The HUD's batch icons (in the icon strip right of the war-effort button): each a square with its
// progress filled along its bottom edge and its text beside it.
constexpr float kBatchIconSize = kCategoryTabHeight;
constexpr float kBatchIconTextWidth = 150.0f;
constexpr float kBatchIconWidth = kBatchIconSize + kBatchIconTextWidth;
constexpr float kBatchProgressHeight = 4.0f;
constexpr VantoEngine::Color kBatchProgressColour{0.95f, 0.80f, 0.25f, 1.0f};
// The overview's part of the window; the side column beside it (below) makes up the rest.
constexpr float kWarEffortWidth = 720.0f;
constexpr float kWarEffortSideWidth = 280.0f;
constexpr float kWarEffortWholeWidth = kWarEffortWidth + kWarEffortSideWidth;
constexpr float kWarEffortHeight = 600.0f;
constexpr VantoEngine::Rect WarEffortWindowRect()
{
    return {(kReferenceWidth - kWarEffortWholeWidth) / 2.0f, (kReferenceHeight - kWarEffortHeight) / 2.0f,
            kWarEffortWholeWidth, kWarEffortHeight};
}
constexpr float kWarCardWidth = 680.0f;
constexpr float kWarCardHeight = 240.0f;
constexpr float kWarCardLine = 28.0f;
constexpr float kWarRowWidth = 660.0f;
constexpr float kWarRowHeight = 44.0f;
constexpr float kWarRunWidth = 120.0f;
constexpr float kWarRunHeight = 32.0f;
// The part of the run button left bare of its caption, at its left end.
constexpr float kWarRunBareWidth = 40.0f;
constexpr float kWarConditionSize = 24.0f;
// The war weariness figure at the right of the war-effort window's title: caption and value.
constexpr float kWarWearinessWidth = 240.0f;
// A card's balance bar at its top right: emblem, forces, the fill's track, forces, emblem.
constexpr float kWarCardBalanceWidth = 160.0f;
constexpr float kWarCardBalanceHeight = 32.0f;
constexpr float kWarCardEmblemWidth = 32.0f;
constexpr float kWarCardForcesWidth = 40.0f;
constexpr float kWarCardBalanceGap = 4.0f;
constexpr float kWarCardBalanceGroupWidth =
    2.0f * (kWarCardEmblemWidth + kWarCardForcesWidth) + kWarCardBalanceWidth + 4.0f * kWarCardBalanceGap;
constexpr VantoEngine::Color kWarCardColour{0.22f, 0.25f, 0.30f, 1.0f};
constexpr VantoEngine::Color kSuccessMarkColour{0.30f, 0.70f, 0.35f, 1.0f};
constexpr float kWarResultWidth = 560.0f;
constexpr float kWarResultHeight = 420.0f;
constexpr VantoEngine::Rect WarResultWindowRect()
{
    return {(kReferenceWidth - kWarResultWidth) / 2.0f, (kReferenceHeight - kWarResultHeight) / 2.0f, kWarResultWidth,
            kWarResultHeight};
}
constexpr int kWarEffectViews = 3;
constexpr float kWarEffectLine = 28.0f;
// The war declaration window: a side's column (its strength, its members one a row, its allowance) and the
// captions on its lines.
constexpr float kDeclareSideWidth = 110.0f;
constexpr float kDeclareSideCaptionWidth = 80.0f;
// The war declaration preview: its panel, four member slots a side (flag and name), and its value lines.
constexpr float kPreviewWidth = 520.0f;
constexpr float kPreviewHeight = 360.0f;
constexpr int kPreviewSlots = 4;
constexpr float kPreviewRowHeight = 28.0f;
constexpr float kPreviewFlagWidth = 40.0f;
constexpr float kPreviewSideWidth = 220.0f;
// The unit screens: the order window (a centred panel with the type over its figure lines, the quantity
// over the slider and the two answers), the detail window and the army page's unit list and order queue.
constexpr float kUnitOrderWidth = 360.0f;
constexpr float kUnitOrderHeight = 400.0f;
constexpr float kUnitOrderLine = 28.0f;
constexpr float kUnitOrderCaptionWidth = 160.0f;
constexpr VantoEngine::Rect UnitOrderRect()
{
    return {(kReferenceWidth - kUnitOrderWidth) / 2.0f, (kReferenceHeight - kUnitOrderHeight) / 2.0f, kUnitOrderWidth,
            kUnitOrderHeight};
}
constexpr VantoEngine::Color kUnitOrderShortColour = kCostShortColour;
// The detail window: the type's figures, components and buttons on the left, the deployment filter's
// column of fronts on the right.
constexpr float kUnitDetailWidth = 440.0f;
constexpr float kUnitDetailFilterWidth = 260.0f;
constexpr float kUnitDetailHeight = 480.0f;
constexpr float kUnitDetailFilterRowHeight = 24.0f;
constexpr float kUnitDetailFilterCountWidth = 48.0f;
constexpr VantoEngine::Rect UnitDetailRect()
{
    return {(kReferenceWidth - kUnitDetailWidth - kUnitDetailFilterWidth) / 2.0f,
            (kReferenceHeight - kUnitDetailHeight) / 2.0f, kUnitDetailWidth + kUnitDetailFilterWidth,
            kUnitDetailHeight};
}
constexpr float kUnitComponentSize = 40.0f;
// Beside the type's name while the player may use it.
constexpr float kUnitRequirementMarkerSize = 24.0f;
constexpr VantoEngine::Color kUnitRequirementMetColour = kSliderFillColour;
constexpr float kUnitListRowHeight = 32.0f;
constexpr float kUnitQueueRowHeight = 32.0f;
constexpr VantoEngine::Color kUnitRowDisabledColour{0.45f, 0.45f, 0.45f, 1.0f};
constexpr VantoEngine::Color kUnitQueueBarColour = kSliderFillColour;
// The HUD's tray of the player's running orders on the widget kit, in the bottom left corner beside the
// ticker: up to six rows from its top down.
constexpr float kUnitOrderTrayWidth = 276.0f;
constexpr float kUnitOrderTrayRowHeight = 28.0f;
constexpr int32_t kUnitOrderTrayRows = 6;
constexpr VantoEngine::Rect UnitOrderTrayRect()
{
    return {kCategoryMargin, kCategoryMargin, kUnitOrderTrayWidth,
            static_cast<float>(kUnitOrderTrayRows) * (kUnitOrderTrayRowHeight + 2.0f)};
}

// The war effort's side column, from the top: the nations' ranking (a row per nation: flag, name in the
// row's left half so that its middle stays bare, points at its right end; the player's row in the player's
// colour), the army's panel (points, scaled amount, budget against capacity, a row per running batch, the
// raise and release buttons), the item chips the army waits for, and the flags of the nations at war with
// the player. All in the column's own coordinates, from its bottom left.
constexpr float kSideMargin = 8.0f;
constexpr float kSideInnerWidth = kWarEffortSideWidth - 2.0f * kSideMargin;
constexpr float kSideLine = 22.0f;
constexpr float kRankingCaptionY = 530.0f;
constexpr float kRankingRowHeight = 28.0f;
constexpr int kRankingRowsShown = 4;
constexpr float kRankingRowsY = kRankingCaptionY - 4.0f - kRankingRowsShown * kRankingRowHeight;
constexpr float kRankingFlagWidth = 36.0f;
constexpr float kRankingPointsWidth = 56.0f;
constexpr VantoEngine::Color kRankingRowColour{0.24f, 0.27f, 0.33f, 1.0f};
// The player's own nation in nation lists, its texts in the dark caption colour over it.
constexpr VantoEngine::Color kPlayerNationColour{0.96f, 0.82f, 0.20f, 1.0f};
constexpr float kEffortPanelTitleY = 380.0f;
constexpr float kEffortCaptionWidth = 110.0f;
// Below the title, a captioned figure a line: points, scaled amount, budget against capacity, the budget's
// total, used and free parts, the next period's date and the army's cost.
constexpr int kEffortLines = 8;
constexpr float kEffortLine = 20.0f;
constexpr int kEffortBatchRowsShown = 2;
constexpr float kEffortBatchRowHeight = 22.0f;
constexpr float kEffortBatchRowsY =
    kEffortPanelTitleY - kEffortLines * kEffortLine - kEffortBatchRowsShown * kEffortBatchRowHeight;
constexpr float kEffortBatchCloseWidth = 22.0f;
constexpr float kEffortButtonsY = kEffortBatchRowsY - 34.0f;
constexpr float kEffortButtonWidth = 124.0f;
constexpr float kEffortButtonHeight = 28.0f;
constexpr float kEntriesCaptionY = kEffortButtonsY - 26.0f;
constexpr float kEntryChipHeight = 24.0f;
constexpr int kEntryChipsShown = 2;
constexpr float kEntriesY = kEntriesCaptionY - 2.0f - kEntryChipsShown * kEntryChipHeight;
constexpr float kEnemiesCaptionY = kEntriesY - 24.0f;
constexpr float kEnemyFlagWidth = 36.0f;
constexpr float kEnemyFlagHeight = 22.0f;
constexpr float kEnemiesY = kEnemiesCaptionY - 2.0f - kEnemyFlagHeight;
// The trade window: title, the quantity slider and its summary, the four cost lines, confirm and cancel.
constexpr float kTradeWidth = 440.0f;
constexpr float kTradeHeight = 320.0f;
constexpr VantoEngine::Rect TradeWindowRect()
{
    return {(kReferenceWidth - kTradeWidth) / 2.0f, (kReferenceHeight - kTradeHeight) / 2.0f, kTradeWidth,
            kTradeHeight};
}
constexpr float kTradeLine = 26.0f;
constexpr float kTradeCaptionWidth = 160.0f;

} // namespace Game::Authoring::Theme
