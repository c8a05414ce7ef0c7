/*
 * Drives the particle systems through a frame in three phases: preparation on the calling thread,
 * simulation in jobs, and finishing back on the calling thread. Beginning the update prepares the
 * registered systems, shares out raycasts and schedules two job lists; the collision list is
 * waited for at once, the other when the jobs are synced. Syncing then finishes each system, and
 * ending the update drops the systems that have run dry. A single step runs the same three phases
 * directly. The play state and the particle store carry the data between phases, so preparation
 * must come before the job and finishing after it.
 */
#include <algorithm>
#include <cmath>

#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformChangeDispatch.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRegistry.h"
#include "Runtime/Time/TimeManager.h"

namespace
{
// An age of exactly 100 is still alive: death is tested with a strict comparison.
constexpr float kParticleDeadAge = 100.0f;
// The smallest float above 100: an age clamped to it is dead.
const float kParticleAgeClamp = std::nextafter(100.0f, 200.0f);
// Longer lists skip the sort and keep the registry's order.
constexpr size_t kSortedJobListLimit = 64;
// The particles one job should update at least (about 50 microseconds of work): below this, waking
// another worker and moving the systems' particles into its cache cost more than running them side
// by side saves, so small systems share a job and a frame of a few small systems is one job.
constexpr size_t kParticlesPerJob = 16384;

void UpdateParticleSystem(ParticleSystem& system)
{
    system.UpdateJob(0, system.GetRaycastBudget(), system.GetJobDeltaTime());
}

void ParticleUpdateJobEntry(void* userData, unsigned index)
{
    // The ends are exclusive and rising: with ends 2 and 5, job 0 runs systems 0 and 1, job 1 runs
    // systems 2 to 4.
    const ParticleJobList& list = *static_cast<const ParticleJobList*>(userData);
    const uint32_t end = list.jobEnds[index];
    for (uint32_t i = index == 0 ? 0 : list.jobEnds[index - 1]; i < end; ++i)
        UpdateParticleSystem(*list.systems[i]);
}

// Largest particle count first, so that the longest jobs start first.
void SortJobsByParticleCount(dynamic_array<ParticleSystem*>& jobs)
{
    if (jobs.size() <= kSortedJobListLimit)
        std::sort(jobs.begin(), jobs.end(),
                  [](const ParticleSystem* a, const ParticleSystem* b)
                  { return a->GetParticleCount() > b->GetParticleCount(); });
}

// Cuts the list, in its order, into as many jobs of about equal particle counts as the particles
// pay for (at least one, at most one per system).
void CutIntoJobs(ParticleJobList& list)
{
    size_t total = 0;
    for (const ParticleSystem* system : list.systems)
        total += system->GetParticleCount();
    // The list must not be empty, as the clamp needs an upper bound of at least 1;
    // ScheduleParticleJobs returns before that case. 40000 particles in three systems give 2 jobs.
    const size_t jobs = std::clamp<size_t>(total / kParticlesPerJob, 1, list.systems.size());
    list.jobEnds.clear();
    size_t done = 0;
    for (size_t i = 0; i < list.systems.size(); ++i)
    {
        done += list.systems[i]->GetParticleCount();
        // Job k ends once the particles reach its share (k + 1) / jobs of the total; the last takes the rest.
        const bool last = i + 1 == list.systems.size();
        // With 2 jobs and counts of 30000, 6000 and 4000, the first system already passes half of
        // 40000, so the ends are 1 and 3. Multiplying both sides keeps the test in whole numbers.
        if (last || (list.jobEnds.size() + 1 < jobs && done * jobs >= total * (list.jobEnds.size() + 1)))
            list.jobEnds.push_back(static_cast<uint32_t>(i + 1));
    }
}

// Runs the list as one job group, or on this thread without a job queue.
void ScheduleParticleJobs(JobFence& fence, ParticleJobList& list, int kind)
{
    if (list.systems.empty())
        return;
    if (!HasJobQueue())
    {
        for (ParticleSystem* system : list.systems)
            UpdateParticleSystem(*system);
        return;
    }
    CutIntoJobs(list);
    // The number of cuts is passed, not the planned number of jobs, since a list with its weight
    // at the end gets fewer cuts. The jobs read the list through this pointer, so it must stay
    // unchanged until the fence has been waited for.
    ScheduleJobForEach(fence, &ParticleUpdateJobEntry, &list, static_cast<int>(list.jobEnds.size()), nullptr, kind);
}

void WaitForParticleFence(JobFence& fence)
{
    if (fence.group != nullptr && HasJobQueue())
        SyncFence(fence);
    // A cleared fence has no group, so waiting on it again returns at once.
    fence.Clear();
}
} // namespace

