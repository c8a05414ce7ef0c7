#pragma once

// VantoEngine.Time: the frame clock the engine's time manager keeps. Read-only; no state here.

#include <cstdint>

#include "Shims/ScriptRuntime/ManagedObject.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
class Time final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(Time)
public:
    static float get_time();      // seconds of game time since start
    static float get_deltaTime(); // seconds of game time the last frame took
    static int32_t get_frameCount();
};
} // namespace VantoEngine
