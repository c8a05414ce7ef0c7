#pragma once

// The crowd's obstacles are oriented boxes and capsules. Agents meet them only where they overlap the agent's
// vertical span, so every test slices the obstacle between the agent's feet and head and works on the planar
// (x-z) outline of the slice. Pure float computations; nothing allocates.

struct dtPoint2
{
    float x, z;
};

// A box slice has at most 8 corners inside the span plus two crossings per edge; its hull one point more.
constexpr int kMaxBoxSlicePoints = 32;
constexpr int kMaxBoxHullPoints = kMaxBoxSlicePoints + 1;

// World half extents of a box with half extents size along the unit axes X, Y, Z.
void BoxExtents(const float* size, const float* axisX, const float* axisY, const float* axisZ, float* outExtents);
// A capsule along Y: radius max(size x, size z), cap centers max(size y - radius, 0) from its center.
void CapsuleExtents(const float* size, const float* axisY, float* outExtents);

inline bool LessXThenZ(const dtPoint2& p, const dtPoint2& q)
{
    return p.x < q.x || (p.x == q.x && p.z < q.z);
}

// The planar points of the box (8 corners, orientedBoxCorners' order) between heights bottom and top: the
// corners inside, then the crossings of the 12 edges. Returns the point count; 0 unless cornerCount is 8.
int SliceOrientedBox(const float* corners, int cornerCount, float bottom, float top, dtPoint2* outPoints);
// Monotone chain over points (sorted in place). The hull runs clockwise with x right and z up, collinear
// points dropped; one point gives none, two give both. outHull needs count + 1 entries.
int ConvexHull2D(dtPoint2* points, int count, dtPoint2* outHull);
// The slice's hull vertices and each edge k (vertex k to k + 1) pushed out by radius; 0 when the hull has
// fewer than 3 vertices. outEdges holds two points per edge.
int BoxObstacleEdges(const float* corners, float bottom, float top, float radius, dtPoint2* outEdges,
                     dtPoint2* outVertices);
// How deep a circle of radius at the agent's planar position reaches into the box's slice.
bool BoxPenetration(float& outDepth, const float* corners, const float* agentPosition, float agentRadius, float bottom,
                    float top);
bool PolygonCirclePenetration(float& outDepth, const dtPoint2* polygon, int count, const dtPoint2& center,
                              float radius);
// The capsule's slice: 0 points (no overlap), 1 (a circle) or 2 (a rounded segment), with its radius.
int SliceCapsule(dtPoint2* outPoints, float& outRadius, const float* position, const float* size, const float* axisY,
                 float bottom, float top);
bool CapsulePenetration(float& outDepth, const float* position, const float* size, const float* axisY,
                        const float* agentPosition, float agentRadius, float bottom, float top);
dtPoint2 ClosestPointOnSegment2D(const dtPoint2& p, const dtPoint2& a, const dtPoint2& b);
