/*
 * Finds particles that hit planes or world geometry during a step and bounces, ages or kills them.
 * PreparePlanes has to fill the play state's plane list before Update can find plane contacts.
 * Update then runs in two phases: DetectPlanes or DetectWorld gathers contacts without changing
 * particles, and Respond applies them to position, velocity and age, listing the particles it
 * handled. Below high quality, world collision casts rays for a limited window of particles per
 * call and serves the others from a cache of earlier contacts. Contacts reach Respond in the space
 * the particles are simulated in, while the cache and the queries work in world space.
 */
#include "Runtime/Particles/Modules/CollisionModule.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Interfaces/IPhysics2D.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleStore.h"
#include "Runtime/Particles/ParticleSubEmitters.h"
#include "Runtime/Particles/ParticleSystemPlayState.h"
#include "Runtime/Particles/ParticleSystemSettings.h"
#include "Runtime/Particles/ParticleTransfer.h"

namespace
{
// Just above 100: the particle dies at the next pass.
const float kKilledAge = std::bit_cast<float>(0x42C80001u);

// Forces the curve's scalar into the range, with NaN going to lower, and prepares the curve again
// because its scalar may have changed.
float ClampedScalar(MinMaxCurve& curve, float lower, float upper)
{
    curve.scalar = !(curve.scalar >= lower) ? lower : std::min(curve.scalar, upper);
    curve.PrepareCurves();
    return curve.scalar;
}

// Sizes are full widths, so callers pass half of radiusScale: size 2 at radiusScale 1 gives radius
// 1. With 3D sizes the largest axis counts, giving a sphere around the whole particle.
float CollisionRadius(const ParticleStore& store, size_t i, float halfRadiusScale)
{
    float size = store.sizeX[i];
    if (store.hasSize3D)
        size = std::max({size, store.sizeY[i], store.sizeZ[i]});
    return size * halfRadiusScale;
}

Vector3f PositionOf(const ParticleStore& store, size_t i)
{
    return Vector3f(store.positionX[i], store.positionY[i], store.positionZ[i]);
}

Vector3f TotalVelocityOf(const ParticleStore& store, size_t i)
{
    return Vector3f(store.velocityX[i] + store.animatedVelocityX[i], store.velocityY[i] + store.animatedVelocityY[i],
                    store.velocityZ[i] + store.animatedVelocityZ[i]);
}

// The rotation part of a matrix: an orthonormal basis from its first two columns; the identity when one vanishes.
struct RotationBasis
{
    Vector3f x = Vector3f(1.0f, 0.0f, 0.0f), y = Vector3f(0.0f, 1.0f, 0.0f), z = Vector3f(0.0f, 0.0f, 1.0f);

    // Normalizes the first column, removes its share from the second and builds the third as their
    // cross product. Scale and shear drop out, and so does mirroring, since the matrix's own third
    // column is not read.
    explicit RotationBasis(const Matrix4x4f& m)
    {
        const Vector3f a = m.GetAxisX();
        const Vector3f b = m.GetAxisY();
        // Returning here keeps the member initializers, which form the identity.
        if (Dot(a, a) < 1e-30f || Dot(b, b) < 1e-30f)
            return;
        x = Normalize(a);
        y = Normalize(b - x * Dot(x, b));
        z = Cross(x, y);
    }
    Vector3f Apply(const Vector3f& v) const { return x * v.x + y * v.y + z * v.z; }
};
} // namespace

void CollisionModule::Reset()
{
    enabled = false;
    type = kPlanes;
    collisionMode = kCollision3D;
    minKillSpeed = 0.0f;
    maxKillSpeed = 10000.0f;
    radiusScale = 1.0f;
    collidesWithDynamic = true;
    interiorCollisions = true;
    maxCollisionShapes = 256;
    collidesWith.m_Bits = 0xFFFFFFFFu;
    quality = kQualityHigh;
    voxelSize = 0.5f;
    collisionMessages = false;
    // These three defaults make a hit a perfect mirror: Respond gets damp 1, lose 0 and loss 0, so
    // neither speed nor lifetime is lost.
    dampen.SetConstant(0.0f);
    bounce.SetConstant(1.0f);
    energyLossOnCollision.SetConstant(0.0f);
    SeedRandom(0);
}

