#pragma once

// The layout of the event windows: the event report window and the scenario event popup. The palette, sizes and
// fonts, and the numbers more than one family uses, are Theme.h's. The family's builders read these, and its
// pixel tests compute their expected colours from them.

#include "Game/UI/Authoring/Theme.h"

namespace Game::Authoring::Theme
{
// The event report window: title, text, four effect rows and the confirm button.
constexpr float kReportEffectHeight = 24.0f;

// The scenario event popup, centred, and its option cells.
constexpr float kEventPopupWidth = 520.0f;
constexpr float kEventPopupHeight = 400.0f;
constexpr float kEventPopupMargin = 16.0f;
constexpr float kEventOptionWidth = kEventPopupWidth - 2.0f * kEventPopupMargin;
constexpr float kEventOptionHeight = 36.0f;
constexpr float kEventFadeSeconds = 0.2f;
constexpr VantoEngine::Rect EventPopupRect()
{
    return {(kReferenceWidth - kEventPopupWidth) / 2.0f, (kReferenceHeight - kEventPopupHeight) / 2.0f,
            kEventPopupWidth, kEventPopupHeight};
}
} // namespace Game::Authoring::Theme
