#pragma once

class Behaviour;

// The time the legacy states step to: the time manager's current time, 0 before it exists.
double GetLegacyAnimationModuleTime();

// The animation module's list step for a legacy component: one update at `time`. The module steps the
// components that animate physics in the fixed update before physics and the others once a frame.
void StepLegacyAnimation(Behaviour& component, double time);
