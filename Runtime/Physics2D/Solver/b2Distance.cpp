/*
 * Finds the closest points of two convex shapes with the GJK algorithm. A proxy reduces a shape to
 * a few vertices and a radius; b2ShapeDistance then moves a simplex of up to three points through
 * the difference B − A until it encloses the origin or no new support point turns up. The search
 * sees just the bare vertices, and the radii are applied at the end on request. The cache hands
 * the final vertex indices to the next call, so a pair that has moved little starts close to its
 * answer.
 */
#include "Runtime/Physics2D/Solver/b2Distance.h"

#include "Runtime/Core/Assert.h"
#include "Runtime/Physics2D/Solver/b2CapsuleShape.h"
#include "Runtime/Physics2D/Solver/b2ChainShape.h"
#include "Runtime/Physics2D/Solver/b2CircleShape.h"
#include "Runtime/Physics2D/Solver/b2EdgeShape.h"
#include "Runtime/Physics2D/Solver/b2PolygonShape.h"

// Circles and polygons are not copied: vertices points into the shape, which must outlive the
// proxy and keep its points in place. Edges and capsules have their two ends copied into buffer to
// form an array. The child index plays no part here.
void b2ConvexProxy::Set(const b2Shape* shape, int32_t)
{
    switch (shape->m_Type)
    {
    case b2_circleShape:
        vertices = &static_cast<const b2CircleShape*>(shape)->m_P;
        count = 1;
        break;
    case b2_polygonShape:
    {
        const auto* polygon = static_cast<const b2PolygonShape*>(shape);
        vertices = polygon->m_Vertices;
        count = polygon->m_Count;
        break;
    }
    case b2_edgeShape:
    {
        const auto* edge = static_cast<const b2EdgeShape*>(shape);
        buffer[0] = edge->m_Vertex1;
        buffer[1] = edge->m_Vertex2;
        vertices = buffer;
        count = 2;
        break;
    }
    case b2_capsuleShape:
    {
        const auto* capsule = static_cast<const b2CapsuleShape*>(shape);
        buffer[0] = capsule->m_Vertex1;
        buffer[1] = capsule->m_Vertex2;
        vertices = buffer;
        count = 2;
        break;
    }
    default:
        VANTO_ASSERT(false && "chains are set from their record");
        break;
    }
    radius = shape->m_Radius;
}

void b2ConvexProxy::Set(const b2ChainShape& chain, int32_t childIndex)
{
    VANTO_ASSERT(0 <= childIndex && childIndex < chain.count);
    buffer[0] = chain.vertices[childIndex];
    // The last child closes the loop: with four vertices, child 3 runs from vertex 3 back to
    // vertex 0.
    buffer[1] = childIndex + 1 < chain.count ? chain.vertices[childIndex + 1] : chain.vertices[0];
    vertices = buffer;
    count = 2;
    radius = chain.radius;
}

// Needs at least one vertex. The strict comparison keeps the lowest index on a tie, so the same
// direction gives the same vertex, which helps the search recognise a repeated pair. A NaN
// direction yields index 0.
int32_t b2ConvexProxy::Support(const b2Vector2& direction) const
{
    int32_t best = 0;
    float bestValue = b2Dot(vertices[0], direction);
    for (int32_t i = 1; i < count; ++i)
    {
        const float value = b2Dot(vertices[i], direction);
        if (value > bestValue)
        {
            best = i;
            bestValue = value;
        }
    }
    return best;
}

namespace
{
// One point of the difference B − A. The distance from the origin to w is the distance between wA
// and wB, and the two indices identify the point for the repeat test and the cache.
struct GjkVertex
{
    b2Vector2 wA; // support point of A, world
    b2Vector2 wB; // support point of B, world
    b2Vector2 w;  // wB − wA
    float a;      // barycentric weight
    int32_t indexA;
    int32_t indexB;
};

// The first count entries are in use. The solvers cut the simplex down to the part nearest the
// origin and set weights that add up to 1.
struct GjkSimplex
{
    GjkVertex v[3];
    int32_t count;

