// The natives of the scripting API's VantoEngine.Time (the active clock of the time manager) and
// VantoEngine.Random (the engine's one shared generator).
#include "Runtime/Core/Math/Random.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Time/TimeSinceStartup.h"

namespace
{
// Reads the active clock, so a call made inside a fixed step gets the fixed time and a call
// between steps gets the frame time. The manager keeps seconds as double; the narrowing to float
// happens here, at the script boundary.
float Time_GetTime()
{
    return static_cast<float>(GetTimeManager().GetCurTime());
}

float Time_GetTimeSinceLevelLoad()
{
    return static_cast<float>(GetTimeManager().GetTimeSinceLevelLoad());
}

float Time_GetDeltaTime()
{
    return GetTimeManager().GetDeltaTime();
}

float Time_GetUnscaledTime()
{
    return static_cast<float>(GetTimeManager().GetUnscaledTime());
}

float Time_GetUnscaledDeltaTime()
{
    return static_cast<float>(GetTimeManager().GetUnscaledDeltaTime());
}

// Reads the fixed clock itself, so the answer is the same inside and outside a fixed step, unlike
// get_deltaTime.
float Time_GetFixedDeltaTime()
{
    return GetTimeManager().GetFixedDeltaTime();
}

int32_t Time_GetFrameCount()
{
    return GetTimeManager().GetFrameCount();
}

float Time_GetRealtimeSinceStartup()
{
    // Asks the time source directly: no manager is needed, and ResetTime does not move the origin.
    return static_cast<float>(GetTimeSinceStartup());
}

// The cast drops each function's signature, so whoever resolves an entry must call it with exactly
// the parameter and return types declared above. Scripts find an entry as class name, "::" and
// this name.
const InternalCallEntry kTimeCalls[] = {
    {"get_time", reinterpret_cast<const void*>(&Time_GetTime)},
    {"get_timeSinceLevelLoad", reinterpret_cast<const void*>(&Time_GetTimeSinceLevelLoad)},
    {"get_deltaTime", reinterpret_cast<const void*>(&Time_GetDeltaTime)},
    {"get_unscaledTime", reinterpret_cast<const void*>(&Time_GetUnscaledTime)},
    {"get_unscaledDeltaTime", reinterpret_cast<const void*>(&Time_GetUnscaledDeltaTime)},
    {"get_fixedDeltaTime", reinterpret_cast<const void*>(&Time_GetFixedDeltaTime)},
    {"get_frameCount", reinterpret_cast<const void*>(&Time_GetFrameCount)},
    {"get_realtimeSinceStartup", reinterpret_cast<const void*>(&Time_GetRealtimeSinceStartup)},
};
const InternalCallRegistrar s_TimeCalls("VantoEngine.Time", kTimeCalls);

float Random_Range(float min, float max)
{
    // The blend runs backwards: a draw of 0 gives max and 1 gives min. Range(-1, 3) with a draw of
    // 0.25 gives -0.25 + 2.25 = 2.
    const float f = GetGlobalRandom().GetFloat();
    return f * min + (1.0f - f) * max;
}

// The difference and the remainder are taken unsigned, so the full int range works without overflow.
int32_t Random_RangeInt(int32_t min, int32_t max)
{
    if (min < max)
    {
        // max itself is excluded: for (10, 20) the span is 10 and the remainder 0 to 9, giving 10
        // to 19.
        const uint32_t span = static_cast<uint32_t>(max) - static_cast<uint32_t>(min);
        return static_cast<int32_t>(static_cast<uint32_t>(min) + GetGlobalRandom().Get() % span);
    }
    if (max < min)
    {
        // Reversed bounds count down from min and again exclude max: (3, 0) gives 3, 2 or 1.
        const uint32_t span = static_cast<uint32_t>(min) - static_cast<uint32_t>(max);
        return static_cast<int32_t>(static_cast<uint32_t>(min) - GetGlobalRandom().Get() % span);
    }
    // Equal bounds return without a draw; a span of 0 would make the remainder a division by zero.
    return min;
}

float Random_GetValue()
{
    return GetGlobalRandom().GetFloat();
}

void Random_InitState(int32_t seed)
{
    SeedRandom(GetGlobalRandom(), static_cast<uint32_t>(seed));
}

// The state as four words in the generator's order (x, y, z, w).
void Random_GetState(uint32_t* state)
{
    const Rand& random = GetGlobalRandom();
    state[0] = random.x;
    state[1] = random.y;
    state[2] = random.z;
    state[3] = random.w;
}

void Random_SetState(const uint32_t* state)
{
    // Replaces all four words at once, so a state taken with Random_GetState replays the same
    // sequence. The caller's buffer must hold four words.
    Rand& random = GetGlobalRandom();
    random = Rand{state[0], state[1], state[2], state[3]};
}

const InternalCallEntry kRandomCalls[] = {
    {"Range", reinterpret_cast<const void*>(&Random_Range)},
    {"InitState", reinterpret_cast<const void*>(&Random_InitState)},
    {"INTERNAL_get_state", reinterpret_cast<const void*>(&Random_GetState)},
    {"INTERNAL_set_state", reinterpret_cast<const void*>(&Random_SetState)},
    {"RandomRangeInt", reinterpret_cast<const void*>(&Random_RangeInt)},
    {"get_value", reinterpret_cast<const void*>(&Random_GetValue)},
};
const InternalCallRegistrar s_RandomCalls("VantoEngine.Random", kRandomCalls);
} // namespace
