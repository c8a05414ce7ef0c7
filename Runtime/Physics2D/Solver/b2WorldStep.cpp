// The world's step: contact search and update, islands solved and put to sleep, then the time-of-impact
// sub-steps that keep bullets from passing through what they hit.

#include <algorithm>

#include "Runtime/Physics2D/Solver/b2Contact.h"
#include "Runtime/Physics2D/Solver/b2Joint.h"
#include "Runtime/Physics2D/Solver/b2Memory.h"
#include "Runtime/Physics2D/Solver/b2PhysicsWorld.h"
#include "Runtime/Physics2D/Solver/b2SolverIsland.h"
#include "Runtime/Physics2D/Solver/b2TimeOfImpact.h"
#include "Runtime/Physics2D/Solver/b2WorldCallbacks.h"

namespace
{
// Room for one impact island. Gathering stops when the island is full, so further contacts stay
// out of that sub-step.
constexpr int32_t kToiIslandBodies = 64;
constexpr int32_t kToiIslandContacts = 32;
// Tested as count > 8, so a contact drops out of the search once nine impacts have been counted
// for it.
constexpr int32_t kMaxToiEvents = 8;
constexpr int32_t kToiPositionIterations = 20;

// One sensor shape is enough. Such contacts stay out of islands and of the impact search, and are
// updated at the end of Step.
bool IsSensorContact(const b2Contact* contact)
{
    return contact->m_ShapeA->m_Sensor || contact->m_ShapeB->m_Sensor;
}

bool IsAwakeAndMoving(const b2PhysicsBody* body)
{
    return body->IsAwake() && body->m_Type != b2_staticBody;
}
} // namespace

// Advances the world by dt seconds. With a dt of zero the contacts are still updated, but both
// solvers are skipped and m_InvDt0 keeps the value of the last step that had a length.
void b2PhysicsWorld::Step(float dt, int32_t velocityIterations, int32_t positionIterations)
{
    b2Stopwatch stepTimer;
    // The search has to come before Collide, so that the pairs it finds are looked at in this same
    // step.
    if ((m_Flags & kNewShapeFlag) != 0)
    {
        m_ContactManager.FindNewContacts();
        m_Flags &= ~kNewShapeFlag;
    }
    m_Flags |= kLockedFlag;

    b2StepInfo step;
    step.dt = dt;
    step.inv_dt = dt > 0.0f ? 1.0f / dt : 0.0f;
    // This step's length over the previous one's: after a step of 1/60, one of 1/30 gives 60 / 30
    // = 2. It lets warm starting scale the stored impulses to the new length.
    step.dtRatio = m_InvDt0 * dt;
    step.velocityIterations = velocityIterations;
    step.positionIterations = positionIterations;
    step.warmStarting = m_WarmStarting;

    {
        b2Stopwatch timer;
        m_ContactManager.Collide();
        m_Profile.collide = timer.GetMilliseconds();
    }
    // A sub-stepped step that stopped after an impact leaves m_StepComplete false; the next call
    // then skips the regular solve and goes on with the remaining impacts.
    if (m_StepComplete && dt > 0.0f)
    {
        b2Stopwatch timer;
        Solve(step);
        m_Profile.solve = timer.GetMilliseconds();
    }
    if (m_ContinuousPhysics && dt > 0.0f)
    {
        b2Stopwatch timer;
        SolveTimeOfImpact(step);
        m_Profile.solveTOI = timer.GetMilliseconds();
    }
    if (dt > 0.0f)
        m_InvDt0 = step.inv_dt;

    if ((m_Flags & kClearForcesFlag) != 0)
    {
        for (b2PhysicsBody* body = m_BodyList; body != nullptr; body = body->m_Next)
        {
            body->m_Force = {};
            body->m_Torque = 0.0f;
        }
    }

    // Triggers begin and end against where this step left the bodies, not a step late.
    for (b2Contact* contact = m_ContactManager.m_ContactList; contact != nullptr; contact = contact->m_Next)
    {
        if (!contact->IsEnabled() || !IsSensorContact(contact))
            continue;
        if (IsAwakeAndMoving(contact->m_ShapeA->m_Body) || IsAwakeAndMoving(contact->m_ShapeB->m_Body))
            contact->Update(m_ContactManager.m_ContactListener);
    }

    m_Profile.step = stepTimer.GetMilliseconds();
    m_Flags &= ~kLockedFlag;
}