// True from the scheduling in BeginUpdate until SyncJobs has waited; without a registry there can
// be no such jobs.
bool ParticleSystem::JobsInFlight()
{
    const ParticleSystemRegistry* registry = GetParticleSystemRegistry();
    return registry != nullptr && registry->jobsInFlight;
}

void ParticleSystem::BeginUpdateAll()
{
    if (const TimeManager* time = GetTimeManagerPtr())
        BeginUpdate(time->GetDeltaTime());
}

// Prepares every active system first and schedules only afterwards, so no job runs while another
// system is still being prepared. A time step of 0 leaves the systems untouched.
void ParticleSystem::BeginUpdate(float dt)
{
    ParticleSystemRegistry* registry = GetParticleSystemRegistry();
    if (registry == nullptr || dt == 0.0f || !IsWorldPlaying())
        return;
    WaitForParticleFence(registry->pendingGeometryFence);
    for (size_t i = 0; i < registry->systems.size();)
    {
        ParticleSystem* system = registry->systems[i];
        const GameObject* gameObject = system->GetGameObjectPtr();
        if (gameObject == nullptr || !gameObject->IsActive())
        {
            system->RemoveFromRegistry(); // the last system moved into slot i: examine it next
            continue;
        }
        system->PrepareUpdate(dt);
        ++i;
    }
    // Raised even if no system is left; SyncJobs finishes the systems only while this is set, and
    // so once per update.
    registry->jobsInFlight = true;
    int32_t budget = 0;
    if (const QualitySettings* quality = GetQualitySettingsPtr())
        budget = quality->GetCurrent().particleRaycastBudget;
    // The jobs read their budget from the system, so it is shared out before they are scheduled.
    // Without quality settings the shared budget is 0.
    DistributeRaycastBudget(registry->systems.data(), registry->systems.size(), budget);

    registry->collisionJobs.Clear();
    registry->otherJobs.Clear();
    for (ParticleSystem* system : registry->systems)
    {
        system->m_JobDeltaTime = dt;
        const bool collides = system->m_CollisionModule.enabled || system->m_TriggerModule.enabled;
        (collides ? registry->collisionJobs : registry->otherJobs).systems.push_back(system);
    }
    SortJobsByParticleCount(registry->collisionJobs.systems);
    SortJobsByParticleCount(registry->otherJobs.systems);
    ScheduleParticleJobs(registry->collisionJobsFence, registry->collisionJobs, kJobScheduleImmediate);
    // Scheduled before the wait below, so these jobs can run beside the collision jobs and go on
    // after this method returns.
    ScheduleParticleJobs(registry->otherJobsFence, registry->otherJobs, kJobScheduleQueued);
    // Collision and trigger results must exist before any later slot of the frame.
    WaitForParticleFence(registry->collisionJobsFence);
}

