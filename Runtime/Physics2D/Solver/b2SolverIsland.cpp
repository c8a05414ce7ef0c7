/*
 * Advances one group of connected bodies through a step. Solve copies body state into flat
 * position and velocity arrays, lets the contact solver and the joints change those arrays in
 * place, then writes the results back, reports impulses and decides on sleep. SolveTimeOfImpact
 * runs a shorter pass over the same arrays for a sub-step, correcting positions before velocities.
 * Both find a body's entries by the slot that Add gave it, so the island must be filled before
 * either runs.
 */
#include "Runtime/Physics2D/Solver/b2SolverIsland.h"

#include <cmath>

#include "Runtime/Physics2D/Solver/b2Contact.h"
#include "Runtime/Physics2D/Solver/b2ContactSolver.h"
#include "Runtime/Physics2D/Solver/b2Joint.h"
#include "Runtime/Physics2D/Solver/b2Memory.h"
#include "Runtime/Physics2D/Solver/b2PhysicsBody.h"
#include "Runtime/Physics2D/Solver/b2ScratchAllocator.h"
#include "Runtime/Physics2D/Solver/b2Tuning.h"
#include "Runtime/Physics2D/Solver/b2WorldCallbacks.h"

b2SolverIsland::b2SolverIsland(int32_t bodyCapacity, int32_t contactCapacity, int32_t jointCapacity,
                               b2ScratchAllocator* allocator, b2ContactListener* listener)
    : m_Allocator(allocator), m_Listener(listener), m_BodyCapacity(bodyCapacity), m_ContactCapacity(contactCapacity)
{
    m_Bodies = static_cast<b2PhysicsBody**>(allocator->Allocate(int32_t(bodyCapacity * sizeof(b2PhysicsBody*))));
    m_Contacts = static_cast<b2Contact**>(allocator->Allocate(int32_t(contactCapacity * sizeof(b2Contact*))));
    m_Joints = static_cast<b2Joint**>(allocator->Allocate(int32_t(jointCapacity * sizeof(b2Joint*))));
    m_Velocities = static_cast<b2VelocityEntry*>(allocator->Allocate(int32_t(bodyCapacity * sizeof(b2VelocityEntry))));
    m_Positions = static_cast<b2PositionEntry*>(allocator->Allocate(int32_t(bodyCapacity * sizeof(b2PositionEntry))));
}

b2SolverIsland::~b2SolverIsland()
{
    // Mirrors the constructor: the array allocated last is freed first. An array added there needs
    // its Free at the matching place here.
    m_Allocator->Free(m_Positions);
    m_Allocator->Free(m_Velocities);
    m_Allocator->Free(m_Joints);
    m_Allocator->Free(m_Contacts);
    m_Allocator->Free(m_Bodies);
}

void b2SolverIsland::Add(b2PhysicsBody* body)
{
    // The index is the body's slot in m_Positions and m_Velocities too. Adding the body to another
    // island overwrites it, so it holds for the latest Add only.
    body->m_IslandIndex = m_BodyCount;
    m_Bodies[m_BodyCount++] = body;
}

// Shared by both solve paths. Moves each body by its solved velocity, and stores the limited
// velocity back so that the body also leaves the step with it.
void b2SolverIsland::IntegratePositions(float h)
{
    const b2Tuning& tuning = b2GetTuning();
    for (int32_t i = 0; i < m_BodyCount; ++i)
    {
        b2Vector2 v = m_Velocities[i].v;
        float w = m_Velocities[i].w;
        // A body may not cross more than the limits in one step, whatever its speed.
        const b2Vector2 translation = h * v;
        // Scales the velocity, not the translation, so direction is kept. With a limit of 2, h =
        // 0.02 and v = (200, 0), the translation is 4, v is halved to (100, 0) and the body moves
        // 2. The division cannot meet a zero length, since only lengths above the limit get here.
        if (b2Dot(translation, translation) > tuning.maxTranslationSquared)
            v *= tuning.maxTranslation / translation.Length();
        const float rotation = h * w;
        if (rotation * rotation > tuning.maxRotationSquared)
            w *= tuning.maxRotation / std::fabs(rotation);
        m_Positions[i].c += h * v;
        m_Positions[i].a += h * w;
        m_Velocities[i].v = v;
        m_Velocities[i].w = w;
    }
}

