/*
 * Collides pairs of polygons and of capsules, which are handled as polygons. Segments of no length
 * are first sent to the circle functions. Otherwise SetUpPolygonClip finds the least-penetrating
 * face of each shape, chooses the reference and fills a PolygonClipSetup in world space;
 * ClipIncidentFace and WriteFaceManifold then turn that into up to two points. Polygons and
 * capsules differ in where the side planes stand and in what follows a failed clip: polygons
 * report nothing, while capsules try their nearest ends as circles.
 */
#include "Runtime/Physics2D/Solver/b2CircleShape.h"
#include "Runtime/Physics2D/Solver/b2Collision.h"
#include "Runtime/Physics2D/Solver/b2PolygonShape.h"

// For each face of poly1, the inner loop finds the vertex of poly2 lying deepest behind it; the
// face with the largest such value wins. A positive result is a gap along that normal, a negative
// one the smallest overlap. Face separations of -0.5, -0.1 and -0.3 return -0.1 and index 1.
float b2MaxEdgeSeparation(int32_t* edgeIndex, const b2PolygonShape& poly1, const b2Pose& xf1,
                          const b2PolygonShape& poly2, const b2Pose& xf2)
{
    // Polygon 1's faces in polygon 2's frame.
    const b2Pose xf = b2InverseTransform(xf2, xf1);
    int32_t bestIndex = 0;
    float maxSeparation = -b2_maxFloat;
    for (int32_t i = 0; i < poly1.m_Count; ++i)
    {
        const b2Vector2 n = b2Rotate(xf.q, poly1.m_Normals[i]);
        const b2Vector2 v = b2Transform(xf, poly1.m_Vertices[i]);
        float si = b2_maxFloat;
        for (int32_t j = 0; j < poly2.m_Count; ++j)
        {
            const float sij = b2Dot(n, poly2.m_Vertices[j] - v);
            if (sij < si)
                si = sij;
        }
        if (si > maxSeparation)
        {
            maxSeparation = si;
            bestIndex = i;
        }
    }
    *edgeIndex = bestIndex;
    return maxSeparation;
}

void b2IncidentEdge(b2ClippedVertex c[2], const b2PolygonShape& poly1, const b2Pose& xf1, int32_t edge1,
                    const b2PolygonShape& poly2, const b2Pose& xf2)
{
    // Taken through world space into poly2's frame, so poly2's normals can be compared as stored.
    const b2Vector2 normal1 = b2InverseRotate(xf2.q, b2Rotate(xf1.q, poly1.m_Normals[edge1]));
    int32_t index = 0;
    float minDot = b2_maxFloat;
    for (int32_t i = 0; i < poly2.m_Count; ++i)
    {
        const float dot = b2Dot(normal1, poly2.m_Normals[i]);
        // The smallest dot product is the most opposed face; on a tie the later index wins.
        if (dot <= minDot)
        {
            minDot = dot;
            index = i;
        }
    }
    const int32_t i1 = index;
    const int32_t i2 = i1 + 1 < poly2.m_Count ? i1 + 1 : 0;
    c[0].v = b2Transform(xf2, poly2.m_Vertices[i1]);
    // The id puts the reference face in the A slot and the incident vertex in the B slot,
    // whichever shape they come from. WriteFaceManifold swaps them when the reference is B.
    c[0].id = {static_cast<uint8_t>(edge1), static_cast<uint8_t>(i1), b2FeaturePair::kFace, b2FeaturePair::kVertex};
    c[1].v = b2Transform(xf2, poly2.m_Vertices[i2]);
    c[1].id = {static_cast<uint8_t>(edge1), static_cast<uint8_t>(i2), b2FeaturePair::kFace, b2FeaturePair::kVertex};
}

