#pragma once

// Exact tests of one geometry at a pose: rays, sweeps and overlaps. Rays against primitives,
// convex meshes and height fields are worked out in closed form; sweeps and overlaps use Bullet's
// GJK distance on convex pieces (triangles of meshes and height fields one by one).
#include "Shims/PhysicsKit/Geometry.h"
#include "Shims/PhysicsKit/Queries.h"

namespace physkit::detail
{
// The nearest hit within maxDistance; a ray that starts inside a solid geometry hits at distance 0.
bool RaycastGeometry(const Geometry& geometry, const Transform& pose, const Vec3& origin, const Vec3& unitDir,
                     float maxDistance, HitFlags hitFlags, RaycastHit& hit);
bool SweepGeometry(const Geometry& cast, const Transform& castPose, const Vec3& unitDir, float distance,
                   const Geometry& target, const Transform& targetPose, HitFlags hitFlags, float inflation,
                   SweepHit& hit);
bool OverlapGeometry(const Geometry& a, const Transform& poseA, const Geometry& b, const Transform& poseB);
Bounds3 WorldBounds(const Geometry& geometry, const Transform& pose, float inflation);
// Whether the segment origin + t × unitDir, t in [0, maxDistance], meets the box.
bool RayMeetsBounds(const Bounds3& bounds, const Vec3& origin, const Vec3& unitDir, float maxDistance);
bool IsSweepableGeometry(const Geometry& geometry);
} // namespace physkit::detail
