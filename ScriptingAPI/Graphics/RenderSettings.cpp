/*
 * Forwards each fog getter to its own engine call and registers the getters with the script
 * runtime. Nothing is cached, so two reads in a row may differ if the engine's value changes
 * between them.
 */
#include "ScriptingAPI/Graphics/RenderSettings.h"

#include "ScriptingAPI/Binding/InternalCall.h"

namespace VantoEngine
{
namespace
{
// These calls take no receiver because the getters are static, so the signatures have empty
// parameter lists.
const Binding::InternalCall<FogMode()> s_RenderSettingsGetFogMode("VantoEngine.RenderSettings::get_fogMode()");
const Binding::InternalCall<float()> s_RenderSettingsGetFogDensity("VantoEngine.RenderSettings::get_fogDensity()");
const Binding::InternalCall<float()>
    s_RenderSettingsGetFogStartDistance("VantoEngine.RenderSettings::get_fogStartDistance()");
const Binding::InternalCall<float()>
    s_RenderSettingsGetFogEndDistance("VantoEngine.RenderSettings::get_fogEndDistance()");
} // namespace

FogMode RenderSettings::get_fogMode()
{
    return s_RenderSettingsGetFogMode();
}

float RenderSettings::get_fogDensity()
{
    return s_RenderSettingsGetFogDensity();
}

float RenderSettings::get_fogStartDistance()
{
    return s_RenderSettingsGetFogStartDistance();
}

float RenderSettings::get_fogEndDistance()
{
    return s_RenderSettingsGetFogEndDistance();
}

SCRIPTRT_CLASS(RenderSettings, "VantoEngine.dll", "VantoEngine", "RenderSettings", scriptrt::ManagedObject)
{
    using Self = RenderSettings;
    c.Sealed();
    c.AddMethod<&Self::get_fogMode>("get_fogMode");
    c.AddMethod<&Self::get_fogDensity>("get_fogDensity");
    c.AddMethod<&Self::get_fogStartDistance>("get_fogStartDistance");
    c.AddMethod<&Self::get_fogEndDistance>("get_fogEndDistance");
}
} // namespace VantoEngine

// Registers the type without any named values, matching the empty C++ enum: the engine's number
// passes through unchanged.
SCRIPTRT_ENUM(VantoEngine::FogMode, FogMode, "VantoEngine.dll", "VantoEngine", "FogMode") {}
