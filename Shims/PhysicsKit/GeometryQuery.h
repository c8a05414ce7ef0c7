#pragma once

#include "Shims/PhysicsKit/Geometry.h"
#include "Shims/PhysicsKit/Math.h"
#include "Shims/PhysicsKit/Queries.h"

// Queries of one geometry against another, outside any scene.
namespace physkit::GeometryQuery
{
// Sweeps geometry0 (sphere, capsule, box or convex mesh) from pose0 along the unit direction over
// the distance against geometry1 at pose1. Without kHitAssumeNoInitialOverlap, a start in overlap
// is a hit at distance 0, or with kHitMtd at minus the penetration depth, its normal the way out.
bool Sweep(const Vec3& unitDir, float distance, const Geometry& geometry0, const Transform& pose0,
           const Geometry& geometry1, const Transform& pose1, SweepHit& hit, HitFlags hitFlags = kHitDefault,
           float inflation = 0.0f);

// The world box around the geometry at the pose, grown about its centre by the factor.
Bounds3 GetWorldBounds(const Geometry& geometry, const Transform& pose, float inflation = 1.01f);
} // namespace physkit::GeometryQuery
