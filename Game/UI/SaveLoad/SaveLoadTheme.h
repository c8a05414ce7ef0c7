#pragma once

// The layout of the game menu, the save and load window and the saving notice. The palette, sizes and fonts, and
// the numbers more than one family uses, are Theme.h's. The family's builders read these, and its pixel tests
// compute their expected colours from them.

#include "Game/UI/Authoring/Theme.h"

namespace Game::Authoring::Theme
{
// The game menu: a centred column of menu buttons on a panel.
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
// The slot item's upload button and the header's switch between the local and the cloud tab.
constexpr float kSaveLoadUploadWidth = 72.0f;
constexpr float kSaveLoadTabWidth = 110.0f;
constexpr VantoEngine::Rect SaveLoadRect()
{
    return {(kReferenceWidth - kSaveLoadWidth) / 2.0f, (kReferenceHeight - kSaveLoadHeight) / 2.0f, kSaveLoadWidth,
            kSaveLoadHeight};
}

// The saving notice: a small bar at the top of the screen.
constexpr VantoEngine::Rect SavingNoticeRect()
{
    return {kReferenceWidth / 2.0f - 120.0f, kReferenceHeight - 64.0f, 240.0f, 40.0f};
}
} // namespace Game::Authoring::Theme
