#pragma once

// VantoEngine.RenderSettings: the scene's fog settings, read only.

#include <cstdint>

#include "Shims/ScriptRuntime/ManagedObject.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
// The engine numbers it; it passes through as an integer.
enum class FogMode : int32_t
{
};

class RenderSettings final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(RenderSettings)
public:
    static FogMode get_fogMode();
    static float get_fogDensity();
    static float get_fogStartDistance();
    static float get_fogEndDistance();
};
} // namespace VantoEngine

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::FogMode)
