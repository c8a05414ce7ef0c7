/*
 * Brings one contact up to date with the poses of its two bodies. Update keeps the old manifold,
 * recomputes touching by an overlap test for sensors or by the kind's Evaluate otherwise, and then
 * carries impulses over by feature key. The touching flag is read before it is rewritten, and
 * comparing both states decides the waking and the begin and end calls.
 */
#include "Runtime/Physics2D/Solver/b2Contact.h"

#include <cmath>

#include "Runtime/Physics2D/Solver/b2Distance.h"
#include "Runtime/Physics2D/Solver/b2PhysicsBody.h"
#include "Runtime/Physics2D/Solver/b2WorldCallbacks.h"

// Friction 0.25 against 1.0 gives 0.5, and a zero on either side gives zero. Neither input may be
// negative alone, as the root would be NaN.
float b2MixFriction(float frictionA, float frictionB)
{
    return std::sqrt(frictionA * frictionB);
}

float b2MixRestitution(float restitutionA, float restitutionB)
{
    return restitutionA > restitutionB ? restitutionA : restitutionB;
}

// The materials are mixed only here. Update refreshes the radii but not the friction or
// restitution, so later changes to a shape do not reach an existing contact through it.
b2Contact::b2Contact(b2BodyShape* shapeA, int32_t indexA, b2BodyShape* shapeB, int32_t indexB)
    : m_Flags(kEnabledFlag), m_ShapeA(shapeA), m_ShapeB(shapeB), m_IndexA(indexA), m_IndexB(indexB),
      m_Friction(b2MixFriction(shapeA->m_Friction, shapeB->m_Friction)),
      m_Restitution(b2MixRestitution(shapeA->m_Restitution, shapeB->m_Restitution))
{
    m_Manifold.radiusA = shapeA->m_Shape->m_Radius;
    m_Manifold.radiusB = shapeB->m_Shape->m_Radius;
}

// Create and Destroy live beside the kinds and their table, in b2ContactKinds.cpp.

void b2Contact::Update(b2ContactListener* listener)
{
    // Evaluate overwrites m_Manifold, so this copy is the only source of the old impulses and of
    // what PreSolve receives.
    const b2ContactManifold oldManifold = m_Manifold;
    // A SetEnabled(false) from a listener therefore lasts until the next Update, unless
    // kDisabledUntilEndFlag is set.
    if ((m_Flags & kDisabledUntilEndFlag) == 0)
        m_Flags |= kEnabledFlag;
    const bool wasTouching = (m_Flags & kTouchingFlag) != 0;

    const bool sensor = m_ShapeA->m_Sensor || m_ShapeB->m_Sensor;
    b2PhysicsBody* bodyA = m_ShapeA->m_Body;
    b2PhysicsBody* bodyB = m_ShapeB->m_Body;
    const b2Pose& xfA = bodyA->m_Xf;
    const b2Pose& xfB = bodyB->m_Xf;

    bool touching;
    if (sensor)
    {
        touching = b2ShapesOverlap(m_ShapeA->m_Shape, m_IndexA, m_ShapeB->m_Shape, m_IndexB, xfA, xfB);
        // A sensor never keeps points, and as the waking sits in the other branch, it does not
        // wake bodies either.
        m_Manifold.pointCount = 0;
    }
    else
    {
        m_Manifold.radiusA = m_ShapeA->m_Shape->m_Radius;
        m_Manifold.radiusB = m_ShapeB->m_Shape->m_Radius;
        Evaluate(&m_Manifold, xfA, xfB);
        touching = m_Manifold.pointCount > 0;

        // Points that kept their features keep their impulses for the warm start.
        for (int32_t i = 0; i < m_Manifold.pointCount; ++i)
        {
            b2ManifoldEntry& point = m_Manifold.points[i];
            // A point whose key is new starts from zero instead of from a value left in that slot.
            point.normalImpulse = 0.0f;
            point.tangentImpulse = 0.0f;
            const uint32_t key = point.id.GetKey();
            for (int32_t j = 0; j < oldManifold.pointCount; ++j)
            {
                if (oldManifold.points[j].id.GetKey() == key)
                {
                    point.normalImpulse = oldManifold.points[j].normalImpulse;
                    point.tangentImpulse = oldManifold.points[j].tangentImpulse;
                    break;
                }
            }
        }
        if (touching != wasTouching)
        {
            bodyA->SetAwake(true);
            bodyB->SetAwake(true);
        }
    }

    // Written before the callbacks, so IsTouching already gives the new state inside them.
    m_Flags = touching ? (m_Flags | kTouchingFlag) : (m_Flags & ~kTouchingFlag);

    if (listener != nullptr)
    {
        if (!wasTouching && touching)
            listener->BeginContact(this);
        if (wasTouching && !touching)
            listener->EndContact(this);
        if (!sensor && touching)
            listener->PreSolve(this, &oldManifold);
    }
}