void ParticleSystem::SyncJobs(bool alsoWaitForGeometry)
{
    ParticleSystemRegistry* registry = GetParticleSystemRegistry();
    if (registry == nullptr)
        return;
    if (registry->jobsInFlight)
    {
        // The collision jobs need no wait here, because BeginUpdate has already waited for them.
        WaitForParticleFence(registry->otherJobsFence);
        // Cleared before the finishing loop, so a SyncJobs call made from a callback does not
        // start the loop a second time.
        registry->jobsInFlight = false;
        // Finishing dispatches callbacks, which may destroy systems or change the registry.
        // Identifiers are therefore collected first and each one is looked up again, and an object
        // that is gone is skipped.
        dynamic_array<int32_t>& finishing = registry->finishing;
        finishing.clear();
        for (const ParticleSystem* system : registry->systems)
            finishing.push_back(system->GetInstanceID());
        for (const int32_t instanceID : finishing)
        {
            Object* object = FindObjectInRegistry(instanceID);
            if (object != nullptr && object->GetType()->IsDerivedFrom(&TypeOf::ParticleSystem))
                static_cast<ParticleSystem*>(object)->FinishUpdate();
        }
    }
    if (alsoWaitForGeometry)
        WaitForParticleFence(registry->pendingGeometryFence);
}

void ParticleSystem::EndUpdateAll()
{
    // The store and the play state may be read below only once the jobs are done.
    SyncJobs(true);
    ParticleSystemRegistry* registry = GetParticleSystemRegistry();
    if (registry == nullptr)
        return;
    for (size_t i = 0; i < registry->systems.size();)
    {
        ParticleSystem* system = registry->systems[i];
        // A system that has stopped emitting stays registered until its last particle is gone.
        // Removal fills slot i with another system, so the index advances only for a system that
        // stays.
        if (system->GetParticleCount() == 0 && system->m_PlayState->emissionStopped)
        {
            system->m_PlayState->playState = kParticleStopped;
            system->RemoveFromRegistry();
            continue;
        }
        ++i;
    }
}

// Runs one whole update on the calling thread, outside the shared job lists, with a raycast budget
// equal to the particle count before the step.
void ParticleSystem::Step(int32_t flags, float time)
{
    PrepareUpdate(time, flags);
    UpdateJob(flags, GetStore().GetCount() > 0 ? static_cast<int32_t>(GetStore().GetCount()) : 0, time);
    FinishUpdate();
}

void ParticleSystem::PrepareUpdate(float time, int32_t flags)
{
    ParticleSystemPlayState& state = *m_PlayState;
    // Must be read before UpdateTransformState replaces the matrix, or the emitter would seem
    // never to move.
    state.previousEmitterPosition = state.localToWorld.GetPosition();
    UpdateTransformState();
    CopyRendererBoundsTerms();
    // A matrix without an inverse, such as one with a zero scale, falls back to identity, so the
    // steps below have defined values to work with.
    if (!state.localToWorld.InvertAffine(state.worldToLocal))
        state.worldToLocal = Matrix4x4f::identity;
    UpdateRigidbodyVelocity();
    // The job writes its sub-emitter requests into room taken here, never growing it.
    CollectSubEmitters();
    ParticleSubEmitterFrame& frame = state.subEmitters;
    const int32_t subEmitters = frame.counts[0] + frame.counts[1] + frame.counts[2];
    if (subEmitters > 0)
    {
        frame.requestCapacity = CountEmitRequests((flags & kParticleUseFixedStep) != 0, subEmitters, time);
        frame.requests.reserve(size_t(frame.requestCapacity));
    }
    GetStore().SetRecordsCollisionEvents(m_CollisionModule.enabled && m_CollisionModule.collisionMessages);
    // The mesh data is prepared with the inverse matrix, so this has to follow the inversion
    // above.
    if (m_ShapeModule.enabled)
        m_ShapeModule.PrepareMeshData(state.worldToLocal);
    if (m_ExternalForcesModule.enabled)
        ExternalForcesModule::GatherWindData(state);
    if (m_CollisionModule.enabled && m_CollisionModule.type == CollisionModule::kPlanes)
        m_CollisionModule.PreparePlanes(state);
    if (m_LightsModule.enabled)
        m_LightsModule.BeginUpdate(state);
}

