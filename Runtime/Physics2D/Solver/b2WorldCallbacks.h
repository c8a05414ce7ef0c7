#pragma once

#include <cstdint>

#include "Runtime/Physics2D/Solver/b2Collision.h"

class b2BodyShape;
class b2Contact;
struct b2ShapeProxy;

// The impulses the solver applied at a contact's points in the last step.
struct b2ImpulseReport
{
    float normalImpulses[b2_maxManifoldPoints] = {};
    float tangentImpulses[b2_maxManifoldPoints] = {};
    int32_t count = 0;
};

// Decides which shape pairs may make contacts. The default: a shared non-zero group collides when positive
// and never when negative; otherwise each side's mask must take the other's category.
class b2ContactFilter
{
public:
    virtual ~b2ContactFilter() = default;
    virtual bool ShouldCollide(b2BodyShape* shapeA, b2BodyShape* shapeB);
};

// Told of contact events inside the step, while the world is locked: record them, change nothing.
class b2ContactListener
{
public:
    virtual ~b2ContactListener() = default;
    virtual void BeginContact(b2Contact*) {}
    virtual void EndContact(b2Contact*) {}
    virtual void PreSolve(b2Contact*, const b2ContactManifold*) {}
    virtual void PostSolve(b2Contact*, const b2ImpulseReport*) {}
};

class b2QueryCallback
{
public:
    virtual ~b2QueryCallback() = default;
    // False ends the query.
    virtual bool ReportShape(b2BodyShape* shape) = 0;
};

class b2RayCastCallback
{
public:
    virtual ~b2RayCastCallback() = default;
    // The new maximum fraction: the hit's fraction clips the ray, 1 keeps it whole, 0 stops the cast and a
    // negative value ignores this shape.
    virtual float ReportShape(b2BodyShape* shape, const b2Vector2& point, const b2Vector2& normal, float fraction) = 0;
};

class b2QueryProxyCallback
{
public:
    virtual ~b2QueryProxyCallback() = default;
    // False ends the query.
    virtual bool ReportProxy(b2ShapeProxy* proxy) = 0;
};

b2ContactFilter* b2GetDefaultContactFilter();
b2ContactListener* b2GetDefaultContactListener();
