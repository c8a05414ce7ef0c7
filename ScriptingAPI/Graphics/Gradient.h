#pragma once

// VantoEngine.Gradient: the handle of a native colour gradient, made with the object and freed when the
// collector finalises it; VantoEngine.GradientColorKey: one colour key of it.

#include <cstddef>

#include "ScriptingAPI/Math/Color.h"
#include "Shims/ScriptRuntime/ManagedObject.h"

namespace VantoEngine
{
struct GradientColorKey
{
    SCRIPTRT_MANAGED_CLASS(GradientColorKey)
    static GradientColorKey New(Color color, float time) { return {color, time}; }

    Color color;
    float time = 0.0f; // 0 to 1 along the gradient
};
static_assert(sizeof(GradientColorKey) == 20);
static_assert(offsetof(GradientColorKey, color) == 0 && offsetof(GradientColorKey, time) == 16);

class Gradient final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(Gradient)
public:
    static Gradient* New();
    void Construct();
    // Frees the native gradient, then runs the root finaliser whatever happened.
    void Finalize() override;

    Color Evaluate(float time);
    void set_colorKeys(scriptrt::TypedArray<GradientColorKey>* value);

    void* m_Ptr = nullptr; // the native gradient
};
} // namespace VantoEngine
