#include "ScriptingAPI/Settings/Time.h"

#include "ScriptingAPI/Binding/InternalCall.h"

namespace VantoEngine
{
namespace
{
const Binding::InternalCall<float()> s_TimeGetTime("VantoEngine.Time::get_time()");
const Binding::InternalCall<float()> s_TimeGetTimeSinceLevelLoad("VantoEngine.Time::get_timeSinceLevelLoad()");
const Binding::InternalCall<float()> s_TimeGetDeltaTime("VantoEngine.Time::get_deltaTime()");
const Binding::InternalCall<float()> s_TimeGetUnscaledTime("VantoEngine.Time::get_unscaledTime()");
const Binding::InternalCall<float()> s_TimeGetUnscaledDeltaTime("VantoEngine.Time::get_unscaledDeltaTime()");
const Binding::InternalCall<float()> s_TimeGetFixedDeltaTime("VantoEngine.Time::get_fixedDeltaTime()");
const Binding::InternalCall<int32_t()> s_TimeGetFrameCount("VantoEngine.Time::get_frameCount()");
const Binding::InternalCall<float()> s_TimeGetRealtimeSinceStartup("VantoEngine.Time::get_realtimeSinceStartup()");
} // namespace

float Time::get_time()
{
    return s_TimeGetTime();
}

float Time::get_timeSinceLevelLoad()
{
    return s_TimeGetTimeSinceLevelLoad();
}

float Time::get_deltaTime()
{
    return s_TimeGetDeltaTime();
}

float Time::get_unscaledTime()
{
    return s_TimeGetUnscaledTime();
}

float Time::get_unscaledDeltaTime()
{
    return s_TimeGetUnscaledDeltaTime();
}

float Time::get_fixedDeltaTime()
{
    return s_TimeGetFixedDeltaTime();
}

int32_t Time::get_frameCount()
{
    return s_TimeGetFrameCount();
}

float Time::get_realtimeSinceStartup()
{
    return s_TimeGetRealtimeSinceStartup();
}

const scriptrt::DateTime EpochClock::s_Epoch =
    scriptrt::DateTime::Make(scriptrt::kDateTimeUnixEpochTicks, scriptrt::DateTimeKind::Utc);

scriptrt::DateTime EpochClock::get_now()
{
    return scriptrt::DateTimeNow();
}

SCRIPTRT_CLASS(Time, "VantoEngine.dll", "VantoEngine", "Time", scriptrt::ManagedObject)
{
    c.Sealed().Abstract();
    c.AddMethod<&Time::get_time>("get_time");
    c.AddMethod<&Time::get_timeSinceLevelLoad>("get_timeSinceLevelLoad");
    c.AddMethod<&Time::get_deltaTime>("get_deltaTime");
    c.AddMethod<&Time::get_unscaledTime>("get_unscaledTime");
    c.AddMethod<&Time::get_unscaledDeltaTime>("get_unscaledDeltaTime");
    c.AddMethod<&Time::get_fixedDeltaTime>("get_fixedDeltaTime");
    c.AddMethod<&Time::get_frameCount>("get_frameCount");
    c.AddMethod<&Time::get_realtimeSinceStartup>("get_realtimeSinceStartup");
}

SCRIPTRT_CLASS(EpochClock, "VantoEngine.dll", "VantoEngine", "EpochClock", scriptrt::ManagedObject)
{
    c.Sealed().Abstract();
    c.AddMethod<&EpochClock::get_epoch>("get_epoch");
    c.AddMethod<&EpochClock::get_now>("get_now");
}
} // namespace VantoEngine
