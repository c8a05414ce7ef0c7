/*
 * Collides an edge with a polygon by comparing the edge's normal with the polygon's face normals,
 * all in the edge's frame. ChooseEdgeCollisionSide first picks the side and the range of normals
 * that the neighbouring edges allow, and the polygon faces are then filtered by that range. The
 * axis of greater separation, with a bias towards the edge, supplies the reference face; the other
 * shape's segment is clipped to its ends. Clipped points within the combined radius become the
 * contact, and pointCount is written last, so an early return leaves no contact.
 */
#include "Runtime/Physics2D/Solver/b2CircleShape.h"
#include "Runtime/Physics2D/Solver/b2Collision.h"
#include "Runtime/Physics2D/Solver/b2EdgeShape.h"
#include "Runtime/Physics2D/Solver/b2PolygonShape.h"

namespace
{
// Which side of the edge the polygon is on, and which normals the neighbours leave it: a normal outside
// that range would catch the polygon on the join between two edges.
struct EdgeCollisionSide
{
    // True when the polygon counts as being on the side normal1 points to, the right-hand side
    // going from v1 to v2.
    bool front;
    b2Vector2 normal;
    // On the front the lower limit belongs to the v1 end and the upper to the v2 end; on the back
    // they change places, because the direction they are measured in turns with the normal.
    b2Vector2 lowerLimit;
    b2Vector2 upperLimit;
};

// Compares the centroid with the lines of the edge and its neighbours. A neighbour's vertex is
// used only if its flag is set. The centroid and the edge must be in the same frame, and the edge
// must have length, as it is normalised here.
EdgeCollisionSide ChooseEdgeCollisionSide(const b2EdgeShape& edge, const b2Vector2& centroid)
{
    const b2Vector2 v0 = edge.m_Vertex0;
    const b2Vector2 v1 = edge.m_Vertex1;
    const b2Vector2 v2 = edge.m_Vertex2;
    const b2Vector2 v3 = edge.m_Vertex3;
    const bool hasVertex0 = edge.m_HasVertex0;
    const bool hasVertex3 = edge.m_HasVertex3;

    const b2Vector2 edge1 = b2Normalized(v2 - v1);
    // The edge direction turned clockwise: for v1 = (0, 0) and v2 = (1, 0) it is (0, -1), so a
    // centroid below the edge gives a positive offset1.
    const b2Vector2 normal1(edge1.y, -edge1.x);
    const float offset1 = b2Dot(normal1, centroid - v1);
    b2Vector2 normal0;
    b2Vector2 normal2;
    float offset0 = 0.0f;
    float offset2 = 0.0f;
    bool convex1 = false;
    bool convex2 = false;
    if (hasVertex0)
    {
        const b2Vector2 edge0 = b2Normalized(v1 - v0);
        normal0 = {edge0.y, -edge0.x};
        // A left turn at v1 makes the front side convex there. A straight join counts as convex
        // here but not at v2, where the test is strict.
        convex1 = b2Cross(edge0, edge1) >= 0.0f;
        offset0 = b2Dot(normal0, centroid - v0);
    }
    if (hasVertex3)
    {
        const b2Vector2 edge2 = b2Normalized(v3 - v2);
        normal2 = {edge2.y, -edge2.x};
        convex2 = b2Cross(edge1, edge2) > 0.0f;
        offset2 = b2Dot(normal2, centroid - v2);
    }

    EdgeCollisionSide side;
    auto limits = [&side](const b2Vector2& frontLower, const b2Vector2& frontUpper, const b2Vector2& backLower,
                          const b2Vector2& backUpper)
    {
        side.lowerLimit = side.front ? frontLower : backLower;
        side.upperLimit = side.front ? frontUpper : backUpper;
    };
    if (hasVertex0 && hasVertex3)
    {
        if (convex1 && convex2)
        {
            // At convex joins the front is the union of the half-planes, so one non-negative
            // offset is enough. At concave joins it is their intersection, which is why the later
            // cases use && instead.
            side.front = offset0 >= 0.0f || offset1 >= 0.0f || offset2 >= 0.0f;
            // On the front, normals may swing as far as the neighbours' own. The back is concave
            // at both ends, so its range closes to -normal1 alone.
            limits(normal0, normal2, -normal1, -normal1);
        }
        else if (convex1)
        {
            side.front = offset0 >= 0.0f || (offset1 >= 0.0f && offset2 >= 0.0f);
            limits(normal0, normal1, -normal2, -normal1);
        }
        else if (convex2)
        {
            side.front = offset2 >= 0.0f || (offset0 >= 0.0f && offset1 >= 0.0f);
            limits(normal1, normal2, -normal1, -normal0);
        }
        else
        {
            side.front = offset0 >= 0.0f && offset1 >= 0.0f && offset2 >= 0.0f;
            limits(normal1, normal1, -normal2, -normal0);
        }
    }
    else if (hasVertex0)
    {
        if (convex1)
        {
            side.front = offset0 >= 0.0f || offset1 >= 0.0f;
            // With no neighbour at v2, the limit there is the opposite of the side normal. A unit
            // normal can't turn beyond that, so nothing is rejected at the free end.
            limits(normal0, -normal1, normal1, -normal1);
        }
        else
        {
            side.front = offset0 >= 0.0f && offset1 >= 0.0f;
            limits(normal1, -normal1, normal1, -normal0);
        }
    }
    else if (hasVertex3)
    {
        if (convex2)
        {
            side.front = offset1 >= 0.0f || offset2 >= 0.0f;
            limits(-normal1, normal2, -normal1, normal1);
        }
        else
        {
            side.front = offset1 >= 0.0f && offset2 >= 0.0f;
            limits(-normal1, normal1, -normal2, normal1);
        }
    }
    else
    {
        side.front = offset1 >= 0.0f;
        limits(-normal1, -normal1, normal1, normal1);
    }
    side.normal = side.front ? normal1 : -normal1;
    return side;
}

// A candidate separating axis. The index is a face number for the polygon and 0 or 1, front or
// back, for the edge. found stays false for the polygon if the limits reject its faces, and the
// edge is then the reference.
struct EdgeAxis
{
    bool found;
    int32_t index;
    float separation;
};
} // namespace

