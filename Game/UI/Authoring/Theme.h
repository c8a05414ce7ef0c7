#pragma once

// The screens' layout numbers and colours, in one place: the builders read them, and the pixel tests
// compute their expected colours from them.

#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Rect.h"

namespace Game::Authoring::Theme
{
// The reference resolution of the canvases.
constexpr float kReferenceWidth = 1024.0f;
constexpr float kReferenceHeight = 768.0f;
// The HUD canvas is drawn under the main canvas, whose windows and backdrop cover it.
constexpr int kHudCanvasOrder = 0;
constexpr int kMainCanvasOrder = 10;

// Palette.
constexpr VantoEngine::Color kBackdropColour{0.0f, 0.0f, 0.0f, 0.6f};
constexpr VantoEngine::Color kWindowColour{0.16f, 0.18f, 0.22f, 1.0f};
constexpr VantoEngine::Color kButtonColour{0.30f, 0.34f, 0.40f, 1.0f};
constexpr VantoEngine::Color kTextColour{0.95f, 0.95f, 0.90f, 1.0f};
// A speed toggle's on-object and off-object.
constexpr VantoEngine::Color kToggleOnColour{0.95f, 0.75f, 0.20f, 1.0f};
constexpr VantoEngine::Color kToggleOffColour{0.25f, 0.28f, 0.33f, 1.0f};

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

// The popup window, centred.
constexpr float kPopupWidth = 480.0f;
constexpr float kPopupHeight = 320.0f;
constexpr float kPopupCellWidth = 200.0f;
constexpr float kPopupCellHeight = 40.0f;
constexpr VantoEngine::Rect PopupRect()
{
    return {(kReferenceWidth - kPopupWidth) / 2.0f, (kReferenceHeight - kPopupHeight) / 2.0f, kPopupWidth,
            kPopupHeight};
}
// The popup's item chip and option rows (at the panel's left and right above the answers).
constexpr VantoEngine::Rect PopupChipRect()
{
    return {16.0f, 64.0f, 120.0f, 48.0f};
}
constexpr VantoEngine::Rect PopupOptionsRect()
{
    return {144.0f, 64.0f, kPopupWidth - 160.0f, 48.0f};
}
constexpr float kPopupOptionRowHeight = 16.0f;
// The tooltip panel's lines.
constexpr float kTooltipWidth = 240.0f;
constexpr float kTooltipLineHeight = 20.0f;
// A queued window's panel, centred.
constexpr VantoEngine::Rect WindowRect()
{
    return {kReferenceWidth / 4.0f, kReferenceHeight / 4.0f, kReferenceWidth / 2.0f, kReferenceHeight / 2.0f};
}

// The hover tooltip window: its label's rectangle (the text is centred in it), the background's
// border, and the fade.
constexpr float kHoverLabelWidth = 320.0f;
constexpr float kHoverLabelHeight = 120.0f;
constexpr float kHoverBorder = 4.0f;
constexpr float kHoverFadeSeconds = 0.15f;
constexpr VantoEngine::Color kHoverColour{0.10f, 0.11f, 0.14f, 0.95f};

// The event report window: title, text, four effect rows and the confirm button.
constexpr float kReportEffectHeight = 24.0f;
constexpr float kReportButtonWidth = 160.0f;
constexpr float kReportButtonHeight = 40.0f;

// The scenario event popup, centred, and its option cells.
constexpr float kEventPopupWidth = 520.0f;
constexpr float kEventPopupHeight = 400.0f;
constexpr float kEventOptionWidth = 480.0f;
constexpr float kEventOptionHeight = 36.0f;
constexpr float kEventFadeSeconds = 0.2f;
constexpr VantoEngine::Rect EventPopupRect()
{
    return {(kReferenceWidth - kEventPopupWidth) / 2.0f, (kReferenceHeight - kEventPopupHeight) / 2.0f,
            kEventPopupWidth, kEventPopupHeight};
}

// The map-mode strip at the bottom left: six square toggles, the mode boxes above them.
constexpr float kMapModeButtonSize = 40.0f;
constexpr float kMapModeButtonGap = 6.0f;
constexpr float kMapModeMargin = 12.0f;
constexpr float kMapModeBoxWidth = 246.0f;
constexpr float kMapModeBoxHeight = 60.0f;
// The toggle of map mode index + 1 in the canvas (reference pixels from the bottom left).
constexpr VantoEngine::Rect MapModeButtonRect(int index)
{
    return {kMapModeMargin + index * (kMapModeButtonSize + kMapModeButtonGap), kMapModeMargin, kMapModeButtonSize,
            kMapModeButtonSize};
}
constexpr VantoEngine::Rect MapModeBoxRect()
{
    return {kMapModeMargin, kMapModeMargin * 2.0f + kMapModeButtonSize, kMapModeBoxWidth, kMapModeBoxHeight};
}
} // namespace Game::Authoring::Theme