// Walks depth first from each awake body over touching contacts and joints, and solves each
// connected group on its own. The island flags mark what has been reached; those of moving bodies
// stay set until the loop at the end has used them to pick the shapes to refit.
void b2PhysicsWorld::Solve(const b2StepInfo& step)
{
    m_Profile.solveInit = 0.0f;
    m_Profile.solveVelocity = 0.0f;
    m_Profile.solvePosition = 0.0f;

    // One island, sized for the whole world and cleared for each group, so no group can outgrow
    // it.
    b2SolverIsland island(m_BodyCount, m_ContactManager.m_ContactCount, m_JointCount, &m_StackAllocator,
                          m_ContactManager.m_ContactListener);

    for (b2PhysicsBody* b = m_BodyList; b != nullptr; b = b->m_Next)
        b->m_Flags &= ~b2PhysicsBody::kIslandFlag;
    for (b2Contact* c = m_ContactManager.m_ContactList; c != nullptr; c = c->m_Next)
        c->m_Flags &= ~b2Contact::kIslandFlag;
    for (b2Joint* j = m_JointList; j != nullptr; j = j->m_Next)
        j->m_IslandFlag = false;

    // A body is pushed only as its flag goes from clear to set, so it is pushed at most once per
    // island and m_BodyCount entries are enough.
    const int32_t stackSize = m_BodyCount;
    // Taken after the island's own memory and freed before the island is destroyed, since a stack
    // allocator needs blocks returned in reverse order.
    b2PhysicsBody** stack =
        static_cast<b2PhysicsBody**>(m_StackAllocator.Allocate(int32_t(stackSize * sizeof(b2PhysicsBody*))));
    for (b2PhysicsBody* seed = m_BodyList; seed != nullptr; seed = seed->m_Next)
    {
        // A sleeping body starts no island but can be drawn into one by an awake neighbour. A
        // static body starts none either: it would tie together everything that rests on it.
        if ((seed->m_Flags & b2PhysicsBody::kIslandFlag) != 0 || !seed->IsAwake() || !seed->IsActive() ||
            seed->m_Type == b2_staticBody)
            continue;

        island.Clear();
        int32_t stackCount = 0;
        stack[stackCount++] = seed;
        seed->m_Flags |= b2PhysicsBody::kIslandFlag;

        while (stackCount > 0)
        {
            b2PhysicsBody* b = stack[--stackCount];
            island.Add(b);
            // A sleeping body reached from an awake one has to wake to be solved with it.
            b->SetAwake(true);
            // A static body joins the island but does not carry it further.
            if (b->m_Type == b2_staticBody)
                continue;

            for (b2ContactLink* link = b->m_ContactList; link != nullptr; link = link->next)
            {
                // The same contact appears in the lists of both its bodies; the flag keeps it from
                // being added twice.
                b2Contact* contact = link->contact;
                if ((contact->m_Flags & b2Contact::kIslandFlag) != 0 || !contact->IsEnabled() ||
                    !contact->IsTouching() || IsSensorContact(contact))
                    continue;
                // Two kinematic bodies, or a kinematic one on a static one, push nothing.
                if (contact->m_ShapeA->m_Body->m_Type != b2_dynamicBody &&
                    contact->m_ShapeB->m_Body->m_Type != b2_dynamicBody)
                    continue;
                island.Add(contact);
                contact->m_Flags |= b2Contact::kIslandFlag;
                b2PhysicsBody* other = link->other;
                if ((other->m_Flags & b2PhysicsBody::kIslandFlag) != 0)
                    continue;
                stack[stackCount++] = other;
                other->m_Flags |= b2PhysicsBody::kIslandFlag;
            }

            for (b2JointLink* link = b->m_JointList; link != nullptr; link = link->next)
            {
                b2Joint* joint = link->joint;
                // A joint needs no touching shapes, so it can draw in a body that stands well
                // apart.
                if (joint->m_IslandFlag || !link->other->IsActive())
                    continue;
                island.Add(joint);
                joint->m_IslandFlag = true;
                b2PhysicsBody* other = link->other;
                if ((other->m_Flags & b2PhysicsBody::kIslandFlag) != 0)
                    continue;
                stack[stackCount++] = other;
                other->m_Flags |= b2PhysicsBody::kIslandFlag;
            }
        }

        b2StepProfile islandProfile;
        island.Solve(&islandProfile, step, m_Gravity, m_AllowSleep);
        m_Profile.solveInit += islandProfile.solveInit;
        m_Profile.solveVelocity += islandProfile.solveVelocity;
        m_Profile.solvePosition += islandProfile.solvePosition;

        // A static body may take part in several islands.
        for (int32_t i = 0; i < island.GetBodyCount(); ++i)
        {
            b2PhysicsBody* b = island.GetBody(i);
            // Left set, the flag would keep the ground out of the next island, whose contacts
            // would then refer to a body that island does not hold.
            if (b->m_Type == b2_staticBody)
                b->m_Flags &= ~b2PhysicsBody::kIslandFlag;
        }
    }
    m_StackAllocator.Free(stack);

    b2Stopwatch timer;
    for (b2PhysicsBody* b = m_BodyList; b != nullptr; b = b->m_Next)
    {
        // A body without the flag was in no island, so the solver has not moved it.
        if ((b->m_Flags & b2PhysicsBody::kIslandFlag) == 0 || b->m_Type == b2_staticBody)
            continue;
        b->SynchronizeShapes();
    }
    // Runs after all the refits, so that pairs born of this step's movement exist before impacts
    // are searched for.
    m_ContactManager.FindNewContacts();
    m_Profile.broadphase = timer.GetMilliseconds();
}

