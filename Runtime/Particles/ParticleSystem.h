#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Objects/Component.h"
#include "Runtime/Particles/Modules/ParticleModules.h"
#include "Runtime/Particles/ParticleStore.h"
#include "Runtime/Particles/ParticleSystemPlayState.h"
#include "Runtime/Particles/ParticleSystemSettings.h"

class ParticleSystemRenderer;
struct ParticleRenderBuffers;

// What the renderer's jobs read while they draw: the store and the render-side modules. It lives as
// long as the store's last reference; whoever drops that reference frees it.
struct ParticleSharedData
{
    ParticleStore store;
    InitialModule initialModule;
    SizeModule sizeModule;
    RotationModule rotationModule;
    ColorModule colorModule;
    UVModule uvModule;
    SizeBySpeedModule sizeBySpeedModule;
    RotationBySpeedModule rotationBySpeedModule;
    ColorBySpeedModule colorBySpeedModule;
    TrailModule trailModule;
};

// Where new particles come from: the spacing and carried fraction of their emission, and the velocity of what emits
// them, which they inherit and are placed back along, in world space when inheritInWorld is set.
struct ParticleEmitterMotion
{
    float spacing;
    float phase;
    Vector3f velocity;
    bool inheritInWorld;
};

// Stop behaviours.
enum ParticleStopBehavior : int32_t
{
    kParticleStopEmittingAndClear = 0,
    kParticleStopEmitting = 1,
};

// An awake mode that wakes only the component part.
inline constexpr int32_t kParticleAwakeComponentOnly = 16;

// The world time that stop and cull times are measured in: the time manager's, 0 without one.
double CurrentParticleTime();

// Flags of UpdateJob, Step and Simulate.
enum ParticleUpdateFlags : int32_t
{
    kParticleUseFixedStep = 1,
    kParticleProcedural = 2,
};

// Flags of Simulate: bit 0 is kParticleUseFixedStep.
inline constexpr int32_t kParticleSimulateRestart = 2;

// One particle effect: its settings, its modules, its playback state and its particles. Playback and
// every main-thread access first wait for the frame's update jobs (SyncJobs); each frame a job per
// playing system ages and moves its particles on the job system's workers.
class ParticleSystem final : public Vanto::Component
{
public:
    explicit ParticleSystem(MemLabelIdentifier label);
    ~ParticleSystem() override;

    static const char* GetClassStringStatic() { return "ParticleSystem"; }
    const TypeRecord* GetType() const override;
    static void InitializeClass();
    static void CleanupClass();

    // The defaults of a component added at run time: the settings, a new seed and every module's.
    void Reset() override;
    void CheckConsistency() override;
    void AwakeFromLoad(int32_t awakeMode) override;
    void Deactivate(DeactivateOperation operation) override;
    VANTO_DECLARE_TRANSFERS;

    // Playback (the caller has synced the jobs; the scripting entries do).
    void Play(bool allowPrewarm = true);
    void Stop(int32_t behavior);
    void StopAndClear();
    void ClearParticles();
    bool IsAlive() const;
    bool IsAliveByTime(double now) const;
    // Copies min(count, particle count) records out; returns that number.
    size_t GetParticles(ParticleRecord* records, size_t count);

    void AddToRegistry();
    void RemoveFromRegistry();
    bool IsInRegistry() const { return m_RegistryIndex >= 0; }
    int32_t GetRegistryIndex() const { return m_RegistryIndex; }
    bool IsPlayingConsideringCulling() const;
    // ceil(L * (R + D)) + the largest burst overlap.
    int32_t EstimateCapacity() const;
    // The most particles a system reserves when it joins the registry, and so the most one emission adds: a
    // stored burst or limit near the stored bound fills the store over frames instead of in one.
    static constexpr int32_t kMaxReservedParticles = 50000;

    // The frame: the begin hook prepares every registered system and schedules its job; the end hook
    // (and the first SyncJobs of a frame) waits, finishes every system and retires stopped ones.
    static void BeginUpdateAll();
    // The begin hook with the frame's delta time; a frame of 0 prepares and schedules nothing.
    static void BeginUpdate(float dt);
    static void EndUpdateAll();
    static void SyncJobs(bool alsoWaitForGeometry = true);
    static bool JobsInFlight();
    // Prepare, update and finish on the calling thread.
    void Step(int32_t flags, float time);
    void PrepareUpdate(float time, int32_t flags = 0);
    void UpdateJob(int32_t flags, int32_t raycastBudget, float deltaTime);
    void FinishUpdate();
    static float ChooseStepSize(bool useFixedStep, float scaledTime);
    // The step to take with a backlog of pending seconds: backlogs over 10 s or 5 s go in steps of at
    // least 1 s or 0.2 s, never longer than one cycle.
    static float AdaptiveStep(float pendingTime, float step, float lengthInSec);
    // Takes e off a start delay still running; returns the part of e left after it.
    static float ConsumeStartDelay(float& remaining, float e);
    // Shares the quality level's raycast budget among the systems that cast rays this frame.
    static void DistributeRaycastBudget(ParticleSystem* const* systems, size_t count, int32_t budget);

