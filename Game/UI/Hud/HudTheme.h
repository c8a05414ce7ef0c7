#pragma once

// The layout of the HUD: the time bar with the date, the category menu's items and its content window. The
// palette, sizes and fonts, and the numbers more than one family uses, are Theme.h's. The family's builders read
// these, and its pixel tests compute their expected colours from them.

#include "Game/UI/Authoring/Theme.h"

namespace Game::Authoring::Theme
{
// The time bar at the top right: three square toggles.
constexpr float kSpeedToggleSize = 40.0f;
constexpr float kSpeedToggleGap = 6.0f;
constexpr float kTimeBarMargin = 12.0f;
// The toggle's rectangle in the canvas (reference pixels from the bottom left), index 0 pause.
constexpr VantoEngine::Rect SpeedToggleRect(int index)
{
    const float right = kReferenceWidth - kTimeBarMargin;
    const float x = right - (3 - index) * kSpeedToggleSize - (2 - index) * kSpeedToggleGap;
    return {x, kReferenceHeight - kTimeBarMargin - kSpeedToggleSize, kSpeedToggleSize, kSpeedToggleSize};
}
// The date on its backdrop left of the pause toggle on the toggles' line, the text inset from the backdrop's
// ends, so that it reads over any map colour.
constexpr float kDateLabelWidth = 104.0f;
constexpr float kDateTextInset = 8.0f;
// The world cycle's graph along the date backdrop's foot, under the date: its days (columns) and rows,
// and the strip it is shown in.
constexpr int32_t kDailyGraphDays = 64;
constexpr int32_t kDailyGraphRows = 32;
constexpr float kDailyGraphHeight = 8.0f;
constexpr float kDailyGraphFoot = 3.0f;
constexpr VantoEngine::Rect DateLabelRect()
{
    const float right = kReferenceWidth - kTimeBarMargin - 3.0f * kSpeedToggleSize - 3.0f * kSpeedToggleGap;
    return {right - kDateLabelWidth, kReferenceHeight - kTimeBarMargin - kSpeedToggleSize, kDateLabelWidth,
            kSpeedToggleSize};
}

// The spending stock widget left of the date on the toggles' line: the marker at its left end, the stock
// and its monthly charge side by side.
constexpr float kSpendingWidgetWidth = 150.0f;
constexpr float kSpendingWidgetGap = 8.0f;
constexpr float kSpendingMarkerSize = 8.0f;
constexpr VantoEngine::Rect SpendingWidgetRect()
{
    const float right = kReferenceWidth - kTimeBarMargin - 3.0f * kSpeedToggleSize - 3.0f * kSpeedToggleGap -
                        kDateLabelWidth - kSpendingWidgetGap;
    return {right - kSpendingWidgetWidth, kReferenceHeight - kTimeBarMargin - kSpeedToggleSize, kSpendingWidgetWidth,
            kSpeedToggleSize};
}

// The figure bar below the toggles' line, its right end clear of the trays' column at the right edge:
// one cell per figure of the shown nation (the provinces' cell first, with the flag at its left end), each
// figure explained on hover.
constexpr int kFigureCellCount = 6;
// The nation's cell holds the flag and the longest name of the sample's nations in either table (the German
// "Hollinische Union", 123 px in the HUD's font). The figures' cells give up the width it takes, so that
// the bar's left end (416) stays clear of the unit strip of the province card left of it on the first
// day's view (up to 402).
constexpr float kFigureCellWidth = 74.0f;
constexpr float kFigureNationCellWidth = 150.0f;
constexpr float kFigureCellGap = 4.0f;
constexpr float kFigureBarHeight = 24.0f;
constexpr float kFigureBarRight = kReferenceWidth - kTimeBarMargin - 56.0f;
// Below the toggles by their own gap; lower, the bar covers a province marker the map draws under it.
constexpr float kFigureBarGap = 6.0f;
constexpr float kFigureFlagWidth = 24.0f;
// Cell i of the bar (reference pixels from the bottom left), 0 the leftmost: the nation's, wider.
constexpr VantoEngine::Rect FigureCellRect(int index)
{
    const float left = kFigureBarRight - kFigureNationCellWidth - (kFigureCellCount - 1) * kFigureCellWidth -
                       (kFigureCellCount - 1) * kFigureCellGap;
    const float x = index == 0 ? left
                               : left + kFigureNationCellWidth + kFigureCellGap +
                                     static_cast<float>(index - 1) * (kFigureCellWidth + kFigureCellGap);
    return {x, kReferenceHeight - kTimeBarMargin - kSpeedToggleSize - kFigureBarGap - kFigureBarHeight,
            index == 0 ? kFigureNationCellWidth : kFigureCellWidth, kFigureBarHeight};
}

// The developer's resource shortcuts (with the events debug option): F7 adds to the treasury (the state
// set's kind 6), F8 to the primary module (the nation's kind 2).
struct ResourceShortcut
{
    int keyCode;
    int moduleKind;
    bool stateSetSlot;
    int amount;
};
constexpr ResourceShortcut kResourceShortcuts[] = {{288, 6, true, 1000}, {289, 2, false, 100}};

// The fade speed slider at the bottom right, its caption above it; whole steps from slow to fast, fast at
// the start.
constexpr float kTweenSpeedWidth = 160.0f;
// The caption reaches further left than the slider: it holds the longer of its texts in either table (the
// German "Fenster-Animationstempo", 184 px).
constexpr float kTweenSpeedCaptionWidth = 192.0f;
constexpr float kTweenSpeedHeight = 20.0f;
constexpr float kTweenSpeedSteps = 4.0f;
constexpr const char* kTweenSpeedCaptionKey = "hud.tween.speed";
constexpr VantoEngine::Rect TweenSpeedSliderRect()
{
    return {kReferenceWidth - kTimeBarMargin - kTweenSpeedWidth, kTimeBarMargin, kTweenSpeedWidth, kTweenSpeedHeight};
}
constexpr VantoEngine::Rect TweenSpeedCaptionRect()
{
    return {kReferenceWidth - kTimeBarMargin - kTweenSpeedCaptionWidth, kTimeBarMargin + kTweenSpeedHeight + 4.0f,
            kTweenSpeedCaptionWidth, kTweenSpeedHeight};
}

// The category menu: a row of tabs at the top left of the HUD, the selected one in its selected colour,
// and the content window below it.
constexpr float kCategoryItemSize = 48.0f;
// A tab is as wide as its icon and name with this much room at its ends and between them; the row's room
// is three tabs of the shared tab width, which the war-effort button follows.
constexpr float kCategoryTabInset = 4.0f;
// Tab i of the row (reference pixels from the bottom left).
constexpr VantoEngine::Rect CategoryTabRect(int index)
{
    return {kCategoryMargin + static_cast<float>(index) * (kCategoryTabWidth + kCategoryTabGap),
            kReferenceHeight - kCategoryMargin - kCategoryTabHeight, kCategoryTabWidth, kCategoryTabHeight};
}
constexpr VantoEngine::Rect CategoryWindowRect()
{
    return {kCategoryMargin, kReferenceHeight / 2.0f - 2.0f * kCategoryMargin - kCategoryTabHeight,
            kReferenceWidth / 2.0f, kReferenceHeight / 2.0f};
}

// The information card window over the main canvas's centre: the picture and the title at the top, the
// lines below them, the extras in a row at the bottom.
constexpr float kInfoCardWidth = 460.0f;
constexpr float kInfoCardHeight = 380.0f;
constexpr float kInfoCardMargin = 14.0f;
constexpr float kInfoCardRowHeight = 26.0f;
constexpr float kInfoCardPictureSize = 56.0f;
constexpr float kInfoCardCaptionWidth = 150.0f;
constexpr float kInfoCardExtraWidth = 200.0f;
constexpr VantoEngine::Color kInfoCardIconColour{0.9f, 0.8f, 0.45f, 1.0f};
constexpr VantoEngine::Rect InfoCardRect()
{
    return {(kReferenceWidth - kInfoCardWidth) / 2.0f, (kReferenceHeight - kInfoCardHeight) / 2.0f, kInfoCardWidth,
            kInfoCardHeight};
}
// The development frame-rate meter at the bottom left, over the map.
constexpr VantoEngine::Rect FrameRateMeterRect()
{
    return {4.0f, 4.0f, 220.0f, 18.0f};
}
constexpr int32_t kFrameRateSamples = 30;

// The plate under the window buttons at the right edge reaches this far past them.
constexpr float kIconClusterPadding = 6.0f;
} // namespace Game::Authoring::Theme