void b2SolverIsland::Solve(b2StepProfile* profile, const b2StepInfo& step, const b2Vector2& gravity, bool allowSleep)
{
    b2Stopwatch timer;
    const float h = step.dt;

    for (int32_t i = 0; i < m_BodyCount; ++i)
    {
        b2PhysicsBody* b = m_Bodies[i];
        const b2Vector2 c = b->m_Sweep.c;
        const float a = b->m_Sweep.a;
        b2Vector2 v = b->m_LinearVelocity;
        float w = b->m_AngularVelocity;
        // Records the pose at the start of the step before anything moves; the write-back below
        // sets only c and a, so the sweep then spans the whole step.
        b->m_Sweep.c0 = c;
        b->m_Sweep.a0 = a;
        // Other body types keep the velocity they came with: forces, gravity and damping don't
        // touch them.
        if (b->m_Type == b2_dynamicBody)
        {
            // Velocity is updated before position, and the new velocity does the moving. From rest
            // with gravity -10, scale 1 and h = 0.02, v becomes -0.2 and the body then moves
            // -0.004. Gravity is an acceleration, so it isn't multiplied by the inverse mass as
            // the force is.
            v += h * (b->m_GravityScale * gravity + b->m_InvMass * b->m_Force);
            w += h * b->m_InvI * b->m_Torque;
            // Dividing by 1 + h * damping can't reverse the velocity however large a positive
            // damping is: 10 with damping 0.5 and h = 0.02 becomes about 9.9.
            v *= 1.0f / (1.0f + h * b->m_LinearDamping);
            w *= 1.0f / (1.0f + h * b->m_AngularDamping);
        }
        m_Positions[i] = {c, a};
        m_Velocities[i] = {v, w};
    }

    b2SolverState state;
    state.step = step;
    // Joints and contacts get pointers to the same arrays, so each sees the other's corrections at
    // once.
    state.positions = m_Positions;
    state.velocities = m_Velocities;

    b2ContactSolverSetup setup;
    setup.step = step;
    setup.contacts = m_Contacts;
    setup.count = m_ContactCount;
    setup.positions = m_Positions;
    setup.velocities = m_Velocities;
    // The contact solver shares the island's stack allocator. As a local it is destroyed when
    // Solve returns, ahead of the island's own arrays.
    setup.allocator = m_Allocator;
    b2ContactConstraintSolver contactSolver(setup);
    contactSolver.PrepareVelocityConstraints();
    if (step.warmStarting)
        contactSolver.WarmStart();
    for (int32_t i = 0; i < m_JointCount; ++i)
        m_Joints[i]->PrepareVelocityConstraints(state);
    profile->solveInit += timer.GetMilliseconds();

    timer.Reset();
    for (int32_t iteration = 0; iteration < step.velocityIterations; ++iteration)
    {
        // Joints go first, so contacts have the last word in each iteration and when the
        // iterations run out.
        for (int32_t j = 0; j < m_JointCount; ++j)
            m_Joints[j]->SolveVelocityConstraints(state);
        contactSolver.SolveVelocityConstraints();
    }
    // Placed after the last velocity iteration so that the final impulses are the ones stored.
    contactSolver.StoreImpulses();
    profile->solveVelocity += timer.GetMilliseconds();

    // Has to sit between the two solver loops: it needs the solved velocities, and the position
    // loop then corrects the poses it produces.
    IntegratePositions(h);

    timer.Reset();
    // Stays false if the iterations run out, or if there are none, and that keeps the island awake
    // below.
    bool positionSolved = false;
    for (int32_t iteration = 0; iteration < step.positionIterations; ++iteration)
    {
        const bool contactsOkay = contactSolver.SolvePositionConstraints();
        bool jointsOkay = true;
        // The call stands left of && so that each joint is still solved after an earlier one has
        // reported failure.
        for (int32_t j = 0; j < m_JointCount; ++j)
            jointsOkay = m_Joints[j]->SolvePositionConstraints(state) && jointsOkay;
        if (contactsOkay && jointsOkay)
        {
            positionSolved = true;
            break;
        }
    }

    for (int32_t i = 0; i < m_BodyCount; ++i)
    {
        b2PhysicsBody* body = m_Bodies[i];
        if (body->m_Type == b2_staticBody)
            continue;
        body->m_Sweep.c = m_Positions[i].c;
        body->m_Sweep.a = m_Positions[i].a;
        body->m_LinearVelocity = m_Velocities[i].v;
        body->m_AngularVelocity = m_Velocities[i].w;
        body->SynchronizeTransform();
    }
    profile->solvePosition += timer.GetMilliseconds();

    // Bodies are already written back, so the listener finds their new transforms and velocities.
    Report(contactSolver.GetVelocityConstraints());

    if (!allowSleep)
        return;

    const b2Tuning& tuning = b2GetTuning();
    const float linearTolerance = tuning.linearSleepTolerance * tuning.linearSleepTolerance;
    const float angularTolerance = tuning.angularSleepTolerance * tuning.angularSleepTolerance;
    // Starting from the largest float lets the first non-static body set the minimum.
    float minSleepTime = b2_maxFloat;
    for (int32_t i = 0; i < m_BodyCount; ++i)
    {
        b2PhysicsBody* b = m_Bodies[i];
        if (b->m_Type == b2_staticBody)
            continue;
        // One body that may not sleep, or moves too fast, sets the minimum to 0 and so holds the
        // whole island awake. Speeds are compared squared, which is why the tolerances are squared
        // above.
        if ((b->m_Flags & b2PhysicsBody::kAutoSleepFlag) == 0 ||
            b->m_AngularVelocity * b->m_AngularVelocity > angularTolerance ||
            b2Dot(b->m_LinearVelocity, b->m_LinearVelocity) > linearTolerance)
        {
            b->m_SleepTime = 0.0f;
            minSleepTime = 0.0f;
        }
        else
        {
            b->m_SleepTime += h;
            minSleepTime = minSleepTime < b->m_SleepTime ? minSleepTime : b->m_SleepTime;
        }
    }
    // The least rested body decides. With timeToSleep 0.5 and rest times 0.7 and 0.1, the minimum
    // is 0.1 and nobody sleeps.
    if (minSleepTime >= tuning.timeToSleep && positionSolved)
    {
        for (int32_t i = 0; i < m_BodyCount; ++i)
            m_Bodies[i]->SetAwake(false);
    }
}

