#pragma once

// The layout of the notification screens: the HUD's trays of alerts, one per channel, stacked at the
// right edge below the time bar, each a button with its badge and a strip that opens to its left; below
// them the bars of alerts, one per channel, each a button whose strip of items slides out to its left. The
// palette, sizes and fonts the families share are Theme.h's; the family's builder and its pixel tests
// read these.

#include <iterator>

#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Hud/HudTheme.h"
#include "Game/UI/War/WarTheme.h"

namespace Game::Authoring::Theme
{
// The channels that have a tray, top down: the general alerts, the wars, diplomacy, the rules' others.
inline constexpr int kTrayChannels[] = {0, 1, 2, 3};
constexpr float kTrayButtonSize = 48.0f;
constexpr float kTrayGap = 8.0f;
constexpr float kTrayTop = kReferenceHeight - 80.0f;
// The strip's entries and scroll arrows, and how many entries it shows at once.
constexpr float kTrayEntryWidth = 58.0f;
constexpr float kTrayEntrySpacing = 5.0f;
constexpr float kTrayArrowWidth = 24.0f;
constexpr int kTrayVisibleCount = 10;
// The other party's flag across the foot of a treaty entry.
constexpr float kTrayTreatyFlagHeight = 18.0f;
// A province's progress bar across the foot of its entry, and the rebel emblem in its upper corner.
constexpr float kTrayProgressBarHeight = 8.0f;
constexpr float kTrayEmblemSize = 16.0f;
// The caption across the top of a campaign alert's entry.
constexpr float kTrayCaptionHeight = 14.0f;
constexpr int kTrayCaptionFontSize = 10; // not below a text's minimum size, which reading a level lowers to it
// The open strip's full width: every visible entry and the half-entry margins at both ends.
constexpr float kTrayFullWidth =
    (kTrayEntryWidth + kTrayEntrySpacing) * kTrayVisibleCount + 2.0f * (kTrayEntryWidth * 0.5f + kTrayEntrySpacing);
// Width per second while the strip opens or closes.
constexpr float kTraySpeed = 2400.0f;
constexpr float kTrayBadgeSize = 20.0f;
constexpr VantoEngine::Color kTrayBadgeColour{0.80f, 0.12f, 0.12f, 1.0f};
constexpr VantoEngine::Color kTrayStripColour{0.12f, 0.14f, 0.18f, 0.85f};
constexpr VantoEngine::Color kTrayEntryColour{0.85f, 0.80f, 0.60f, 1.0f};
constexpr VantoEngine::Color kTrayMarkerColour{0.95f, 0.75f, 0.20f, 1.0f};

// Tray i's button (reference pixels from the bottom left).
constexpr VantoEngine::Rect TrayButtonRect(int index)
{
    return {kReferenceWidth - kCategoryMargin - kTrayButtonSize,
            kTrayTop - kTrayButtonSize - static_cast<float>(index) * (kTrayButtonSize + kTrayGap), kTrayButtonSize,
            kTrayButtonSize};
}

// The bars of alerts below the trays: a button per channel (the trays' channels and pictures), its strip's
// items in cells, sliding a fixed step a frame, open as far as a fixed width allows.
constexpr float kBarButtonSize = 40.0f;
constexpr float kBarGap = 8.0f;
constexpr float kBarTop = kTrayTop - static_cast<float>(std::size(kTrayChannels)) * (kTrayButtonSize + kTrayGap);
constexpr float kBarItemWidth = 48.0f;
constexpr float kBarItemInset = 2.0f;
constexpr int kBarMargin = 30;
constexpr int kBarStep = 40;
constexpr int kBarVisibleWidth = 600;
constexpr float kBarBadgeSize = 16.0f;
constexpr float kBarGaugeHeight = 5.0f;
constexpr VantoEngine::Color kBarItemColour{0.22f, 0.25f, 0.32f, 0.95f};
constexpr VantoEngine::Color kBarPreparationColour{0.85f, 0.80f, 0.60f, 1.0f};
constexpr VantoEngine::Color kBarGainColour{0.25f, 0.70f, 0.30f, 1.0f};
constexpr VantoEngine::Color kBarLossColour{0.80f, 0.12f, 0.12f, 1.0f};
constexpr VantoEngine::Color kBarFinishedColour{0.95f, 0.75f, 0.20f, 1.0f};

// The first bar's button (reference pixels from the bottom left); bar i stands i steps below it.
constexpr VantoEngine::Rect BarStackRect()
{
    return {kReferenceWidth - kCategoryMargin - kBarButtonSize, kBarTop - kBarButtonSize, kBarButtonSize,
            kBarButtonSize};
}
constexpr float BarOffsetY(int index)
{
    return -static_cast<float>(index) * (kBarButtonSize + kBarGap);
}
// The ticker of the newest report: a line at the foot of the screen between the map modes' buttons at the
// left and the window animation slider at the right, with the count of the further reports at its end.
constexpr float kTickerLeft = 300.0f;
constexpr float kTickerWidth = 520.0f;
constexpr float kTickerHeight = 28.0f;
constexpr float kTickerCounterWidth = 36.0f;
constexpr float kTickerFadeSeconds = 0.25f;
constexpr VantoEngine::Color kTickerColour{0.12f, 0.14f, 0.18f, 0.85f};
constexpr VantoEngine::Rect TickerRect()
{
    return {kTickerLeft, kCategoryMargin, kTickerWidth, kTickerHeight};
}
// The HUD's icon strip, in a row right of the war-effort button up to the spending widget on the time
// bar's line, which it stays clear of: the icons keep to its right end (the map's first view has a
// province's level marker just right of the war-effort button) and what does not fit is clipped at its
// left end, the newest icons staying in sight; the icons are squares of the batch icon's height, the notice's flag
// across the foot of a council notice's icon, a progress bar across the foot of a construction's and a bloc policy's.
constexpr float kIconStripGap = 4.0f;
constexpr float kIconStripSquare = kBatchIconSize;
constexpr float kIconStripFlagHeight = 10.0f;
constexpr VantoEngine::Color kIconStripIconColour{0.85f, 0.80f, 0.60f, 1.0f};
constexpr float kIconStripProgressHeight = 4.0f;
constexpr VantoEngine::Color kIconStripProgressColour{0.35f, 0.75f, 0.40f, 1.0f};
constexpr VantoEngine::Rect IconStripRect()
{
    const VantoEngine::Rect button = WarEffortButtonRect();
    const float left = button.m_XMin + button.m_Width + kIconStripGap;
    return {left, button.m_YMin, SpendingWidgetRect().m_XMin - kIconStripGap - left, button.m_Height};
}
// The HUD's banner of the newest report, at the foot of the HUD over the ticker and the nation option
// chooser (clear of the windows' controls), growing up from a thin strip while it shows one; its next button at its
// right end and the queue's badge left of it.
constexpr float kBannerWidth = 420.0f;
constexpr float kBannerBottom = 104.0f; // over the chooser's band (its builder checks that they keep apart)
constexpr float kBannerCollapsedHeight = 6.0f;
constexpr float kBannerExpandedHeight = 32.0f;
constexpr float kBannerSpeed = 160.0f; // points per second
constexpr float kBannerButtonWidth = 28.0f;
constexpr float kBannerBadgeWidth = 28.0f;
constexpr VantoEngine::Color kBannerColour{0.10f, 0.12f, 0.16f, 0.90f};
constexpr VantoEngine::Rect BannerRect()
{
    return {kTickerLeft, kBannerBottom, kBannerWidth, kBannerExpandedHeight};
}
} // namespace Game::Authoring::Theme
