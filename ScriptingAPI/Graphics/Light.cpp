/*
 * Exposes a light's colour, intensity and shadow setting to scripts by passing each access
 * straight to the engine. No value is cached or checked on this side, so each read is a fresh
 * engine call on the object itself.
 */
#include "ScriptingAPI/Graphics/Light.h"

#include "ScriptingAPI/Binding/InternalCall.h"

namespace VantoEngine
{
namespace
{
// Colours cross by address in both directions: the getter's pointer is written by the engine,
// while the setter's is const.
const Binding::InternalCall<void(Light*, Color*)>
    s_LightGetColor("VantoEngine.Light::INTERNAL_get_color(VantoEngine.Color&)");
const Binding::InternalCall<void(Light*, const Color*)>
    s_LightSetColor("VantoEngine.Light::INTERNAL_set_color(VantoEngine.Color&)");
const Binding::InternalCall<float(Light*)> s_LightGetIntensity("VantoEngine.Light::get_intensity()");
const Binding::InternalCall<void(Light*, float)> s_LightSetIntensity("VantoEngine.Light::set_intensity(System.Single)");
const Binding::InternalCall<void(Light*, LightShadows)>
    s_LightSetShadows("VantoEngine.Light::set_shadows(VantoEngine.LightShadows)");
} // namespace

Color Light::get_color()
{
    Color color{};
    s_LightGetColor(this, &color);
    return color;
}

void Light::set_color(Color value)
{
    s_LightSetColor(this, &value);
}

float Light::get_intensity()
{
    return s_LightGetIntensity(this);
}

void Light::set_intensity(float value)
{
    s_LightSetIntensity(this, value);
}

// The number goes on unchanged, with no range check.
void Light::set_shadows(LightShadows value)
{
    s_LightSetShadows(this, value);
}

SCRIPTRT_CLASS(Light, "VantoEngine.dll", "VantoEngine", "Light", Behaviour)
{
    using Self = Light;
    c.Sealed();
    c.AddMethod<&Self::get_color>("get_color");
    c.AddMethod<&Self::set_color>("set_color");
    c.AddMethod<&Self::get_intensity>("get_intensity");
    c.AddMethod<&Self::set_intensity>("set_intensity");
    c.AddMethod<&Self::set_shadows>("set_shadows");
}
} // namespace VantoEngine

// The body is empty because the C++ enumeration names no values either.
SCRIPTRT_ENUM(VantoEngine::LightShadows, LightShadows, "VantoEngine.dll", "VantoEngine", "LightShadows") {}
