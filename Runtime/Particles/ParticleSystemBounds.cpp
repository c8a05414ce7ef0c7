/*
 * Keeps a box around the system's particles and uses visibility to decide whether the system needs
 * stepping. Renderer settings are first copied into the play state, ComputeBounds reads them there
 * and stores a box in simulation space, and that box is turned into a world centre and extents for
 * the renderer. Systems whose motion has a closed form get a box estimated from their settings,
 * and they alone are culled when they go out of view. A culled system leaves the registry with the
 * time noted, and the gap is replayed in one or two steps when it is seen again.
 */
#include <algorithm>
#include <cmath>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"

namespace
{
// The upper value a start curve can give.
float UpperValue(const MinMaxCurve& curve)
{
    float lower = 0.0f;
    float upper = 0.0f;
    curve.FindMinMax(lower, upper);
    return upper;
}

// The lanes up to the next group of four read as copies of the last particle.
void PadToGroup(ParticleStore& store)
{
    // With 6 particles, lanes 6 and 7 take the values of lane 5. The writes go past the count, so
    // the arrays need room for the rounded-up group. An empty store has no last particle to copy
    // and is left alone.
    const size_t count = store.GetCount();
    if (count == 0 || count % 4 == 0)
        return;
    const size_t last = count - 1;
    const auto pad = [count, last](dynamic_array<float>& array)
    {
        float* data = array.data();
        for (size_t i = count; i < RoundUpToGroup(count); ++i)
            data[i] = data[last];
    };
    for (auto* array : {&store.positionX, &store.positionY, &store.positionZ, &store.velocityX, &store.velocityY,
                        &store.velocityZ, &store.animatedVelocityX, &store.animatedVelocityY, &store.animatedVelocityZ,
                        &store.sizeX, &store.rotationZ, &store.age})
        pad(*array);
    if (store.hasSize3D)
        for (auto* array : {&store.sizeY, &store.sizeZ})
            pad(*array);
    if (store.hasRotation3D)
        for (auto* array : {&store.rotationX, &store.rotationY})
            pad(*array);
}
} // namespace

void ParticleSystem::ComputeBounds()
{
    ParticleStore& store = GetStore();
    ParticleSystemPlayState& state = *m_PlayState;
    const ParticleSystemSettings& settings = *m_Settings;
    const InitialModule& initial = GetInitialModule();
    const bool worldSpace = settings.moveWithTransform == kParticleWorldSpace;
    PadToGroup(store);
    MinMaxAABB box;
    // The closed-form estimate is used only while no full simulation is needed; otherwise the box
    // is built from the actual particle positions.
    if (!state.proceduralCapable || state.needsFullSimulation)
    {
        const size_t count = store.GetCount();
        for (size_t i = 0; i < count; ++i)
            box.Encapsulate(Vector3f(store.positionX[i], store.positionY[i], store.positionZ[i]));
        // A stretched particle reaches back along its velocity.
        if (state.rendererMode == kParticleRenderStretch)
            for (size_t i = 0; i < count; ++i)
            {
                const Vector3f v(store.velocityX[i] + store.animatedVelocityX[i],
                                 store.velocityY[i] + store.animatedVelocityY[i],
                                 store.velocityZ[i] + store.animatedVelocityZ[i]);
                const float speedSquared = Dot(v, v);
                // A nearly still particle has no usable direction, and dividing by its speed could
                // blow up, so only the velocity term is left for it.
                const Vector3f direction = speedSquared > 0.00001f ? v / std::sqrt(speedSquared) : Vector3f::zero;
                const Vector3f position(store.positionX[i], store.positionY[i], store.positionZ[i]);
                // With a velocity of 10 along z, a velocity scale of 0.1, a size of 0.5 and a
                // length scale of 2, the tail lies 1 + 1 = 2 units behind the position.
                box.Encapsulate(position - v * state.rendererVelocityScale -
                                direction * (store.sizeX[i] * state.rendererLengthScale));
            }
        // With no particles nothing has been added to the box, so it is given a single point: the
        // emitter's position in world space, the origin otherwise.
        if (count == 0)
            box.Encapsulate(worldSpace ? state.localToWorld.GetPosition() : Vector3f::zero);
    }
    else
    {
        // Conservative: how far particles can travel in their longest life from the start speeds, the
        // shape and gravity.
        const float lifetime = UpperValue(initial.startLifetime);
        float speedLow = 0.0f;
        float speedHigh = 0.0f;
        initial.startSpeed.FindMinMax(speedLow, speedHigh);
        // The origin is the point of birth. Both speed limits are added because a start speed may
        // be negative: speeds from -1 to 5 over 2 seconds span z from -2 to 10.
        box.Encapsulate(Vector3f::zero);
        box.Encapsulate(Vector3f(0.0f, 0.0f, speedLow * lifetime));
        box.Encapsulate(Vector3f(0.0f, 0.0f, speedHigh * lifetime));
        if (m_ShapeModule.enabled)
        {
            float distances[2] = {speedLow * lifetime, speedHigh * lifetime};
            Vector3f shapeMin;
            Vector3f shapeMax;
            m_ShapeModule.GetEmissionBounds(shapeMin, shapeMax, state.shapeScale, distances);
            box.Encapsulate(shapeMin);
            box.Encapsulate(shapeMax);
        }
        // This is the distance g * t * t / 2: gravity of -9.81 on y, a modifier of 1 and a
        // lifetime of 2 seconds give -19.62. Reading only the scalar is enough for a constant
        // modifier, which IsProceduralCapable demands of an enabled initial module.
        Vector3f fall = initial.GetGravity() * (lifetime * lifetime * 0.5f * initial.gravityModifier.scalar);
        if (!worldSpace)
            fall = state.worldToLocal.MultiplyVector3(fall);
        // The box grows only towards the fall. The opposite side stays put, since newborn
        // particles have not fallen yet.
        box.m_Max += Max(fall, Vector3f::zero);
        box.m_Min += Min(fall, Vector3f::zero);
        if (m_VelocityModule.enabled)
        {
            Vector3f lower;
            Vector3f upper;
            // These offsets are added to the sides, not merged as points, because the same
            // particle moves by its start speed and by the module together.
            m_VelocityModule.CalculateProceduralBounds(lower, upper, state.worldToLocal, lifetime);
            box.m_Min += lower;
            box.m_Max += upper;
        }
        if (m_ForceModule.enabled)
        {
            Vector3f lower;
            Vector3f upper;
            m_ForceModule.GetBoundsExtent(lower, upper, state.worldToLocal, lifetime);
            box.m_Min += lower;
            box.m_Max += upper;
        }
    }
    // So far the box covers particle positions, not their drawn size. The largest start size
    // widens it on every side: a size of 2 gives 1.42, before mesh radius and scale.
    float margin = UpperValue(initial.startSize);
    if (store.hasSize3D)
        margin = std::max({margin, UpperValue(initial.startSizeY), UpperValue(initial.startSizeZ)});
    margin *= 0.71f;
    // A mesh radius of zero is skipped, as multiplying by it would wipe out the margin.
    if (state.rendererMode == kParticleRenderMesh && state.rendererMeshRadius != 0.0f)
        margin *= state.rendererMeshRadius;
    // World-space bounds are not passed through localToWorld later, so the scale has to enter
    // here.
    if (worldSpace)
        margin *= std::max({state.particleScale.x, state.particleScale.y, state.particleScale.z});
    margin += state.rendererPivotMargin;
    const Vector3f grow(margin, margin, margin);
    state.boundsMin = box.m_Min - grow;
    state.boundsMax = box.m_Max + grow;
}

