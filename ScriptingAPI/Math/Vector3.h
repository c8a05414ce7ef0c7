#pragma once

// VantoEngine.Vector3: three 32-bit floats, the value type of positions, directions and scales. Its
// arithmetic arrives with the vector types; for now it carries values to and from the engine.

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
} // namespace VantoEngine
