#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Vector3f.h"

class Matrix4x4f;
struct MinMaxAABB;
struct Plane;

// Clips a polygon to the front side of the plane (a vertex on the plane counts as in front).
// outVertices needs room for count + count / 2 vertices. Each crossing point is also
// written at capPoints[capCount++], room for count more. Returns outCount != 0; polygons of
// fewer than three vertices give 0.
bool ClipPolygonAgainstPlane(int count, const Vector3f* vertices, const Plane& plane, int& outCount,
                             Vector3f* outVertices, int& capCount, Vector3f* capPoints);

// Grows box by the projection of every polygon clipped by clipPlane, then clamps its x and y
// to [-1, 1]. The polygons' vertices follow one another in vertices.
void CalculatePolygonsScreenRect(const Vector3f* vertices, const uint8_t* polygonVertexCounts, int polygonCount,
                                 const Plane& clipPlane, const Matrix4x4f& projection, MinMaxAABB& box);
