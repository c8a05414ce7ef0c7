/*
 * Makes script-side handles of native curves, forwards evaluation and key access to engine
 * natives, and registers the curve and its key type with the script runtime. A handle is made in
 * two steps, allocation and then Construct, whose native call gives it its curve; the other calls
 * rely on that having happened. Linear and EaseInOut only compute two keys and go the same way.
 * Finalize ends the native curve's life.
 */
#include "ScriptingAPI/Animation/AnimationCurve.h"

#include "ScriptingAPI/Binding/InternalCall.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
namespace
{
using KeyframeArray = scriptrt::TypedArray<Keyframe>;

const Binding::InternalCall<void(AnimationCurve*, KeyframeArray*)>
    s_AnimationCurveInit("VantoEngine.AnimationCurve::Init(VantoEngine.Keyframe[])");
const Binding::InternalCall<void(AnimationCurve*)> s_AnimationCurveCleanup("VantoEngine.AnimationCurve::Cleanup()");
const Binding::InternalCall<float(AnimationCurve*, float)>
    s_AnimationCurveEvaluate("VantoEngine.AnimationCurve::Evaluate(System.Single)");
const Binding::InternalCall<KeyframeArray*(AnimationCurve*)>
    s_AnimationCurveGetKeys("VantoEngine.AnimationCurve::GetKeys()");
const Binding::InternalCall<int32_t(AnimationCurve*, int32_t, const Keyframe*)> s_AnimationCurveMoveKey(
    "VantoEngine.AnimationCurve::INTERNAL_CALL_MoveKey(VantoEngine.AnimationCurve,System.Int32,VantoEngine.Keyframe&)");
const Binding::InternalCall<int32_t(AnimationCurve*)>
    s_AnimationCurveGetLength("VantoEngine.AnimationCurve::get_length()");
const Binding::InternalCall<void(AnimationCurve*, int32_t, Keyframe*)>
    s_AnimationCurveGetKey("VantoEngine.AnimationCurve::INTERNAL_CALL_GetKey_Internal(VantoEngine.AnimationCurve,"
                           "System.Int32,VantoEngine.Keyframe&)");

// The array is filled before the curve is made, since the keys are handed to the native during
// construction.
AnimationCurve* AnimationCurveFromTwoKeys(Keyframe first, Keyframe second)
{
    KeyframeArray* keys = scriptrt::NewArray<Keyframe>(2);
    (*keys)[0] = first;
    (*keys)[1] = second;
    return AnimationCurve::New(keys);
}
} // namespace

// Does for C++ callers what the runtime does for scripts, which allocates the object and then
// calls the registered constructor. Until Construct returns, the handle has no native curve.
AnimationCurve* AnimationCurve::New(KeyframeArray* keys)
{
    auto* made = static_cast<AnimationCurve*>(scriptrt::ObjectNew(StaticClass()));
    made->Construct(keys);
    return made;
}

AnimationCurve* AnimationCurve::New()
{
    return New(nullptr);
}

void AnimationCurve::Construct(KeyframeArray* keys)
{
    s_AnimationCurveInit(this, keys);
}

void AnimationCurve::Construct()
{
    Construct(nullptr);
}

// Equal times give infinite or NaN tangents, unreported.
AnimationCurve* AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd)
{
    // From (0, 0) to (2, 4) the slope is 4 / 2 = 2. It becomes the first key's out tangent and the
    // second key's in tangent, the two that shape the span between them; the outer tangents stay
    // 0.
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurveFromTwoKeys(Keyframe::New(timeStart, valueStart, 0.0f, slope),
                                     Keyframe::New(timeEnd, valueEnd, slope, 0.0f));
}

// Zero tangents on both keys make the curve flat at its ends. Nothing is divided, so equal times
// still give finite keys, unlike in Linear.
AnimationCurve* AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd)
{
    return AnimationCurveFromTwoKeys(Keyframe::New(timeStart, valueStart, 0.0f, 0.0f),
                                     Keyframe::New(timeEnd, valueEnd, 0.0f, 0.0f));
}

// A failed clean-up still lets the root finaliser run, and is then raised again.
void AnimationCurve::Finalize()
{
    try
    {
        s_AnimationCurveCleanup(this);
    }
    catch (...)
    {
        // The qualified name calls the base version directly; a plain Finalize() would dispatch
        // back to this method. The base call is written on both paths because C++ has no finally
        // block.
        ManagedObject::Finalize();
        throw;
    }
    ManagedObject::Finalize();
}

float AnimationCurve::Evaluate(float time)
{
    return s_AnimationCurveEvaluate(this, time);
}

KeyframeArray* AnimationCurve::get_keys()
{
    return s_AnimationCurveGetKeys(this);
}

int32_t AnimationCurve::get_length()
{
    return s_AnimationCurveGetLength(this);
}

int32_t AnimationCurve::MoveKey(int32_t index, Keyframe key)
{
    // The native gets the address of this method's own copy, so the caller's key is never changed,
    // even if the curve stores it at another index.
    return s_AnimationCurveMoveKey(this, index, &key);
}

Keyframe AnimationCurve::get_Item(int32_t index)
{
    return GetKey_Internal(index);
}

Keyframe AnimationCurve::GetKey_Internal(int32_t index)
{
    // Zeroed first, then filled in by the native through the pointer. An index outside the curve
    // raises there, so no zero key is returned for it.
    Keyframe key{};
    s_AnimationCurveGetKey(this, index, &key);
    return key;
}

SCRIPTRT_CLASS(AnimationCurve, "VantoEngine.dll", "VantoEngine", "AnimationCurve", scriptrt::ManagedObject)
{
    using Self = AnimationCurve;
    c.Sealed();
    c.Finalizer();
    c.AddField("m_Ptr", &Self::m_Ptr, scriptrt::kFieldPrivate);
    // Both constructors are registered under the managed constructor name; the casts tell the
    // overloads apart.
    c.AddMethod<static_cast<void (Self::*)(KeyframeArray*)>(&Self::Construct)>(".ctor");
    c.AddMethod<static_cast<void (Self::*)()>(&Self::Construct)>(".ctor");
    c.AddMethod<&Self::Linear>("Linear");
    c.AddMethod<&Self::EaseInOut>("EaseInOut");
    c.AddMethod<&Self::Evaluate>("Evaluate");
    c.AddMethod<&Self::get_keys>("get_keys");
    c.AddMethod<&Self::get_length>("get_length");
    c.AddMethod<&Self::MoveKey>("MoveKey");
    c.AddMethod<&Self::get_Item>("get_Item");
    c.AddMethod<&Self::GetKey_Internal>("GetKey_Internal");
}

SCRIPTRT_VALUE_TYPE(Keyframe, "VantoEngine.dll", "VantoEngine", "Keyframe")
{
    c.AddField("m_Time", &Keyframe::m_Time, scriptrt::kFieldPrivate);
    c.AddField("m_Value", &Keyframe::m_Value, scriptrt::kFieldPrivate);
    c.AddField("m_InTangent", &Keyframe::m_InTangent, scriptrt::kFieldPrivate);
    c.AddField("m_OutTangent", &Keyframe::m_OutTangent, scriptrt::kFieldPrivate);
}
} // namespace VantoEngine
