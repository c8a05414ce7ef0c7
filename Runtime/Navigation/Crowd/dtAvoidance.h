#pragma once

#include <cstdint>

struct dtSimObstacle;
struct dtCrowdView;

// How an agent samples its velocities: weights of the penalty terms and the sampling pattern.
struct dtAvoidanceParams
{
    float velocityBias;
    float desiredVelocityWeight;
    float currentVelocityWeight;
    float timeOfImpactWeight;
    uint8_t divisions;
    uint8_t rings;
    uint8_t depth;
    uint8_t spare;
};

constexpr int kAvoidancePresets = 5;
constexpr int kMaxAvoidanceShapes = 104;

// What one agent avoids this update, in the plane: other agents as moving circles, walls as segments and the
// slices of obstacles as circles and capsules. Lives on the avoidance job's stack; nothing allocates.
struct dtAvoidanceQuery
{
    struct Circle
    {
        float px, pz;
        float vx, vz;
        // The agent's radius plus the other body's.
        float radius;
        float weight;
    };
    struct Segment
    {
        float px, pz;
        float qx, qz;
        float weight;
        uint8_t touching;
    };
    struct Capsule
    {
        float px, pz;
        float qx, qz;
        float vx, vz;
        float cx, cz;
        float ex, ez;
        float halfLength;
        float radius;
        float weight;
    };

    Circle circles[kMaxAvoidanceShapes];
    Segment segments[kMaxAvoidanceShapes];
    Capsule capsules[kMaxAvoidanceShapes];
    float position[3];
    float radius;
    float height;
    dtAvoidanceParams params;
    float horizon;
    float inverseHorizon;
    float inverseDesiredSpeed;
    // The current velocity the penalty and the weighted relative velocities are taken against.
    float currentX, currentZ;
    float desiredX, desiredZ;
    int32_t circleCount;
    int32_t segmentCount;
    int32_t capsuleCount;

    void Reset(const float* agentPosition, float agentRadius, float agentHeight);
    void AddCircle(const float* otherPosition, const float* otherVelocity, float otherRadius, float weight);
    void AddSegment(const float* start, const float* end);
    void AddCapsuleObstacle(const dtSimObstacle& obstacle);
    void AddBoxObstacle(const dtSimObstacle& obstacle);
    void PrepareQuery(const dtAvoidanceParams& preset, float desiredSpeed, float predictionTime);
    // The penalty of a planar candidate velocity.
    float ScoreSample(float vx, float vz) const;
    // Writes the new velocity (y 0).
    void SampleVelocity(const float* current, const float* desired, float* outVelocity, const dtAvoidanceParams& preset,
                        float desiredSpeed, float predictionTime);
};

// The preset every slot starts with.
constexpr dtAvoidanceParams kDefaultAvoidanceParams = {0.7f, 0.2f, 0.1f, 2.0f, 7, 3, 3, 0};

// The query of the active agent at position index in the active list: its neighbours and walls.
void BuildAvoidanceQuery(dtAvoidanceQuery& query, int32_t index, const dtCrowdView& view);
// Job body: the new velocities of batch i, sampled for agents with avoidance on, else their desired ones.
void CrowdAvoidanceJob(void* data, unsigned batch);
