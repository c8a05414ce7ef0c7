/*
 * Turns the scene's wind sources into velocity changes on particles. GatherWindData samples the
 * sources once and stores them in the play state with their pulsing already applied; Update reads
 * those records and adds to the velocities, and FreeWindData empties them. The records must
 * therefore be gathered before Update and kept until it has finished. They stay in world space and
 * are taken into the system's own space only inside Update.
 */
#include "Runtime/Particles/Modules/ExternalForcesModule.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Runtime/Core/Interfaces/ITerrainManager.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Sphere.h"
#include "Runtime/Particles/ParticleStore.h"
#include "Runtime/Particles/ParticleSystemPlayState.h"
#include "Runtime/Particles/ParticleSystemSettings.h"
#include "Runtime/Particles/ParticleTransfer.h"
#include "Runtime/Time/TimeManager.h"

void ExternalForcesModule::Reset()
{
    enabled = false;
    multiplier = 1.0f;
}

template <class TransferFunction> void ExternalForcesModule::Transfer(TransferFunction& transfer)
{
    TransferEnabled(transfer);
    transfer.Transfer(multiplier, "multiplier");
}
VANTO_PARTICLE_TRANSFER_KINDS(ExternalForcesModule);

float ExternalForcesModule::PulsedStrength(float main, float magnitude, float frequency, double time)
{
    // The product with pi is taken in double and narrowed afterwards, which keeps more precision
    // when the time is large. At time 0 the three cosines sum to 3, so main 2 with magnitude 0.5
    // gives 2 × (1 + 0.5 × 0.999), about 3.
    const float a = static_cast<float>(time * std::numbers::pi) * frequency;
    return main * (1.0f + magnitude * (std::cos(a) + std::cos(0.375f * a) + std::cos(0.05f * a)) * 0.333f);
}

void ExternalForcesModule::GatherWindData(ParticleSystemPlayState& state)
{
    // Cleared before the early return, so that without a terrain manager no records of an earlier
    // step remain.
    state.windForces.clear();
    ITerrainManager* terrain = GetITerrainManager();
    if (terrain == nullptr)
        return;
    dynamic_array<WindSourceState> sources(kMemTempAlloc);
    terrain->CollectWindSources(sources);
    const TimeManager* time = GetTimeManagerPtr();
    state.windTime = time != nullptr ? time->GetCurTime() : 0.0;
    state.windForces.reserve(sources.size());
    for (const WindSourceState& source : sources)
        state.windForces.push_back(
            {source.localToWorld.GetPosition(), source.localToWorld.GetAxisZ(), source.mode, source.radius,
             PulsedStrength(source.main, source.pulseMagnitude, source.pulseFrequency, state.windTime)});
}

void ExternalForcesModule::FreeWindData(ParticleSystemPlayState& state)
{
    state.windForces.clear();
}

void ExternalForcesModule::Update(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state,
                                  ParticleStore& store, size_t first, size_t end, const float steps[4]) const
{
    if (state.windForces.empty() || end <= first)
        return;
    // Whole groups are written: first 8 and end 13 give a group end of 16, so the arrays need room
    // beyond the last live particle.
    const size_t groupEnd = first + RoundUpToGroup(end - first);
    const AABB box((state.boundsMin + state.boundsMax) * 0.5f, (state.boundsMax - state.boundsMin) * 0.5f);
    const bool world = settings.moveWithTransform == kParticleWorldSpace;
    float* vx = store.velocityX.data();
    float* vy = store.velocityY.data();
    float* vz = store.velocityZ.data();
    const float* px = store.positionX.data();
    const float* py = store.positionY.data();
    const float* pz = store.positionZ.data();
    for (const WindForceData& wind : state.windForces)
    {
        const Vector3f p = world ? wind.position : state.worldToLocal.MultiplyPoint3(wind.position);
        const Vector3f d = world ? wind.direction : state.worldToLocal.MultiplyVector3(wind.direction);
        const float s = wind.strength * multiplier;
        if (wind.kind == 0)
        {
            for (size_t i = first; i < groupEnd; ++i)
            {
                // The direction keeps its length, so a scaled source pushes harder.
                const Vector3f push = d * (steps[(i - first) & 3] * s);
                vx[i] += push.x;
                vy[i] += push.y;
                vz[i] += push.z;
            }
        }
        else if (wind.kind == 1)
        {
            if (!IntersectAABBSphere(box, Sphere(p, wind.radius)))
                continue;
            const float inverseRadius = 1.0f / wind.radius;
            for (size_t i = first; i < groupEnd; ++i)
            {
                // v runs from the particle to the source, so a positive strength draws the
                // particle inwards. The push fades as 1 - f² and is zero from the radius outwards.
                // With radius 10, distance 5, strength 2 and step 0.02, f is 0.5 and the velocity
                // gains 0.02 × 2 × 0.75 = 0.03; dividing by length makes v a unit direction.
                const Vector3f v(p.x - px[i], p.y - py[i], p.z - pz[i]);
                const float q = Dot(v, v);
                if (!(q > 0.00001f))
                    continue; // at the centre there is no direction to push in
                const float length = std::sqrt(q);
                const float f = std::clamp(length * inverseRadius, 0.0f, 1.0f);
                const float scale = steps[(i - first) & 3] * s * (1.0f - f * f) / length;
                vx[i] += v.x * scale;
                vy[i] += v.y * scale;
                vz[i] += v.z * scale;
            }
        }
    }
}
