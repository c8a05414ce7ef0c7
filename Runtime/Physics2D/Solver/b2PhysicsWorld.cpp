#include "Runtime/Physics2D/Solver/b2PhysicsWorld.h"

#include <new>

#include "Runtime/Physics2D/Solver/b2Contact.h"
#include "Runtime/Physics2D/Solver/b2GearJoint.h"
#include "Runtime/Physics2D/Solver/b2Joint.h"
#include "Runtime/Physics2D/Solver/b2WorldCallbacks.h"

namespace
{
void UnlinkJoint(b2JointLink& link, b2PhysicsBody* body)
{
    if (link.prev != nullptr)
        link.prev->next = link.next;
    if (link.next != nullptr)
        link.next->prev = link.prev;
    if (&link == body->m_JointList)
        body->m_JointList = link.next;
    link.prev = nullptr;
    link.next = nullptr;
}

void PushJoint(b2JointLink& link, b2PhysicsBody* body)
{
    link.prev = nullptr;
    link.next = body->m_JointList;
    if (body->m_JointList != nullptr)
        body->m_JointList->prev = &link;
    body->m_JointList = &link;
}
} // namespace

b2PhysicsWorld::b2PhysicsWorld(const b2Vector2& gravity) : m_Gravity(gravity)
{
    m_ContactManager.m_Allocator = &m_BlockAllocator;
}

b2PhysicsWorld::~b2PhysicsWorld()
{
    // The broad phase goes away whole and the block allocator takes every remaining record with it; only
    // the shape clones are destroyed one by one.
    for (b2PhysicsBody* body = m_BodyList; body != nullptr; body = body->m_Next)
    {
        for (b2BodyShape* shape = body->m_ShapeList; shape != nullptr; shape = shape->m_Next)
        {
            shape->m_ProxyCount = 0;
            shape->Destroy(&m_BlockAllocator);
        }
    }
}

b2PhysicsBody* b2PhysicsWorld::CreateBody(const b2PhysicsBodyDef& def)
{
    if (IsLocked())
        return nullptr;
    b2PhysicsBody* body = new (m_BlockAllocator.Allocate(sizeof(b2PhysicsBody))) b2PhysicsBody(def, this);
    body->m_Prev = nullptr;
    body->m_Next = m_BodyList;
    if (m_BodyList != nullptr)
        m_BodyList->m_Prev = body;
    m_BodyList = body;
    ++m_BodyCount;
    return body;
}

void b2PhysicsWorld::DestroyBody(b2PhysicsBody* body)
{
    if (IsLocked())
        return;

    // From the head each time: a joint's destruction may take a gear on this body with it.
    while (body->m_JointList != nullptr)
        DestroyJoint(body->m_JointList->joint);

    body->DestroyContacts();

    b2BodyShape* shape = body->m_ShapeList;
    while (shape != nullptr)
    {
        b2BodyShape* next = shape->m_Next;
        shape->DestroyProxies(&m_ContactManager.m_BroadPhase);
        shape->Destroy(&m_BlockAllocator);
        shape->~b2BodyShape();
        m_BlockAllocator.Free(shape, sizeof(b2BodyShape));
        shape = next;
    }
    body->m_ShapeList = nullptr;
    body->m_ShapeCount = 0;

    if (body->m_Prev != nullptr)
        body->m_Prev->m_Next = body->m_Next;
    if (body->m_Next != nullptr)
        body->m_Next->m_Prev = body->m_Prev;
    if (body == m_BodyList)
        m_BodyList = body->m_Next;
    --m_BodyCount;
    body->~b2PhysicsBody();
    m_BlockAllocator.Free(body, sizeof(b2PhysicsBody));
}

b2Joint* b2PhysicsWorld::CreateJoint(const b2JointDef& def)
{
    if (IsLocked())
        return nullptr;
    b2Joint* joint = b2Joint::Create(def, &m_BlockAllocator);
    return joint != nullptr ? AddJoint(joint) : nullptr;
}