void CollisionModule::CheckConsistency()
{
    ClampedScalar(dampen, 0.0f, 1.0f);
    // A bounce above 1 is allowed and adds energy: at 2 the factor lose in Respond is -1, which
    // doubles the speed along the normal.
    ClampedScalar(bounce, 0.0f, 2.0f);
    ClampedScalar(energyLossOnCollision, 0.0f, 1.0f);
    // The maximum is corrected first because the minimum is then capped by it: a maximum of -5 and
    // a minimum of 3 both end at 0.
    maxKillSpeed = std::max(maxKillSpeed, 0.0f);
    minKillSpeed = std::min(minKillSpeed, maxKillSpeed);
    if (!(radiusScale >= 0.01f))
        radiusScale = 0.01f;
    maxCollisionShapes = std::max(maxCollisionShapes, 0);
    // The clamp relies on kQualityHigh being the smallest quality value and kQualityLow the
    // largest; Update's test for the cache depends on the same order.
    quality = std::clamp(quality, static_cast<int32_t>(kQualityHigh), static_cast<int32_t>(kQualityLow));
}

template <class TransferFunction> void CollisionModule::Transfer(TransferFunction& transfer)
{
    // Plane references are stored as separate named fields and not as an array, so a larger
    // kMaxPlanes needs more names here.
    static const char* const kPlaneNames[kMaxPlanes] = {"plane0", "plane1", "plane2", "plane3", "plane4", "plane5"};
    transfer.SetVersion(3);
    TransferEnabled(transfer);
    transfer.Transfer(type, "type");
    transfer.Transfer(collisionMode, "collisionMode");
    for (int i = 0; i < kMaxPlanes; ++i)
        transfer.Transfer(planes[i], kPlaneNames[i]);
    transfer.Transfer(dampen, "m_Dampen");
    transfer.Transfer(bounce, "m_Bounce");
    transfer.Transfer(energyLossOnCollision, "m_EnergyLossOnCollision");
    // The old factors have names of their own, without the m_ prefix, so they cannot be mistaken
    // for the curves read above. They go straight into the scalars, which is why the curves are
    // prepared afterwards.
    if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
    {
        // Once plain factors; data without one of them keeps the module's value.
        if (transfer.IsVersionAtMost(1))
        {
            transfer.Transfer(dampen.scalar, "dampen");
            transfer.Transfer(bounce.scalar, "bounce");
            transfer.Transfer(energyLossOnCollision.scalar, "energyLossOnCollision");
            for (MinMaxCurve* curve : {&dampen, &bounce, &energyLossOnCollision})
                curve->PrepareCurves();
        }
    }
    transfer.Transfer(minKillSpeed, "minKillSpeed");
    transfer.Transfer(maxKillSpeed, "maxKillSpeed");
    transfer.Transfer(radiusScale, "radiusScale");
    transfer.Transfer(collidesWith, "collidesWith");
    transfer.Transfer(maxCollisionShapes, "maxCollisionShapes");
    transfer.Transfer(quality, "quality");
    transfer.Transfer(voxelSize, "voxelSize");
    transfer.Transfer(collisionMessages, "collisionMessages");
    transfer.Transfer(collidesWithDynamic, "collidesWithDynamic");
    transfer.Transfer(interiorCollisions, "interiorCollisions");
    transfer.Align();
    if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
    {
        // Has to follow the reads of type, collisionMode and radiusScale, since it tests the first
        // two and replaces the third. Old 3D world data gets the smallest scale CheckConsistency
        // permits, whatever value was stored.
        if (transfer.IsVersionAtMost(2) && type == kWorld && collisionMode == kCollision3D)
            radiusScale = 0.01f;
    }
}
VANTO_PARTICLE_TRANSFER_KINDS(CollisionModule);

// Rebuilds the world-space plane list from the referenced transforms. The plane passes through the
// transform's position and faces along its local y axis. Unresolved references are skipped, so an
// index in the list need not match the index in planes.
void CollisionModule::PreparePlanes(ParticleSystemPlayState& state) const
{
    state.collisionPlanes.clear();
    for (const PPtr<Transform>& reference : planes)
    {
        const Transform* transform = reference.Resolve();
        if (transform == nullptr)
            continue;
        Vector3f normal = RotateVectorByQuat(transform->GetRotation(), Vector3f(0.0f, 1.0f, 0.0f));
        // Chosen so that Dot(normal, p) + distance is 0 on the plane and positive in front of it.
        // An unrotated transform at height 3 gives distance -3, and a point at height 5 then lies
        // 2 in front.
        float distance = -Dot(normal, transform->GetPosition());
        const float length = Magnitude(normal);
        // Normal and distance are divided by the same length, which leaves the plane where it is
        // while making Dot a true distance.
        if (length > 0.0f)
        {
            normal /= length;
            distance /= length;
        }
        state.collisionPlanes.push_back({normal, distance, reference.GetInstanceID()});
    }
}

