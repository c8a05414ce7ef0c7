#pragma once

// The passes of one frame that scripted behaviours see, in the player loop's order, for tests and
// benchmarks that run behaviours without the whole loop: the clock, the frame-start calls, the fixed
// steps (FixedUpdate and the fixed delayed calls), Update, the delayed calls and coroutines after it,
// LateUpdate, those after it, and the end of the frame. The caller has advanced the time source. A
// test that runs a physics world passes its step, which runs after FixedUpdate as in the player loop.

#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Time/DelayedCallManager.h"
#include "Runtime/Time/TimeManager.h"

inline void RunBehaviourFrame(TimeManager& time, DelayedCallManager& calls, void (*physicsStep)() = nullptr)
{
    time.Update();
    calls.Update(kRunStartupFrame);
    while (time.StepFixedTime())
    {
        GetFixedBehaviourManager().Update();
        if (physicsStep != nullptr)
            physicsStep();
        calls.Update(kRunFixedFrameRate);
    }
    GetBehaviourManager().Update();
    calls.Update(kRunDynamicFrameRate);
    GetLateBehaviourManager().Update();
    calls.Update(kRunDynamicFrameRate);
    calls.Update(kEndOfFrame);
}
