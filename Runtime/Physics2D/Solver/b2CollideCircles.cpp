/*
 * Collides a circle, as shape B, with a circle, a polygon or an edge, giving at most one contact
 * point. The functions empty the manifold first and return early when the shapes are apart, so
 * pointCount stays 0 until SetSingleCirclePoint runs as the last step. The polygon and edge tests
 * bring the circle's centre into A's frame and then decide whether a face or a corner is nearest.
 * That choice sets the manifold's reference point and normal.
 */
#include "Runtime/Physics2D/Solver/b2CircleShape.h"
#include "Runtime/Physics2D/Solver/b2Collision.h"
#include "Runtime/Physics2D/Solver/b2EdgeShape.h"
#include "Runtime/Physics2D/Solver/b2PolygonShape.h"

namespace
{
// Setting pointCount is what turns the manifold into a contact. The caller fills in the type,
// localNormal and localPoint; pointB must be in B's body frame.
void SetSingleCirclePoint(b2ContactManifold* manifold, const b2Vector2& pointB, const b2FeaturePair& id)
{
    manifold->pointCount = 1;
    manifold->points[0].localPoint = pointB;
    manifold->points[0].id = id;
}
} // namespace

void b2CircleVsCircle(b2ContactManifold* manifold, const b2CircleShape& circleA, const b2Pose& xfA,
                      const b2CircleShape& circleB, const b2Pose& xfB)
{
    manifold->pointCount = 0;
    const b2Vector2 pA = b2Transform(xfA, circleA.m_P);
    const b2Vector2 pB = b2Transform(xfB, circleB.m_P);
    const float radius = circleA.m_Radius + circleB.m_Radius;
    // Touching counts as contact: radii of 0.5 and 0.5 with centres 1 apart compare 1 > 1 and
    // carry on.
    if (b2DistanceSquared(pB, pA) > radius * radius)
        return;
    manifold->type = b2ContactManifold::kCircles;
    manifold->localPoint = circleA.m_P;
    manifold->localNormal = {};
    SetSingleCirclePoint(manifold, circleB.m_P, {});
}

void b2PolygonVsCircle(b2ContactManifold* manifold, const b2PolygonShape& polygonA, const b2Pose& xfA,
                       const b2CircleShape& circleB, const b2Pose& xfB)
{
    manifold->pointCount = 0;
    const b2Vector2 c = b2InverseTransform(xfA, b2Transform(xfB, circleB.m_P));
    const float radius = polygonA.m_Radius + circleB.m_Radius;
    const int32_t count = polygonA.m_Count;
    const b2Vector2* vertices = polygonA.m_Vertices;
    const b2Vector2* normals = polygonA.m_Normals;

    // The face of least penetration.
    int32_t normalIndex = 0;
    float separation = -b2_maxFloat;
    for (int32_t i = 0; i < count; ++i)
    {
        // The centre's signed distance from this face's line. One face farther away than the
        // radius separates the shapes, so the loop can stop there.
        const float s = b2Dot(normals[i], c - vertices[i]);
        if (s > radius)
            return;
        if (s > separation)
        {
            separation = s;
            normalIndex = i;
        }
    }
    const b2Vector2 v1 = vertices[normalIndex];
    const b2Vector2 v2 = vertices[normalIndex + 1 < count ? normalIndex + 1 : 0];

    manifold->type = b2ContactManifold::kFaceA;
    // The centre is inside or on the face, so the face normal is used. Normalising the offset from
    // a corner could fail here, as the centre may lie on it.
    if (separation < b2_epsilon)
    {
        manifold->localNormal = normals[normalIndex];
        manifold->localPoint = 0.5f * (v1 + v2);
    }
    else
    {
        // u1 <= 0 puts the centre before v1 and u2 <= 0 puts it past v2. For v1 = (0, 0), v2 = (2,
        // 0) and c = (3, -1), u1 = 6 and u2 = -2, so v2 is the nearest feature.
        const float u1 = b2Dot(c - v1, v2 - v1);
        const float u2 = b2Dot(c - v2, v1 - v2);
        if (u1 <= 0.0f)
        {
            if (b2DistanceSquared(c, v1) > radius * radius)
                return;
            manifold->localNormal = b2Normalized(c - v1);
            manifold->localPoint = v1;
        }
        else if (u2 <= 0.0f)
        {
            // The face test alone is too generous at a corner: an offset of (1, -1) from v2 is 1
            // from the face line but about 1.41 from the corner, so a radius of 1.2 misses.
            if (b2DistanceSquared(c, v2) > radius * radius)
                return;
            manifold->localNormal = b2Normalized(c - v2);
            manifold->localPoint = v2;
        }
        else
        {
            const b2Vector2 faceCenter = 0.5f * (v1 + v2);
            if (b2Dot(c - faceCenter, normals[normalIndex]) > radius)
                return;
            manifold->localNormal = normals[normalIndex];
            manifold->localPoint = faceCenter;
        }
    }
    SetSingleCirclePoint(manifold, circleB.m_P, {});
}