void CollisionModule::FreePlanes(ParticleSystemPlayState& state)
{
    state.collisionPlanes.clear();
}

void CollisionModule::Update(const ParticleSystemSettings& settings, ParticleSystemPlayState& state,
                             ParticleStore& store, size_t first, float dt, dynamic_array<int32_t>& collided)
{
    const size_t count = store.GetCount();
    if (first >= count)
        return;
    // Only world collision below the highest quality uses the cache. The flag goes to both phases,
    // because Respond has to recompute remembered contacts.
    const bool useCache = type == kWorld && quality > kQualityHigh;
    dynamic_array<ParticleCollisionInfo> found(kMemTempAlloc);
    found.reserve(std::min<size_t>(count, 32));
    if (type == kPlanes)
        DetectPlanes(settings, state, store, first, found);
    else if (type == kWorld)
        DetectWorld(settings, state, store, first, dt, useCache, found);
    // Respond draws random numbers per group of contacts, so a step without contacts leaves the
    // random sequence where it was.
    if (!found.empty())
        Respond(settings, state, store, dt, useCache, found, collided);
}

void CollisionModule::DetectPlanes(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state,
                                   const ParticleStore& store, size_t first,
                                   dynamic_array<ParticleCollisionInfo>& found) const
{
    if (state.collisionPlanes.empty())
        return;
    // A local-space system meets the planes in its own space.
    dynamic_array<CollisionPlane> local(kMemTempAlloc);
    // Works on a copy because the planes in the play state stay in world space.
    local.assign(state.collisionPlanes.begin(), state.collisionPlanes.end());
    if (settings.moveWithTransform != kParticleWorldSpace)
        for (CollisionPlane& plane : local)
        {
            Vector3f normal = state.worldToLocal.MultiplyVector3(plane.normal);
            const float length = Magnitude(normal);
            normal = length < 0.00001f ? Vector3f(0.0f, 0.0f, 1.0f) : normal / length;
            // The point of the plane nearest the world origin, for example (0, 3, 0) for normal
            // (0, 1, 0) and distance -3. Carrying a point through the matrix accounts for
            // translation and scale, and the distance is then derived again from it and the new
            // normal.
            const Vector3f point = state.worldToLocal.MultiplyPoint3(plane.normal * -plane.distance);
            plane.normal = normal;
            plane.distance = -Dot(normal, point);
        }
    const float halfScale = radiusScale * 0.5f;
    // Read once: appending to the list may not change the particles, which the compiler cannot see.
    const size_t count = store.GetCount();
    const float* px = store.positionX.data();
    const float* py = store.positionY.data();
    const float* pz = store.positionZ.data();
    const float* vx = store.velocityX.data();
    const float* vy = store.velocityY.data();
    const float* vz = store.velocityZ.data();
    const float* ax = store.animatedVelocityX.data();
    const float* ay = store.animatedVelocityY.data();
    const float* az = store.animatedVelocityZ.data();
    for (size_t i = first; i < count; ++i)
    {
        const Vector3f x(px[i], py[i], pz[i]);
        const Vector3f v(vx[i] + ax[i], vy[i] + ay[i], vz[i] + az[i]);
        const float r = CollisionRadius(store, i, halfScale);
        for (const CollisionPlane& plane : local)
        {
            // w is the signed distance of the particle's centre from the plane and approach the
            // speed along the normal, negative when heading into it.
            const float w = Dot(plane.normal, x) + plane.distance;
            const float approach = Dot(plane.normal, v);
            // In front of the plane beyond the radius, or moving along it: no contact.
            if (w > r || approach == 0.0f)
                continue;
            // Slides the centre along its velocity to where it is exactly r from the plane. With w
            // 0.2, r 0.5 and approach -2 the factor is -0.15, a move 0.15 seconds back up the
            // path, and the distance becomes 0.2 + 0.3 = 0.5. The zero test above keeps this
            // division finite.
            const Vector3f contact = x + v * (-(w - r) / approach);
            found.push_back(
                {static_cast<int32_t>(i), x, v, plane.normal, contact, plane.transformID, plane.transformID});
            // A particle gets at most one plane contact per step: the first match in list order
            // wins, not the nearest plane.
            break;
        }
    }
}