    // Takes just the indices from the cache and recomputes the points with the current poses. The
    // indices must be valid for these proxies. The weights can stay 0, as the solvers set them and
    // a lone vertex is used without its weight.
    void ReadCache(const b2GjkCache& cache, const b2ConvexProxy& proxyA, const b2Pose& xfA, const b2ConvexProxy& proxyB,
                   const b2Pose& xfB)
    {
        count = cache.count;
        for (int32_t i = 0; i < count; ++i)
        {
            GjkVertex& vertex = v[i];
            vertex.indexA = cache.indexA[i];
            vertex.indexB = cache.indexB[i];
            vertex.wA = b2Transform(xfA, proxyA.vertices[vertex.indexA]);
            vertex.wB = b2Transform(xfB, proxyB.vertices[vertex.indexB]);
            vertex.w = vertex.wB - vertex.wA;
            vertex.a = 0.0f;
        }
        // A simplex whose size changed a lot no longer describes the pair: start afresh.
        if (count > 1)
        {
            const float previous = cache.metric;
            const float current = GetMetric();
            // With a cached length of 2, anything from 1 to 4 is kept. The triangle's measure is
            // signed, so a triangle that has turned clockwise falls below epsilon and is dropped
            // too.
            if (current < 0.5f * previous || 2.0f * previous < current || current < b2_epsilon)
                count = 0;
        }
        // Reached with an empty cache as well as a rejected one; any vertex pair will do as a
        // start.
        if (count == 0)
        {
            GjkVertex& vertex = v[0];
            vertex.indexA = 0;
            vertex.indexB = 0;
            vertex.wA = b2Transform(xfA, proxyA.vertices[0]);
            vertex.wB = b2Transform(xfB, proxyB.vertices[0]);
            vertex.w = vertex.wB - vertex.wA;
            vertex.a = 1.0f;
            count = 1;
        }
    }

    void WriteCache(b2GjkCache* cache) const
    {
        cache->metric = GetMetric();
        cache->count = static_cast<uint16_t>(count);
        for (int32_t i = 0; i < count; ++i)
        {
            // The indices are narrowed to one byte, so they have to stay below 256.
            cache->indexA[i] = static_cast<uint8_t>(v[i].indexA);
            cache->indexB[i] = static_cast<uint8_t>(v[i].indexB);
        }
    }

    // For two points this is the edge's normal on the origin's side. With w1 = (−1, 1) and w2 =
    // (1, 1), e12 is (2, 0) and the cross product is −2, so the result is (0, −2), down toward the
    // origin.
    b2Vector2 GetSearchDirection() const
    {
        if (count == 1)
            return -v[0].w;
        const b2Vector2 e12 = v[1].w - v[0].w;
        const float sign = b2Cross(e12, -v[0].w);
        return sign > 0.0f ? b2Cross(1.0f, e12) : b2Cross(e12, 1.0f);
    }

    void GetWitnessPoints(b2Vector2* pointA, b2Vector2* pointB) const
    {
        switch (count)
        {
        case 1:
            *pointA = v[0].wA;
            *pointB = v[0].wB;
            break;
        case 2:
            *pointA = v[0].a * v[0].wA + v[1].a * v[1].wA;
            *pointB = v[0].a * v[0].wB + v[1].a * v[1].wB;
            break;
        // The origin lies inside, so both sums name the same point. Copying it makes the distance
        // exactly 0 instead of a rounding remainder.
        case 3:
            *pointA = v[0].a * v[0].wA + v[1].a * v[1].wA + v[2].a * v[2].wA;
            *pointB = *pointA;
            break;
        default:
            break;
        }
    }

    // The length of a segment, or twice the signed area of a triangle. ReadCache compares it with
    // the stored value to judge whether the simplex still fits.
    float GetMetric() const
    {
        switch (count)
        {
        case 2:
            return b2Distance(v[0].w, v[1].w);
        case 3:
            return b2Cross(v[1].w - v[0].w, v[2].w - v[0].w);
        default:
            return 0.0f;
        }
    }

