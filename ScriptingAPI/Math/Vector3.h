#pragma once

// VantoEngine.Vector3: three 32-bit floats, the value type of positions, directions and scales. Its
// arithmetic arrives with the vector types; for now it carries values to and from the engine.

#include <cstddef>

#include "ScriptingAPI/Math/FloatRules.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
struct Vector3
{
    SCRIPTRT_MANAGED_CLASS(Vector3)
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};
static_assert(sizeof(Vector3) == 12);
static_assert(offsetof(Vector3, x) == 0 && offsetof(Vector3, y) == 4 && offsetof(Vector3, z) == 8);
} // namespace VantoEngine