void CollisionModule::DetectWorld(const ParticleSystemSettings& settings, ParticleSystemPlayState& state,
                                  const ParticleStore& store, size_t first, float dt, bool useCache,
                                  dynamic_array<ParticleCollisionInfo>& found)
{
    IRaycast* raycast = collisionMode == kCollision3D ? GetIRaycast() : nullptr;
    IPhysics2D* physics2D = collisionMode == kCollision2D ? GetIPhysics2D() : nullptr;
    // Without the interface for the chosen mode there are no contacts at all, not even remembered
    // ones.
    if (raycast == nullptr && physics2D == nullptr)
        return;
    const size_t count = store.GetCount();
    const bool local = settings.moveWithTransform != kParticleWorldSpace;
    size_t start = first;
    size_t end = count;
    if (useCache)
    {
        // The window resumes where the last call stopped and restarts at first once it has passed
        // the end. With 100 particles, first 0, budget 40 and a window start of 80, particles 80
        // to 99 are cast, the stored start becomes 120 and the next call begins at 0 again. The
        // unused 20 stay in the budget, rounded up to a multiple of four. A budget of 0 gives an
        // empty window, and all particles go to the cache.
        const uint64_t budget = state.raycastBudgetRounded;
        start = state.raycastWindowStart < count ? std::max<size_t>(size_t(state.raycastWindowStart), first) : first;
        end = std::min<size_t>(count, start + size_t(budget));
        state.raycastWindowStart = start + budget;
        const uint64_t used = end - start;
        state.raycastBudgetRounded = used >= budget ? 0 : (budget - used + 3) / 4 * 4;
    }
    const float halfScale = radiusScale * 0.5f;
    const size_t firstFound = found.size();
    if (end > start)
    {
        dynamic_array<CollisionRay> rays(kMemTempAlloc);
        // One ray group holds four particles, rounded up, so 6 particles need 2 groups. The memory
        // is uninitialized, so the loop has to fill all four lanes even when fewer particles
        // remain.
        rays.resize_uninitialized((end - start + 3) / 4);
        for (size_t g = 0; g < rays.size(); ++g)
        {
            CollisionRay& ray = rays[g];
            const size_t base = start + g * 4;
            for (size_t lane = 0; lane < 4; ++lane)
            {
                const bool inside = base + lane < end;
                // A padding lane repeats the group's first particle to have valid coordinates, but
                // carries the index end, which is also the limit handed to the query.
                const size_t i = inside ? base + lane : base;
                const Vector3f x = PositionOf(store, i);
                // Positions have already been advanced, so the ray covers the path of the step
                // just made, from the previous position to the current one.
                Vector3f from = x - TotalVelocityOf(store, i) * dt;
                Vector3f to = x;
                // With the cache the ray reaches four voxels from the previous position, for
                // example 2 units at voxelSize 0.5, however short the step was. The contact may
                // thus lie ahead of the particle, and Respond checks whether the step really
                // crossed it. A particle at rest gets a ray of zero length.
                if (useCache)
                {
                    const Vector3f path = x - from;
                    const float length = Magnitude(path);
                    to = from + (length > 0.0f ? path / length : Vector3f::zero) * (4.0f * voxelSize);
                }
                if (local)
                {
                    from = state.localToWorld.MultiplyPoint3(from);
                    to = state.localToWorld.MultiplyPoint3(to);
                }
                ray.index[lane] = static_cast<int32_t>(inside ? i : end);
                ray.startX[lane] = from.x;
                ray.startY[lane] = from.y;
                ray.startZ[lane] = from.z;
                ray.endX[lane] = to.x;
                ray.endY[lane] = to.y;
                ray.endZ[lane] = to.z;
                ray.radius[lane] = CollisionRadius(store, i, halfScale);
            }
        }
        // Dynamic colliders take part only at the highest quality, whatever collidesWithDynamic
        // says at the others. The flag is passed to the 3D query only.
        const bool dynamic = quality == kQualityHigh && collidesWithDynamic;
        if (raycast != nullptr)
            raycast->BatchIntersect(rays.data(), rays.size(), static_cast<int32_t>(end), found,
                                    static_cast<int32_t>(collidesWith.m_Bits), dynamic, maxCollisionShapes, 0,
                                    interiorCollisions);
        else
            physics2D->CollideParticles(rays, static_cast<int32_t>(end), found,
                                        static_cast<int32_t>(collidesWith.m_Bits));
    }
    // Takes normals to local space by rotation alone, so they keep unit length under a scaled
    // transform; contact points use the full matrix.
    const RotationBasis rotation(local ? state.worldToLocal : Matrix4x4f::identity);
    for (size_t k = firstFound; k < found.size(); ++k)
    {
        ParticleCollisionInfo& info = found[k];
        // Stored before the conversion below, because the cache is searched with world-space
        // positions and motions.
        if (useCache)
            cache.Store(info.position, info.velocity, info.normal, info.contact, info.colliderId, info.otherId,
                        voxelSize);
        if (local)
        {
            info.contact = state.worldToLocal.MultiplyPoint3(info.contact);
            info.normal = rotation.Apply(info.normal);
        }
    }
    if (!useCache)
        return;
    // The particles outside the window take the contact remembered for their cell and direction.
    const auto lookUp = [&](size_t from, size_t to)
    {
        // Builds the same kind of contact as the query, but from the cache: the motion of the step
        // goes to world space for the search, and a hit comes back to local space. Particles
        // without a remembered contact add nothing.
        for (size_t i = from; i < to; ++i)
        {
            const Vector3f x = PositionOf(store, i);
            Vector3f before = x - TotalVelocityOf(store, i) * dt;
            Vector3f moved = x - before;
            if (local)
            {
                before = state.localToWorld.MultiplyPoint3(before);
                moved = state.localToWorld.MultiplyVector3(moved);
            }
            ParticleCollisionInfo info{static_cast<int32_t>(i), before, moved, {}, {}, 0, 0};
            if (!cache.Find(before, moved, info.normal, info.contact, info.colliderId, info.otherId, voxelSize))
                continue;
            if (local)
            {
                info.contact = state.worldToLocal.MultiplyPoint3(info.contact);
                info.normal = rotation.Apply(info.normal);
            }
            found.push_back(info);
        }
    };
    // The two ranges on either side of the window. Particles inside it were just cast, so a miss
    // there is final for this step.
    lookUp(first, start);
    lookUp(end, count);
}

