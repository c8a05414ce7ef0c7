#pragma once

#include "Runtime/Objects/ListNode.h"

class Animation;

// The legacy components that animate: those that animate physics step in the fixed update before physics,
// the others once a frame. Main thread only.
List<Animation>& GetLegacyAnimationUpdateList(bool fixedStep);
// The time the legacy states step to: the time manager's current time, 0 before it exists.
double GetLegacyAnimationModuleTime();

// One step of every listed component of the fixed-step list, or of the frame list.
void UpdateLegacyAnimationsFixedStep();
void UpdateLegacyAnimationsFrame();
