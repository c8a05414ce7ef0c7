#pragma once

// The layout of the map's action rings. The palette, sizes and fonts, and the numbers more than one family uses,
// are Theme.h's. The family's builders read these, and its pixel tests compute their expected colours from them.

#include "Game/UI/Authoring/Theme.h"

namespace Game::Authoring::Theme
{
// The map's action rings: round buttons of this size, each with its caption below it, the radius for one
// to five visible buttons (a straight line through the first and the last), the easing speed; the
// round frame under them reaches this far past the radius (a button's half and its caption), in the
// frame colour, with the focused nation's name at its centre.
constexpr float kRingButtonSize = 48.0f;
constexpr float kRingIconInset = 8.0f;
constexpr float kRingRadiusOne = 64.0f;
constexpr float kRingRadiusFive = 96.0f;
constexpr float kRingCaptionWidth = 96.0f;
constexpr float kRingCaptionHeight = 18.0f;
// The least room kept round each button with its caption.
constexpr float kRingButtonGap = 2.0f;
// Past the farthest corner of a caption from its button's centre: half its width across, half a button,
// the gap and its height down (48 and 44: 65.1), with a margin.
constexpr float kRingFramePadding = 68.0f;
constexpr VantoEngine::Color kRingFrameColour{0.10f, 0.12f, 0.15f, 0.96f};
constexpr float kRingCentreLabelHeight = 22.0f;
constexpr float kRingRadiusSpeed = 20.0f;
constexpr float kRingSmallScreenScale = 0.8f;
// The construction buttons' marker of a building that stands.
constexpr VantoEngine::Color kRingBuiltMarkerColour{0.2f, 0.7f, 0.3f, 1.0f};
// The game's kit buttons: a white face tinted by the button's state (normal, hovered, disabled), and the
// seconds its show tween fades over.
constexpr VantoEngine::Color kGameButtonNormalTint{0.92f, 0.92f, 0.92f, 1.0f};
constexpr VantoEngine::Color kGameButtonHoveredTint{1.0f, 1.0f, 1.0f, 1.0f};
constexpr VantoEngine::Color kGameButtonDisabledTint{0.45f, 0.45f, 0.45f, 1.0f};
constexpr float kGameButtonFadeSeconds = 0.15f;
// The seconds the action panel fades the nation ring in over, and out again when it closes.
constexpr float kActionPanelFadeSeconds = 0.12f;
} // namespace Game::Authoring::Theme
