#include "Runtime/Animation/LegacyAnimationUpdate.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Time/TimeManager.h"

namespace
{
List<Animation> s_FixedStep;
List<Animation> s_Frame;

void UpdateList(List<Animation>& list)
{
    const double now = GetLegacyAnimationModuleTime();
    // A component's update may take it or another out of the list (a visibility change, an event's method).
    List<Animation> running;
    running.append(list);
    while (!running.empty())
    {
        ListNode<Animation>& node = running.front_node();
        node.RemoveFromList();
        list.push_back(node);
        node.GetOwner()->UpdateAnimation(now);
    }
}
} // namespace

List<Animation>& GetLegacyAnimationUpdateList(bool fixedStep)
{
    return fixedStep ? s_FixedStep : s_Frame;
}

double GetLegacyAnimationModuleTime()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetCurTime() : 0.0;
}

void UpdateLegacyAnimationsFixedStep()
{
    UpdateList(s_FixedStep);
}

void UpdateLegacyAnimationsFrame()
{
    UpdateList(s_Frame);
}