    // Projects the origin onto the segment. For w1 = (−1, 1) and w2 = (3, 1), d12_1 is 12 and
    // d12_2 is 4, so the weights are 0.75 and 0.25 and the nearest point is (0, 1).
    void SolveLine()
    {
        const b2Vector2 w1 = v[0].w;
        const b2Vector2 w2 = v[1].w;
        const b2Vector2 e12 = w2 - w1;
        const float d12_2 = -b2Dot(w1, e12);
        if (d12_2 <= 0.0f)
        {
            v[0].a = 1.0f;
            count = 1;
            return;
        }
        const float d12_1 = b2Dot(w2, e12);
        if (d12_1 <= 0.0f)
        {
            v[1].a = 1.0f;
            count = 1;
            // The survivor has to move to slot 0, because the rest of the code reads the first
            // count entries.
            v[0] = v[1];
            return;
        }
        const float inverse = 1.0f / (d12_1 + d12_2);
        v[0].a = d12_1 * inverse;
        v[1].a = d12_2 * inverse;
        count = 2;
    }

    // Tests the regions around the triangle in turn: a corner wins if the origin lies beyond it
    // along both its edges, an edge if the origin projects onto it from outside. What remains is
    // the inside.
    void SolveTriangle()
    {
        const b2Vector2 w1 = v[0].w;
        const b2Vector2 w2 = v[1].w;
        const b2Vector2 w3 = v[2].w;

        const b2Vector2 e12 = w2 - w1;
        const float d12_1 = b2Dot(w2, e12);
        const float d12_2 = -b2Dot(w1, e12);
        const b2Vector2 e13 = w3 - w1;
        const float d13_1 = b2Dot(w3, e13);
        const float d13_2 = -b2Dot(w1, e13);
        const b2Vector2 e23 = w3 - w2;
        const float d23_1 = b2Dot(w3, e23);
        const float d23_2 = -b2Dot(w2, e23);

        const float n123 = b2Cross(e12, e13);
        // The factor n123 cancels the winding, so a value that is not positive means outside that
        // edge for clockwise and counterclockwise triangles alike.
        const float d123_1 = n123 * b2Cross(w2, w3);
        const float d123_2 = n123 * b2Cross(w3, w1);
        const float d123_3 = n123 * b2Cross(w1, w2);

        if (d12_2 <= 0.0f && d13_2 <= 0.0f)
        {
            v[0].a = 1.0f;
            count = 1;
            return;
        }
        if (d12_1 > 0.0f && d12_2 > 0.0f && d123_3 <= 0.0f)
        {
            const float inverse = 1.0f / (d12_1 + d12_2);
            v[0].a = d12_1 * inverse;
            v[1].a = d12_2 * inverse;
            count = 2;
            return;
        }
        if (d13_1 > 0.0f && d13_2 > 0.0f && d123_2 <= 0.0f)
        {
            const float inverse = 1.0f / (d13_1 + d13_2);
            v[0].a = d13_1 * inverse;
            v[2].a = d13_2 * inverse;
            count = 2;
            v[1] = v[2];
            return;
        }
        if (d12_1 <= 0.0f && d23_2 <= 0.0f)
        {
            v[1].a = 1.0f;
            count = 1;
            v[0] = v[1];
            return;
        }
        if (d13_1 <= 0.0f && d23_1 <= 0.0f)
        {
            v[2].a = 1.0f;
            count = 1;
            v[0] = v[2];
            return;
        }
        if (d23_1 > 0.0f && d23_2 > 0.0f && d123_1 <= 0.0f)
        {
            const float inverse = 1.0f / (d23_1 + d23_2);
            v[1].a = d23_1 * inverse;
            v[2].a = d23_2 * inverse;
            count = 2;
            // The order becomes w3, w2. That does no harm, since the weights travel with their
            // vertices.
            v[0] = v[2];
            return;
        }
        // The weights are the areas of the three parts the origin cuts the triangle into, as
        // shares of the whole.
        const float inverse = 1.0f / (d123_1 + d123_2 + d123_3);
        v[0].a = d123_1 * inverse;
        v[1].a = d123_2 * inverse;
        v[2].a = d123_3 * inverse;
        count = 3;
    }
};
} // namespace

