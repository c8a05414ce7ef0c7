#pragma once

// VantoEngine.Light: a light source; its colour and intensity, and how it casts shadows.

#include <cstdint>

#include "ScriptingAPI/Core/Behaviour.h"
#include "ScriptingAPI/Math/Color.h"

namespace VantoEngine
{
// The engine numbers it; it passes through as an integer.
enum class LightShadows : int32_t
{
};

class Light final : public Behaviour
{
    SCRIPTRT_MANAGED_CLASS(Light)
public:
    // As the engine writes it into a zeroed colour, unclamped.
    Color get_color();
    void set_color(Color value);
    float get_intensity();
    void set_intensity(float value);
    void set_shadows(LightShadows value);
};
} // namespace VantoEngine

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::LightShadows)
