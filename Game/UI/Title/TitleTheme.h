#pragma once

// The layout of the title screen, the loading screen, the language window and the options window. The palette,
// sizes and fonts, and the numbers more than one family uses, are Theme.h's. The family's builders read these,
// and its pixel tests compute their expected colours from them.

#include "Game/UI/Authoring/Theme.h"

namespace Game::Authoring::Theme
{
// The language window's rows: a column of popup cells filling the popup but for its margins.
constexpr float kLanguageRowGap = 8.0f;
constexpr VantoEngine::Rect LanguageListRect()
{
    return {(kPopupWidth - kPopupCellWidth) / 2.0f, 16.0f, kPopupCellWidth, kPopupHeight - 32.0f};
}
// The options window: larger than the title's other windows, for its second column (resolution, full
// screen, autosave), which stands right of the first column's captions.
constexpr float kOptionsWidth = 720.0f;
constexpr float kOptionsHeight = 480.0f;
constexpr VantoEngine::Rect OptionsWindowRect()
{
    return {(kReferenceWidth - kOptionsWidth) / 2.0f, (kReferenceHeight - kOptionsHeight) / 2.0f, kOptionsWidth,
            kOptionsHeight};
}
constexpr float kOptionsColumnX = 16.0f + 240.0f + 12.0f + 180.0f + 16.0f; // past the first column and its captions
constexpr float kOptionsColumnWidth = kOptionsWidth - kOptionsColumnX - 16.0f;
constexpr float kOptionsNoteHeight = 20.0f;
// The options window's tutorials check box under its title, in the window's panel, and its caption.
constexpr float kOptionsToggleSize = 28.0f;
constexpr float kOptionsCaptionWidth = 180.0f;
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
// In play, the map's display options: a column of check boxes under the autosave row, and the hints'
// reset button beside the close button.
constexpr float kOptionsDisplayToggleSize = 24.0f;
constexpr float kOptionsDisplayRowStep = 30.0f;
constexpr VantoEngine::Rect OptionsResetHintsRect()
{
    return {16.0f + kMenuButtonWidth + 12.0f, 16.0f, kOptionsCaptionWidth, kMenuButtonHeight};
}

// The title screen: the main buttons in one centred column under the title, a grid cell each.
constexpr float kTitleButtonWidth = 280.0f;
constexpr float kTitleButtonHeight = 44.0f;
constexpr float kTitleButtonGap = 10.0f;
constexpr int kTitleFontSize = 40;
constexpr float kTitleColumnTop = 560.0f;
constexpr VantoEngine::Color kTitleBackgroundColour{0.08f, 0.12f, 0.20f, 1.0f};
// Continue, load, new game, options, leaderboards, web page, notice, credits, quit.
constexpr int kTitleButtonCount = 9;
// The loading screen covers every other canvas.
constexpr int kLoadingCanvasOrder = 100;
// A line of the tip band on the loading screen: the title, then the tip.
constexpr float kLoadingTipLine = 28.0f;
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

// The credits window: the list of sections in a column over the cross-fading pictures, its scroll bar
// at the right.
constexpr float kCreditsTitleHeight = 40.0f;
constexpr float kCreditsNameHeight = 28.0f;
constexpr float kCreditsSectionGap = 24.0f;
constexpr float kCreditsScrollBarWidth = 16.0f;
constexpr int kCreditsTitleFontSize = 26;
} // namespace Game::Authoring::Theme