void b2EdgeVsCircle(b2ContactManifold* manifold, const b2EdgeShape& edgeA, const b2Pose& xfA,
                    const b2CircleShape& circleB, const b2Pose& xfB)
{
    manifold->pointCount = 0;
    const b2Vector2 Q = b2InverseTransform(xfA, b2Transform(xfB, circleB.m_P));
    const b2Vector2 A = edgeA.m_Vertex1;
    const b2Vector2 B = edgeA.m_Vertex2;
    const b2Vector2 e = B - A;
    // Unscaled weights of A and B for the closest point; they add up to e·e. With A = (0, 0), B =
    // (4, 0) and Q = (1, 1), u = 12, v = 4 and P = (1, 0).
    const float u = b2Dot(e, B - Q);
    const float v = b2Dot(e, Q - A);
    const float radius = edgeA.m_Radius + circleB.m_Radius;

    b2FeaturePair id;
    if (v <= 0.0f)
    {
        // Region A, unless the neighbour before owns it.
        if (b2DistanceSquared(Q, A) > radius * radius)
            return;
        // A positive dot product means Q projects back onto the previous edge. Returning with no
        // points keeps the two edges from both reporting the joint.
        if (edgeA.m_HasVertex0 && b2Dot(A - edgeA.m_Vertex0, A - Q) > 0.0f)
            return;
        id.indexA = 0;
        id.typeA = b2FeaturePair::kVertex;
        manifold->type = b2ContactManifold::kCircles;
        manifold->localNormal = {};
        manifold->localPoint = A;
        SetSingleCirclePoint(manifold, circleB.m_P, id);
        return;
    }
    if (u <= 0.0f)
    {
        // Region B, unless the neighbour after owns it.
        if (b2DistanceSquared(Q, B) > radius * radius)
            return;
        if (edgeA.m_HasVertex3 && b2Dot(edgeA.m_Vertex3 - B, Q - B) > 0.0f)
            return;
        id.indexA = 1;
        id.typeA = b2FeaturePair::kVertex;
        manifold->type = b2ContactManifold::kCircles;
        manifold->localNormal = {};
        manifold->localPoint = B;
        SetSingleCirclePoint(manifold, circleB.m_P, id);
        return;
    }

    // Not zero here: an edge of no length has v = 0 and was handled as region A.
    const float den = b2Dot(e, e);
    const b2Vector2 weighted = u * A + v * B;
    const b2Vector2 P(weighted.x / den, weighted.y / den);
    if (b2DistanceSquared(Q, P) > radius * radius)
        return;
    // The edge collides from both sides, so the normal is turned towards the circle's centre.
    b2Vector2 n(-e.y, e.x);
    if (b2Dot(n, Q - A) < 0.0f)
        n = -n;
    n.Normalize();
    id.indexA = 0;
    id.typeA = b2FeaturePair::kFace;
    manifold->type = b2ContactManifold::kFaceA;
    manifold->localNormal = n;
    manifold->localPoint = A;
    SetSingleCirclePoint(manifold, circleB.m_P, id);
}
