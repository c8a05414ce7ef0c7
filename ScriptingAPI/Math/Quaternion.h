#pragma once

// VantoEngine.Quaternion: four 32-bit floats (x, y, z, w), the value type of rotations. Like every
// value type the runtime makes, a new one is all zero bits; `get_identity` is the rotation that does
// nothing. Its arithmetic arrives with the quaternion type; for now it carries values to and from the
// engine.

#include <cstddef>

#include "ScriptingAPI/Math/FloatRules.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
struct Quaternion
{
    SCRIPTRT_MANAGED_CLASS(Quaternion)
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    static constexpr Quaternion get_identity() { return Quaternion{0.0f, 0.0f, 0.0f, 1.0f}; }
};
static_assert(sizeof(Quaternion) == 16);
static_assert(offsetof(Quaternion, x) == 0 && offsetof(Quaternion, y) == 4 && offsetof(Quaternion, z) == 8 &&
              offsetof(Quaternion, w) == 12);
} // namespace VantoEngine
