/*
 * Writes a pulse's colour to a widget: Advance moves the phase, and ApplyAlpha puts the alpha into
 * the stored colour and hands over the whole colour, so the target's own red, green and blue are
 * replaced too.
 */
#include "Game/UI/Foundation/ColorPulse.h"

#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Settings/Time.h"
#include "UILibrary/Graphics/Graphic.h"

namespace Game
{
void ColorPulse::Begin()
{
    if (active)
        return;
    active = true;
    phase = 0.0f;
}

void ColorPulse::End()
{
    active = false;
    ApplyAlpha(0.0f);
}

void ColorPulse::Reset()
{
    // Phase and active stay as they are, so a running pulse shows the curve's alpha again at its
    // next Advance.
    ApplyAlpha(0.0f);
}

void ColorPulse::Update()
{
    Advance(VantoEngine::Time::get_deltaTime());
}

void ColorPulse::Advance(float seconds)
{
    if (!active)
        return;
    phase += seconds;
    // One subtraction, not a remainder: 0.8 plus 1.5 is stored as 1.3, and a further 0.1 brings it
    // to 0.4.
    if (phase > 1.0f)
        phase -= 1.0f;
    ApplyAlpha(curve != nullptr ? curve->Evaluate(phase) : 0.0f);
}

void ColorPulse::ApplyAlpha(float alpha)
{
    color.a = alpha;
    if (VantoEngine::IsAlive(target))
        target->set_color(color);
}

SCRIPTRT_CLASS(ColorPulse, "Game.dll", "Game", "ColorPulse", VantoEngine::NovaBehaviour)
{
    c.AddField("target", &ColorPulse::target);
    c.AddField("curve", &ColorPulse::curve);
    c.AddField("active", &ColorPulse::active);
    c.AddField("phase", &ColorPulse::phase);
    c.AddField("color", &ColorPulse::color);
    c.AddMethod<&ColorPulse::Update>("Update");
}
} // namespace Game