    // The store's first index for request new particles (cut to the limit), padded to a group of
    // four; oldCount receives the count before.
    size_t ReserveParticles(size_t& request, size_t& oldCount);
    static void CompactEmitted(ParticleStore& store, size_t firstNew, size_t oldCount, size_t emitted);
    void EnsureArrays();
    // One step over particles first .. count; counter (may be null) drops with each kill.
    void SimulateParticles(size_t first, size_t* counter, float d);
    // The enabled over-lifetime modules over particles first .. end, after the initial module and before aging, lane
    // k of each group stepping laneSteps[k].
    void UpdateModules(size_t first, size_t end, const float laneSteps[4]);
    void AgeAndIntegrate(size_t first, size_t* counter, float d);
    // The collision module over particles first .. count after their step, and the collision sub-emitters of those
    // that collided.
    void CollideParticles(size_t first, float d);
    void KillDeadParticles(size_t first, size_t* counter, bool spareTrails);
    void StepSimulation(int32_t flags, float step);

    // count new particles at cycle time cycleTime, the first spreadCount of them born spread over the
    // step (pendingSteps more steps are still to come this frame); cut by the particle limit.
    void Emit(uint32_t spreadCount, uint32_t count, float cycleTime, float step, float pendingSteps);
    // Start values, shape and start speed of new particles first .. first + count - 1, then each moved
    // over the part of the step since its birth; those already dead are dropped. Returns how many stay.
    size_t InitializeNewParticles(size_t first, size_t count, uint32_t spreadCount, float cycleTime, float step,
                                  float pendingSteps, const Matrix4x4f& emitter, const ParticleEmitterMotion& motion);
    // Scales the new particles' unit velocities by the start speed and, in world space, adds the
    // emitter's velocity the inherit-velocity module asks for.
    void ApplyStartSpeed(size_t first, size_t end, const Vector3f& emitterVelocity, float cycleTime, bool worldSpace);

    // Sub-emitters (main thread unless said): the frame's snapshots of the children and the room for the requests
    // of the parent's job (in PrepareUpdate); the requests of one dying particle (in the job); each request
    // carried out on its child (in FinishUpdate).
    void CollectSubEmitters();
    int32_t CountEmitRequests(bool useFixedStep, int32_t subEmitterCount, float dt) const;
    void WriteDeathRequests(size_t particle);
    void ProcessEmitRequests();
    void EmitFromRequest(const ParticleEmitRequest& request);
    // The longest lifetime a chain of sub-emitters adds to base, followed at most kMaxSubEmitterDepth deep.
    float MaxSubEmitterLifetime(float base, int depth = 0) const;
    // The collision and trigger messages of the frame, with immediate destruction held off while they run.
    void DispatchCallbacks();

    // Procedural mode: an emission step recorded as a batch, and the particles of all batches remade
    // in closed form.
    void FastForwardEmission(uint32_t spreadCount, uint32_t count, float cycleTime, float step);
    void SimulateProcedural();

    // Runs the system for t seconds and leaves it paused (scripting and prewarm); with
    // kParticleSimulateRestart it starts afresh and simulates only the window that can hold live
    // particles at t.
    void Simulate(int32_t flags, float t);
    // The window to simulate to reach time t of a fresh start; false when nothing can be alive at t or
    // the fixed step vanishes at this magnitude (logged).
    bool PlanRestart(float& simTime, float t);
    void Prewarm();

    // The emitter's matrices and scales for this frame, and the rigid body it moves with.
    void UpdateTransformState();
    void UpdateRigidbodyVelocity();
    // The particles' box in simulation space: exact from the particles, or conservative from the
    // settings when the system may be culled.
    void ComputeBounds();
    // The box's centre and extents in world space.
    void GetBoundsCentreExtents(Vector3f& centre, Vector3f& extents) const;
    // Hands the box to the game object's renderer, which culls by it, and keeps the renderer refreshed.
    void UpdateRendererBounds();
    ParticleSystemRenderer* FindRenderer() const;
    void CopyRendererBoundsTerms();
    bool IsProceduralCapable() const;
    void Cull();
    // Called by the renderer while it is registered in the scene.
    void OnBecameInvisible();
    void OnBecameVisible();

