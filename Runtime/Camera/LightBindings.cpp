// The natives of VantoEngine.Light and VantoEngine.RenderSettings. Colours arrive and leave by pointer,
// copied whole.

#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Core/Math/ColorRGBAf.h"
#include "Runtime/Scripting/NativeBindings.h"

namespace
{
Light* LightSelf(ScriptingObject* self)
{
    // The Light natives below call this first, or straight after copying their argument, so the
    // resolving of self is kept in one place.
    return RequireNativeObject<Light>(self);
}

void Light_INTERNAL_get_color(ScriptingObject* self, ColorRGBAf* value)
{
    *value = LightSelf(self)->GetColor();
}

void Light_INTERNAL_set_color(ScriptingObject* self, const ColorRGBAf* value)
{
    // The colour is copied to a local before the light is looked up, so SetColor works on this
    // copy and not on the caller's memory.
    const ColorRGBAf color = *value;
    LightSelf(self)->SetColor(color);
}

float Light_get_intensity(ScriptingObject* self)
{
    return LightSelf(self)->GetIntensity();
}

void Light_set_intensity(ScriptingObject* self, float value)
{
    LightSelf(self)->SetIntensity(value);
}

void Light_set_shadows(ScriptingObject* self, int32_t value)
{
    // The light is resolved before the value is checked, so a bad self is dealt with ahead of a
    // bad value.
    Light* light = LightSelf(self);
    // Accepts 0, 1 and 2; -1 or 3 goes to the exception.
    if (value < 0 || value > 2)
        RaiseArgumentException("Invalid value for shadows");
    light->SetShadows(value);
}

int32_t RenderSettings_get_fogMode()
{
    // The settings pointer can be null, and the four fog getters then answer zero instead of
    // dereferencing it.
    const RenderSettings* settings = GetRenderSettingsPtr();
    return settings != nullptr ? settings->GetFogMode() : 0;
}

float RenderSettings_get_fogDensity()
{
    const RenderSettings* settings = GetRenderSettingsPtr();
    return settings != nullptr ? settings->GetFogDensity() : 0.0f;
}

float RenderSettings_get_fogStartDistance()
{
    const RenderSettings* settings = GetRenderSettingsPtr();
    return settings != nullptr ? settings->GetLinearFogStart() : 0.0f;
}

float RenderSettings_get_fogEndDistance()
{
    const RenderSettings* settings = GetRenderSettingsPtr();
    return settings != nullptr ? settings->GetLinearFogEnd() : 0.0f;
}

// Pairs the bare name as text with the prefixed function, so LIGHT_CALL(get_intensity) gives
// "get_intensity" and the address of Light_get_intensity.
#define LIGHT_CALL(name)                                                                                               \
    {                                                                                                                  \
#name, reinterpret_cast < const void*>(&Light_##name)                                                          \
    }
const InternalCallEntry kLightCalls[] = {
    LIGHT_CALL(INTERNAL_get_color), LIGHT_CALL(INTERNAL_set_color), LIGHT_CALL(get_intensity),
    LIGHT_CALL(set_intensity),      LIGHT_CALL(set_shadows),
};
// Objects in one source file are initialised in order of definition, so the table has to stay
// above the registrar that reads it.
const InternalCallRegistrar s_LightCalls("VantoEngine.Light", kLightCalls);
#undef LIGHT_CALL

#define RENDER_SETTINGS_CALL(name)                                                                                     \
    {                                                                                                                  \
#name, reinterpret_cast < const void*>(&RenderSettings_##name)                                                 \
    }
const InternalCallEntry kRenderSettingsCalls[] = {
    RENDER_SETTINGS_CALL(get_fogMode),
    RENDER_SETTINGS_CALL(get_fogDensity),
    RENDER_SETTINGS_CALL(get_fogStartDistance),
    RENDER_SETTINGS_CALL(get_fogEndDistance),
};
// Takes its table in the same way as the Light registrar, and so must also follow it.
const InternalCallRegistrar s_RenderSettingsCalls("VantoEngine.RenderSettings", kRenderSettingsCalls);
#undef RENDER_SETTINGS_CALL
} // namespace
