/*
 * Two measures of how far an agent still has to go, taken from its straight-path corners or,
 * without corners, from the corridor's target. When corners exist but the last lacks
 * kStraightPathEnd, one answers with its range and the other with infinity.
 */
#include "Runtime/Navigation/Crowd/dtCrowdAgent.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Navigation/Mesh/dtNavGeometry.h"

float DistanceToGoal(const dtSimAgent& agent, float range)
{
    float distance;
    if (agent.cornerCount > 0)
    {
        const int last = agent.cornerCount - 1;
        if ((agent.cornerFlags[last] & kStraightPathEnd) == 0)
            return range;
        // Straight to the last corner in the plane, not the length through the corners before it.
        distance = std::sqrt(dtDistSqr2D(agent.position, &agent.cornerPoints[last * 3]));
    }
    else
        distance = std::sqrt(dtDistSqr2D(agent.position, agent.corridor.target));
    return std::min(distance, range);
}

float CornerPathLength(const float* position, int cornerCount, const uint8_t* cornerFlags, const float* cornerPoints,
                       const dtCorridor& corridor)
{
    if (cornerCount > 0 && (cornerFlags[cornerCount - 1] & kStraightPathEnd) != 0)
    {
        float length = dtDist(position, cornerPoints);
        for (int i = 1; i < cornerCount; ++i)
            length += dtDist(&cornerPoints[(i - 1) * 3], &cornerPoints[i * 3]);
        return length;
    }
    // Without corners, only a corridor of a single polygon is measured, straight to its target.
    if (cornerCount == 0 && corridor.count == 1)
        return dtDist(position, corridor.target);
    return std::numeric_limits<float>::infinity();
}
