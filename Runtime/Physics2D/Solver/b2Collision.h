#pragma once

#include <cstdint>

#include "Runtime/Physics2D/Solver/b2Math.h"

class b2CircleShape;
class b2EdgeShape;
class b2PolygonShape;

// Which features of the two shapes made a contact point, so that the solver finds its impulses again
// the next step.
struct b2FeaturePair
{
    enum Type : uint8_t
    {
        kVertex = 0,
        kFace = 1,
    };

    uint8_t indexA = 0;
    uint8_t indexB = 0;
    uint8_t typeA = 0;
    uint8_t typeB = 0;

    // indexA, indexB, typeA, typeB from the lowest byte up.
    uint32_t GetKey() const
    {
        return uint32_t{indexA} | (uint32_t{indexB} << 8) | (uint32_t{typeA} << 16) | (uint32_t{typeB} << 24);
    }
    // The same features with the shapes' roles exchanged.
    b2FeaturePair Swapped() const { return {indexB, indexA, typeB, typeA}; }
};

struct b2ManifoldEntry
{
    b2Vector2 localPoint;
    float normalImpulse = 0.0f;
    float tangentImpulse = 0.0f;
    b2FeaturePair id;
};

// Up to two contact points in the bodies' own frames. circles: localPoint is the point on A,
// points[0].localPoint the point on B. faceA: localNormal and localPoint give the reference face on A, the
// points are B's. faceB: the same with A and B exchanged.
struct b2ContactManifold
{
    enum Type : int32_t
    {
        kCircles = 0,
        kFaceA = 1,
        kFaceB = 2,
    };

    b2ManifoldEntry points[b2_maxManifoldPoints];
    b2Vector2 localNormal;
    b2Vector2 localPoint;
    Type type = kCircles;
    int32_t pointCount = 0;
    // Set by the contact from its shapes; the collide functions leave them alone.
    float radiusA = 0.0f;
    float radiusB = 0.0f;
};

// The manifold in world space: the normal from A to B, each point midway between the two surfaces and its
// separation, negative when penetrating.
struct b2WorldContactManifold
{
    void Initialize(const b2ContactManifold& manifold, const b2Pose& xfA, float radiusA, const b2Pose& xfB,
                    float radiusB);

    b2Vector2 normal;
    b2Vector2 points[b2_maxManifoldPoints];
    float separations[b2_maxManifoldPoints] = {};
};

struct b2ClippedVertex
{
    b2Vector2 v;
    b2FeaturePair id;
};

// Every collide function starts by emptying the manifold; no contact leaves it empty.
void b2CircleVsCircle(b2ContactManifold* manifold, const b2CircleShape& circleA, const b2Pose& xfA,
                      const b2CircleShape& circleB, const b2Pose& xfB);
void b2PolygonVsCircle(b2ContactManifold* manifold, const b2PolygonShape& polygonA, const b2Pose& xfA,
                       const b2CircleShape& circleB, const b2Pose& xfB);
void b2EdgeVsCircle(b2ContactManifold* manifold, const b2EdgeShape& edgeA, const b2Pose& xfA,
                    const b2CircleShape& circleB, const b2Pose& xfB);
void b2EdgeVsPolygon(b2ContactManifold* manifold, const b2EdgeShape& edgeA, const b2Pose& xfA,
                     const b2PolygonShape& polygonB, const b2Pose& xfB);
void b2PolygonVsPolygon(b2ContactManifold* manifold, const b2PolygonShape& polygonA, const b2Pose& xfA,
                        const b2PolygonShape& polygonB, const b2Pose& xfB);
// Either polygon may be the segment polygon standing for a capsule, an edge or a chain segment. The side
// planes are not widened by the radius, so contacts stay within the reference segment's ends.
void b2CapsuleVsCapsule(b2ContactManifold* manifold, const b2PolygonShape& polygonA, const b2Pose& xfA,
                        const b2PolygonShape& polygonB, const b2Pose& xfB);

// Keeps the part of the segment in[0]–in[1] behind the plane normal·x = offset; returns the points written.
int32_t b2ClipSegmentByPlane(b2ClippedVertex out[2], const b2ClippedVertex in[2], const b2Vector2& normal, float offset,
                             int32_t vertexIndexA);
// The largest separation of polygon 2 from a face of polygon 1, and that face.
float b2MaxEdgeSeparation(int32_t* edgeIndex, const b2PolygonShape& poly1, const b2Pose& xf1,
                          const b2PolygonShape& poly2, const b2Pose& xf2);
// The face of polygon 2 most against polygon 1's face edge1, in world space.
void b2IncidentEdge(b2ClippedVertex c[2], const b2PolygonShape& poly1, const b2Pose& xf1, int32_t edge1,
                    const b2PolygonShape& poly2, const b2Pose& xf2);