void b2ShapeDistance(b2GjkOutput* output, b2GjkCache* cache, const b2GjkInput& input)
{
    const b2ConvexProxy& proxyA = input.proxyA;
    const b2ConvexProxy& proxyB = input.proxyB;
    const b2Pose& xfA = input.transformA;
    const b2Pose& xfB = input.transformB;

    GjkSimplex simplex;
    simplex.ReadCache(*cache, proxyA, xfA, proxyB, xfB);

    int32_t iterations = 0;
    while (iterations < b2_maxDistanceIterations)
    {
        int32_t savedA[3];
        int32_t savedB[3];
        const int32_t savedCount = simplex.count;
        // Saved before solving, because the solver may drop vertices. If a dropped pair came back
        // unnoticed, the search could go round in circles until the iteration limit.
        for (int32_t i = 0; i < savedCount; ++i)
        {
            savedA[i] = simplex.v[i].indexA;
            savedB[i] = simplex.v[i].indexB;
        }

        if (simplex.count == 2)
            simplex.SolveLine();
        else if (simplex.count == 3)
            simplex.SolveTriangle();
        if (simplex.count == 3)
            break; // the origin is inside: the cores overlap

        const b2Vector2 d = simplex.GetSearchDirection();
        if (d.LengthSquared() < b2_epsilonSquared)
            break; // the origin is on the simplex; the direction cannot be trusted

        GjkVertex& vertex = simplex.v[simplex.count];
        // The point of B − A farthest along d is B's farthest along d minus A's farthest along −d.
        // The directions are turned into local space, so the vertices need no transform during the
        // scan.
        vertex.indexA = proxyA.Support(b2InverseRotate(xfA.q, -d));
        vertex.wA = b2Transform(xfA, proxyA.vertices[vertex.indexA]);
        vertex.indexB = proxyB.Support(b2InverseRotate(xfB.q, d));
        vertex.wB = b2Transform(xfB, proxyB.vertices[vertex.indexB]);
        vertex.w = vertex.wB - vertex.wA;
        ++iterations;

        bool duplicate = false;
        for (int32_t i = 0; i < savedCount; ++i)
        {
            if (vertex.indexA == savedA[i] && vertex.indexB == savedB[i])
            {
                duplicate = true;
                break;
            }
        }
        if (duplicate)
            break; // no progress
        // Counted only once the pair is known to be new; until then the entry is scratch space and
        // the solved simplex stays as it was.
        ++simplex.count;
    }

    simplex.GetWitnessPoints(&output->pointA, &output->pointB);
    output->distance = b2Distance(output->pointA, output->pointB);
    output->iterations = iterations;
    simplex.WriteCache(cache);

    if (input.useRadii)
    {
        const float rA = proxyA.radius;
        const float rB = proxyB.radius;
        // Cores 5 apart with radii 1 and 0.5 give 3.5, and the points move onto the rounded
        // surfaces. The epsilon test keeps the normal from being formed out of a vanishing vector
        // when both radii are 0.
        if (output->distance > rA + rB && output->distance > b2_epsilon)
        {
            output->distance -= rA + rB;
            b2Vector2 normal = output->pointB - output->pointA;
            normal.Normalize();
            output->pointA += rA * normal;
            output->pointB -= rB * normal;
        }
        else
        {
            // Overlapping roundings share the midpoint and report 0; the depth is not measured.
            const b2Vector2 p = 0.5f * (output->pointA + output->pointB);
            output->pointA = p;
            output->pointB = p;
            output->distance = 0.0f;
        }
    }
}

bool b2ShapesOverlap(const b2Shape* shapeA, int32_t childA, const b2Shape* shapeB, int32_t childB, const b2Pose& xfA,
                     const b2Pose& xfB)
{
    b2GjkInput input;
    input.proxyA.Set(shapeA, childA);
    input.proxyB.Set(shapeB, childB);
    input.transformA = xfA;
    input.transformB = xfB;
    input.useRadii = true;
    b2GjkCache cache;
    b2GjkOutput output;
    b2ShapeDistance(&output, &cache, input);
    // The distance is 0 as soon as the rounded shapes touch, so the small limit also accepts gaps
    // narrower than itself.
    return output.distance < b2_overlapDistance;
}