// Simulates one system, on a worker thread or on the caller's, from what PrepareUpdate stored.
// Time that does not fill a whole step stays in pendingTime for the next update.
void ParticleSystem::UpdateJob(int32_t flags, int32_t raycastBudget, float deltaTime)
{
    ParticleSystemSettings& settings = *m_Settings;
    ParticleSystemPlayState& state = *m_PlayState;
    ParticleStore& store = GetStore();
    // Rounded up to whole groups of four: a budget of 5 becomes 8, while 0 or a negative one
    // becomes 0.
    state.raycastBudgetRounded = (static_cast<uint64_t>(std::max(raycastBudget, 0)) + 3) / 4 * 4;
    const Vector3f emitterPosition = state.localToWorld.GetPosition();
    if (state.firstUpdate)
    {
        // Without a real previous position the first update would turn the emitter's distance from
        // the old one into a velocity.
        state.previousEmitterPosition = emitterPosition;
        if (state.timeInCycle == 0.0f && state.cullTime == 0.0)
        {
            // A separate generator seeded from the settings gives the same delay for the same seed
            // and leaves the emission's random state alone.
            Rand delayRandom;
            SeedRandom(delayRandom, settings.randomSeed);
            state.startDelayRemaining = settings.startDelay.Evaluate(0.0f, delayRandom.GetFloat());
        }
        state.firstUpdate = false;
    }
    // For a tiny time step, or while not playing, the last emitter velocity is kept rather than
    // dividing by almost nothing.
    if (deltaTime > 0.0001f && state.playState == kParticlePlaying)
    {
        Vector3f moved = emitterPosition - state.previousEmitterPosition;
        // The body's movement is taken out because its velocity is added below. An emitter carried
        // 0.5 units in 0.1 seconds by a body moving at 5 gets velocity 5; without this it would
        // count twice and get 10.
        if (state.hasRigidbody)
            moved -= state.rigidbodyPosition - state.previousRigidbodyPosition;
        state.emitterVelocity = Vector3f::zero;
        if (settings.moveWithTransform == kParticleWorldSpace)
            state.emitterVelocity = moved / deltaTime + (state.hasRigidbody ? state.rigidbodyVelocity : Vector3f::zero);
    }
    store.collisionEvents.clear();
    EnsureArrays();
    const float scaled = std::max(settings.simulationSpeed, 0.0f) * deltaTime;
    // A step too small, or not a number, ends the update below, before StepSimulation could loop
    // on a step that uses up no time. A simulation speed of 0 or less ends here too unless fixed
    // steps are used.
    const float step = ChooseStepSize((flags & kParticleUseFixedStep) != 0, scaled);
    // A non-finite time would stay in pendingTime and freeze the system: it simulates nothing.
    if (!std::isfinite(scaled) || !(step >= 0.00001f))
        return;
    if (state.playState == kParticlePlaying)
    {
        state.pendingTime += scaled;
        if (!state.emissionStopped && m_EmissionModule.enabled && m_EmissionModule.rateOverDistance.scalar > 0.0f)
        {
            // Emission by distance happens once per update, ahead of the steps. For a length of 5
            // seconds, 4.9 in the cycle plus 0.3 pending gives 0.2 when looping and 5 otherwise.
            const float ahead = state.pendingTime + state.timeInCycle;
            const float t =
                settings.looping ? std::fmod(ahead, settings.lengthInSec) : std::min(settings.lengthInSec, ahead);
            const uint32_t count = m_EmissionModule.EmitOverDistance(state.emissionState, state.emitterVelocity, t,
                                                                     scaled, settings.lengthInSec);
            Emit(count, count, t, scaled, 0.0f);
        }
        StepSimulation(flags, step);
        if ((flags & kParticleProcedural) != 0)
            SimulateProcedural();
    }
    // Lights and bounds come last, since they depend on where the steps left the particles; they
    // are refreshed even when the system is not playing.
    if (m_LightsModule.enabled)
        m_LightsModule.BuildLights(settings, state, *m_Shared);
    ComputeBounds();
}

