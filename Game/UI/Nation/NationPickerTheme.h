#pragma once

// The layout of the nation picker: a title over a scrolling column of nation rows, confirm and cancel
// below. Its builder reads these and its tests compute their expected colours from them.

#include "Game/UI/Authoring/Theme.h"

namespace Game::Authoring::Theme
{
constexpr float kNationPickerWidth = 360.0f;
constexpr float kNationPickerHeight = 420.0f;
constexpr float kNationPickerMargin = 12.0f;
constexpr float kNationPickerRowHeight = 26.0f;
constexpr VantoEngine::Rect NationPickerRect()
{
    return {(kReferenceWidth - kNationPickerWidth) / 2.0f, (kReferenceHeight - kNationPickerHeight) / 2.0f,
            kNationPickerWidth, kNationPickerHeight};
}
constexpr VantoEngine::Color kNationPickerRowColour = kItemListRowColour;
constexpr VantoEngine::Color kNationPickerPickedColour = kToggleOnColour;
} // namespace Game::Authoring::Theme
