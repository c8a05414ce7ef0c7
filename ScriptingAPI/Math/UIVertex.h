#pragma once

// VantoEngine.UIVertex: the 60-byte vertex record the UI builds its meshes from.

#include <cstddef>

#include "ScriptingAPI/Math/Color32.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Math/Vector4.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
struct UIVertex
{
    SCRIPTRT_MANAGED_CLASS(UIVertex)
    Vector3 position;
    Vector3 normal;
    Color32 color;
    Vector2 uv0;
    Vector2 uv1;
    Vector4 tangent;

    static constexpr Color32 s_DefaultColor{255, 255, 255, 255};
    static constexpr Vector4 s_DefaultTangent{1.0f, 0.0f, 0.0f, -1.0f};
    // At the origin, facing -z, white, with the default tangent.
    static constexpr UIVertex simpleVert()
    {
        return {Vector3{0.0f, 0.0f, 0.0f}, Vector3{0.0f, 0.0f, -1.0f}, s_DefaultColor, Vector2{}, Vector2{},
                s_DefaultTangent};
    }
};
static_assert(sizeof(UIVertex) == 60);
static_assert(offsetof(UIVertex, position) == 0 && offsetof(UIVertex, normal) == 12 &&
              offsetof(UIVertex, color) == 24 && offsetof(UIVertex, uv0) == 28 && offsetof(UIVertex, uv1) == 36 &&
              offsetof(UIVertex, tangent) == 44);
} // namespace VantoEngine