// Completes the update outside the job: callbacks go out first, then the sub-emitter requests the
// job wrote are carried out, and after that the data gathered by PrepareUpdate is released.
void ParticleSystem::FinishUpdate()
{
    DispatchCallbacks();
    ParticleSubEmitterFrame& frame = m_PlayState->subEmitters;
    if (!frame.requests.empty())
        ProcessEmitRequests();
    // The children's mesh data is released as well. They are looked up by identifier because a
    // callback may have destroyed one; this system itself is left to the call below.
    for (const ParticleSubEmitterSnapshot& snapshot : frame.snapshots)
        if (Object* object = FindObjectInRegistry(snapshot.childInstanceID))
            if (object != this && object->GetType()->IsDerivedFrom(&TypeOf::ParticleSystem))
                static_cast<ParticleSystem*>(object)->m_ShapeModule.ReleaseMeshData();
    frame.Clear();
    m_ShapeModule.ReleaseMeshData();
    ExternalForcesModule::FreeWindData(*m_PlayState);
    CollisionModule::FreePlanes(*m_PlayState);
    m_LightsModule.EndUpdate(*m_PlayState);
    UpdateRendererBounds();
    // A new scaling mode changes the emitter's matrices: the hierarchy hears it as a scale change.
    if (!m_PlayState->transformDirty)
        return;
    // Cleared before the hierarchy is told, so one change is reported once.
    m_PlayState->transformDirty = false;
    if (GameObject* gameObject = GetGameObjectPtr())
        if (Transform* transform = gameObject->QueryTransform())
            transform->MarkHierarchyChanged(kScaleChanged);
}

float ParticleSystem::ChooseStepSize(bool useFixedStep, float scaledTime)
{
    const TimeManager* time = GetTimeManagerPtr();
    if (useFixedStep)
        return time != nullptr ? time->GetFixedDeltaTime() : scaledTime;
    const float maximum = time != nullptr ? time->GetMaximumParticleTimestep() : scaledTime;
    // Splits the time into equal steps no longer than the maximum: 0.05 seconds with a maximum of
    // 0.03 gives two steps of 0.025, which leaves no short remainder.
    if (maximum > 0.0f && scaledTime > maximum)
        return scaledTime / std::ceil(scaledTime / maximum);
    return scaledTime;
}

// Uses up the delay and returns the part of e that lies after it. With 0.03 remaining and e at
// 0.05, it returns 0.02 and leaves 0; with 0.1 remaining and e at 0.04, it returns 0 and leaves
// 0.06.
float ParticleSystem::ConsumeStartDelay(float& remaining, float e)
{
    if (!(remaining > 0.0f))
        return e;
    remaining -= e;
    const float left = remaining < 0.0f ? -remaining : 0.0f;
    remaining = std::max(remaining, 0.0f);
    return left;
}

// Works off a large backlog in coarser steps. With a step of 0.02 and a length of 5, a backlog of
// 12 seconds takes steps of 1 down to 10, then of 0.2 down to 5, and then the normal step. A
// larger step passed in is kept.
float ParticleSystem::AdaptiveStep(float pendingTime, float step, float lengthInSec)
{
    if (pendingTime > 10.0f)
        return step > 1.0f ? step : std::min(lengthInSec, 1.0f);
    if (pendingTime > 5.0f)
        return step > 0.2f ? step : std::min(lengthInSec, 0.2f);
    return step;
}

