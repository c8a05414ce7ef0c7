#pragma once

// Real time for code that must ignore the game speed (input and HUD timing): the engine's unscaled time
// and frame time. An engine component so scenes can carry it; its two reads are class-wide.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class RealTimeClock : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(RealTimeClock)
public:
    // Seconds since start, whatever the time scale.
    static float GetTime();
    // The last frame's length, whatever the time scale.
    static float GetDeltaTime();
};
} // namespace Game