void ParticleSystem::GetBoundsCentreExtents(Vector3f& centre, Vector3f& extents) const
{
    const ParticleSystemPlayState& state = *m_PlayState;
    AABB box((state.boundsMin + state.boundsMax) * 0.5f, (state.boundsMax - state.boundsMin) * 0.5f);
    // Only bounds that are not in world space need the matrix. The input is a copy because box
    // also receives the result.
    if (m_Settings->moveWithTransform != kParticleWorldSpace)
        TransformAABB(AABB(box), state.localToWorld, box);
    centre = box.m_Center;
    extents = box.m_Extent;
}

// Returns the first component whose type is exactly the renderer's, or null when there is no game
// object or no such component; the callers here handle null.
ParticleSystemRenderer* ParticleSystem::FindRenderer() const
{
    const GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return nullptr;
    for (size_t i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        Vanto::Component& component = gameObject->GetComponentAtIndex(i);
        if (component.GetType() == &TypeOf::ParticleSystemRenderer)
            return static_cast<ParticleSystemRenderer*>(&component);
    }
    return nullptr;
}

// ComputeBounds never looks at the renderer itself, so a changed renderer setting reaches the box
// only if this runs before it.
void ParticleSystem::CopyRendererBoundsTerms()
{
    ParticleSystemPlayState& state = *m_PlayState;
    const ParticleSystemRenderer* renderer = FindRenderer();
    if (renderer == nullptr)
    {
        // Billboard mode keeps ComputeBounds from reading the stretch scales and the mesh radius,
        // so those may stay stale. The pivot margin is added in every mode and must be cleared.
        state.rendererMode = kParticleRenderBillboard;
        state.rendererPivotMargin = 0.0f;
        return;
    }
    const ParticleRendererSettings& settings = renderer->GetSettings();
    state.rendererMode = settings.renderMode;
    state.rendererVelocityScale = settings.velocityScale;
    state.rendererLengthScale = settings.lengthScale;
    state.rendererMeshRadius = settings.maxMeshRadius;
    const Vector3f& pivot = settings.pivot;
    state.rendererPivotMargin = std::max({std::fabs(pivot.x), std::fabs(pivot.y), std::fabs(pivot.z)});
}