void ParticleSystem::StepSimulation(int32_t flags, float step)
{
    ParticleSystemSettings& settings = *m_Settings;
    ParticleSystemPlayState& state = *m_PlayState;
    // The cycle time stands still while a start delay remains, so only an update that begins at 0
    // can still have delay to use up.
    const bool delayNotBegun = state.timeInCycle == 0.0f;
    while (step <= state.pendingTime)
    {
        const float d = AdaptiveStep(state.pendingTime, step, settings.lengthInSec);
        // A backlog so large that a step does not change it can never be worked off: it is dropped.
        if (!(state.pendingTime - d < state.pendingTime))
        {
            state.pendingTime = 0.0f;
            break;
        }
        // The times before and after the advance bound the stretch over which this step emits.
        const float from = state.timeInCycle;
        if (state.startDelayRemaining == 0.0f)
            state.AdvanceTime(settings, d);
        const float to = state.timeInCycle;
        if (to >= settings.lengthInSec && !settings.looping)
            Stop(kParticleStopEmitting);
        // In procedural mode the steps only age the recorded batches; UpdateJob calls
        // SimulateProcedural once after the loop.
        const bool procedural = (flags & kParticleProcedural) != 0;
        if (procedural)
            for (ParticleEmissionBatch& batch : state.proceduralBatches)
                batch.age += d;
        else
            SimulateParticles(0, nullptr, d);
        if (!state.emissionStopped)
        {
            const float e = delayNotBegun ? ConsumeStartDelay(state.startDelayRemaining, d) : d;
            if (e > 0.0f && m_EmissionModule.enabled)
            {
                uint32_t spread = 0;
                const uint32_t count =
                    m_EmissionModule.EmitOverTime(state.emissionState, spread, from, to, settings.lengthInSec);
                // The last argument to Emit is the number of steps still to come: 0.1 pending with
                // a step of 0.025 gives 3. It is therefore computed before pendingTime is reduced.
                if (procedural)
                    FastForwardEmission(spread, count, to, e);
                else
                    Emit(spread, count, to, e, std::max(state.pendingTime / d - 1.0f, 0.0f));
            }
        }
        state.pendingTime -= d;
        // The winds a sphere pushes are picked by the bounds: the next step picks by where the particles are now.
        if (!procedural && m_ExternalForcesModule.enabled && step <= state.pendingTime)
            ComputeBounds();
    }
}

// Velocities are settled before positions are integrated, and the sub-emitter, collision, trigger
// and trail modules then work on the moved particles. The optional counter follows how many
// particles die on the way.
void ParticleSystem::SimulateParticles(size_t first, size_t* counter, float d)
{
    ParticleStore& store = GetStore();
    const bool rotationModules = GetRotationModule().enabled || GetRotationBySpeedModule().enabled;
    GetInitialModule().Update(*m_Settings, *m_PlayState, store, first, store.GetCount(), d, rotationModules);
    const float steps[4] = {d, d, d, d};
    UpdateModules(first, store.GetCount(), steps);
    AgeAndIntegrate(first, counter, d);
    // The count is read again because AgeAndIntegrate may have removed particles.
    if (m_SubModule.enabled)
        m_SubModule.Update(*m_Settings, *m_PlayState, store, first, store.GetCount(), steps);
    if (m_CollisionModule.enabled)
        CollideParticles(first, d);
    if (m_TriggerModule.enabled)
        m_TriggerModule.Update(*m_Settings, *m_PlayState, store, first, steps);
    if (GetTrailModule().enabled)
        GetTrailModule().Update(*m_Settings, *m_PlayState, store, first, steps);
    if (!GetTrailModule().enabled && store.hasTrailData)
        std::fill(store.trailCount.begin(), store.trailCount.end(), 0);
}

// The order matters: the clamp comes after the forces so that it limits their result, and rotation
// by speed comes last so that it sees the final velocity.
void ParticleSystem::UpdateModules(size_t first, size_t end, const float laneSteps[4])
{
    const ParticleSystemSettings& settings = *m_Settings;
    const ParticleSystemPlayState& state = *m_PlayState;
    ParticleStore& store = GetStore();
    const float reverseRotation = GetInitialModule().randomizeRotationDirection;
    if (GetRotationModule().enabled)
        GetRotationModule().Update(store, first, end, reverseRotation);
    if (m_VelocityModule.enabled)
        m_VelocityModule.Update(settings, state, store, first, end);
    if (m_NoiseModule.enabled)
        m_NoiseModule.Update(settings, store, first, end, laneSteps[0], state.timeInCycle);
    if (m_InheritVelocityModule.enabled)
        m_InheritVelocityModule.Update(settings, state, store, first, end);
    if (m_ForceModule.enabled)
        m_ForceModule.Update(settings, state, store, first, end, laneSteps);
    if (m_ExternalForcesModule.enabled)
        m_ExternalForcesModule.Update(settings, state, store, first, end, laneSteps);
    if (m_ClampVelocityModule.enabled)
        m_ClampVelocityModule.Update(settings, state, store, first, end, laneSteps);
    if (GetRotationBySpeedModule().enabled)
        GetRotationBySpeedModule().Update(store, first, end, reverseRotation);
}

