/*
 * Supplies the clock for legacy animation and runs one component's update.
 */
#include "Runtime/Animation/LegacyAnimationUpdate.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Time/TimeManager.h"

double GetLegacyAnimationModuleTime()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetCurTime() : 0.0;
}

void StepLegacyAnimation(Behaviour& component, double time)
{
    // The downcast is unchecked, so callers must pass an Animation.
    static_cast<Animation&>(component).UpdateAnimation(time);
}