// Hands over the stored box without recomputing it, so ComputeBounds has to run first for fresh
// bounds.
void ParticleSystem::UpdateRendererBounds()
{
    ParticleSystemRenderer* renderer = FindRenderer();
    if (renderer == nullptr)
        return;
    Vector3f centre;
    Vector3f extents;
    GetBoundsCentreExtents(centre, extents);
    renderer->SetParticleBounds(centre, extents);
}

bool ParticleSystem::IsProceduralCapable() const
{
    // World-space particles and emission over distance depend on the path the emitter took, not on
    // time alone.
    if (m_Settings->moveWithTransform != kParticleLocalSpace || m_EmissionModule.rateOverDistance.scalar != 0.0f)
        return false;
    // One enabled module from this list is enough to require step-by-step simulation.
    for (const ParticleSystemModule* module :
         {static_cast<const ParticleSystemModule*>(&m_ExternalForcesModule),
          static_cast<const ParticleSystemModule*>(&m_ClampVelocityModule),
          static_cast<const ParticleSystemModule*>(&m_Shared->rotationBySpeedModule),
          static_cast<const ParticleSystemModule*>(&m_CollisionModule),
          static_cast<const ParticleSystemModule*>(&m_TriggerModule),
          static_cast<const ParticleSystemModule*>(&m_SubModule),
          static_cast<const ParticleSystemModule*>(&m_NoiseModule),
          static_cast<const ParticleSystemModule*>(&m_Shared->trailModule)})
        if (module->enabled)
            return false;
    const InitialModule& initial = GetInitialModule();
    if (initial.enabled && initial.gravityModifier.minMaxState != kMinMaxCurveConstant)
        return false;
    // The closed form integrates the velocity, force and rotation modules' curves in their polynomial forms: a
    // system whose curves fit none is simulated step by step.
    return (!m_VelocityModule.enabled || m_VelocityModule.CanIntegrate()) &&
           (!m_ForceModule.enabled || m_ForceModule.CanIntegrate()) &&
           (!m_Shared->rotationModule.enabled || m_Shared->rotationModule.CanIntegrate());
}

void ParticleSystem::Cull()
{
    if (!IsWorldPlaying())
        return;
    // The renderer culls between the begin hook and the wait: this frame's job may still be reading the
    // play state written here.
    if (IsInRegistry() && JobsInFlight())
        SyncJobs(false);
    m_PlayState->culled = true;
    // OnBecameVisible measures the missed time from this moment.
    m_PlayState->cullTime = CurrentParticleTime();
    RemoveFromRegistry();
}

// Other systems keep being simulated out of view, because their gap could not be made up in one
// long step.
void ParticleSystem::OnBecameInvisible()
{
    const ParticleSystemPlayState& state = *m_PlayState;
    if (!state.culled && state.proceduralCapable && !state.needsFullSimulation)
        Cull();
}

void ParticleSystem::OnBecameVisible()
{
    ParticleSystemPlayState& state = *m_PlayState;
    if (!state.culled)
        return;
    // Cleared before the early returns, so a system that is not playing does not stay marked as
    // culled.
    state.culled = false;
    if (!IsPlayingConsideringCulling() || !IsWorldPlaying())
        return;
    const double now = CurrentParticleTime();
    // If everything would have died in the meantime, there is nothing to replay and the particles
    // are cleared.
    if (!IsAliveByTime(now))
    {
        Stop(kParticleStopEmittingAndClear);
        return;
    }
    // Both values are saved here and written back after Play, so resuming does not lose a stop
    // made earlier or while culled.
    const bool emissionStopped = state.emissionStopped;
    const double stopTime = state.stopTime;
    const float length = m_Settings->lengthInSec;
    const bool looping = m_Settings->looping;
    // A looping system replays only the remainder of its cycle: 12 missed seconds with a length of
    // 5 become 2. Others replay the whole gap.
    const auto inCycle = [length, looping](double seconds)
    { return static_cast<float>(looping ? std::fmod(seconds, static_cast<double>(length)) : seconds); };
    double missed = now - state.cullTime;
    // Culled at 10, stopped at 13 and seen at 15 without looping, the system steps 3 seconds with
    // emission on, then 2 with it off.
    if (state.cullTime < stopTime)
    {
        // Stopped while culled: emission ran up to the stop, the particles live on after it.
        state.emissionStopped = false;
        const float emitting = inCycle(stopTime - state.cullTime);
        state.playState = kParticlePlaying;
        Step(0, emitting);
        state.playState = kParticlePaused;
        state.needsRestart = false;
        RemoveFromRegistry();
        state.emissionStopped = true;
        missed -= emitting;
    }
    state.playState = kParticlePlaying;
    Step(0, inCycle(missed));
    state.playState = kParticlePaused;
    state.needsRestart = false;
    RemoveFromRegistry();
    Play(true);
    state.emissionStopped = emissionStopped;
    state.stopTime = stopTime;
}
