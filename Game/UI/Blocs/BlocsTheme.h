#pragma once

// The layout and colours of the bloc screens. The palette, sizes and fonts, and the numbers more than one
// family uses, are Theme.h's. The family's builders read these, and its pixel tests compute their expected
// colours from them.

#include <cstdint>

#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Nation/NationTheme.h"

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
constexpr VantoEngine::Color kBlocPolicyCompletedColour{1.0f, 0.84f, 0.40f, 1.0f};
// The policy row's progress bar along its foot, under the name and the effects.
constexpr float kBlocPolicyBarHeight = 4.0f;
constexpr float kBlocPolicyBarWidth = 288.0f;
constexpr float kBlocPolicyNameWidth = 120.0f;
// The progress and score fills.
constexpr VantoEngine::Color kBlocFillColour{0.35f, 0.70f, 0.95f, 1.0f};

// The join dialog and the invitation picker.
constexpr VantoEngine::Rect BlocJoinDialogRect()
{
    return {262.0f, 254.0f, 500.0f, 260.0f};
}
// The bloc rename window: title, prompt, the name field, and confirm and reset side by side.
constexpr VantoEngine::Rect BlocRenameWindowRect()
{
    return {262.0f, 284.0f, 500.0f, 200.0f};
}
constexpr float kBlocRenameMargin = 16.0f;
constexpr float kBlocRenameRowHeight = 36.0f;
// The player's bloc badge on the HUD, at the left edge just over the map-mode strip and its relation and
// province box (which end 124 pixels up), and below the height of the map's middle row (clear of the
// west seam, whose copied provinces a tap reaches there): role and rename button over the bloc's name,
// the members' flags below; the no-bloc text in the same place.
constexpr VantoEngine::Rect BlocBadgeRect()
{
    return {8.0f, 132.0f, 224.0f, 76.0f};
}
constexpr float kBlocBadgeLine = 24.0f;
constexpr float kBlocChargeWidth = 56.0f;
constexpr float kBlocBadgeFlagWidth = 24.0f;
constexpr float kBlocBadgeFlagHeight = 16.0f;
constexpr float kBlocBadgeFlagGap = 4.0f;
constexpr VantoEngine::Color kBlocBadgeColour{0.10f, 0.11f, 0.13f, 0.75f};
constexpr VantoEngine::Color kBlocBadgeMarkerColour{0.95f, 0.80f, 0.25f, 1.0f};
constexpr VantoEngine::Rect BlocInvitePickerRect()
{
    return {312.0f, 16.0f, 400.0f, 72.0f};
}

// The integration window: the program panel over the candidate list at the left, the leader list at the
// right; the rows of both lists and the start button's tints.
constexpr VantoEngine::Rect IntegrationWindowRect()
{
    return {112.0f, 84.0f, 800.0f, 600.0f};
}
constexpr float kIntegrationColumnWidth = 440.0f;
constexpr float kIntegrationProgramHeight = 180.0f;
constexpr float kIntegrationRowHeight = 40.0f;
constexpr float kIntegrationLeaderRowHeight = 2.0f * kIntegrationRowHeight;
constexpr float kIntegrationPipSize = 10.0f;
constexpr VantoEngine::Color kIntegrationPipColour{1.0f, 0.85f, 0.2f, 1.0f};
constexpr VantoEngine::Color kIntegrationMarkerColour{0.35f, 0.70f, 0.95f, 1.0f};
constexpr VantoEngine::Color kIntegrationShortColour{1.0f, 0.0f, 0.0f, 1.0f};
constexpr VantoEngine::Color kIntegrationEnoughColour{1.0f, 1.0f, 1.0f, 1.0f};
// The HUD's bloc and integration buttons: the module button's size, three and four places to its left
// (the objectives and council buttons take the places between).
// The height of the bloc income label over the bloc button's foot, as a share of the button.
constexpr float kBlocIncomeLabelShare = 0.4f;
// The mark in the bloc button's top corner while the player's nation belongs to a bloc, its side as a
// share of the button.
constexpr float kBlocMemberMarkShare = 0.25f;
constexpr VantoEngine::Color kBlocMemberMarkColour{0.95f, 0.80f, 0.25f, 1.0f};

inline VantoEngine::Rect BlocButtonRect(int32_t place)
{
    const VantoEngine::Rect module = ModuleWindowButtonRect();
    return {module.get_x() - static_cast<float>(place) * (8.0f + kModuleButtonSize), module.get_y(), kModuleButtonSize,
            kModuleButtonSize};
}
} // namespace Game::Authoring::Theme
