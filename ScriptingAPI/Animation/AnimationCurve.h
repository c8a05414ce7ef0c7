#pragma once

// VantoEngine.AnimationCurve: the handle of a native keyframed curve. Made with the object, freed when
// the collector finalises it; two handles never share one native curve.

#include <cstdint>

#include "Runtime/Core/Math/CurveVersion.h"
#include "ScriptingAPI/Animation/Keyframe.h"
#include "Shims/ScriptRuntime/ManagedObject.h"

namespace VantoEngine
{
class AnimationCurve final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(AnimationCurve)
public:
    static AnimationCurve* New(scriptrt::TypedArray<Keyframe>* keys); // null: no keys
    static AnimationCurve* New();
    // The constructors on an object the runtime made: the curve's native side, with its keys.
    void Construct(scriptrt::TypedArray<Keyframe>* keys);
    void Construct();
    // From (timeStart, valueStart) to (timeEnd, valueEnd): straight, or leaving and arriving flat.
    static AnimationCurve* Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve* EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    // Frees the native curve, then runs the root finaliser whatever happened.
    void Finalize() override;

    float Evaluate(float time);
    scriptrt::TypedArray<Keyframe>* get_keys();
    int32_t get_length();
    // Replaces the key at `index`; the key's index afterwards.
    int32_t MoveKey(int32_t index, Keyframe key);
    Keyframe get_Item(int32_t index);
    Keyframe GetKey_Internal(int32_t index);
    // The native curve's version (::CurveVersion), read in place: a reader that keeps what Evaluate
    // answered asks it on every read, and a call into the engine would cost as much as the evaluation.
    // 0 without a native curve.
    uint64_t get_version() const { return m_Ptr != nullptr ? ::CurveVersion::ReadAt(m_Ptr) : 0; }

    void* m_Ptr = nullptr; // the native curve
};
} // namespace VantoEngine
