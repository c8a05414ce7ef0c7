/*
 * Clips polygons against a plane and grows a box around their projected remains. The clipper walks
 * the edges once, emitting kept vertices and plane crossings; the rectangle function runs it on
 * each polygon of a packed vertex list.
 */
#include "Runtime/Core/Math/PolygonClipping.h"

#include <algorithm>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Frustum.h"
#include "Runtime/Core/Math/Plane.h"
#include "Runtime/Core/Math/Ray.h"

bool ClipPolygonAgainstPlane(int count, const Vector3f* vertices, const Plane& plane, int& outCount,
                             Vector3f* outVertices, int& capCount, Vector3f* capPoints)
{
    outCount = 0;
    if (count <= 2)
        return false;

    // Each vertex's side is computed once and carried to the next edge. Points on the plane count
    // as inside.
    bool currentInside = plane.GetDistanceToPoint(vertices[0]) >= 0.0f;
    for (int j = 0; j < count; ++j)
    {
        const Vector3f& current = vertices[j];
        const Vector3f& next = vertices[j + 1 < count ? j + 1 : 0];
        const bool nextInside = plane.GetDistanceToPoint(next) >= 0.0f;
        if (currentInside != nextInside)
        {
            Vector3f crossing;
            if (IntersectSegmentPlane(current, next, plane, crossing))
            {
                outVertices[outCount++] = crossing;
                // capCount is not reset here, unlike outCount, so cap points add up over several
                // calls and the caller must set the starting value.
                capPoints[capCount++] = crossing;
            }
        }
        // Emitting the edge's end point puts vertex 0 last: an untouched triangle comes out as 1,
        // 2, 0.
        if (nextInside)
            outVertices[outCount++] = next;
        currentInside = nextInside;
    }
    return outCount != 0;
}

void CalculatePolygonsScreenRect(const Vector3f* vertices, const uint8_t* polygonVertexCounts, int polygonCount,
                                 const Plane& clipPlane, const Matrix4x4f& projection, MinMaxAABB& box)
{
    // Room for the largest polygon a byte count allows, so no input overruns the buffers.
    constexpr int kMaxPolygonVertices = 255;
    // With 128 vertices inside and 127 outside, alternating, there are 254 crossings: 128 + 254 =
    // 382 = 255 + 127.
    Vector3f clipped[kMaxPolygonVertices + kMaxPolygonVertices / 2];
    Vector3f capPoints[kMaxPolygonVertices];

    const Vector3f* polygon = vertices;
    for (int i = 0; i < polygonCount; ++i)
    {
        const int count = polygonVertexCounts[i];
        int clippedCount = 0;
        int capCount = 0;
        ClipPolygonAgainstPlane(count, polygon, clipPlane, clippedCount, clipped, capCount, capPoints);
        for (int v = 0; v < clippedCount; ++v)
            box.Encapsulate(ProjectPoint(projection, clipped[v]));
        // Advances by the source count, even if the polygon was clipped away entirely.
        polygon += count;
    }
    // Only x and y are limited to [-1, 1]; z keeps its range.
    box.m_Min.x = std::max(box.m_Min.x, -1.0f);
    box.m_Min.y = std::max(box.m_Min.y, -1.0f);
    box.m_Max.x = std::min(box.m_Max.x, 1.0f);
    box.m_Max.y = std::min(box.m_Max.y, 1.0f);
}
