#pragma once

// A graphic whose alpha pulses while something waits for the player: each frame of blinking moves the
// pulse on by the frame's time (a second a pulse, rising and falling) and gives the graphic its colour
// with the pulse as alpha; stopping leaves it transparent. Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Math/Color.h"

namespace VantoEngine::UI
{
class Graphic;
} // namespace VantoEngine::UI

namespace Game
{
class BlinkingGraphic : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(BlinkingGraphic)
public:
    // Scene data.
    VantoEngine::UI::Graphic* blinkGraphic = nullptr;
    VantoEngine::Color blinkColour{1.0f, 0.0f, 0.0f, 1.0f};
    // State.
    bool blinking = false;
    float curveTime = 0.0f;

    // From the start of a pulse, unless already blinking.
    virtual void StartBlinking();
    virtual void StopBlinking();
    // One frame of the pulse (nothing while not blinking).
    void UpdateBlink(float deltaTime);
    bool IsBlinking() const { return blinking; }
    // The pulse's alpha at a time of its second: 0 at its ends, 1 in its middle.
    static float PulseAt(float time);

private:
    void ShowAlpha(float alpha);
};
} // namespace Game
