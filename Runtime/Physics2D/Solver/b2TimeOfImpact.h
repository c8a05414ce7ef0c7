#pragma once

#include <cstdint>

#include "Runtime/Physics2D/Solver/b2Distance.h"

struct b2TimeOfImpactQuery
{
    b2ConvexProxy proxyA;
    b2ConvexProxy proxyB;
    b2MotionSweep sweepA;
    b2MotionSweep sweepB;
    float tMax = 1.0f; // fraction of the step
};

enum b2TimeOfImpactState : int32_t
{
    b2_toiUnset = 0,
    b2_toiFailed = 1,
    b2_toiOverlapped = 2,
    b2_toiTouching = 3,
    b2_toiSeparated = 4,
};

struct b2TimeOfImpactResult
{
    b2TimeOfImpactState state = b2_toiUnset;
    float t = 0.0f;
};

// The first fraction of the sweeps at which the cores come within the target distance (a little inside
// the radii), found by conservative advancement: fast thin bodies stop before they pass each other.
void b2ComputeTimeOfImpact(b2TimeOfImpactResult* output, const b2TimeOfImpactQuery& input);
