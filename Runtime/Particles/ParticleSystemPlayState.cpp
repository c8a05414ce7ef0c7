/*
 * Moves a system's cycle clock on by one step and ages the queued emit requests with it.
 */
#include "Runtime/Particles/ParticleSystemPlayState.h"

#include <algorithm>

#include "Runtime/Particles/ParticleSystemSettings.h"

void ParticleSystemPlayState::AdvanceTime(const ParticleSystemSettings& settings, float dt)
{
    timeInCycle += dt;
    for (ParticleEmitRequest& request : subEmitters.requests)
        request.age += dt;
    if (settings.looping)
    {
        if (timeInCycle > settings.lengthInSec)
        {
            // Subtracting keeps the overshoot: 5.1 at length 5 becomes 0.1, not 0.
            timeInCycle -= settings.lengthInSec;
            ++loopCount;
        }
    }
    else
        timeInCycle = std::min(timeInCycle, settings.lengthInSec);
}
