/*
 * Both reads pass straight through to the engine and keep no state, so callers need no instance of
 * the component.
 */
#include "Game/Model/Time/RealTimeClock.h"

#include "ScriptingAPI/Settings/Time.h"

namespace Game
{
float RealTimeClock::GetTime()
{
    return VantoEngine::Time::get_unscaledTime();
}

float RealTimeClock::GetDeltaTime()
{
    return VantoEngine::Time::get_unscaledDeltaTime();
}

SCRIPTRT_CLASS(RealTimeClock, "Game.dll", "Game", "RealTimeClock", VantoEngine::NovaBehaviour) {}
} // namespace Game
