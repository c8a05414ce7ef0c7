#pragma once

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector3f.h"

class Matrix4x4f;
struct MinMaxAABB;

// Frustum corners come as eight points: the near quad (clip z = -1), then the far quad
// (clip z = +1), each in the clip-space order (-1, -1), (+1, -1), (+1, +1), (-1, +1).

// M * (p, 1) divided by its fourth component; a fourth component within 1e-7 of zero gives
// the origin.
Vector3f ProjectPoint(const Matrix4x4f& matrix, const Vector3f& point);

// Projects the clip cube's corners through clipToWorld (an inverse view-projection matrix).
void GetFrustumCorners(const Matrix4x4f& clipToWorld, Vector3f outCorners[8]);
// The part of a frustum between the depth fractions a and b (0 the near quad, 1 the far quad).
void SliceFrustumCorners(const Vector3f corners[8], Vector3f outCorners[8], float a, float b);
void CalculateFrustumBoundingSphere(const Vector3f corners[8], Vector3f& outCenter, float& outRadius);
// The sphere through four points; coplanar points give non-finite results.
void CircumsphereOfFourPoints(const Vector3f points[4], Vector3f& outCenter, float& outRadius);
// The apex (the matrix's translation), then the base square at distance `range` along the
// matrix's z axis with half-size range / scale along its x and y axes.
void GetPyramidCorners(const Matrix4x4f& matrix, Vector3f outCorners[5], float range, float scale);

// Appends the vertices of the part of the frustum inside the box (with the box's own corners where they lie in the
// frustum); a frustum wholly outside appends nothing. The points repeat where faces meet.
void ClipFrustumToBox(const Vector3f corners[8], const MinMaxAABB& box, dynamic_array<Vector3f>& outPoints);
// Appends the part of the frustum inside the box and, after each of its points, where the
// ray from it along -direction leaves the box. A frustum wholly outside appends nothing.
void ExtrudeFrustumInBox(const Vector3f corners[8], const Vector3f& direction, const MinMaxAABB& box,
                         dynamic_array<Vector3f>& outPoints);