void CollisionModule::Respond(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state,
                              ParticleStore& store, float dt, bool useCache,
                              const dynamic_array<ParticleCollisionInfo>& found, dynamic_array<int32_t>& collided)
{
    const size_t n = found.size();
    dynamic_array<float> lose(kMemTempAlloc), loss(kMemTempAlloc), damp(kMemTempAlloc);
    // Rounded up because the loop below writes whole groups of four, past n when n is not a
    // multiple of four.
    lose.resize_uninitialized(RoundUpToGroup(n));
    loss.resize_uninitialized(RoundUpToGroup(n));
    damp.resize_uninitialized(RoundUpToGroup(n));
    for (size_t k = 0; k < n; k += 4)
    {
        float rb[4], re[4], rd[4];
        // Three draws per group in a fixed order, made even when the curves are constant, so how
        // far the generator advances depends only on the number of contacts. Reordering them would
        // change which random value each curve receives.
        random.GetFloats(rb);
        random.GetFloats(re);
        random.GetFloats(rd);
        for (size_t lane = 0; lane < 4; ++lane)
        {
            // lose is the share of the normal component taken away after mirroring and damp the
            // factor on the whole vector. Bounce 0.5 and dampen 0.2 give 0.5 and 0.8.
            lose[k + lane] = 1.0f - bounce.Evaluate(0.0f, rb[lane]);
            loss[k + lane] = energyLossOnCollision.Evaluate(0.0f, re[lane]);
            damp[k + lane] = 1.0f - dampen.Evaluate(0.0f, rd[lane]);
        }
    }
    const float minSquared = minKillSpeed * minKillSpeed;
    const float maxSquared = maxKillSpeed * maxKillSpeed;
    const bool local = settings.moveWithTransform != kParticleWorldSpace;
    const bool events = collisionMessages && store.recordsCollisionEvents;
    collided.reserve(collided.size() + n);
    float* px = store.positionX.data();
    float* py = store.positionY.data();
    float* pz = store.positionZ.data();
    float* vx = store.velocityX.data();
    float* vy = store.velocityY.data();
    float* vz = store.velocityZ.data();
    const float* ax = store.animatedVelocityX.data();
    const float* ay = store.animatedVelocityY.data();
    const float* az = store.animatedVelocityZ.data();
    float* ages = store.age.data();
    // Walks from last to first, so collided receives its indices in the reverse order of found;
    // for planes that means descending.
    for (size_t k = n; k-- > 0;)
    {
        const ParticleCollisionInfo& info = found[k];
        const size_t i = size_t(info.index);
        // Position and velocity are read from the store and not from the contact, so two contacts
        // of one particle would act one after the other.
        const Vector3f x(px[i], py[i], pz[i]);
        const Vector3f a(ax[i], ay[i], az[i]);
        const Vector3f v(vx[i] + a.x, vy[i] + a.y, vz[i] + a.z);
        const Vector3f n3 = info.normal;
        Vector3f c = info.contact;
        if (useCache)
        {
            // The contact again from the particle's own step across the remembered plane.
            const Vector3f step = v * dt;
            // Negative when the step goes into the surface. Steps leaving it, or nearly parallel
            // to it, are skipped, which also keeps the division below well defined.
            const float approach = Dot(n3, step);
            if (approach >= 0.0f || std::fabs(approach) < 1.1920929e-7f)
                continue;
            const Vector3f p = x - step;
            // m is the fraction of the step at which the remembered plane is crossed. From height
            // 1 with a step of -2 and a surface at 0 it is -1 / -2 = 0.5, and the contact lies
            // halfway. Outside 0 to 1 the plane was not reached in this step and the particle
            // stays unchanged.
            const float m = Dot(n3, c - p) / approach;
            if (m < 0.0f || m > 1.0f)
                continue;
            c = p + step * m;
        }
        else if (type == kWorld && !(Dot(v, n3) < 0.0f))
            continue; // already leaving the surface: a sweep that starts touching it after a bounce
        // Age runs from 0 to 100, so a loss of 0.25 adds 25: a particle at 60 goes on at 85, one
        // at 80 would reach 105 and is killed.
        float age = ages[i] + loss[k] * 100.0f;
        const float speedSquared = Dot(v, v);
        // The speed limits are compared with the speed before the bounce. A killed particle still
        // runs through the rest of the loop, so it is moved, listed in collided and can raise an
        // event.
        if (age > 100.0f || speedSquared < minSquared || speedSquared > maxSquared)
            age = kKilledAge;
        ages[i] = age;
        // e is how far the particle went beyond the contact; it is mirrored and reduced just like
        // the velocity, so position and motion agree after the hit.
        const Vector3f e = x - c;
        const Vector3f reflected = (e - n3 * (2.0f * Dot(e, n3))) * damp[k];
        const Vector3f placed = c + reflected - n3 * (lose[k] * Dot(reflected, n3));
        // Damping scales the whole mirrored vector, while lose acts only along the normal. For v
        // (3, -4, 0), normal (0, 1, 0), damp 1 and lose 0.5, the mirrored (3, 4, 0) becomes (3, 2,
        // 0), so sliding speed is kept.
        const Vector3f bounced = (v - n3 * (2.0f * Dot(v, n3))) * damp[k];
        const Vector3f total = bounced - n3 * (lose[k] * Dot(bounced, n3));
        px[i] = placed.x;
        py[i] = placed.y;
        pz[i] = placed.z;
        // Takes the animated velocity out again, so that the sum of both parts equals the bounced
        // total.
        vx[i] = total.x - a.x;
        vy[i] = total.y - a.y;
        vz[i] = total.z - a.z;
        collided.push_back(info.index);
        // Contacts without a collider id change the particle but raise no event.
        if (events && info.colliderId != 0)
        {
            // Events are reported in world space and carry the velocity from before the bounce.
            const Vector3f point = local ? state.localToWorld.MultiplyPoint3(c) : c;
            const Vector3f normal = local ? state.localToWorld.MultiplyVector3(n3) : n3;
            const Vector3f velocity = local ? state.localToWorld.MultiplyVector3(v) : v;
            const ParticleCollisionEvent event{{point.x, point.y, point.z},
                                               {normal.x, normal.y, normal.z},
                                               {velocity.x, velocity.y, velocity.z},
                                               info.colliderId,
                                               info.otherId};
            // collisionEvents is a raw byte buffer to which whole events are appended. Copying
            // with memcpy avoids relying on the alignment of the write position, and a reader has
            // to advance by the size of the event.
            const size_t at = store.collisionEvents.size();
            store.collisionEvents.resize_uninitialized(at + sizeof event);
            std::memcpy(store.collisionEvents.data() + at, &event, sizeof event);
        }
    }
}
