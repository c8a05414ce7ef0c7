#pragma once

// The screens' shared palette, sizes and fonts, and the numbers of more than one screen family: every
// builder reads them, and the pixel tests compute their expected colours from them. A family's own numbers
// are in its folder's <Family>Theme.h, which includes this one.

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
// Popups open over windows of kWindowColour: a lighter panel reads as in front of them.
constexpr VantoEngine::Color kPopupColour{0.24f, 0.27f, 0.33f, 1.0f};
constexpr VantoEngine::Color kButtonColour{0.30f, 0.34f, 0.40f, 1.0f};
constexpr VantoEngine::Color kTextColour{0.95f, 0.95f, 0.90f, 1.0f};
// A speed toggle's on-object and off-object.
constexpr VantoEngine::Color kToggleOnColour{0.95f, 0.75f, 0.20f, 1.0f};
constexpr VantoEngine::Color kToggleOffColour{0.25f, 0.28f, 0.33f, 1.0f};
// Every window's panel has a light edge around it, outside its rectangle: a window opened over another of
// the same colour reads apart from it.
constexpr VantoEngine::Color kWindowEdgeColour{0.55f, 0.60f, 0.68f, 1.0f};
constexpr float kWindowEdgeWidth = 2.0f;

// A square toggle's icon, inset from its edges: dark on the on colour, light on the off colour.
constexpr float kToggleIconInset = 6.0f;
constexpr VantoEngine::Color kToggleIconOnColour{0.16f, 0.18f, 0.22f, 1.0f};
// A point of a square toggle clear of its icon, where it shows its state's colour.
inline VantoEngine::Vector2 ToggleClearPoint(VantoEngine::Rect toggle)
{
    return {toggle.get_x() + kToggleIconInset / 2.0f, toggle.get_y() + kToggleIconInset / 2.0f};
}