namespace
{
// The reference face, the incident face and the planes that clip it: what polygons and capsules share.
struct PolygonClipSetup
{
    // poly1 owns the reference face and poly2 the incident one. Both point at the caller's
    // polygons, so the setup must not outlive them.
    const b2PolygonShape* poly1;
    const b2PolygonShape* poly2;
    b2Pose xf1;
    b2Pose xf2;
    int32_t edge1;
    // True when poly1 is shape B, so that results can be put back in the caller's order.
    bool flip;
    float totalRadius;
    b2ClippedVertex incident[2];
    // localNormal and planePoint are in poly1's frame, ready for the manifold. The incident
    // points, tangent, normal, v11 and v12 are in world space for clipping.
    b2Vector2 localNormal;
    b2Vector2 planePoint;
    b2Vector2 tangent;
    b2Vector2 normal;
    b2Vector2 v11;
    b2Vector2 v12;
    int32_t iv1;
    int32_t iv2;
    float frontOffset;
};

// A segment polygon of no length: a capsule or a chain segment whose ends coincide.
bool IsPointSegment(const b2PolygonShape& polygon)
{
    return polygon.m_Count == 2 && b2DistanceSquared(polygon.m_Vertices[0], polygon.m_Vertices[1]) < b2_epsilonSquared;
}

// The two vertices coincide to within the tolerance, so the first stands for both, and the radius
// carries over.
b2CircleShape PointSegmentAsCircle(const b2PolygonShape& polygon)
{
    b2CircleShape circle;
    circle.m_P = polygon.m_Vertices[0];
    circle.m_Radius = polygon.m_Radius;
    return circle;
}

// A point segment has no face: its normals are zero, so every face separation reads 0 and the clip would
// report two points with a zero normal at any distance. It is collided as the circle it is instead. True
// when either polygon was such a point.
bool CollidePointSegment(b2ContactManifold* manifold, const b2PolygonShape& polyA, const b2Pose& xfA,
                         const b2PolygonShape& polyB, const b2Pose& xfB)
{
    const bool pointA = IsPointSegment(polyA);
    const bool pointB = IsPointSegment(polyB);
    if (pointA && pointB)
        b2CircleVsCircle(manifold, PointSegmentAsCircle(polyA), xfA, PointSegmentAsCircle(polyB), xfB);
    else if (pointB)
        b2PolygonVsCircle(manifold, polyA, xfA, PointSegmentAsCircle(polyB), xfB);
    else if (pointA)
    {
        // B's face is the reference and A's point the contact point.
        b2PolygonVsCircle(manifold, polyB, xfB, PointSegmentAsCircle(polyA), xfA);
        if (manifold->pointCount > 0)
            manifold->type = b2ContactManifold::kFaceB;
    }
    return pointA || pointB;
}

// False when a separating axis exists.
bool SetUpPolygonClip(PolygonClipSetup* setup, const b2PolygonShape& polyA, const b2Pose& xfA,
                      const b2PolygonShape& polyB, const b2Pose& xfB)
{
    // The rounded skins touch when the cores are this far apart, so a face separates the shapes
    // only beyond it.
    setup->totalRadius = polyA.m_Radius + polyB.m_Radius;
    int32_t edgeA = 0;
    const float separationA = b2MaxEdgeSeparation(&edgeA, polyA, xfA, polyB, xfB);
    if (separationA > setup->totalRadius)
        return false;
    int32_t edgeB = 0;
    const float separationB = b2MaxEdgeSeparation(&edgeB, polyB, xfB, polyA, xfA);
    if (separationB > setup->totalRadius)
        return false;

    // A is preferred as the reference, so the choice does not flicker between nearly equal faces.
    if (separationB > separationA + b2_tenthSlop)
    {
        setup->poly1 = &polyB;
        setup->poly2 = &polyA;
        setup->xf1 = xfB;
        setup->xf2 = xfA;
        setup->edge1 = edgeB;
        setup->flip = true;
    }
    else
    {
        setup->poly1 = &polyA;
        setup->poly2 = &polyB;
        setup->xf1 = xfA;
        setup->xf2 = xfB;
        setup->edge1 = edgeA;
        setup->flip = false;
    }

    // Needs the reference choice above, because edge1 is an index into poly1.
    b2IncidentEdge(setup->incident, *setup->poly1, setup->xf1, setup->edge1, *setup->poly2, setup->xf2);

    const int32_t count1 = setup->poly1->m_Count;
    setup->iv1 = setup->edge1;
    setup->iv2 = setup->edge1 + 1 < count1 ? setup->edge1 + 1 : 0;
    b2Vector2 v11 = setup->poly1->m_Vertices[setup->iv1];
    b2Vector2 v12 = setup->poly1->m_Vertices[setup->iv2];
    const b2Vector2 localTangent = b2Normalized(v12 - v11);
    // Turns the tangent clockwise, which points outward for counterclockwise vertices: (1, 0)
    // along a bottom face gives (0, -1).
    setup->localNormal = b2Cross(localTangent, 1.0f);
    setup->planePoint = 0.5f * (v11 + v12);
    setup->tangent = b2Rotate(setup->xf1.q, localTangent);
    setup->normal = b2Cross(setup->tangent, 1.0f);
    setup->v11 = b2Transform(setup->xf1, v11);
    setup->v12 = b2Transform(setup->xf1, v12);
    // The face's position along its normal; subtracting it from a point's projection gives that
    // point's separation.
    setup->frontOffset = b2Dot(setup->normal, setup->v11);
    return true;
}

// Both clips: false when either leaves fewer than two points.
bool ClipIncidentFace(b2ClippedVertex clipPoints2[2], const PolygonClipSetup& setup, float sideOffset1,
                      float sideOffset2)
{
    b2ClippedVertex clipPoints1[2];
    // The first plane cuts at the v11 end and its output feeds the second, which cuts at v12.
    // clipPoints2 is usable only when the result is true.
    if (b2ClipSegmentByPlane(clipPoints1, setup.incident, -setup.tangent, sideOffset1, setup.iv1) < 2)
        return false;
    return b2ClipSegmentByPlane(clipPoints2, clipPoints1, setup.tangent, sideOffset2, setup.iv2) >= 2;
}

void WriteFaceManifold(b2ContactManifold* manifold, const PolygonClipSetup& setup, const b2ClippedVertex clipPoints[2])
{
    manifold->type = setup.flip ? b2ContactManifold::kFaceB : b2ContactManifold::kFaceA;
    manifold->localNormal = setup.localNormal;
    manifold->localPoint = setup.planePoint;
    int32_t pointCount = 0;
    for (int32_t i = 0; i < b2_maxManifoldPoints; ++i)
    {
        const float separation = b2Dot(setup.normal, clipPoints[i].v) - setup.frontOffset;
        // Points beyond the skins are dropped, so pointCount may end as 0 even after a successful
        // clip.
        if (separation <= setup.totalRadius)
        {
            b2ManifoldEntry& point = manifold->points[pointCount];
            // The contact points belong to the incident polygon, hence xf2 and not xf1.
            point.localPoint = b2InverseTransform(setup.xf2, clipPoints[i].v);
            point.id = setup.flip ? clipPoints[i].id.Swapped() : clipPoints[i].id;
            ++pointCount;
        }
    }
    manifold->pointCount = pointCount;
}
} // namespace

