#include "ScriptingAPI/Settings/Time.h"

#include "ScriptingAPI/Binding/InternalCall.h"

namespace VantoEngine
{
namespace
{
const Binding::InternalCall<float()> s_TimeGetTime("VantoEngine.Time::get_time()");
const Binding::InternalCall<float()> s_TimeGetDeltaTime("VantoEngine.Time::get_deltaTime()");
const Binding::InternalCall<int32_t()> s_TimeGetFrameCount("VantoEngine.Time::get_frameCount()");
} // namespace

float Time::get_time()
{
    return s_TimeGetTime();
}

float Time::get_deltaTime()
{
    return s_TimeGetDeltaTime();
}

int32_t Time::get_frameCount()
{
    return s_TimeGetFrameCount();
}

SCRIPTRT_CLASS(Time, "VantoEngine.dll", "VantoEngine", "Time", scriptrt::ManagedObject)
{
    c.Sealed().Abstract();
    c.AddMethod<&Time::get_time>("get_time");
    c.AddMethod<&Time::get_deltaTime>("get_deltaTime");
    c.AddMethod<&Time::get_frameCount>("get_frameCount");
}
} // namespace VantoEngine
