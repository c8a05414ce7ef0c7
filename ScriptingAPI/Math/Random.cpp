#include "ScriptingAPI/Math/Random.h"

#include "ScriptingAPI/Binding/InternalCall.h"

namespace VantoEngine
{
namespace
{
const Binding::InternalCall<float(float, float)>
    s_RandomRange("VantoEngine.Random::Range(System.Single,System.Single)");
const Binding::InternalCall<int32_t(int32_t, int32_t)>
    s_RandomRangeInt("VantoEngine.Random::RandomRangeInt(System.Int32,System.Int32)");
const Binding::InternalCall<float()> s_RandomGetValue("VantoEngine.Random::get_value()");
} // namespace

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

SCRIPTRT_CLASS(Random, "VantoEngine.dll", "VantoEngine", "Random", scriptrt::ManagedObject)
{
    c.Sealed();
    c.AddMethod<static_cast<float (*)(float, float)>(&Random::Range)>("Range");
    c.AddMethod<static_cast<int32_t (*)(int32_t, int32_t)>(&Random::Range)>("Range");
    c.AddMethod<&Random::get_value>("get_value");
}
} // namespace VantoEngine
