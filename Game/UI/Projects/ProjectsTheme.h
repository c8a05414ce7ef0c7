#pragma once

// The layout of the project window. The palette, sizes and fonts, and the numbers more than one family uses, are
// Theme.h's. The family's builders read these, and its pixel tests compute their expected colours from them.

#include "Game/UI/Authoring/Theme.h"

namespace Game::Authoring::Theme
{
// The project window's rows and action icons, and its build row's busy and unmet colours.
constexpr float kProjectRowHeight = 32.0f;
constexpr float kProjectIconWidth = 120.0f;
constexpr VantoEngine::Color kProjectBusyColour{0.45f, 0.45f, 0.45f, 1.0f};
constexpr VantoEngine::Color kProjectUnmetColour{0.90f, 0.25f, 0.20f, 1.0f};
// The programs window: a scrolled column of program items, a locked program's item shorter than the
// others; an item's blocks from its top: title line, description, progress bar, action row, task block.
constexpr float kProgramItemHeight = 300.0f;
constexpr float kProgramLockedHeight = 150.0f;
constexpr float kProgramItemGap = 8.0f;
constexpr float kProgramListPadding = 8.0f;
constexpr float kProgramLineHeight = 26.0f;
constexpr float kProgramIconSize = 48.0f;
constexpr float kProgramBarHeight = 16.0f;
constexpr float kProgramEffectIconSize = 16.0f;
constexpr float kProgramLockedAlpha = 0.5f;
constexpr VantoEngine::Color kProgramItemColour{0.22f, 0.25f, 0.30f, 1.0f};
constexpr VantoEngine::Color kProgramBarColour{0.10f, 0.11f, 0.14f, 1.0f};
constexpr VantoEngine::Color kProgramFillColour{0.30f, 0.70f, 0.35f, 1.0f};
constexpr VantoEngine::Color kProgramTaskColour{0.18f, 0.21f, 0.26f, 1.0f};
constexpr VantoEngine::Rect ProgramsWindowRect()
{
    return {kReferenceWidth / 2.0f - 300.0f, 40.0f, 600.0f, kReferenceHeight - 80.0f};
}
// The task-completed window: the task's name, description and reward under the title, the program's
// icon and name, the close button.
constexpr float kTaskCompletedWidth = 420.0f;
constexpr float kTaskCompletedHeight = 280.0f;
constexpr VantoEngine::Rect TaskCompletedRect()
{
    return {(kReferenceWidth - kTaskCompletedWidth) / 2.0f, (kReferenceHeight - kTaskCompletedHeight) / 2.0f,
            kTaskCompletedWidth, kTaskCompletedHeight};
}
// The options window's row of the programs switch: a square button whose mark shows while the programs
// are off, its state text beside it.
constexpr float kProgramsSwitchSize = 28.0f;
constexpr float kProgramsSwitchCaptionWidth = 240.0f;
constexpr VantoEngine::Color kProgramsSwitchMarkColour{0.90f, 0.25f, 0.20f, 1.0f};
// The programs page's marker on its open button.
constexpr float kProgramsMarkerSize = 12.0f;
} // namespace Game::Authoring::Theme
