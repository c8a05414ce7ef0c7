#pragma once

#include <cstdint>

#include "Runtime/Physics2D/Solver/b2Math.h"

// One step, or one time-of-impact sub-step, as the solvers see it.
struct b2StepInfo
{
    float dt = 0.0f;
    float inv_dt = 0.0f;  // 0 when dt is not above 0
    float dtRatio = 0.0f; // the previous step's inverse dt × dt: scales the warm-start impulses
    int32_t velocityIterations = 0;
    int32_t positionIterations = 0;
    bool warmStarting = false;
};

// A body's solver state, at its island index.
struct b2PositionEntry
{
    b2Vector2 c;
    float a = 0.0f;
};

struct b2VelocityEntry
{
    b2Vector2 v;
    float w = 0.0f;
};

// What joints are handed in their solver operations.
struct b2SolverState
{
    b2StepInfo step;
    b2PositionEntry* positions = nullptr;
    b2VelocityEntry* velocities = nullptr;
};

// Milliseconds spent in the parts of the last step.
struct b2StepProfile
{
    float step = 0.0f;
    float collide = 0.0f;
    float solve = 0.0f;
    float solveInit = 0.0f;
    float solveVelocity = 0.0f;
    float solvePosition = 0.0f;
    float broadphase = 0.0f;
    float solveTOI = 0.0f;
};
