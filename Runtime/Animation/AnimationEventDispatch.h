#pragma once

#include <cstdint>

#include "Runtime/Animation/AnimationEvent.h"

class AnimationClip;
class AnimationState;
struct AnimatorClipInfo;
struct AnimatorStateInfo;
namespace Vanto
{
class Component;
}

// Where an event came from, as the scripting event value tells it.
enum AnimationEventSource : int32_t
{
    kAnimationEventFromNothing = 0,
    kAnimationEventFromLegacyState = 1,
    kAnimationEventFromAnimator = 2,
};

// Calls the event's method on every script behaviour of the owner's game object that has it, in component
// order, with the argument its one parameter asks for (float, int, string, enumeration, engine object or the
// scripting event value); a method of another shape is reported and not called. Objects are not destroyed
// at once while a method runs. False only when the game object is not active.
bool FireAnimationEvent(const AnimationEvent& event, Vanto::Component& owner, AnimationState* state,
                        const AnimatorStateInfo* stateInfo, const AnimatorClipInfo* clipInfo);

// The animator's events of `clip` passed from `from` to `to`: forward (from < to, not reversed) those in
// (from, to], backward those in [to, from); a looping clip repeats its events every average duration.
// Nothing when the times are equal or a forward step is marked reversed; a method that destroys the clip ends
// the scan.
void FireAnimationEventsBetween(AnimationClip& clip, Vanto::Component& animator, const AnimatorStateInfo* stateInfo,
                                const AnimatorClipInfo* clipInfo, bool reverse, float from, float to);
