#pragma once

// The layout and colours of the bloc screens. The palette, sizes and fonts, and the numbers more than one
// family uses, are Theme.h's. The family's builders read these, and its pixel tests compute their expected
// colours from them.

#include "Game/UI/Authoring/Theme.h"

namespace Game::Authoring::Theme
{
// The bloc window's panel, its policy and member rows, its effect lines and its action button.
constexpr VantoEngine::Rect BlocWindowRect()
{
    return {112.0f, 84.0f, 800.0f, 600.0f};
}
constexpr float kBlocColumnWidth = 380.0f;
constexpr float kBlocPolicyRowHeight = 44.0f;
constexpr float kBlocMemberRowHeight = 32.0f;
constexpr float kBlocEffectLineHeight = 28.0f;
constexpr float kBlocActionWidth = 200.0f;
constexpr float kBlocActionHeight = 44.0f;
// A policy row's background: the selected row, a row that waits while another policy is being
// established, and any other row. Its name sits at the left, its days at the right, clear of its centre.
constexpr VantoEngine::Color kBlocPolicySelectedColour{0.0f, 1.0f, 0.0f, 1.0f};
constexpr VantoEngine::Color kBlocPolicyBusyColour{0.5f, 0.5f, 0.5f, 1.0f};
constexpr VantoEngine::Color kBlocPolicyFreeColour{1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kBlocPolicyNameWidth = 120.0f;
// The progress and score fills.
constexpr VantoEngine::Color kBlocFillColour{0.35f, 0.70f, 0.95f, 1.0f};

// The join dialog and the invitation picker.
constexpr VantoEngine::Rect BlocJoinDialogRect()
{
    return {262.0f, 254.0f, 500.0f, 260.0f};
}
constexpr VantoEngine::Rect BlocInvitePickerRect()
{
    return {312.0f, 16.0f, 400.0f, 72.0f};
}
} // namespace Game::Authoring::Theme
