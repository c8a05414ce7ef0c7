#pragma once

// VantoEngine.Quaternion: four 32-bit floats (x, y, z, w), the value type of rotations. Its
// arithmetic arrives with the quaternion type; for now it carries values to and from the engine.

#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
struct Quaternion
{
    SCRIPTRT_MANAGED_CLASS(Quaternion)
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
};
static_assert(sizeof(Quaternion) == 16);
} // namespace VantoEngine
