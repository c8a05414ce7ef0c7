/*
 * Supplies the parts of Mathf that need the script runtime or the engine and registers the class
 * with the runtime. The array forms of Min and Max share one scan that differs only in its
 * comparison. The short damping forms fill in the frame's delta time and an infinite speed limit,
 * then call the full forms in the header. NextPowerOfTwo goes through an internal call bound by
 * its managed signature. The registration block then lists the functions under their script names,
 * picking each overload by its pointer type.
 */
#include "ScriptingAPI/Math/Mathf.h"

#include "ScriptingAPI/Binding/InternalCall.h"
#include "ScriptingAPI/Settings/Time.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
namespace
{
// The engine function is identified by this text, so name and parameter types must match the
// managed signature exactly.
const Binding::InternalCall<int32_t(int32_t)> s_MathfNextPowerOfTwo("VantoEngine.Mathf::NextPowerOfTwo(System.Int32)");

// The first element, replaced by each later one that `better` prefers; 0 for an empty array.
template <class Better> float MathfPick(scriptrt::TypedArray<float>* values, Better better)
{
    // A null array raises the managed exception script code expects. The raise must not return,
    // because the next statement reads the array.
    if (values == nullptr)
        scriptrt::RaiseCoreException("NullReferenceException", "Object reference not set to an instance of an object");
    const size_t length = values->Length();
    if (length == 0)
        return 0.0f;
    // Starting from the first element means a NaN there stays: no later value compares as better
    // than NaN. A NaN further on is skipped for the same reason, so 3, -1, 7, NaN has the minimum
    // -1.
    float result = values->At<float>(0);
    for (size_t i = 1; i < length; ++i)
    {
        // The preference is strict, so of equal elements the earliest is kept; 0 followed by -0
        // gives 0.
        if (better(values->At<float>(i), result))
            result = values->At<float>(i);
    }
    return result;
}
} // namespace

float Mathf::Min(scriptrt::TypedArray<float>* values)
{
    return MathfPick(values, [](float candidate, float best) { return candidate < best; });
}

float Mathf::Max(scriptrt::TypedArray<float>* values)
{
    return MathfPick(values, [](float candidate, float best) { return candidate > best; });
}

float Mathf::SmoothDamp(float current, float target, float* velocity, float smoothTime)
{
    // An infinite speed limit leaves the distance unclamped. The full form first raises smoothTime
    // to at least 0.0001, so the limit is never infinity times zero, which would be NaN.
    return SmoothDamp(current, target, velocity, smoothTime, std::numeric_limits<float>::infinity(),
                      Time::get_deltaTime());
}

float Mathf::SmoothDampAngle(float current, float target, float* velocity, float smoothTime)
{
    // The full form replaces the target by current plus the shortest signed difference, so the
    // result may leave 0..360.
    return SmoothDampAngle(current, target, velocity, smoothTime, std::numeric_limits<float>::infinity(),
                           Time::get_deltaTime());
}

int32_t Mathf::NextPowerOfTwo(int32_t value)
{
    return s_MathfNextPowerOfTwo(value);
}
using MathfUnary = float (*)(float);
using MathfBinary = float (*)(float, float);
using MathfTernary = float (*)(float, float, float);
using MathfToInt = int32_t (*)(float);

