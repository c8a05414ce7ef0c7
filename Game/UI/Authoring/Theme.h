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
constexpr VantoEngine::Rect DateLabelRect()
{
    const float right = kReferenceWidth - kTimeBarMargin - 3.0f * kSpeedToggleSize - 3.0f * kSpeedToggleGap;
    return {right - kDateLabelWidth, kReferenceHeight - kTimeBarMargin - kSpeedToggleSize, kDateLabelWidth,
            kSpeedToggleSize};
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
// The language window's rows: a column of popup cells filling the popup but for its margins.
constexpr float kLanguageRowGap = 8.0f;
constexpr VantoEngine::Rect LanguageListRect()
{
    return {(kPopupWidth - kPopupCellWidth) / 2.0f, 16.0f, kPopupCellWidth, kPopupHeight - 32.0f};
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
constexpr float kPopupOptionRowHeight = 16.0f;
// The tooltip panel's lines; the panel fits them within its padding (left, right, top, bottom).
constexpr float kTooltipLineHeight = 20.0f;
constexpr int kTooltipPadding[4] = {6, 6, 4, 4};
// A queued window's panel, centred.
constexpr VantoEngine::Rect WindowRect()
{
    return {kReferenceWidth / 4.0f, kReferenceHeight / 4.0f, kReferenceWidth / 2.0f, kReferenceHeight / 2.0f};
}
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
// The project window's rows and action icons, and its build row's busy and unmet colours.
constexpr float kProjectRowHeight = 32.0f;
constexpr float kProjectIconWidth = 120.0f;
constexpr VantoEngine::Color kProjectBusyColour{0.45f, 0.45f, 0.45f, 1.0f};
constexpr VantoEngine::Color kProjectUnmetColour{0.90f, 0.25f, 0.20f, 1.0f};
// The options window's tutorials check box under its title, in the window's panel, and its caption.
constexpr float kOptionsToggleSize = 28.0f;
constexpr float kOptionsCaptionWidth = 240.0f;
constexpr float kOptionsToggleY = kReferenceHeight / 2.0f - 96.0f;
constexpr VantoEngine::Rect OptionsTutorialToggleRect()
{
    return {16.0f, kOptionsToggleY, kOptionsToggleSize, kOptionsToggleSize};
}
// The language choice under the tutorials check box; its list opens below it.
constexpr float kOptionsDropdownWidth = 240.0f;
constexpr float kOptionsDropdownHeight = 32.0f;
constexpr VantoEngine::Rect OptionsLanguageDropdownRect()
{
    return {16.0f, kOptionsToggleY - 24.0f - kOptionsDropdownHeight, kOptionsDropdownWidth, kOptionsDropdownHeight};
}
// The master and music volume sliders under the language choice, each with its caption at its right.
constexpr float kOptionsSliderHeight = 28.0f;
constexpr float kOptionsSliderGap = 16.0f;
constexpr VantoEngine::Rect OptionsVolumeSliderRect(int32_t row)
{
    const float top = kOptionsToggleY - 24.0f - kOptionsDropdownHeight - 24.0f - kOptionsSliderHeight;
    return {16.0f, top - static_cast<float>(row) * (kOptionsSliderHeight + kOptionsSliderGap), kOptionsDropdownWidth,
            kOptionsSliderHeight};
}

// The hover tooltip window: its label's rectangle (the text is centred in it), the background's
// border, and the fade.
constexpr float kHoverLabelWidth = 320.0f;
constexpr float kHoverLabelHeight = 120.0f;
constexpr float kHoverBorder = 4.0f;
constexpr float kHoverFadeSeconds = 0.15f;
// Behind the hover tooltip and the tooltip panel, whose lines are white (or red).
constexpr VantoEngine::Color kHoverColour{0.10f, 0.11f, 0.14f, 0.95f};

// The event report window: title, text, four effect rows and the confirm button.
constexpr float kReportEffectHeight = 24.0f;
constexpr float kReportButtonWidth = 160.0f;
constexpr float kReportButtonHeight = 40.0f;

// The scenario event popup, centred, and its option cells.
constexpr float kEventPopupWidth = 520.0f;
constexpr float kEventPopupHeight = 400.0f;
constexpr float kEventPopupMargin = 16.0f;
constexpr float kEventOptionWidth = kEventPopupWidth - 2.0f * kEventPopupMargin;
constexpr float kEventOptionHeight = 36.0f;
constexpr float kEventFadeSeconds = 0.2f;
// The tutorial window: picture, page buttons and counter in its bottom row, the don't-show toggle.
constexpr float kTutorialPictureSize = 128.0f;
constexpr float kTutorialButtonWidth = 96.0f;
constexpr float kTutorialButtonHeight = 36.0f;
constexpr float kTutorialToggleSize = 28.0f;
constexpr float kTutorialFadeSeconds = 0.2f;
// The category menu: a row of tabs at the top left of the HUD, the selected one in its selected colour,
// and the content window below it.
constexpr float kCategoryTabWidth = 96.0f;
constexpr float kCategoryTabHeight = 40.0f;
constexpr float kCategoryTabGap = 6.0f;
constexpr float kCategoryMargin = 12.0f;
constexpr float kCategoryItemSize = 48.0f;
constexpr VantoEngine::Color kCategoryTabColour{0.30f, 0.34f, 0.40f, 1.0f};
constexpr VantoEngine::Color kCategoryTabSelectedColour{0.85f, 0.55f, 0.15f, 1.0f};
// Tab i of the row (reference pixels from the bottom left).
constexpr VantoEngine::Rect CategoryTabRect(int index)
{
    return {kCategoryMargin + static_cast<float>(index) * (kCategoryTabWidth + kCategoryTabGap),
            kReferenceHeight - kCategoryMargin - kCategoryTabHeight, kCategoryTabWidth, kCategoryTabHeight};
}
// The tutorial's hint markers: a bar in this colour beside what they point at.
constexpr VantoEngine::Color kHintMarkerColour{0.95f, 0.35f, 0.20f, 1.0f};
constexpr float kHintMarkerThickness = 8.0f;
constexpr VantoEngine::Rect CategoryWindowRect()
{
    return {kCategoryMargin, kReferenceHeight / 2.0f - 2.0f * kCategoryMargin - kCategoryTabHeight,
            kReferenceWidth / 2.0f, kReferenceHeight / 2.0f};
}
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

// The bar of the windows that let the player pick on the map, at the bottom centre so that the map stays
// free for the clicks: a title, the picked text or cost, and the buttons at its right.
constexpr float kPickBarWidth = 400.0f;
constexpr float kPickBarHeight = 88.0f;
constexpr float kPickButtonWidth = 96.0f;
constexpr float kPickButtonHeight = 32.0f;
constexpr float kPickFadeSeconds = 0.2f;
constexpr VantoEngine::Rect PickBarRect()
{
    return {(kReferenceWidth - kPickBarWidth) / 2.0f, 12.0f, kPickBarWidth, kPickBarHeight};
}
// Button `index` from the right end of the bar (in the bar's own pixels).
constexpr VantoEngine::Rect PickButtonRect(int index)
{
    return {kPickBarWidth - (kPickButtonWidth + 8.0f) * static_cast<float>(index + 1), 8.0f, kPickButtonWidth,
            kPickButtonHeight};
}

// The title screen: the main buttons in one centred column under the title, a grid cell each.
constexpr float kTitleButtonWidth = 280.0f;
constexpr float kTitleButtonHeight = 44.0f;
constexpr float kTitleButtonGap = 10.0f;
constexpr int kTitleFontSize = 40;
constexpr float kTitleColumnTop = 560.0f;
constexpr VantoEngine::Color kTitleBackgroundColour{0.08f, 0.12f, 0.20f, 1.0f};
// Continue, load, new game, options, leaderboards, web page, notice, quit.
constexpr int kTitleButtonCount = 8;
// The loading screen covers every other canvas.
constexpr int kLoadingCanvasOrder = 100;
// The column's rectangle for that many shown buttons (reference pixels from the bottom left).
constexpr VantoEngine::Rect TitleColumnRect(int buttons)
{
    const float height = buttons * kTitleButtonHeight + (buttons - 1) * kTitleButtonGap;
    return {(kReferenceWidth - kTitleButtonWidth) / 2.0f, kTitleColumnTop - height, kTitleButtonWidth, height};
}
// The rectangle of the shown button at that place of the column, counted from the top.
constexpr VantoEngine::Rect TitleButtonRect(int place)
{
    return {(kReferenceWidth - kTitleButtonWidth) / 2.0f,
            kTitleColumnTop - (place + 1) * kTitleButtonHeight - place * kTitleButtonGap, kTitleButtonWidth,
            kTitleButtonHeight};
}

// The nation choice: the window over the whole canvas, the scenario buttons on the left, the nation
// grid in the middle (its padding and spacing by the nation count), the play and back buttons below.
constexpr float kChoiceScenarioWidth = 220.0f;
constexpr float kChoiceScenarioHeight = 56.0f;
constexpr float kChoiceNationWidth = 120.0f;
constexpr float kChoiceNationHeight = 48.0f;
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
constexpr VantoEngine::Rect ChoiceScenarioRect()
{
    return {24.0f, 120.0f, kChoiceScenarioWidth, kChoiceContentTop - 144.0f};
}
// A caption over each of the focused nation's two star rows.
constexpr float kChoiceRatingCaptionHeight = 20.0f;
constexpr VantoEngine::Rect ChoiceGridRect()
{
    return {260.0f, 200.0f, 720.0f, 360.0f};
}
// Padding (left, right, top, bottom) of the grid: narrow for four nations or fewer, wide for more.
constexpr int kChoiceNarrowPadding[4] = {60, 60, 40, 0};
constexpr int kChoiceWidePadding[4] = {8, 8, 16, 0};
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

// The game menu: a centred column of buttons on a panel.
constexpr float kMenuButtonWidth = 240.0f;
constexpr float kMenuButtonHeight = 40.0f;
constexpr float kMenuButtonGap = 8.0f;
constexpr int kMenuButtonCount = 6;
constexpr int kGameMenuSortOrder = 400;
constexpr VantoEngine::Rect GameMenuRect()
{
    const float height = kMenuButtonCount * kMenuButtonHeight + (kMenuButtonCount + 1) * kMenuButtonGap;
    const float width = kMenuButtonWidth + 2.0f * kMenuButtonGap;
    return {(kReferenceWidth - width) / 2.0f, (kReferenceHeight - height) / 2.0f, width, height};
}

// The save and load window: its panel (centred), the title, the name row (field and save button), the
// slot list with its scrollbar, one slot item's height and its two buttons.
constexpr float kSaveLoadWidth = 640.0f;
constexpr float kSaveLoadHeight = 480.0f;
constexpr float kSaveLoadMargin = 16.0f;
constexpr float kSaveLoadRowHeight = 40.0f;
constexpr float kSaveLoadItemHeight = 56.0f;
constexpr float kSaveLoadButtonWidth = 120.0f;
constexpr float kSaveLoadScrollbarWidth = 20.0f;
constexpr VantoEngine::Rect SaveLoadRect()
{
    return {(kReferenceWidth - kSaveLoadWidth) / 2.0f, (kReferenceHeight - kSaveLoadHeight) / 2.0f, kSaveLoadWidth,
            kSaveLoadHeight};
}

// The province marker's card, in map units at the closest zoom: the name on a bordered plate.
constexpr VantoEngine::Color kMarkerPlateColour{0.12f, 0.14f, 0.18f, 1.0f};
constexpr VantoEngine::Color kMarkerBorderColour{0.85f, 0.72f, 0.35f, 1.0f};
constexpr int kMarkerPlateTexels = 8;       // the plate sprite's side
constexpr int kMarkerPlateBorderTexels = 2; // its border ring
constexpr float kMarkerPlateBorder = 0.04f; // the ring's width on the map
constexpr float kMarkerTextScale = 0.02f;   // card units a text pixel
// A text mesh draws a pixel of the fonts the data tool writes this many of its own units.
constexpr float kTextMeshPixelScale = 0.1f;
// The card's scale per unit of camera distance: a 16-pixel name about 18 pixels tall on a 768-pixel screen.
constexpr float kMarkerScalePerDistance = 0.085f;
constexpr int kMarkerNameSize = 16; // pixels
constexpr int kMarkerSecondSize = 12;
constexpr float kMarkerPlateMarginX = 0.12f;
constexpr float kMarkerPlateMarginY = 0.06f;
constexpr float kMarkerSecondDrop = 0.45f; // the second text below the name
constexpr float kMarkerImageSize = 0.24f;  // the owner's image
constexpr float kMarkerImageLift = 0.42f;  // the owner's image above the name plate, centred
constexpr float kMarkerDetailSize = 0.12f; // the close-up mark above the name
constexpr float kMarkerDetailLift = 0.7f;  // above the image
constexpr float kMarkerDetailZoom = 0.5f;  // zoom fraction below which the close-up shows
constexpr float kMarkerLift = 0.05f;       // the card above the map, toward the camera

// The war notice: title, preset and details buttons, the details (count and two requirement rows), the
// deployment rows and the answers.
constexpr float kNoticeWidth = 560.0f;
constexpr float kNoticeHeight = 420.0f;
constexpr float kNoticeRowHeight = 28.0f;
constexpr float kNoticeButtonWidth = 150.0f;
constexpr float kNoticeButtonHeight = 36.0f;
constexpr float kUnitRowWidth = 264.0f;
constexpr float kUnitFreeWidth = 36.0f;
// A unit row's type picture, at its left.
constexpr float kUnitIconSize = 20.0f;
constexpr VantoEngine::Rect NoticeRect()
{
    return {(kReferenceWidth - kNoticeWidth) / 2.0f, (kReferenceHeight - kNoticeHeight) / 2.0f, kNoticeWidth,
            kNoticeHeight};
}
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
constexpr float kNoticePresetFractions[] = {0.0f, 0.5f, 1.0f};
// The side's requirement at the top of the deployment rows: up to three lines over one button.
constexpr float kRequirementRowHeight = 22.0f;
constexpr float kRequirementHeight = 3.0f * kRequirementRowHeight + 8.0f;

// The item list window: a header of sort buttons over the rows, each row a name column, three number
// columns and the open button; the rows are clipped to the list's area.
constexpr float kItemListHeaderHeight = 28.0f;
constexpr float kItemListRowHeight = 28.0f;
constexpr float kItemListNameWidth = 220.0f;
constexpr float kItemListNumberWidth = 64.0f;
constexpr float kItemListOpenWidth = 28.0f;
constexpr float kItemListMargin = 12.0f;
constexpr VantoEngine::Color kItemListRowColour{0.22f, 0.25f, 0.30f, 1.0f};
// The saving notice: a small bar at the top of the screen.
constexpr VantoEngine::Rect SavingNoticeRect()
{
    return {kReferenceWidth / 2.0f - 120.0f, kReferenceHeight - 64.0f, 240.0f, 40.0f};
}
// The war window: a header with both sides' names and flags, the title and the balance bar; the two
// deployment panels at the sides, the two order panels between them (the first side's above), the
// peace, war-module, actions and close buttons and the campaign's progress below; the front action
// window over it, its rows on the left and the two sides' stock on the right.
constexpr float kWarWindowWidth = 900.0f;
constexpr float kWarWindowHeight = 680.0f;
constexpr float kWarHeaderHeight = 80.0f;
constexpr float kWarFlagWidth = 40.0f;
constexpr float kWarFlagHeight = 24.0f;
constexpr float kWarBalanceBarHeight = 16.0f;
constexpr float kWarBalanceLabelWidth = 52.0f;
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
constexpr float kOrderRowHeight = 24.0f;
constexpr float kOrderIconSize = 24.0f;
// The requirements panel's breakdown tooltip, before it sizes itself to its text.
constexpr float kRequirementTooltipWidth = 160.0f;
constexpr float kRequirementTooltipHeight = 72.0f;
constexpr VantoEngine::Rect WarWindowRect()
{
    return {(kReferenceWidth - kWarWindowWidth) / 2.0f, (kReferenceHeight - kWarWindowHeight) / 2.0f, kWarWindowWidth,
            kWarWindowHeight};
}
// The army's window and the war markers it keeps on the main canvas.
constexpr float kWarModuleWindowWidth = 520.0f;
constexpr float kWarModuleWindowHeight = 360.0f;
constexpr VantoEngine::Rect WarModuleWindowRect()
{
    return {(kReferenceWidth - kWarModuleWindowWidth) / 2.0f, (kReferenceHeight - kWarModuleWindowHeight) / 2.0f,
            kWarModuleWindowWidth, kWarModuleWindowHeight};
}
constexpr float kWarMarkerSize = 16.0f;
constexpr VantoEngine::Color kWarMarkerColour{0.85f, 0.20f, 0.15f, 1.0f};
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
constexpr float kActionWindowWidth = 760.0f;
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
constexpr float kWarEffortWidth = 720.0f;
constexpr float kWarEffortHeight = 600.0f;
constexpr VantoEngine::Rect WarEffortWindowRect()
{
    return {(kReferenceWidth - kWarEffortWidth) / 2.0f, (kReferenceHeight - kWarEffortHeight) / 2.0f, kWarEffortWidth,
            kWarEffortHeight};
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
constexpr VantoEngine::Color kUsableColour{1.0f, 1.0f, 1.0f, 1.0f};
constexpr VantoEngine::Color kUnusableColour{0.5f, 0.5f, 0.5f, 1.0f};
constexpr VantoEngine::Color kRunCaptionColour{0.10f, 0.11f, 0.14f, 1.0f};
constexpr VantoEngine::Color kCostShortColour{0.90f, 0.25f, 0.20f, 1.0f};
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

// The map's action rings: button size, the radius for one to five visible buttons (a straight line
// through the first and the last), the easing speed; the declaration window's size and row height.
constexpr float kRingButtonSize = 48.0f;
constexpr float kRingIconInset = 6.0f;
constexpr float kRingRadiusOne = 56.0f;
constexpr float kRingRadiusFive = 88.0f;
constexpr float kRingRadiusSpeed = 20.0f;
constexpr float kRingSmallScreenScale = 0.8f;
constexpr float kDeclareWidth = 520.0f;
constexpr float kDeclareHeight = 360.0f;
constexpr float kDeclareRowHeight = 24.0f;
// A side's column (its strength, its members one a row, its allowance) and the captions on its lines.
constexpr float kDeclareSideWidth = 110.0f;
constexpr float kDeclareSideCaptionWidth = 80.0f;
constexpr VantoEngine::Rect DeclareWindowRect()
{
    return {(kReferenceWidth - kDeclareWidth) / 2.0f, (kReferenceHeight - kDeclareHeight) / 2.0f, kDeclareWidth,
            kDeclareHeight};
}

// The item entry card: its background by display state (open for not started and running, done,
// reverted also for locked), its rows one under another, and the item request and dependents windows around the centre.
constexpr VantoEngine::Color kItemOpenColour{0.22f, 0.25f, 0.30f, 1.0f};
constexpr VantoEngine::Color kItemDoneColour{0.20f, 0.46f, 0.24f, 1.0f};
constexpr VantoEngine::Color kItemRevertedColour{0.46f, 0.22f, 0.18f, 1.0f};
constexpr float kItemCardWidth = 240.0f;
constexpr float kItemCardRowHeight = 20.0f;
// Seven rows within its margins: name, status, the two costs, duration, relations and an action row.
constexpr float kItemCardHeight = 7.0f * kItemCardRowHeight + 12.0f;
constexpr float kItemCardButtonWidth = 72.0f;
// The revoke marker (bottom right, the main button left of it) and the designer's marker (top right).
constexpr float kItemCardMarkerSize = 12.0f;
constexpr float kItemCardMarkerInset = 4.0f;
constexpr VantoEngine::Color kItemMarkedColour{0.85f, 0.72f, 0.35f, 1.0f};
constexpr float kItemRequestWidth = 420.0f;
constexpr float kItemRequestHeight = 472.0f;
constexpr float kItemRequestActionRows = 3.0f;
constexpr float kItemRequestRowHeight = 24.0f;
constexpr float kItemRequestMargin = 16.0f;
constexpr VantoEngine::Rect ItemRequestRect()
{
    return {(kReferenceWidth - kItemRequestWidth) / 2.0f, (kReferenceHeight - kItemRequestHeight) / 2.0f,
            kItemRequestWidth, kItemRequestHeight};
}
constexpr float kResolutionConfirmWidth = 360.0f;
constexpr float kResolutionConfirmHeight = 220.0f;
constexpr VantoEngine::Rect ResolutionConfirmRect()
{
    return {(kReferenceWidth - kResolutionConfirmWidth) / 2.0f, (kReferenceHeight - kResolutionConfirmHeight) / 2.0f,
            kResolutionConfirmWidth, kResolutionConfirmHeight};
}
constexpr float kItemDependentsWidth = 320.0f;
constexpr float kItemDependentsHeight = 240.0f;
constexpr VantoEngine::Rect ItemDependentsRect()
{
    return {(kReferenceWidth - kItemDependentsWidth) / 2.0f, (kReferenceHeight - kItemDependentsHeight) / 2.0f,
            kItemDependentsWidth, kItemDependentsHeight};
}

// The item tree window: over most of the screen between the HUD's top bar (category tabs, time bar) and
// its map-mode strip, clear of both by its margin, its tab row along the top, the tree's scrolling view
// under it and the job slot bar along the bottom. Nodes stand one indent right of their parent, their
// siblings one spacing apart; connectors are thin bars in their own colour. A node's three sprite
// colours by state (open, done, other), tinted grey while it cannot be started.
constexpr float kItemTreeMargin = 32.0f;
constexpr float kItemTreeBarGap = 8.0f;
constexpr VantoEngine::Rect ItemTreeRect()
{
    const float top = kCategoryMargin + kCategoryTabHeight + kItemTreeBarGap;
    const float bottom = kMapModeMargin + kMapModeButtonSize + kItemTreeBarGap;
    return {kItemTreeMargin, bottom, kReferenceWidth - 2.0f * kItemTreeMargin, kReferenceHeight - top - bottom};
}
constexpr float kItemTreeTabWidth = 160.0f;
constexpr float kItemTreeTabHeight = 32.0f;
constexpr float kItemTreeSlotWidth = 200.0f;
constexpr float kItemTreeSlotHeight = 40.0f;
constexpr float kItemTreeSlotMinWidth = 140.0f;
constexpr float kItemTreeScrollbarHeight = 12.0f;
constexpr float kItemTreeListWidth = 200.0f;
constexpr float kItemTreeListRowHeight = 26.0f;
constexpr float kItemTreeNodeWidth = 140.0f;
constexpr float kItemTreeNodeHeight = 36.0f;
constexpr float kItemTreeIndent = 200.0f;
constexpr float kItemTreeSpacing = 60.0f;
constexpr float kItemTreePagePadding = 24.0f;
constexpr float kItemTreeConnectorThickness = 4.0f;
constexpr VantoEngine::Color kItemTreeConnectorColour{0.85f, 0.72f, 0.35f, 1.0f};
constexpr VantoEngine::Color kItemTreeOpenColour{0.30f, 0.45f, 0.70f, 1.0f};
constexpr VantoEngine::Color kItemTreeDoneColour{0.25f, 0.60f, 0.30f, 1.0f};
constexpr VantoEngine::Color kItemTreeOtherColour{0.45f, 0.45f, 0.45f, 1.0f};
constexpr VantoEngine::Color kItemTreeDisabledTint{0.5f, 0.5f, 0.5f, 1.0f};
constexpr VantoEngine::Color kItemTreeSlotColour{0.22f, 0.25f, 0.30f, 1.0f};
constexpr VantoEngine::Color kItemTreeSlotFillColour{0.30f, 0.70f, 0.35f, 1.0f};
// Over the list: the filter dropdown, then a row of tag filter toggles, each lit while on.
constexpr float kItemTreeFilterHeight = 28.0f;
constexpr float kItemTreeFilterToggleWidth = 96.0f;
constexpr VantoEngine::Color kItemTreeFilterOnColour{0.85f, 0.72f, 0.35f, 1.0f};
// A stage card: its name, then one line per figure (caption left, value right); the overview's cards
// side by side. Values short of their need in the short colour.
constexpr float kStageCardWidth = 220.0f;
constexpr float kStageCardHeight = 236.0f;
constexpr float kStageCardLineHeight = 24.0f;
constexpr float kStageCardGap = 16.0f;
constexpr VantoEngine::Color kStageCardColour{0.20f, 0.24f, 0.32f, 1.0f};
constexpr VantoEngine::Color kStageCardShortColour{0.90f, 0.40f, 0.35f, 1.0f};
} // namespace Game::Authoring::Theme
