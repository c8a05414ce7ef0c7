#pragma once

#include <cstdint>

#include "Runtime/Navigation/Crowd/dtCorridor.h"

constexpr int kMaxNeighbours = 8;
constexpr int kMaxWallSegments = 8;
constexpr int kMaxCorners = 4;

// The walls near an agent, nearest first, refreshed when the agent has moved far enough from the center.
struct dtWallBoundary
{
    struct Segment
    {
        float start[3];
        float end[3];
        // Squared planar distance from the center.
        float distSqr;
    };
    float center[3];
    Segment segments[kMaxWallSegments];
    int32_t count;
};

// An agent's parameters as the agent component gives them.
struct dtAgentParams
{
    float radius;
    float height;
    float maxAcceleration;
    float maxSpeed;
    float stoppingDistance;
    // The include mask of the agent's filter.
    uint32_t walkableMask;
    // Larger means more important.
    uint8_t priority;
    uint8_t updateFlags;
    uint8_t avoidanceType;
};

// dtAgentParams::updateFlags.
constexpr uint8_t kAgentAvoidance = 1;
constexpr uint8_t kAgentAutoTraverseLinks = 2;
constexpr uint8_t kAgentAutoBraking = 4;
constexpr uint8_t kAgentAutoRepath = 8;

struct dtNeighbour
{
    // A position in the active agent list, or the active agent count plus one in the active obstacle list.
    int32_t id;
    float timeToContact;
};

// Agent states.
constexpr uint8_t kAgentNotPlaced = 0;
constexpr uint8_t kAgentWalking = 1;
constexpr uint8_t kAgentOnLink = 2;
constexpr uint8_t kAgentWaitingAtLink = 3;

// dtSimAgent::flags.
constexpr uint8_t kAgentActive = 1;
constexpr uint8_t kAgentBrakingOrArrived = 2;
constexpr uint8_t kAgentInRequestList = 4;
constexpr uint8_t kAgentHalted = 8;
constexpr uint8_t kAgentHasDestination = 16;
constexpr uint8_t kAgentReplan = 32;
// Bits the slot keeps when it is taken again.
constexpr uint8_t kAgentKeptFlags = 0xC0;

// One crowd slot.
struct dtSimAgent
{
    dtCorridor corridor;
    dtWallBoundary boundary;
    dtAgentParams params;
    dtNeighbour neighbours[kMaxNeighbours];
    // In a free slot: the next free slot.
    int32_t neighbourCount;
    dtNavRef cornerRefs[kMaxCorners];
    float cornerPoints[kMaxCorners * 3];
    uint8_t cornerFlags[kMaxCorners];
    int32_t cornerCount;
    float position[3];
    float displacement[3];
    float desiredVelocity[3];
    float velocity[3];
    float newVelocity[3];
    // During the update the position before integration; at its end the velocity achieved.
    float actualVelocity[3];
    // -1 unknown, +inf when it cannot be measured.
    float remainingDistance;
    float topologyTimer;
    float desiredSpeed;
    float requestedDestination[3];
    float targetPosition[3];
    dtNavRef targetRef;
    uint8_t targetState;
    uint8_t state;
    uint8_t flags;

    bool IsActive() const { return (flags & kAgentActive) != 0; }
};

struct dtLinkTraversal
{
    float entry[3];
    float start[3];
    float end[3];
    // 0 when not crossing.
    dtNavRef link;
    float t;
    float tMax;
};

// Obstacle shapes.
constexpr int32_t kObstacleFree = 0;
constexpr int32_t kObstacleCapsule = 1;
constexpr int32_t kObstacleBox = 2;

struct dtSimObstacle
{
    float position[3];
    float velocity[3];
    // A box's half extents along its axes; a capsule's radius is max(x, z) and its half height y.
    float size[3];
    float extents[3];
    float axisX[3];
    float axisY[3];
    float axisZ[3];
    int32_t shape;
    int32_t nextFree;
};

// How far to look ahead for the goal: range, unless the last corner ends the path nearer than that.
float DistanceToGoal(const dtSimAgent& agent, float range);
// The walked length through the corners to the path's end; +inf when the end is not among them.
float CornerPathLength(const float* position, int cornerCount, const uint8_t* cornerFlags, const float* cornerPoints,
                       const dtCorridor& corridor);
