#pragma once

struct AABB;
struct Plane;
struct Sphere;

// Four planes transposed for 4-wide tests: the normals' x of four planes, their y, their z,
// their distances.
struct alignas(16) PlaneBlock
{
    float normalX[4];
    float normalY[4];
    float normalZ[4];
    float distance[4];
};

// Writes one block per four planes and returns the plane count rounded up to a multiple of
// 4 (0 for a count below 1). Lanes past the last plane repeat it, so they never change a
// test's outcome.
int BuildPlaneBlocks(const Plane* planes, int count, PlaneBlock* outBlocks);
// IntersectAABBPlanes over blocks; paddedCount is BuildPlaneBlocks' result.
bool IntersectAABBPlaneBlocks(const AABB& box, const PlaneBlock* blocks, int paddedCount);
// False when the sphere lies wholly behind any plane.
bool IntersectSpherePlaneBlocks(const Sphere& sphere, const PlaneBlock* blocks, int paddedCount);
