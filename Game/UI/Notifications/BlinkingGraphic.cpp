/*
 * Runs the pulse as a clock: StartBlinking resets `curveTime`, UpdateBlink advances it and shows
 * PulseAt's value as alpha, and StopBlinking ends at alpha 0.
 */
#include "Game/UI/Notifications/BlinkingGraphic.h"

#include <cmath>

#include "UILibrary/Graphics/Graphic.h"

namespace Game
{
void BlinkingGraphic::StartBlinking()
{
    if (blinking)
        return;
    blinking = true;
    curveTime = 0.0f;
}

void BlinkingGraphic::StopBlinking()
{
    blinking = false;
    ShowAlpha(0.0f);
}

void BlinkingGraphic::UpdateBlink(float deltaTime)
{
    if (!blinking)
        return;
    curveTime += deltaTime;
    // Keeps only the fraction, so a long frame stays in range: 0.9 plus 2.3 is 3.2, which becomes
    // 0.2.
    if (curveTime > 1.0f)
        curveTime -= std::floor(curveTime);
    ShowAlpha(PulseAt(curveTime));
}

float BlinkingGraphic::PulseAt(float time)
{
    // A straight rise and fall: both 0.25 and 0.75 give 0.5.
    return 1.0f - std::fabs(2.0f * time - 1.0f);
}

void BlinkingGraphic::ShowAlpha(float alpha)
{
    if (!VantoEngine::IsAlive(blinkGraphic))
        return;
    // Works on a copy, so `blinkColour` keeps its own alpha, which is never shown.
    VantoEngine::Color colour = blinkColour;
    colour.a = alpha;
    blinkGraphic->set_color(colour);
}

SCRIPTRT_CLASS(BlinkingGraphic, "Game.dll", "Game", "BlinkingGraphic", VantoEngine::NovaBehaviour)
{
    using Self = BlinkingGraphic;
    c.AddField("blinkGraphic", &Self::blinkGraphic);
    c.AddField("blinkColour", &Self::blinkColour);
}
} // namespace Game