void b2PolygonVsPolygon(b2ContactManifold* manifold, const b2PolygonShape& polygonA, const b2Pose& xfA,
                        const b2PolygonShape& polygonB, const b2Pose& xfB)
{
    manifold->pointCount = 0;
    if (CollidePointSegment(manifold, polygonA, xfA, polygonB, xfB))
        return;
    PolygonClipSetup setup;
    if (!SetUpPolygonClip(&setup, polygonA, xfA, polygonB, xfB))
        return;
    // Both planes are moved outward by the radius. For a face from x = 0 to x = 2 with a total
    // radius of 0.5, the clip keeps x from -0.5 to 2.5.
    const float sideOffset1 = -b2Dot(setup.tangent, setup.v11) + setup.totalRadius;
    const float sideOffset2 = b2Dot(setup.tangent, setup.v12) + setup.totalRadius;
    b2ClippedVertex clipPoints[2];
    if (!ClipIncidentFace(clipPoints, setup, sideOffset1, sideOffset2))
        return;
    WriteFaceManifold(manifold, setup, clipPoints);
}

void b2CapsuleVsCapsule(b2ContactManifold* manifold, const b2PolygonShape& polygonA, const b2Pose& xfA,
                        const b2PolygonShape& polygonB, const b2Pose& xfB)
{
    manifold->pointCount = 0;
    if (CollidePointSegment(manifold, polygonA, xfA, polygonB, xfB))
        return;
    PolygonClipSetup setup;
    if (!SetUpPolygonClip(&setup, polygonA, xfA, polygonB, xfB))
        return;
    // Not widened, so the same face keeps x from 0 to 2. Contacts past the ends are left to the
    // end-to-end test below.
    const float sideOffset1 = -b2Dot(setup.tangent, setup.v11);
    const float sideOffset2 = b2Dot(setup.tangent, setup.v12);
    b2ClippedVertex clipPoints[2];
    if (ClipIncidentFace(clipPoints, setup, sideOffset1, sideOffset2))
    {
        WriteFaceManifold(manifold, setup, clipPoints);
        // A face manifold with no points falls through, as the rounded ends may still touch.
        if (manifold->pointCount > 0)
            return;
    }

    // The nearest pair of end vertices, as a circle contact between the rounded ends.
    const b2Vector2 ie0 = setup.incident[0].v;
    const b2Vector2 ie1 = setup.incident[1].v;
    const float dA0 = b2DistanceSquared(ie0, setup.v11);
    const float dA1 = b2DistanceSquared(ie1, setup.v11);
    const float dB0 = b2DistanceSquared(ie0, setup.v12);
    const float dB1 = b2DistanceSquared(ie1, setup.v12);
    const float dA = dA0 < dA1 ? dA0 : dA1;
    const float dB = dB0 < dB1 ? dB0 : dB1;
    // Picks the reference end with the closer incident neighbour, then that neighbour. Squared
    // distances of 4 and 9 from v11 and 0.25 and 5 from v12 give dA = 4 and dB = 0.25, so v12 is
    // paired with ie0.
    const b2Vector2 reference = dA < dB ? setup.v11 : setup.v12;
    const b2Vector2 incident = b2DistanceSquared(ie0, reference) < b2DistanceSquared(ie1, reference) ? ie0 : ie1;
    manifold->pointCount = 0;
    if (b2DistanceSquared(reference, incident) > setup.totalRadius * setup.totalRadius)
        return;

    const b2Vector2 referenceLocal = b2InverseTransform(setup.xf1, reference);
    const b2Vector2 incidentLocal = b2InverseTransform(setup.xf2, incident);
    manifold->type = b2ContactManifold::kCircles;
    manifold->localNormal = {};
    // kCircles expects A's point in localPoint and B's in points[0]. When flipped, the incident
    // end belongs to A, so the two trade places.
    manifold->localPoint = setup.flip ? incidentLocal : referenceLocal;
    manifold->points[0].localPoint = setup.flip ? referenceLocal : incidentLocal;
    manifold->points[0].id = {};
    manifold->pointCount = 1;
}