// The HUD's frame, which the windows keep clear of: the category tabs' row at the top left (its tabs in
// these colours, the selected one in its own) and the map-mode strip at the bottom left.
constexpr float kCategoryTabWidth = 96.0f;
constexpr float kCategoryTabHeight = 40.0f;
constexpr float kCategoryTabGap = 6.0f;
constexpr float kCategoryMargin = 12.0f;
constexpr VantoEngine::Color kCategoryTabColour{0.30f, 0.34f, 0.40f, 1.0f};
constexpr VantoEngine::Color kCategoryTabSelectedColour{0.85f, 0.55f, 0.15f, 1.0f};
constexpr float kMapModeButtonSize = 40.0f;
constexpr float kMapModeMargin = 12.0f;
// The tutorial's hint markers, on any screen: a bar in this colour beside what they point at.
constexpr VantoEngine::Color kHintMarkerColour{0.95f, 0.35f, 0.20f, 1.0f};
constexpr float kHintMarkerThickness = 8.0f;
// A control usable or not (white or grey), a run button's caption, and a cost the nation is short of.
constexpr VantoEngine::Color kUsableColour{1.0f, 1.0f, 1.0f, 1.0f};
constexpr VantoEngine::Color kUnusableColour{0.5f, 0.5f, 0.5f, 1.0f};
constexpr VantoEngine::Color kRunCaptionColour{0.10f, 0.11f, 0.14f, 1.0f};
constexpr VantoEngine::Color kCostShortColour{0.90f, 0.25f, 0.20f, 1.0f};
// A list's rows, and the player's own row in a deep yellow: the rows' light text keeps a contrast of more
// than 4.5 to 1 on both.
constexpr VantoEngine::Color kItemListRowColour{0.22f, 0.25f, 0.30f, 1.0f};
constexpr VantoEngine::Color kPlayerListRowColour{0.50f, 0.42f, 0.05f, 1.0f};
// The buttons of the notices and reports, and of the windows laid out like them.
constexpr float kNoticeButtonWidth = 150.0f;
constexpr float kNoticeButtonHeight = 36.0f;
constexpr float kReportButtonWidth = 160.0f;
constexpr float kReportButtonHeight = 40.0f;
// A nation's flag beside its name, and the balance bar with its number, in the war and peace windows.
constexpr float kWarFlagWidth = 40.0f;
constexpr float kWarFlagHeight = 24.0f;
constexpr float kWarBalanceBarHeight = 16.0f;
constexpr float kWarBalanceLabelWidth = 52.0f;
// The margin and row height of the confirmation windows (an item request, a resolution).
constexpr float kItemRequestMargin = 16.0f;
constexpr float kItemRequestRowHeight = 24.0f;
// The nation ring's dialogs (the war declaration, the bloc proposal): their size and row height.
constexpr float kDeclareWidth = 520.0f;
constexpr float kDeclareHeight = 360.0f;
constexpr float kDeclareRowHeight = 24.0f;
constexpr VantoEngine::Rect DeclareWindowRect()
{
    return {(kReferenceWidth - kDeclareWidth) / 2.0f, (kReferenceHeight - kDeclareHeight) / 2.0f, kDeclareWidth,
            kDeclareHeight};
}
// A menu button: the game menu's column and the options window's close button.
constexpr float kMenuButtonWidth = 240.0f;
constexpr float kMenuButtonHeight = 40.0f;
// A text mesh draws a pixel of the fonts the data tool writes this many of its own units.
constexpr float kTextMeshPixelScale = 0.1f;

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
// The popup's answers' area over its bottom margin: as tall as the touch layout's answers (one and a
// half cells).
constexpr float kPopupAnswersHeight = kPopupCellHeight * 1.5f;
// The popup's item chip and option rows (at the panel's left and right above the answers).
constexpr VantoEngine::Rect PopupChipRect()
{
    return {16.0f, 20.0f + kPopupAnswersHeight, 120.0f, 48.0f};
}
constexpr VantoEngine::Rect PopupOptionsRect()
{
    return {144.0f, 20.0f + kPopupAnswersHeight, kPopupWidth - 160.0f, 48.0f};
}
// The tooltip panel's lines; the panel fits them within its padding (left, right, top, bottom).
constexpr float kTooltipLineHeight = 20.0f;
constexpr int kTooltipPadding[4] = {6, 6, 4, 4};
// A queued window's panel, centred.
constexpr VantoEngine::Rect WindowRect()
{
    return {kReferenceWidth / 4.0f, kReferenceHeight / 4.0f, kReferenceWidth / 2.0f, kReferenceHeight / 2.0f};
}
// The hover tooltip window's fade.
constexpr float kHoverFadeSeconds = 0.15f;
// Behind the hover tooltip and the tooltip panel, whose lines are white (or red).
constexpr VantoEngine::Color kHoverColour{0.10f, 0.11f, 0.14f, 0.95f};

// The amount dialog and the unit amount window: a small centred panel with the amount over the slider
// (track and fill) and the two buttons below.
constexpr float kAmountWidth = 320.0f;
constexpr float kAmountHeight = 160.0f;
constexpr float kAmountMargin = 16.0f;
constexpr float kAmountRowHeight = 28.0f;
constexpr float kAmountButtonWidth = 120.0f;
constexpr VantoEngine::Rect AmountDialogRect()
{
    return {(kReferenceWidth - kAmountWidth) / 2.0f, (kReferenceHeight - kAmountHeight) / 2.0f, kAmountWidth,
            kAmountHeight};
}
constexpr VantoEngine::Rect AmountSliderRect()
{
    return {16.0f, 80.0f, kAmountWidth - 32.0f, 20.0f};
}
constexpr VantoEngine::Color kSliderTrackColour{0.10f, 0.11f, 0.14f, 1.0f};
constexpr VantoEngine::Color kSliderFillColour{0.30f, 0.70f, 0.35f, 1.0f};
// A movable slider's handle: light over both the dark track and the fill.
constexpr VantoEngine::Color kSliderHandleColour = kTextColour;
} // namespace Game::Authoring::Theme