void ParticleSystem::CollideParticles(size_t first, float d)
{
    ParticleSystemPlayState& state = *m_PlayState;
    dynamic_array<int32_t> collided(kMemTempAlloc);
    m_CollisionModule.Update(*m_Settings, state, GetStore(), first, d, collided);
    // Each collided particle writes one set of requests for each collision sub-emitter.
    const int32_t subEmitters = state.subEmitters.counts[kSubEmitterCollision];
    for (const int32_t particle : collided)
        for (int32_t entry = 0; entry < subEmitters; ++entry)
        {
            // A fresh emission state for each pair keeps the system's own emission progress out of
            // these requests.
            ParticleEmissionState emission;
            SeedRandom(emission.random, state.emissionState.random.x);
            WriteSubEmitterRequests(emission, *m_Settings, state, GetStore(), kSubEmitterCollision, entry,
                                    size_t(particle), 0.0001f, 0.0001f, 1.0f);
        }
}

void ParticleSystem::AgeAndIntegrate(size_t first, size_t* counter, float d)
{
    ParticleStore& store = GetStore();
    // The loops cover whole groups, so they also touch the slots that fill up the last one; the
    // arrays must have room for them.
    const size_t end = RoundUpToGroup(store.GetCount());
    float* age = store.age.data();
    const float* rate = store.lifetimeRate.data();
    // Ages are percentages of the lifetime: at a rate of 0.5 per second, a step of 0.1 adds 5, and
    // the particle reaches 100 after 2 seconds.
    const float ageStep = 100.0f * d;
    const float clamp = kParticleAgeClamp;
    for (size_t i = first; i < end; ++i)
        age[i] = std::min(age[i] + ageStep * rate[i], clamp);

    const bool trailsOutlive = GetTrailModule().enabled && !GetTrailModule().dieWithParticles && store.hasTrailData;
    if (trailsOutlive)
    {
        // A dead particle stays where it died until its trail is empty.
        for (size_t i = first; i < end; ++i)
            if (age[i] > kParticleDeadAge)
            {
                store.velocityX[i] = store.velocityY[i] = store.velocityZ[i] = 0.0f;
                store.animatedVelocityX[i] = store.animatedVelocityY[i] = store.animatedVelocityZ[i] = 0.0f;
            }
    }
    float* px = store.positionX.data();
    float* py = store.positionY.data();
    float* pz = store.positionZ.data();
    const float* vx = store.velocityX.data();
    const float* vy = store.velocityY.data();
    const float* vz = store.velocityZ.data();
    const float* ax = store.animatedVelocityX.data();
    const float* ay = store.animatedVelocityY.data();
    const float* az = store.animatedVelocityZ.data();
    for (size_t i = first; i < end; ++i)
    {
        px[i] += (vx[i] + ax[i]) * d;
        py[i] += (vy[i] + ay[i]) * d;
        pz[i] += (vz[i] + az[i]) * d;
    }
    KillDeadParticles(first, counter, trailsOutlive);

    if (store.hasAngularVelocity)
    {
        // Read again after the kill, so that only the groups still in use are rotated.
        const size_t live = RoundUpToGroup(store.GetCount());
        for (size_t i = first; i < live; ++i)
            store.rotationZ[i] += store.angularVelocityZ[i] * d;
        if (store.hasRotation3D)
            for (size_t i = first; i < live; ++i)
            {
                store.rotationX[i] += store.angularVelocityX[i] * d;
                store.rotationY[i] += store.angularVelocityY[i] * d;
            }
    }
}