// Takes the two impact bodies by island index. Joints are not solved, no forces are applied, and
// impulses are neither warm started nor stored.
void b2SolverIsland::SolveTimeOfImpact(const b2StepInfo& subStep, int32_t toiIndexA, int32_t toiIndexB)
{
    for (int32_t i = 0; i < m_BodyCount; ++i)
    {
        const b2PhysicsBody* b = m_Bodies[i];
        m_Positions[i] = {b->m_Sweep.c, b->m_Sweep.a};
        m_Velocities[i] = {b->m_LinearVelocity, b->m_AngularVelocity};
    }

    b2ContactSolverSetup setup;
    setup.step = subStep;
    setup.contacts = m_Contacts;
    setup.count = m_ContactCount;
    setup.positions = m_Positions;
    setup.velocities = m_Velocities;
    setup.allocator = m_Allocator;
    b2ContactConstraintSolver contactSolver(setup);

    // Stops early once the solver reports the positions good enough; otherwise the last push
    // stands.
    for (int32_t iteration = 0; iteration < subStep.positionIterations; ++iteration)
        if (contactSolver.SolveTimeOfImpactPositions(toiIndexA, toiIndexB))
            break;

    // The impact pair starts the rest of the step from where the push left it.
    m_Bodies[toiIndexA]->m_Sweep.c0 = m_Positions[toiIndexA].c;
    m_Bodies[toiIndexA]->m_Sweep.a0 = m_Positions[toiIndexA].a;
    m_Bodies[toiIndexB]->m_Sweep.c0 = m_Positions[toiIndexB].c;
    m_Bodies[toiIndexB]->m_Sweep.a0 = m_Positions[toiIndexB].a;

    // Built only after the push, so the velocity constraints see the corrected poses.
    contactSolver.PrepareVelocityConstraints();
    for (int32_t iteration = 0; iteration < subStep.velocityIterations; ++iteration)
        contactSolver.SolveVelocityConstraints();

    IntegratePositions(subStep.dt);
    for (int32_t i = 0; i < m_BodyCount; ++i)
    {
        b2PhysicsBody* body = m_Bodies[i];
        body->m_Sweep.c = m_Positions[i].c;
        body->m_Sweep.a = m_Positions[i].a;
        body->m_LinearVelocity = m_Velocities[i].v;
        body->m_AngularVelocity = m_Velocities[i].w;
        body->SynchronizeTransform();
    }

    Report(contactSolver.GetVelocityConstraints());
}

// Relies on constraints[i] belonging to m_Contacts[i], the order in which the contacts were handed
// to the solver.
void b2SolverIsland::Report(const b2VelocityConstraint* constraints)
{
    if (m_Listener == nullptr)
        return;
    for (int32_t i = 0; i < m_ContactCount; ++i)
    {
        const b2VelocityConstraint& vc = constraints[i];
        // Lives for one pass of the loop, so a listener that wants the impulses later must copy
        // them. Only the first count entries are filled.
        b2ImpulseReport impulse;
        impulse.count = vc.pointCount;
        for (int32_t j = 0; j < vc.pointCount; ++j)
        {
            impulse.normalImpulses[j] = vc.points[j].normalImpulse;
            impulse.tangentImpulses[j] = vc.points[j].tangentImpulse;
        }
        m_Listener->PostSolve(m_Contacts[i], &impulse);
    }
}
