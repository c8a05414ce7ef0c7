#pragma once

// The layout of the council's resolution confirmation. The palette, sizes and fonts, and the numbers more than
// one family uses, are Theme.h's. The family's builders read these, and its pixel tests compute their expected
// colours from them.

#include "Game/UI/Authoring/Theme.h"

namespace Game::Authoring::Theme
{
constexpr float kResolutionConfirmWidth = 360.0f;
constexpr float kResolutionConfirmHeight = 220.0f;
constexpr VantoEngine::Rect ResolutionConfirmRect()
{
    return {(kReferenceWidth - kResolutionConfirmWidth) / 2.0f, (kReferenceHeight - kResolutionConfirmHeight) / 2.0f,
            kResolutionConfirmWidth, kResolutionConfirmHeight};
}
} // namespace Game::Authoring::Theme