// Repeats one round until no impact is left: find the earliest impact of a pair with a bullet,
// move both bodies there, gather the contacts around them and solve that small island for the rest
// of the step. Times are fractions of the step, from 0 at its start to 1 at its end.
void b2PhysicsWorld::SolveTimeOfImpact(const b2StepInfo& step)
{
    b2SolverIsland island(kToiIslandBodies, kToiIslandContacts, 0, &m_StackAllocator,
                          m_ContactManager.m_ContactListener);

    // Skipped when a sub-stepped step is resumed, because the sweeps' start fractions, the impact
    // counts and the cached times must carry over from the call before.
    if (m_StepComplete)
    {
        for (b2PhysicsBody* b = m_BodyList; b != nullptr; b = b->m_Next)
        {
            b->m_Flags &= ~b2PhysicsBody::kIslandFlag;
            b->m_Sweep.t0 = 0.0f;
        }
        for (b2Contact* c = m_ContactManager.m_ContactList; c != nullptr; c = c->m_Next)
        {
            c->m_Flags &= ~(b2Contact::kToiFlag | b2Contact::kIslandFlag);
            c->m_ToiCount = 0;
            c->m_Toi = 1.0f;
        }
    }

    b2ContactListener* listener = m_ContactManager.m_ContactListener;
    for (;;)
    {
        b2Contact* minContact = nullptr;
        float minAlpha = 1.0f;
        for (b2Contact* c = m_ContactManager.m_ContactList; c != nullptr; c = c->m_Next)
        {
            if (!c->IsEnabled() || c->m_ToiCount > kMaxToiEvents)
                continue;

            float alpha = 1.0f;
            if ((c->m_Flags & b2Contact::kToiFlag) != 0)
            {
                // The sweep query is costly, so its answer is reused until the flag is cleared, as
                // happens below to the contacts of dynamic bodies that took part in an impact.
                alpha = c->m_Toi;
            }
            else
            {
                if (IsSensorContact(c))
                    continue;
                b2PhysicsBody* bA = c->m_ShapeA->m_Body;
                b2PhysicsBody* bB = c->m_ShapeB->m_Body;
                if (!IsAwakeAndMoving(bA) && !IsAwakeAndMoving(bB))
                    continue;
                // Pairs without a bullet are left to the regular solve, where a fast body may pass
                // through a thin one.
                if (!bA->IsBullet() && !bB->IsBullet())
                    continue;

                // Both sweeps from the same start fraction.
                float alpha0 = bA->m_Sweep.t0;
                // An earlier impact may have advanced just one of the two: with start fractions of
                // 0.4 and 0, the second sweep is brought up to 0.4.
                if (bA->m_Sweep.t0 < bB->m_Sweep.t0)
                {
                    alpha0 = bB->m_Sweep.t0;
                    bA->m_Sweep.Advance(alpha0);
                }
                else if (bB->m_Sweep.t0 < bA->m_Sweep.t0)
                {
                    alpha0 = bA->m_Sweep.t0;
                    bB->m_Sweep.Advance(alpha0);
                }

                b2TimeOfImpactQuery input;
                input.proxyA.Set(c->m_ShapeA->m_Shape, c->m_IndexA);
                input.proxyB.Set(c->m_ShapeB->m_Shape, c->m_IndexB);
                // Assigned after Set, so that the query works with the radii the contact itself
                // uses.
                input.proxyA.radius = c->m_Manifold.radiusA;
                input.proxyB.radius = c->m_Manifold.radiusB;
                input.sweepA = bA->m_Sweep;
                input.sweepB = bB->m_Sweep;
                input.tMax = 1.0f;
                b2TimeOfImpactResult output;
                b2ComputeTimeOfImpact(&output, input);

                // output.t is a fraction of what remains after alpha0: an alpha0 of 0.4 and a t of
                // 0.5 give 0.4 + 0.6 * 0.5 = 0.7. A state other than touching counts as 1, no
                // impact in this step.
                alpha = output.state == b2_toiTouching ? std::min(alpha0 + (1.0f - alpha0) * output.t, 1.0f) : 1.0f;
                c->m_Toi = alpha;
                c->m_Flags |= b2Contact::kToiFlag;
            }

            if (alpha < minAlpha)
            {
                minContact = c;
                minAlpha = alpha;
            }
        }

        // An impact this close to the end leaves no time worth solving. Stopping here also keeps
        // the sub-step's dt above zero, which is divided by below.
        if (minContact == nullptr || 1.0f - 10.0f * b2_epsilon < minAlpha)
        {
            m_StepComplete = true;
            break;
        }

        b2PhysicsBody* bA = minContact->m_ShapeA->m_Body;
        b2PhysicsBody* bB = minContact->m_ShapeB->m_Body;
        // The update at the time of impact may find the pair not touching after all, and the
        // bodies must then get their whole motion back.
        const b2MotionSweep backupA = bA->m_Sweep;
        const b2MotionSweep backupB = bB->m_Sweep;
        bA->Advance(minAlpha);
        bB->Advance(minAlpha);

        // Has to follow the two advances, since it tests the shapes where the bodies stand at the
        // impact.
        minContact->Update(listener);
        minContact->m_Flags &= ~b2Contact::kToiFlag;
        ++minContact->m_ToiCount;

        if (!minContact->IsEnabled() || !minContact->IsTouching())
        {
            // Touching at the impact time only within the tolerance: give the pair back its sweeps.
            minContact->SetEnabled(false);
            // The contact is disabled first, which takes it out of the search; left enabled, it
            // could come up as the earliest impact again in the next round.
            bA->m_Sweep = backupA;
            bB->m_Sweep = backupB;
            bA->SynchronizeTransform();
            bB->SynchronizeTransform();
            continue;
        }

        bA->SetAwake(true);
        bB->SetAwake(true);

        island.Clear();
        island.Add(bA);
        island.Add(bB);
        island.Add(minContact);
        bA->m_Flags |= b2PhysicsBody::kIslandFlag;
        bB->m_Flags |= b2PhysicsBody::kIslandFlag;
        minContact->m_Flags |= b2Contact::kIslandFlag;

        b2PhysicsBody* bodies[2] = {bA, bB};
        // Gathers one level of neighbours only: the contacts of the impact pair are walked, not
        // those of the bodies added here.
        for (b2PhysicsBody* body : bodies)
        {
            if (body->m_Type != b2_dynamicBody)
                continue;
            for (b2ContactLink* link = body->m_ContactList; link != nullptr; link = link->next)
            {
                if (island.IsFull())
                    break;
                b2Contact* contact = link->contact;
                if ((contact->m_Flags & b2Contact::kIslandFlag) != 0)
                    continue;
                b2PhysicsBody* other = link->other;
                // Only bullets sweep into other dynamic bodies.
                if (other->m_Type == b2_dynamicBody && !body->IsBullet() && !other->IsBullet())
                    continue;
                if (IsSensorContact(contact))
                    continue;

                const b2MotionSweep backup = other->m_Sweep;
                // A body already in the island stands at minAlpha. A new one must be brought there
                // before the update compares the shapes.
                if ((other->m_Flags & b2PhysicsBody::kIslandFlag) == 0)
                    other->Advance(minAlpha);
                contact->Update(listener);
                if (!contact->IsEnabled() || !contact->IsTouching())
                {
                    // For a body that was already in the island the backup equals its present
                    // sweep, so this changes nothing.
                    other->m_Sweep = backup;
                    other->SynchronizeTransform();
                    continue;
                }

                contact->m_Flags |= b2Contact::kIslandFlag;
                island.Add(contact);
                if ((other->m_Flags & b2PhysicsBody::kIslandFlag) != 0)
                    continue;
                other->m_Flags |= b2PhysicsBody::kIslandFlag;
                if (other->m_Type != b2_staticBody)
                    other->SetAwake(true);
                island.Add(other);
            }
        }

        b2StepInfo subStep;
        // An impact at 0.25 of a 1/60 step leaves 0.75 / 60 = 0.0125 seconds.
        subStep.dt = (1.0f - minAlpha) * step.dt;
        subStep.inv_dt = 1.0f / subStep.dt;
        subStep.dtRatio = 1.0f;
        subStep.positionIterations = kToiPositionIterations;
        subStep.velocityIterations = step.velocityIterations;
        // Warm starting would apply the impulses stored by the full solve once more.
        subStep.warmStarting = false;
        island.SolveTimeOfImpact(subStep, bA->m_IslandIndex, bB->m_IslandIndex);

        for (int32_t i = 0; i < island.GetBodyCount(); ++i)
        {
            b2PhysicsBody* body = island.GetBody(i);
            body->m_Flags &= ~b2PhysicsBody::kIslandFlag;
            if (body->m_Type != b2_dynamicBody)
                continue;
            body->SynchronizeShapes();
            // The times of impact cached for its contacts are stale now.
            for (b2ContactLink* link = body->m_ContactList; link != nullptr; link = link->next)
                link->contact->m_Flags &= ~(b2Contact::kToiFlag | b2Contact::kIslandFlag);
        }

        // The next round looks only at existing contacts, so new neighbours of the moved bodies
        // must be paired first.
        m_ContactManager.FindNewContacts();

        // Ends after one solved impact. The false value makes the next Step skip Solve and resume
        // the search here.
        if (m_SubStepping)
        {
            m_StepComplete = false;
            break;
        }
    }
}