// Script names may repeat: an overload is told apart by its parameter types, so a new one needs
// its own line here.
SCRIPTRT_CLASS(Mathf, "VantoEngine.dll", "VantoEngine", "Mathf", scriptrt::ManagedObject)
{
    // Sealed and abstract together are how .NET metadata marks a static class, which can be
    // neither derived from nor instantiated.
    c.Sealed().Abstract();
    c.AddMethod<static_cast<MathfUnary>(&Mathf::Sin)>("Sin");
    c.AddMethod<static_cast<MathfUnary>(&Mathf::Cos)>("Cos");
    c.AddMethod<static_cast<MathfUnary>(&Mathf::Tan)>("Tan");
    c.AddMethod<static_cast<MathfUnary>(&Mathf::Asin)>("Asin");
    c.AddMethod<static_cast<MathfUnary>(&Mathf::Acos)>("Acos");
    c.AddMethod<static_cast<MathfUnary>(&Mathf::Atan)>("Atan");
    c.AddMethod<static_cast<MathfBinary>(&Mathf::Atan2)>("Atan2");
    c.AddMethod<static_cast<MathfUnary>(&Mathf::Sqrt)>("Sqrt");
    c.AddMethod<static_cast<MathfUnary>(&Mathf::Abs)>("Abs");
    // The cast is required where a name is overloaded: without it the address of Abs could mean
    // the float or the int version.
    c.AddMethod<static_cast<int32_t (*)(int32_t)>(&Mathf::Abs)>("Abs");
    c.AddMethod<static_cast<MathfBinary>(&Mathf::Min)>("Min");
    c.AddMethod<static_cast<int32_t (*)(int32_t, int32_t)>(&Mathf::Min)>("Min");
    // The array form is registered next to the two-value forms under the same name.
    c.AddMethod<static_cast<float (*)(scriptrt::TypedArray<float>*)>(&Mathf::Min)>("Min");
    c.AddMethod<static_cast<MathfBinary>(&Mathf::Max)>("Max");
    c.AddMethod<static_cast<int32_t (*)(int32_t, int32_t)>(&Mathf::Max)>("Max");
    c.AddMethod<static_cast<float (*)(scriptrt::TypedArray<float>*)>(&Mathf::Max)>("Max");
    c.AddMethod<static_cast<MathfBinary>(&Mathf::Pow)>("Pow");
    c.AddMethod<static_cast<MathfBinary>(&Mathf::Log)>("Log");
    c.AddMethod<static_cast<MathfUnary>(&Mathf::Log)>("Log");
    c.AddMethod<static_cast<MathfUnary>(&Mathf::Log10)>("Log10");
    c.AddMethod<static_cast<MathfUnary>(&Mathf::Ceil)>("Ceil");
    c.AddMethod<static_cast<MathfUnary>(&Mathf::Floor)>("Floor");
    c.AddMethod<static_cast<MathfUnary>(&Mathf::Round)>("Round");
    c.AddMethod<static_cast<MathfToInt>(&Mathf::CeilToInt)>("CeilToInt");
    c.AddMethod<static_cast<MathfToInt>(&Mathf::FloorToInt)>("FloorToInt");
    c.AddMethod<static_cast<MathfToInt>(&Mathf::RoundToInt)>("RoundToInt");
    c.AddMethod<static_cast<MathfUnary>(&Mathf::Sign)>("Sign");
    c.AddMethod<static_cast<MathfTernary>(&Mathf::Clamp)>("Clamp");
    c.AddMethod<static_cast<int32_t (*)(int32_t, int32_t, int32_t)>(&Mathf::Clamp)>("Clamp");
    c.AddMethod<static_cast<MathfUnary>(&Mathf::Clamp01)>("Clamp01");
    c.AddMethod<static_cast<MathfTernary>(&Mathf::Lerp)>("Lerp");
    c.AddMethod<static_cast<MathfTernary>(&Mathf::LerpAngle)>("LerpAngle");
    c.AddMethod<static_cast<MathfTernary>(&Mathf::MoveTowards)>("MoveTowards");
    c.AddMethod<static_cast<MathfTernary>(&Mathf::SmoothStep)>("SmoothStep");
    // No cast is needed, as there is only one function of this name; the same holds for
    // NextPowerOfTwo.
    c.AddMethod<&Mathf::Approximately>("Approximately");
    c.AddMethod<static_cast<MathfBinary>(&Mathf::Repeat)>("Repeat");
    c.AddMethod<static_cast<MathfBinary>(&Mathf::PingPong)>("PingPong");
    c.AddMethod<static_cast<MathfTernary>(&Mathf::InverseLerp)>("InverseLerp");
    c.AddMethod<static_cast<MathfBinary>(&Mathf::DeltaAngle)>("DeltaAngle");
    c.AddMethod<&Mathf::NextPowerOfTwo>("NextPowerOfTwo");
}
} // namespace VantoEngine
