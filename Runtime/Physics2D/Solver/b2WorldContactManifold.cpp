/*
 * Turns a contact manifold stored in local coordinates into a world normal, contact points and
 * separations, and cuts a two-point segment against a half-plane. In each manifold case the normal
 * ends up pointing from A to B, each point lies midway between the two skins, and a negative
 * separation means overlap.
 */
#include "Runtime/Physics2D/Solver/b2Collision.h"

void b2WorldContactManifold::Initialize(const b2ContactManifold& manifold, const b2Pose& xfA, float radiusA,
                                        const b2Pose& xfB, float radiusB)
{
    // Leaves the outputs untouched, so callers must look at pointCount before reading them.
    if (manifold.pointCount == 0)
        return;

    switch (manifold.type)
    {
    case b2ContactManifold::kCircles:
    {
        // Kept when the centres coincide, as there is no direction to normalize then.
        normal = {1.0f, 0.0f};
        const b2Vector2 pointA = b2Transform(xfA, manifold.localPoint);
        const b2Vector2 pointB = b2Transform(xfB, manifold.points[0].localPoint);
        if (b2DistanceSquared(pointA, pointB) > b2_epsilonSquared)
            normal = b2Normalized(pointB - pointA);
        const b2Vector2 cA = pointA + radiusA * normal;
        const b2Vector2 cB = pointB - radiusB * normal;
        points[0] = 0.5f * (cA + cB);
        // Centres 0.9 apart with radii of 0.5 put cA at 0.5 and cB at 0.4: the point is at 0.45
        // and the separation -0.1.
        separations[0] = b2Dot(cB - cA, normal);
        break;
    }
    case b2ContactManifold::kFaceA:
    {
        normal = b2Rotate(xfA.q, manifold.localNormal);
        const b2Vector2 planePoint = b2Transform(xfA, manifold.localPoint);
        for (int32_t i = 0; i < manifold.pointCount; ++i)
        {
            const b2Vector2 clipPoint = b2Transform(xfB, manifold.points[i].localPoint);
            // Moves the clip point along the normal onto A's skin, radiusA above the face.
            const b2Vector2 cA = clipPoint + (radiusA - b2Dot(clipPoint - planePoint, normal)) * normal;
            const b2Vector2 cB = clipPoint - radiusB * normal;
            points[i] = 0.5f * (cA + cB);
            separations[i] = b2Dot(cB - cA, normal);
        }
        break;
    }
    case b2ContactManifold::kFaceB:
    {
        normal = b2Rotate(xfB.q, manifold.localNormal);
        const b2Vector2 planePoint = b2Transform(xfB, manifold.localPoint);
        for (int32_t i = 0; i < manifold.pointCount; ++i)
        {
            const b2Vector2 clipPoint = b2Transform(xfA, manifold.points[i].localPoint);
            const b2Vector2 cB = clipPoint + (radiusB - b2Dot(clipPoint - planePoint, normal)) * normal;
            const b2Vector2 cA = clipPoint - radiusA * normal;
            points[i] = 0.5f * (cA + cB);
            separations[i] = b2Dot(cA - cB, normal);
        }
        // Turned only after the loop, which measures along B's outward normal.
        normal = -normal;
        break;
    }
    }
}

// Keeps the part where dot(normal, v) is at most offset and returns the number of vertices
// written, 0 to 2. The arrays must be distinct, because in[0] is read after out[0] may have been
// written.
int32_t b2ClipSegmentByPlane(b2ClippedVertex out[2], const b2ClippedVertex in[2], const b2Vector2& normal, float offset,
                             int32_t vertexIndexA)
{
    int32_t count = 0;
    const float d0 = b2Dot(normal, in[0].v) - offset;
    const float d1 = b2Dot(normal, in[1].v) - offset;
    if (d0 <= 0.0f)
        out[count++] = in[0];
    if (d1 <= 0.0f)
        out[count++] = in[1];
    if (d0 * d1 < 0.0f)
    {
        // Distances of 1 and -3 give 0.25, a quarter of the way from in[0].
        const float interpolation = d0 / (d0 - d1);
        out[count].v = in[0].v + interpolation * (in[1].v - in[0].v);
        out[count].id.indexA = static_cast<uint8_t>(vertexIndexA);
        out[count].id.indexB = in[0].id.indexB;
        out[count].id.typeA = b2FeaturePair::kVertex;
        out[count].id.typeB = b2FeaturePair::kFace;
        ++count;
    }
    return count;
}
