/*
 * Passes the engine's unscaled time and frame length on to script code as static getters of a
 * sealed class. Nothing is stored here, so each call asks the engine again.
 */
#include "Packages/WidgetKit/KitClock.h"

#include "Packages/WidgetKit/KitAssembly.h"
#include "ScriptingAPI/Settings/Time.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace WidgetKit
{
float KitClock::GetTime()
{
    return VantoEngine::Time::get_unscaledTime();
}

float KitClock::GetDeltaTime()
{
    return VantoEngine::Time::get_unscaledDeltaTime();
}

SCRIPTRT_CLASS(KitClock, kKitAssembly, kKitNamespace, "KitClock", scriptrt::ManagedObject)
{
    c.Sealed();
    c.AddMethod<&KitClock::GetTime>("get_time");
    c.AddMethod<&KitClock::GetDeltaTime>("get_deltaTime");
}
} // namespace WidgetKit