b2Joint* b2PhysicsWorld::AddJoint(b2Joint* joint)
{
    if (IsLocked())
        return nullptr;
    joint->m_Prev = nullptr;
    joint->m_Next = m_JointList;
    if (m_JointList != nullptr)
        m_JointList->m_Prev = joint;
    m_JointList = joint;
    ++m_JointCount;

    b2PhysicsBody* bodyA = joint->m_BodyA;
    b2PhysicsBody* bodyB = joint->m_BodyB;
    joint->m_EdgeA.joint = joint;
    joint->m_EdgeA.other = bodyB;
    PushJoint(joint->m_EdgeA, bodyA);
    joint->m_EdgeB.joint = joint;
    joint->m_EdgeB.other = bodyA;
    PushJoint(joint->m_EdgeB, bodyB);

    if (!joint->m_CollideConnected)
        RefilterContactsBetween(bodyA, bodyB);
    return joint;
}

void b2PhysicsWorld::DestroyJoint(b2Joint* joint)
{
    if (IsLocked())
        return;
    if (joint->m_Type == b2_revoluteJoint || joint->m_Type == b2_prismaticJoint)
    {
        b2Joint* other = m_JointList;
        while (other != nullptr)
        {
            b2Joint* next = other->m_Next;
            if (other->m_Type == b2_gearJoint && static_cast<b2GearJoint*>(other)->Drives(joint))
                DestroyJoint(other);
            other = next;
        }
    }
    const bool collideConnected = joint->m_CollideConnected;

    if (joint->m_Prev != nullptr)
        joint->m_Prev->m_Next = joint->m_Next;
    if (joint->m_Next != nullptr)
        joint->m_Next->m_Prev = joint->m_Prev;
    if (joint == m_JointList)
        m_JointList = joint->m_Next;

    b2PhysicsBody* bodyA = joint->m_BodyA;
    b2PhysicsBody* bodyB = joint->m_BodyB;
    bodyA->SetAwake(true);
    bodyB->SetAwake(true);
    UnlinkJoint(joint->m_EdgeA, bodyA);
    UnlinkJoint(joint->m_EdgeB, bodyB);

    b2Joint::Destroy(joint, &m_BlockAllocator);
    --m_JointCount;

    if (!collideConnected)
        RefilterContactsBetween(bodyA, bodyB);
}

void b2PhysicsWorld::RefilterContactsBetween(b2PhysicsBody* bodyA, b2PhysicsBody* bodyB)
{
    for (b2ContactLink* link = bodyB->m_ContactList; link != nullptr; link = link->next)
        if (link->other == bodyA)
            link->contact->m_Flags |= b2Contact::kFilterFlag;
}

void b2PhysicsWorld::QueryBounds(b2QueryCallback* callback, const b2Bounds& box) const
{
    const b2ProxyBroadPhase& broadPhase = m_ContactManager.m_BroadPhase;
    broadPhase.Query(
        [&](int32_t proxyId)
        { return callback->ReportShape(static_cast<b2ShapeProxy*>(broadPhase.GetUserData(proxyId))->shape); },
        box);
}

void b2PhysicsWorld::QueryProxies(b2QueryProxyCallback* callback, const b2Bounds& box) const
{
    const b2ProxyBroadPhase& broadPhase = m_ContactManager.m_BroadPhase;
    broadPhase.Query([&](int32_t proxyId)
                     { return callback->ReportProxy(static_cast<b2ShapeProxy*>(broadPhase.GetUserData(proxyId))); },
                     box);
}

void b2PhysicsWorld::RayCast(b2RayCastCallback* callback, const b2Vector2& point1, const b2Vector2& point2) const
{
    const b2ProxyBroadPhase& broadPhase = m_ContactManager.m_BroadPhase;
    b2RayInput input;
    input.p1 = point1;
    input.p2 = point2;
    input.maxFraction = 1.0f;
    broadPhase.RayCast(
        [&](const b2RayInput& subInput, int32_t proxyId)
        {
            const b2ShapeProxy* proxy = static_cast<b2ShapeProxy*>(broadPhase.GetUserData(proxyId));
            b2BodyShape* shape = proxy->shape;
            b2RayHit hit;
            if (!shape->m_Shape->RayCast(&hit, subInput, shape->m_Body->m_Xf, proxy->childIndex))
                return subInput.maxFraction;
            const float fraction = hit.fraction;
            const b2Vector2 point = (1.0f - fraction) * subInput.p1 + fraction * subInput.p2;
            return callback->ReportShape(shape, point, hit.normal, fraction);
        },
        input);
}