void b2EdgeVsPolygon(b2ContactManifold* manifold, const b2EdgeShape& edgeA, const b2Pose& xfA,
                     const b2PolygonShape& polygonB, const b2Pose& xfB)
{
    manifold->pointCount = 0;
    if (b2DistanceSquared(edgeA.m_Vertex1, edgeA.m_Vertex2) < b2_epsilonSquared)
    {
        // An edge of no length has no normal to collide along: it is the point it is, against B's faces.
        b2CircleShape point;
        point.m_P = edgeA.m_Vertex1;
        point.m_Radius = edgeA.m_Radius;
        // B is passed as the polygon, so the result describes B's face as kFaceA. The type is
        // changed afterwards to match this function's order of shapes.
        b2PolygonVsCircle(manifold, polygonB, xfB, point, xfA);
        if (manifold->pointCount > 0)
            manifold->type = b2ContactManifold::kFaceB;
        return;
    }

    // The polygon in the edge's frame.
    const b2Pose xf = b2InverseTransform(xfA, xfB);
    const b2Vector2 centroid = b2Transform(xf, polygonB.m_Centroid);
    const int32_t count = polygonB.m_Count;
    b2Vector2 vertices[b2_maxPolygonVertices];
    b2Vector2 normals[b2_maxPolygonVertices];
    for (int32_t i = 0; i < count; ++i)
    {
        vertices[i] = b2Transform(xf, polygonB.m_Vertices[i]);
        normals[i] = b2Rotate(xf.q, polygonB.m_Normals[i]);
    }
    const float radius = polygonB.m_Radius + edgeA.m_Radius;
    const b2Vector2 v1 = edgeA.m_Vertex1;
    const b2Vector2 v2 = edgeA.m_Vertex2;
    const EdgeCollisionSide side = ChooseEdgeCollisionSide(edgeA, centroid);

    EdgeAxis edgeAxis{true, side.front ? 0 : 1, b2_maxFloat};
    for (int32_t i = 0; i < count; ++i)
    {
        // The lowest vertex along the normal decides the separation: heights of -0.1 and 0.9 give
        // -0.1.
        const float s = b2Dot(side.normal, vertices[i] - v1);
        if (s < edgeAxis.separation)
            edgeAxis.separation = s;
    }
    if (edgeAxis.separation > radius)
        return;

    EdgeAxis polygonAxis{false, -1, -b2_maxFloat};
    const b2Vector2 perp(-side.normal.y, side.normal.x);
    for (int32_t i = 0; i < count; ++i)
    {
        // Negated so that it points from the edge towards the polygon, like side.normal, and can
        // be compared with the limits. s is then the distance of the nearer edge end outside this
        // face.
        const b2Vector2 n = -normals[i];
        const float s1 = b2Dot(n, vertices[i] - v1);
        const float s2 = b2Dot(n, vertices[i] - v2);
        const float s = s1 < s2 ? s1 : s2;
        // This comes before the limit checks because a separating face rules out contact even if
        // its normal may not be used for one. The test after the loop then returns.
        if (s > radius)
        {
            // No collision on this axis.
            polygonAxis = {true, i, s};
            break;
        }
        // Faces outside the neighbours' range would snag on the join.
        if (b2Dot(n, perp) >= 0.0f)
        {
            // Negative when n leans farther from side.normal than the limit does. With side.normal
            // and the limit both (0, 1), n = (-0.6, 0.8) gives -0.2 and is skipped if
            // b2_angularSlop is less than 0.2.
            if (b2Dot(n - side.upperLimit, side.normal) < -b2_angularSlop)
                continue;
        }
        else if (b2Dot(n - side.lowerLimit, side.normal) < -b2_angularSlop)
        {
            continue;
        }
        if (s > polygonAxis.separation)
            polygonAxis = {true, i, s};
    }
    if (polygonAxis.found && polygonAxis.separation > radius)
        return;

    constexpr float kRelativeTolerance = 0.98f;
    constexpr float kAbsoluteTolerance = 0.001f;
    // The polygon must win by a margin, which keeps the reference from switching between
    // near-equal axes. An edge separation of -0.1 sets the bar at -0.097: a face at -0.098 loses
    // and one at -0.09 wins.
    const bool usePolygonAxis =
        polygonAxis.found && polygonAxis.separation > kRelativeTolerance * edgeAxis.separation + kAbsoluteTolerance;

    b2ClippedVertex incident[2];
    int32_t i1;
    int32_t i2;
    b2Vector2 referenceV1;
    b2Vector2 referenceV2;
    b2Vector2 referenceNormal;
    if (!usePolygonAxis)
    {
        manifold->type = b2ContactManifold::kFaceA;
        int32_t bestIndex = 0;
        // The incident face is the one whose normal points most nearly against the edge's normal.
        float bestValue = b2Dot(side.normal, normals[0]);
        for (int32_t i = 1; i < count; ++i)
        {
            const float value = b2Dot(side.normal, normals[i]);
            if (value < bestValue)
            {
                bestValue = value;
                bestIndex = i;
            }
        }
        const int32_t next = bestIndex + 1 < count ? bestIndex + 1 : 0;
        incident[0].v = vertices[bestIndex];
        incident[0].id = {0, static_cast<uint8_t>(bestIndex), b2FeaturePair::kFace, b2FeaturePair::kVertex};
        incident[1].v = vertices[next];
        incident[1].id = {0, static_cast<uint8_t>(next), b2FeaturePair::kFace, b2FeaturePair::kVertex};
        if (side.front)
        {
            i1 = 0;
            i2 = 1;
            referenceV1 = v1;
            referenceV2 = v2;
            referenceNormal = side.normal;
        }
        else
        {
            // The ends are swapped on the back because the side planes are derived from the
            // normal, which is reversed. Unswapped, the two planes would leave no space between
            // them.
            i1 = 1;
            i2 = 0;
            referenceV1 = v2;
            referenceV2 = v1;
            referenceNormal = side.normal; // −normal1 on the back
        }
    }
    else
    {
        manifold->type = b2ContactManifold::kFaceB;
        const b2FeaturePair id{0, static_cast<uint8_t>(polygonAxis.index), b2FeaturePair::kVertex,
                               b2FeaturePair::kFace};
        incident[0].v = v1;
        incident[0].id = id;
        incident[1].v = v2;
        incident[1].id = id;
        i1 = polygonAxis.index;
        i2 = i1 + 1 < count ? i1 + 1 : 0;
        referenceV1 = vertices[i1];
        referenceV2 = vertices[i2];
        referenceNormal = normals[i1];
    }

    const b2Vector2 sideNormal1(referenceNormal.y, -referenceNormal.x);
    const b2Vector2 sideNormal2 = -sideNormal1;
    // The side planes pass through the reference ends without being widened by the radius.
    const float sideOffset1 = b2Dot(sideNormal1, referenceV1);
    const float sideOffset2 = b2Dot(sideNormal2, referenceV2);

    b2ClippedVertex clipPoints1[2];
    b2ClippedVertex clipPoints2[2];
    if (b2ClipSegmentByPlane(clipPoints1, incident, sideNormal1, sideOffset1, i1) < b2_maxManifoldPoints)
        return;
    if (b2ClipSegmentByPlane(clipPoints2, clipPoints1, sideNormal2, sideOffset2, i2) < b2_maxManifoldPoints)
        return;

    if (!usePolygonAxis)
    {
        manifold->localNormal = referenceNormal;
        manifold->localPoint = referenceV1;
    }
    else
    {
        // Read from B's own arrays, since the local copies are in the edge's frame and kFaceB
        // needs B's.
        manifold->localNormal = polygonB.m_Normals[i1];
        manifold->localPoint = polygonB.m_Vertices[i1];
    }

    int32_t pointCount = 0;
    for (int32_t i = 0; i < b2_maxManifoldPoints; ++i)
    {
        // Clipping limits points sideways only; this drops those too far in front of the face, so
        // one point or none may remain.
        if (b2Dot(referenceNormal, clipPoints2[i].v - referenceV1) > radius)
            continue;
        b2ManifoldEntry& point = manifold->points[pointCount];
        if (!usePolygonAxis)
        {
            // The points lie on the polygon here and go back to its frame. In the other case they
            // lie on the edge and are already in A's frame.
            point.localPoint = b2InverseTransform(xf, clipPoints2[i].v);
            point.id = clipPoints2[i].id;
        }
        else
        {
            point.localPoint = clipPoints2[i].v;
            point.id = clipPoints2[i].id.Swapped();
        }
        ++pointCount;
    }
    manifold->pointCount = pointCount;
}
