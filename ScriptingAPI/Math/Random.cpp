/*
 * Serves two separate kinds of generator. The methods of Random forward to the engine through
 * internal calls, while RandomSequence steps a native Rand over the four words it holds itself.
 * The last part registers the metadata of the state type and of Random, which makes the methods
 * known to the script runtime by name.
 */
#include "ScriptingAPI/Math/Random.h"

#include "Runtime/Core/Math/Random.h"
#include "ScriptingAPI/Binding/InternalCall.h"

namespace VantoEngine
{
namespace
{
const Binding::InternalCall<float(float, float)>
    s_RandomRange("VantoEngine.Random::Range(System.Single,System.Single)");
// The integer overload is bound under another engine name than the float one: RandomRangeInt, not
// Range.
const Binding::InternalCall<int32_t(int32_t, int32_t)>
    s_RandomRangeInt("VantoEngine.Random::RandomRangeInt(System.Int32,System.Int32)");
const Binding::InternalCall<float()> s_RandomGetValue("VantoEngine.Random::get_value()");
const Binding::InternalCall<void(int32_t)> s_RandomInitState("VantoEngine.Random::InitState(System.Int32)");
const Binding::InternalCall<void(Random::State*)>
    s_RandomGetState("VantoEngine.Random::INTERNAL_get_state(VantoEngine.RandomState&)");
const Binding::InternalCall<void(const Random::State*)>
    s_RandomSetState("VantoEngine.Random::INTERNAL_set_state(VantoEngine.RandomState&)");
} // namespace

uint32_t RandomSequence::NextUInt()
{
    // A temporary Rand is loaded from the stored words, stepped once and copied back. Without the
    // copy back, repeated calls would return the same value.
    Rand generator{x, y, z, w};
    const uint32_t value = generator.Get();
    *this = {generator.x, generator.y, generator.z, generator.w};
    return value;
}

float RandomSequence::NextFloat()
{
    Rand generator{x, y, z, w};
    // Advances the same four words as NextUInt, so mixed calls to both walk along one sequence.
    const float value = generator.GetFloat();
    *this = {generator.x, generator.y, generator.z, generator.w};
    return value;
}

void Random::InitState(int32_t seed)
{
    s_RandomInitState(seed);
}

Random::State Random::get_state()
{
    State state;
    s_RandomGetState(&state);
    return state;
}

void Random::set_state(State value)
{
    s_RandomSetState(&value);
}

float Random::Range(float min, float max)
{
    return s_RandomRange(min, max);
}

int32_t Random::Range(int32_t min, int32_t max)
{
    return s_RandomRangeInt(min, max);
}

float Random::get_value()
{
    return s_RandomGetValue();
}

SCRIPTRT_VALUE_TYPE(RandomState, "VantoEngine.dll", "VantoEngine", "RandomState")
{
    // Registered as private, in keeping with a state that callers save and restore only as a
    // whole.
    c.AddField("s0", &RandomState::s0, scriptrt::kFieldPrivate);
    c.AddField("s1", &RandomState::s1, scriptrt::kFieldPrivate);
    c.AddField("s2", &RandomState::s2, scriptrt::kFieldPrivate);
    c.AddField("s3", &RandomState::s3, scriptrt::kFieldPrivate);
}

SCRIPTRT_CLASS(Random, "VantoEngine.dll", "VantoEngine", "Random", scriptrt::ManagedObject)
{
    c.Sealed();
    c.AddMethod<&Random::InitState>("InitState");
    c.AddMethod<&Random::get_state>("get_state");
    c.AddMethod<&Random::set_state>("set_state");
    // Range is overloaded, so the cast selects which function's address is taken; without it the
    // template argument would be ambiguous. Both overloads are registered under one name and
    // differ in their parameter types.
    c.AddMethod<static_cast<float (*)(float, float)>(&Random::Range)>("Range");
    c.AddMethod<static_cast<int32_t (*)(int32_t, int32_t)>(&Random::Range)>("Range");
    c.AddMethod<&Random::get_value>("get_value");
}
} // namespace VantoEngine
