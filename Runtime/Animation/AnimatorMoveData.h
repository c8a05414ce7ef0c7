#pragma once

#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"

// The data of "OnAnimatorMoveBuiltin" (message data type RootMotionData, passed by pointer): the root
// motion of one animation update. A physics component that applies it sets `handled`, and the animator
// then leaves the transform alone.
struct AnimatorMoveData
{
    Vector3f deltaPosition;  // the world-space displacement of this update
    Quaternionf rotation;    // the root's new world rotation
    float gravityWeight = 1; // 0: vertical motion from the animation, 1: from gravity; not clamped
    bool handled = false;    // cleared by the sender
};
