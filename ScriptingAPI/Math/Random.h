#pragma once

// VantoEngine.Random: the engine's random number generator.

#include <cstdint>

#include "Shims/ScriptRuntime/ManagedObject.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
class Random final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(Random)
public:
    static float Range(float min, float max);
    // From min inclusive to max exclusive, so Range(0, 1) is always 0.
    static int32_t Range(int32_t min, int32_t max);
    static float get_value();
};
} // namespace VantoEngine
