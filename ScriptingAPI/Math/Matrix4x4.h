#pragma once

// VantoEngine.Matrix4x4: sixteen 32-bit floats stored column by column, element mRC at row R, column
// C. The 64 bytes cross to the engine by address unchanged. Its arithmetic arrives with the matrix
// type; for now it carries values to and from the engine.

#include <cstddef>

#include "ScriptingAPI/Math/FloatRules.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
struct Matrix4x4
{
    SCRIPTRT_MANAGED_CLASS(Matrix4x4)
    float m00 = 0.0f;
    float m10 = 0.0f;
    float m20 = 0.0f;
    float m30 = 0.0f;
    float m01 = 0.0f;
    float m11 = 0.0f;
    float m21 = 0.0f;
    float m31 = 0.0f;
    float m02 = 0.0f;
    float m12 = 0.0f;
    float m22 = 0.0f;
    float m32 = 0.0f;
    float m03 = 0.0f;
    float m13 = 0.0f;
    float m23 = 0.0f;
    float m33 = 0.0f;
};
static_assert(sizeof(Matrix4x4) == 64);
static_assert(offsetof(Matrix4x4, m00) == 0 && offsetof(Matrix4x4, m30) == 12 && offsetof(Matrix4x4, m01) == 16 &&
              offsetof(Matrix4x4, m03) == 48 && offsetof(Matrix4x4, m33) == 60);
} // namespace VantoEngine
