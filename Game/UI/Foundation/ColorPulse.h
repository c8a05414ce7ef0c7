#pragma once

// A colour that pulses on a widget: while running, the phase moves by each frame's game time (one turn
// back per frame once it passes 1, so a long frame leaves it above 1 for that frame) and the curve at the
// phase gives the alpha over the pulse's own red, green and blue. Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Math/Color.h"

namespace VantoEngine
{
class AnimationCurve;
namespace UI
{
class Graphic;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class ColorPulse : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ColorPulse)
public:
    VantoEngine::UI::Graphic* target = nullptr;
    VantoEngine::AnimationCurve* curve = nullptr;
    bool active = false;
    float phase = 0.0f;
    VantoEngine::Color color{1.0f, 0.0f, 0.0f, 1.0f};

    // From phase 0, unless already running.
    void Begin();
    // Stopped, the target's alpha 0.
    void End();
    // The target's alpha 0, running or not.
    void Reset();
    void Update();
    void Advance(float seconds);

private:
    void ApplyAlpha(float alpha);
};
} // namespace Game