    static uint32_t DrawRandomSeed();
    // Takes one reference for a renderer job; ReleaseShared drops it and frees the block on the last.
    ParticleSharedData* AcquireShared();
    static void ReleaseShared(ParticleSharedData* shared);
    // A geometry job's render copies of colours and sizes (the store itself is left as it is).
    static void ComputeRenderColorsAndSizes(const ParticleSharedData& shared, ParticleRenderBuffers& buffers);
    // The same for one particle, for what follows a particle without drawing it (its light): the colour as
    // 32-bit RGBA and the size on x, y and z (y and z only with 3D sizes).
    static void ComputeRenderColorAndSize(const ParticleSharedData& shared, size_t index, uint32_t& color,
                                          float size[3]);

    ParticleSystemSettings& GetSettings() { return *m_Settings; }
    const ParticleSystemSettings& GetSettings() const { return *m_Settings; }
    ParticleSystemPlayState& GetPlayState() { return *m_PlayState; }
    const ParticleSystemPlayState& GetPlayState() const { return *m_PlayState; }
    const ParticleSharedData& GetShared() const { return *m_Shared; }
    ParticleStore& GetStore() { return m_Shared->store; }
    const ParticleStore& GetStore() const { return m_Shared->store; }
    size_t GetParticleCount() const { return m_Shared->store.GetCount(); }

    InitialModule& GetInitialModule() { return m_Shared->initialModule; }
    const InitialModule& GetInitialModule() const { return m_Shared->initialModule; }
    ShapeModule& GetShapeModule() { return m_ShapeModule; }
    EmissionModule& GetEmissionModule() { return m_EmissionModule; }
    const EmissionModule& GetEmissionModule() const { return m_EmissionModule; }
    SizeModule& GetSizeModule() { return m_Shared->sizeModule; }
    RotationModule& GetRotationModule() { return m_Shared->rotationModule; }
    ColorModule& GetColorModule() { return m_Shared->colorModule; }
    UVModule& GetUVModule() { return m_Shared->uvModule; }
    VelocityModule& GetVelocityModule() { return m_VelocityModule; }
    InheritVelocityModule& GetInheritVelocityModule() { return m_InheritVelocityModule; }
    ForceModule& GetForceModule() { return m_ForceModule; }
    ExternalForcesModule& GetExternalForcesModule() { return m_ExternalForcesModule; }
    ClampVelocityModule& GetClampVelocityModule() { return m_ClampVelocityModule; }
    NoiseModule& GetNoiseModule() { return m_NoiseModule; }
    SizeBySpeedModule& GetSizeBySpeedModule() { return m_Shared->sizeBySpeedModule; }
    RotationBySpeedModule& GetRotationBySpeedModule() { return m_Shared->rotationBySpeedModule; }
    ColorBySpeedModule& GetColorBySpeedModule() { return m_Shared->colorBySpeedModule; }
    CollisionModule& GetCollisionModule() { return m_CollisionModule; }
    const CollisionModule& GetCollisionModule() const { return m_CollisionModule; }
    TriggerModule& GetTriggerModule() { return m_TriggerModule; }
    SubModule& GetSubModule() { return m_SubModule; }
    LightsModule& GetLightsModule() { return m_LightsModule; }
    const LightsModule& GetLightsModule() const { return m_LightsModule; }
    TrailModule& GetTrailModule() { return m_Shared->trailModule; }

    float GetJobDeltaTime() const { return m_JobDeltaTime; }
    int32_t GetRaycastBudget() const { return m_RaycastBudget; }

private:
    template <class Function> void ForEachModule(Function&& function);
    void ResetModules();
    bool WantsRaycasts() const;
    void ReleaseModules();

    // Embedded first, as they are constructed first.
    ShapeModule m_ShapeModule;
    EmissionModule m_EmissionModule;
    ParticleSystemPlayState* m_PlayState = nullptr;
    ParticleSystemSettings* m_Settings = nullptr;
    ParticleSharedData* m_Shared = nullptr;
    VelocityModule m_VelocityModule;
    InheritVelocityModule m_InheritVelocityModule;
    ForceModule m_ForceModule;
    ExternalForcesModule m_ExternalForcesModule;
    ClampVelocityModule m_ClampVelocityModule;
    NoiseModule m_NoiseModule;
    CollisionModule m_CollisionModule;
    TriggerModule m_TriggerModule;
    SubModule m_SubModule;
    LightsModule m_LightsModule;

    float m_JobDeltaTime = 1.0f;
    int32_t m_CollisionQualityCache = 0;
    int32_t m_RaycastSkipInterval = 0;
    int32_t m_RaycastSkipCountdown = 0;
    int32_t m_RaycastBudget = 0;
    int32_t m_RegistryIndex = -1;
};