// Removes dead particles by moving the last one into each hole, so the order of particles is not
// kept and an index held from before may name another particle.
void ParticleSystem::KillDeadParticles(size_t first, size_t* counter, bool spareTrails)
{
    ParticleStore& store = GetStore();
    size_t count = store.GetCount();
    const float* age = store.age.data();
    // Starts at the group that holds first: 6 begins at slot 4.
    for (size_t group = first & ~size_t(3); group < count;)
    {
        bool killed = false;
        // Going from the highest lane down clears dead particles at the end before they can be
        // moved. With 4 particles and slots 1 and 3 dead, slot 3 is dropped first, then the live
        // one in slot 2 moves to slot 1.
        for (size_t lane = 4; lane-- > 0;)
        {
            const size_t i = group + lane;
            if (i >= count || !(age[i] > kParticleDeadAge))
                continue;
            // A dead particle with trail points left keeps its slot and is tested again at the
            // next step.
            if (spareTrails && store.trailCount[i] > 0)
                continue;
            // The requests are written while the dead particle's data is still in its slot.
            if (m_PlayState->subEmitters.counts[kSubEmitterDeath] > 0)
                WriteDeathRequests(i);
            // The last particle moves into the freed slot; the group is examined again for it.
            if (i != count - 1)
                store.MoveParticle(i, count - 1);
            --count;
            killed = true;
            // Guarded at 0, since an unsigned counter would wrap around.
            if (counter != nullptr && *counter != 0)
                --*counter;
        }
        if (!killed)
            group += 4;
    }
    store.Resize(count);
}

bool ParticleSystem::WantsRaycasts() const
{
    const GameObject* gameObject = GetGameObjectPtr();
    return m_CollisionModule.enabled && m_CollisionModule.type == CollisionModule::kWorld &&
           m_RaycastSkipCountdown == 0 && gameObject != nullptr && gameObject->IsActive();
}

void ParticleSystem::DistributeRaycastBudget(ParticleSystem* const* systems, size_t count, int32_t budget)
{
    dynamic_array<ParticleSystem*> shared(kMemTempAlloc);
    for (size_t i = 0; i < count; ++i)
    {
        ParticleSystem& system = *systems[i];
        const int32_t quality = system.m_CollisionModule.quality;
        if (quality != system.m_CollisionQualityCache)
        {
            // A change of quality restarts the count. At low quality it runs 4, 3, 2, 1, 0, so the
            // system may cast rays on every fifth call; at other qualities it stays 0 and allows
            // them on each one.
            system.m_RaycastSkipInterval = system.m_RaycastSkipCountdown =
                quality == CollisionModule::kQualityLow ? 4 : 0;
            system.m_CollisionQualityCache = quality;
        }
        system.m_RaycastBudget = 0;
        if (system.WantsRaycasts())
        {
            if (quality < CollisionModule::kQualityMedium)
                system.m_RaycastBudget = static_cast<int32_t>(system.GetParticleCount());
            else
                shared.push_back(&system);
        }
        // Counted down after WantsRaycasts has been asked, and for every system, whether it casts
        // rays or not.
        system.m_RaycastSkipCountdown =
            system.m_RaycastSkipCountdown != 0 ? system.m_RaycastSkipCountdown - 1 : system.m_RaycastSkipInterval;
    }
    // Also keeps the division below from dividing by zero.
    if (shared.empty())
        return;
    // An equal share each, at most its particle count; then what is left, in list order.
    int32_t remaining = budget;
    // A budget of 100 for systems of 10, 80 and 60 particles gives a share of 33: they first get
    // 10, 33 and 33, and the 24 left over all go to the second, which ends with 57.
    const int32_t share = budget / static_cast<int32_t>(shared.size());
    for (ParticleSystem* system : shared)
    {
        system->m_RaycastBudget = std::min(share, static_cast<int32_t>(system->GetParticleCount()));
        remaining = std::max(remaining - system->m_RaycastBudget, 0);
    }
    for (ParticleSystem* system : shared)
    {
        // A system already at its particle count takes 0 here, and once the remainder is used up
        // so do all that follow.
        const int32_t more =
            std::min(static_cast<int32_t>(system->GetParticleCount()) - system->m_RaycastBudget, remaining);
        system->m_RaycastBudget += more;
        remaining -= more;
    }
}
