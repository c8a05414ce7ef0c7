#pragma once

// VantoEngine.Time: the frame clock the engine's time manager keeps. Read-only: every getter is the
// engine's value, unchanged and uncached. VantoEngine.EpochClock: the Unix epoch and the local now.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ManagedObject.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
class Time final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(Time)
public:
    static float get_time();                 // seconds of game time since start
    static float get_timeSinceLevelLoad();   // seconds of game time since the last scene load
    static float get_deltaTime();            // seconds of game time the last frame took
    static float get_unscaledTime();         // seconds since start, not scaled by the time scale
    static float get_unscaledDeltaTime();    // unscaled duration of the last frame
    static float get_fixedDeltaTime();       // the fixed-step interval
    static int32_t get_frameCount();         // frames begun since start
    static float get_realtimeSinceStartup(); // real seconds since the player started
};

class EpochClock final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(EpochClock)
public:
    // 1970-01-01 00:00:00, universal time; the same value on every call.
    static scriptrt::DateTime get_epoch() { return s_Epoch; }
    // The runtime's current local time, read at each call.
    static scriptrt::DateTime get_now();

private:
    static const scriptrt::DateTime s_Epoch;
};
} // namespace VantoEngine
