#pragma once

// How fast the kit's tweens under its object play, set from a kit slider: bound to the slider's change
// notification, it reads the slider that sent it (its fraction, whole steps already kept by the slider) and
// gives every active tween under this object a duration from 2 seconds at the slider's start to half a
// second at its end. Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class TweenSpeedSlider : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(TweenSpeedSlider)
public:
    static constexpr float kSlowestSeconds = 2.0f;
    static constexpr float kFastestSeconds = 0.5f;

    // The tweens' duration for a slider fraction (clamped to [0, 1]).
    static float DurationFor(float fraction);
    // Nothing unless a kit slider sends the notification.
    void OnSliderChanged();
};
} // namespace Game
