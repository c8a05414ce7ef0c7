/*
 * Makes room in the particle store for an emission and closes it again, and keeps the optional
 * per-particle arrays in line with the enabled modules. New particles are written from a group
 * boundary behind the live ones, so a reservation may leave a gap that the compaction then fills.
 * Between the two calls the store's count covers slots that hold no particle.
 */
#include <algorithm>

#include "Runtime/Particles/ParticleSystem.h"

// The request is cut in place to the room left, down to 0 at the limit. With groups of four, 5
// live particles and a request of 6 give a first new slot of 8 and a size of 16. Even a request
// cut to 0 rounds the size up, so CompactEmitted must follow to restore the count.
size_t ParticleSystem::ReserveParticles(size_t& request, size_t& oldCount)
{
    ParticleStore& store = GetStore();
    const size_t count = store.GetCount();
    const size_t limit = static_cast<size_t>(std::max(GetInitialModule().maxNumParticles, 0));
    request = count >= limit ? 0 : std::min({request, limit - count, size_t(kMaxReservedParticles)});
    const size_t firstNew = RoundUpToGroup(count);
    const size_t newSize = RoundUpToGroup(firstNew + request);
    store.Reserve((newSize + 31) & ~size_t(31));
    store.Resize(newSize);
    oldCount = count;
    return firstNew;
}

void ParticleSystem::CompactEmitted(ParticleStore& store, size_t firstNew, size_t oldCount, size_t emitted)
{
    if (firstNew != oldCount)
    {
        // The last new particles fill the gap, so few are moved: with 5 old, first new slot 8 and
        // 6 emitted, slots 11 to 13 move to 5 to 7 and the count becomes 11.
        const size_t gap = firstNew - oldCount;
        const size_t moved = std::min(gap, emitted);
        const size_t from = firstNew + emitted - moved;
        for (size_t k = 0; k < moved; ++k)
            store.MoveParticle(oldCount + k, from + k);
    }
    store.Resize(oldCount + emitted);
}

void ParticleSystem::EnsureArrays()
{
    ParticleStore& store = GetStore();
    bool rotation3D = false;
    bool size3D = false;
    const InitialModule& initial = GetInitialModule();
    if (initial.enabled)
    {
        rotation3D |= initial.rotation3D;
        size3D |= initial.size3D;
    }
    if (m_ShapeModule.enabled && m_ShapeModule.alignToDirection)
        rotation3D = true;
    const RotationModule& rotation = GetRotationModule();
    const RotationBySpeedModule& rotationBySpeed = GetRotationBySpeedModule();
    if (rotation.enabled || rotationBySpeed.enabled)
    {
        rotation3D |= rotation.enabled && rotation.separateAxes;
        rotation3D |= rotationBySpeed.enabled && rotationBySpeed.separateAxes;
    }
    const SizeModule& size = GetSizeModule();
    const SizeBySpeedModule& sizeBySpeed = GetSizeBySpeedModule();
    size3D |= size.enabled && size.separateAxes;
    size3D |= sizeBySpeed.enabled && sizeBySpeed.separateAxes;

    // Arrays are set up here, before emission and simulation write to them.
    if (rotation3D)
        store.EnsureRotation3D();
    if (size3D)
        store.EnsureSize3D();
    if (rotation.enabled || rotationBySpeed.enabled)
        store.EnsureAngularVelocity();
    const bool curveMode = m_InheritVelocityModule.curve.minMaxState == kMinMaxCurveCurve ||
                           m_InheritVelocityModule.curve.minMaxState == kMinMaxCurveTwoCurves;
    if (m_InheritVelocityModule.enabled && m_InheritVelocityModule.mode != InheritVelocityModule::kModeCurrent &&
        curveMode)
        store.EnsureInheritedVelocity();
    if (GetTrailModule().enabled)
    {
        store.EnsureTrailData();
        store.ResizeTrails(-1);
    }
    else
        store.hasTrailData = false;
    if (m_LightsModule.enabled)
        store.EnsureLightBits();
    // The arrays stay allocated; only the flag says they are in use.
    if (!size3D && !m_PlayState->keepSize3D)
        store.hasSize3D = false;
    if (!rotation3D && !m_PlayState->keepRotation3D)
        store.hasRotation3D = false;
}
