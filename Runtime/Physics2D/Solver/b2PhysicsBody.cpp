/*
 * Keeps a body's shapes, proxies, mass, pose and contacts in agreement while it is edited or
 * stepped. Shapes live in a linked list on the body, and their proxies are in the broad phase just
 * while the body is active. Edits that affect mass end in RecomputeMass, which sums the shapes and
 * lets the mass source overrule the result. The transform describes the origin and the sweep the
 * centre of mass, so both must be written together. CreateShape, DestroyShape, SetPose and SetType
 * do nothing while the world is locked.
 */
#include "Runtime/Physics2D/Solver/b2PhysicsBody.h"

#include <algorithm>

#include "Runtime/Physics2D/Solver/b2CapsuleShape.h"
#include "Runtime/Physics2D/Solver/b2CircleShape.h"
#include "Runtime/Physics2D/Solver/b2Contact.h"
#include "Runtime/Physics2D/Solver/b2EdgeShape.h"
#include "Runtime/Physics2D/Solver/b2Joint.h"
#include "Runtime/Physics2D/Solver/b2PhysicsWorld.h"
#include "Runtime/Physics2D/Solver/b2PolygonShape.h"

namespace
{
constexpr float kMinAutoMass = 0.0001f;
constexpr float kMaxAutoMass = 1000000.0f;

// The allocator needs the size of the concrete class when memory is returned. A new shape type
// needs a case here, because Destroy frees a shape only for a size above 0.
int32_t ShapeSize(b2ShapeType type)
{
    switch (type)
    {
    case b2_circleShape:
        return sizeof(b2CircleShape);
    case b2_edgeShape:
        return sizeof(b2EdgeShape);
    case b2_polygonShape:
        return sizeof(b2PolygonShape);
    case b2_capsuleShape:
        return sizeof(b2CapsuleShape);
    default:
        return 0;
    }
}
} // namespace

void b2BodyShape::Create(b2PoolAllocator* allocator, b2PhysicsBody* body, const b2BodyShapeDef& def)
{
    m_UserData = def.userData;
    m_Friction = def.friction;
    m_Restitution = def.restitution;
    m_Filter = def.filter;
    m_Sensor = def.sensor;
    m_Density = def.density;
    m_Next = nullptr;
    m_Body = body;
    // The body shape owns this clone, so the caller's shape may go out of scope after the call.
    m_Shape = def.shape->Clone(allocator);

    const int32_t childCount = m_Shape->GetChildCount();
    m_Proxies = static_cast<b2ShapeProxy*>(allocator->Allocate(int32_t(childCount * sizeof(b2ShapeProxy))));
    for (int32_t i = 0; i < childCount; ++i)
        new (&m_Proxies[i]) b2ShapeProxy();
    // The array has room for every child, but the count stays 0 until the proxies are in the broad
    // phase.
    m_ProxyCount = 0;
    m_CachedMass = {};
}

// The proxies must have left the broad phase before this, since it holds pointers into the array
// freed here.
void b2BodyShape::Destroy(b2PoolAllocator* allocator)
{
    // Read before the shape is destroyed, as it gives the size of the proxy array.
    const int32_t childCount = m_Shape->GetChildCount();
    allocator->Free(m_Proxies, int32_t(childCount * sizeof(b2ShapeProxy)));
    m_Proxies = nullptr;

    const int32_t size = ShapeSize(m_Shape->m_Type);
    if (size > 0)
    {
        m_Shape->~b2Shape();
        allocator->Free(m_Shape, size);
    }
    m_Shape = nullptr;
}

void b2BodyShape::CreateProxies(b2ProxyBroadPhase* broadPhase, const b2Pose& xf)
{
    m_ProxyCount = m_Shape->GetChildCount();
    for (int32_t i = 0; i < m_ProxyCount; ++i)
    {
        b2ShapeProxy& proxy = m_Proxies[i];
        m_Shape->ComputeAABB(&proxy.box, xf, i);
        // The broad phase keeps the proxy's address as user data, so the array must not be moved
        // while proxies exist.
        proxy.proxyId = broadPhase->CreateProxy(proxy.box, &proxy);
        proxy.shape = this;
        proxy.childIndex = i;
    }
}

void b2BodyShape::DestroyProxies(b2ProxyBroadPhase* broadPhase)
{
    for (int32_t i = 0; i < m_ProxyCount; ++i)
    {
        broadPhase->DestroyProxy(m_Proxies[i].proxyId);
        m_Proxies[i].proxyId = b2_nullNode;
    }
    // With the count at 0, a further call or a Synchronize finds nothing to touch.
    m_ProxyCount = 0;
}

void b2BodyShape::Synchronize(b2ProxyBroadPhase* broadPhase, const b2Pose& xf1, const b2Pose& xf2)
{
    for (int32_t i = 0; i < m_ProxyCount; ++i)
    {
        b2ShapeProxy& proxy = m_Proxies[i];
        b2Bounds box1, box2;
        m_Shape->ComputeAABB(&box1, xf1, proxy.childIndex);
        m_Shape->ComputeAABB(&box2, xf2, proxy.childIndex);
        // The box covers both ends of the movement: one spanning 0 to 1 in x that moves by 2
        // becomes 0 to 3, so a fast shape does not skip a partner in between.
        proxy.box.Combine(box1, box2);
        broadPhase->MoveProxy(proxy.proxyId, proxy.box, xf2.p - xf1.p);
    }
}

void b2BodyShape::Refilter()
{
    // A free-standing probe has neither contacts nor proxies to update.
    if (m_Body == nullptr)
        return;
    for (b2ContactLink* link = m_Body->m_ContactList; link != nullptr; link = link->next)
    {
        b2Contact* contact = link->contact;
        if (contact->m_ShapeA == this || contact->m_ShapeB == this)
            contact->m_Flags |= b2Contact::kFilterFlag;
    }
    b2ProxyBroadPhase& broadPhase = m_Body->m_World->m_ContactManager.m_BroadPhase;
    for (int32_t i = 0; i < m_ProxyCount; ++i)
        broadPhase.MarkProxyMoved(m_Proxies[i].proxyId);
}

b2PhysicsBody::b2PhysicsBody(const b2PhysicsBodyDef& def, b2PhysicsWorld* world)
    : m_Type(def.type), m_LinearVelocity(def.linearVelocity), m_AngularVelocity(def.angularVelocity), m_World(world),
      m_LinearDamping(def.linearDamping), m_AngularDamping(def.angularDamping), m_GravityScale(def.gravityScale),
      m_UserData(def.userData)
{
    if (def.bullet)
        m_Flags |= kBulletFlag;
    if (def.fixedRotation)
        m_Flags |= kFixedRotationFlag;
    if (def.allowSleep)
        m_Flags |= kAutoSleepFlag;
    if (def.awake)
        m_Flags |= kAwakeFlag;
    if (def.active)
        m_Flags |= kActiveFlag;

    // Start and end of the sweep agree, so a new body has no movement to sweep. The local centre
    // is still zero here, which lets the centre of mass equal the origin.
    m_Xf.p = def.position;
    m_Xf.q.Set(def.angle);
    m_Sweep.c0 = m_Xf.p;
    m_Sweep.c = m_Xf.p;
    m_Sweep.a0 = def.angle;
    m_Sweep.a = def.angle;
    m_Sweep.t0 = 0.0f;

    // A dynamic body starts with the mass it has without massive shapes (1), not 0: a shape without density
    // does not recompute the mass, and an inverse mass of 0 would leave the body immovable, falling through
    // whatever it lands on.
    if (m_Type == b2_dynamicBody)
        RecomputeMass();
}

b2BodyShape* b2PhysicsBody::CreateShape(const b2BodyShapeDef& def, bool resetMass)
{
    if (m_World->IsLocked())
        return nullptr;

    b2PoolAllocator* allocator = &m_World->m_BlockAllocator;
    b2BodyShape* shape = new (allocator->Allocate(sizeof(b2BodyShape))) b2BodyShape();
    shape->Create(allocator, this, def);
    // An inactive body gets its proxies later, from SetActive.
    if (IsActive())
        shape->CreateProxies(&m_World->m_ContactManager.m_BroadPhase, m_Xf);

    shape->m_Next = m_ShapeList;
    m_ShapeList = shape;
    ++m_ShapeCount;
    shape->m_Body = this;

    // A shape without density adds nothing to the sums, so the present mass stands.
    if (resetMass && shape->m_Density > 0.0f)
        RecomputeMass();

    m_World->m_Flags |= b2PhysicsWorld::kNewShapeFlag;
    return shape;
}

void b2PhysicsBody::DestroyShape(b2BodyShape* shape, bool resetMass)
{
    if (m_World->IsLocked())
        return;

    // Walking the address of each link lets the first shape be unlinked like the others, without a
    // special case.
    for (b2BodyShape** node = &m_ShapeList; *node != nullptr; node = &(*node)->m_Next)
    {
        if (*node == shape)
        {
            *node = shape->m_Next;
            break;
        }
    }

    b2ContactLink* link = m_ContactList;
    while (link != nullptr)
    {
        b2Contact* contact = link->contact;
        // Step on before the contact is destroyed, because its link goes with it.
        link = link->next;
        if (contact->m_ShapeA == shape || contact->m_ShapeB == shape)
            m_World->m_ContactManager.Destroy(contact);
    }

    b2PoolAllocator* allocator = &m_World->m_BlockAllocator;
    // Contacts first, then proxies, then the shape: each refers to the one after it, so its memory
    // is freed last.
    if (IsActive())
        shape->DestroyProxies(&m_World->m_ContactManager.m_BroadPhase);
    shape->Destroy(allocator);
    shape->m_Next = nullptr;
    shape->m_Body = nullptr;
    shape->~b2BodyShape();
    allocator->Free(shape, sizeof(b2BodyShape));
    --m_ShapeCount;

    if (resetMass)
        RecomputeMass();
}

// Sums mass, centre and inertia over the shapes about the body origin, applies what the mass
// source decides, and then moves the centre of mass while the origin stays put. Each call starts
// from zero, so repeated calls do not add up.
void b2PhysicsBody::RecomputeMass()
{
    m_Mass = 0.0f;
    m_InvMass = 0.0f;
    m_I = 0.0f;
    m_InvI = 0.0f;
    m_Sweep.localCenter = {};

    // Static and kinematic bodies keep an inverse mass and inertia of 0, so impulses cannot move
    // them, and their centre of mass is the origin.
    if (m_Type != b2_dynamicBody)
    {
        m_Sweep.c0 = m_Xf.p;
        m_Sweep.c = m_Xf.p;
        m_Sweep.a0 = m_Sweep.a;
        if (m_MassSource != nullptr)
            m_MassSource->MassWasReset();
        return;
    }

    b2Vector2 localCenter;
    for (b2BodyShape* shape = m_ShapeList; shape != nullptr; shape = shape->m_Next)
    {
        if (shape->m_Density == 0.0f || shape->m_Sensor)
            continue;
        b2MassProperties massData;
        shape->m_Shape->ComputeMass(&massData, shape->m_Density);
        m_Mass += massData.mass;
        localCenter += massData.mass * massData.center;
        m_I += massData.I;
        shape->m_CachedMass = massData;
    }

    if (m_Mass > 0.0f)
    {
        // Turns the weighted sum into a centre: mass 1 at x 0 and mass 3 at x 4 sum to 12, and 12
        // / 4 puts it at 3.
        m_InvMass = 1.0f / m_Mass;
        localCenter *= m_InvMass;
    }
    else
    {
        m_Mass = 1.0f;
        m_InvMass = 1.0f;
    }

    b2BodyMassSource* owner = m_MassSource;
    if (owner != nullptr && owner->UsesAutoMass())
    {
        // Written back before GetMass is read below, so the owner's mass is the clamped one. The
        // centre was already divided by the unclamped mass and does not shift.
        m_Mass = std::min(std::max(m_Mass, kMinAutoMass), kMaxAutoMass);
        owner->SetAutoMass(m_Mass);
    }
    const float ownerMass = owner != nullptr ? owner->GetMass() : m_Mass;
    float explicitInertia = 0.0f;
    const bool hasExplicitInertia = owner != nullptr && owner->GetExplicitInertia(&explicitInertia);

    // The owner's rotation freeze decides the flag here at once rather than by setting it afterwards and
    // recomputing; the end state is the same.
    const bool fixedRotation = owner != nullptr ? owner->FreezesRotation() : IsFixedRotation();
    if (fixedRotation)
    {
        // Freezing rotation leaves the linear mass alone; the zero inverse inertia is what stops
        // torque from turning the body.
        m_Mass = ownerMass;
        m_InvMass = 1.0f / ownerMass;
        m_I = 0.0f;
        m_InvI = 0.0f;
    }
    else
    {
        if (m_I > 0.0f)
        {
            // The parallel axis theorem moves the inertia from the origin to the centre of mass,
            // then it is scaled to the owner's mass. Mass 2 centred at (3, 0) with inertia 22
            // gives 22 - 18 = 4, and an owner's mass of 1 halves that to 2.
            const float centerInertia = m_I - m_Mass * b2Dot(localCenter, localCenter);
            m_I = hasExplicitInertia ? explicitInertia : centerInertia * (ownerMass / m_Mass);
        }
        else
        {
            // Without massive shapes an inertia of 1 keeps the inverse below finite.
            m_I = hasExplicitInertia ? explicitInertia : 1.0f;
        }
        m_Mass = ownerMass;
        m_InvI = 1.0f / m_I;
        m_InvMass = 1.0f / m_Mass;
    }

    // Replaces the centre only after the inertia is settled, so the inertia is not shifted to the
    // explicit centre.
    b2Vector2 explicitCenter;
    if (owner != nullptr && owner->GetExplicitCenterOfMass(&explicitCenter))
        localCenter = explicitCenter;

    // Needed for the velocity correction: with spin 2, a centre moved by (1, 0) gains (0, 2).
    const b2Vector2 oldCenter = m_Sweep.c;
    m_Sweep.localCenter = localCenter;
    m_Sweep.c0 = b2Transform(m_Xf, m_Sweep.localCenter);
    m_Sweep.c = m_Sweep.c0;
    // Keeps the velocity of the body origin.
    m_LinearVelocity += b2Cross(m_AngularVelocity, m_Sweep.c - oldCenter);

    // Reached only when an owner disagrees with the flag. SetFixedRotation would call back into
    // this method, so the flag is written directly.
    if (fixedRotation != IsFixedRotation())
    {
        SetFlag(kFixedRotationFlag, fixedRotation);
        m_AngularVelocity = 0.0f;
    }
    if (owner != nullptr)
        owner->MassWasReset();
}

void b2PhysicsBody::SetPose(const b2Vector2& position, float angle)
{
    if (m_World->IsLocked())
        return;
    m_Xf.q.Set(angle);
    m_Xf.p = position;
    // Start and end of the sweep are set alike, so the jump is not taken for movement to be swept
    // through.
    m_Sweep.c = b2Transform(m_Xf, m_Sweep.localCenter);
    m_Sweep.a = angle;
    m_Sweep.c0 = m_Sweep.c;
    m_Sweep.a0 = angle;

    b2ProxyBroadPhase* broadPhase = &m_World->m_ContactManager.m_BroadPhase;
    // The same pose twice gives a displacement of 0 and a box around the new place alone.
    for (b2BodyShape* shape = m_ShapeList; shape != nullptr; shape = shape->m_Next)
        shape->Synchronize(broadPhase, m_Xf, m_Xf);
}

void b2PhysicsBody::SetType(b2PhysicsBodyType type)
{
    if (m_World->IsLocked() || m_Type == type)
        return;
    m_Type = type;
    RecomputeMass();

    if (m_Type == b2_staticBody)
    {
        m_LinearVelocity = {};
        m_AngularVelocity = 0.0f;
        // The sweep must be collapsed before the shapes are synchronized, or their boxes would
        // still cover the old movement.
        m_Sweep.a0 = m_Sweep.a;
        m_Sweep.c0 = m_Sweep.c;
        SynchronizeShapes();
    }

    // For a body that just became static this puts it to sleep instead.
    SetAwake(true);
    m_Force = {};
    m_Torque = 0.0f;
    // The contacts were accepted under the old type. Marking the proxies as moved below has the
    // pairs judged again.
    DestroyContacts();

    b2ProxyBroadPhase& broadPhase = m_World->m_ContactManager.m_BroadPhase;
    for (b2BodyShape* shape = m_ShapeList; shape != nullptr; shape = shape->m_Next)
        for (int32_t i = 0; i < shape->m_ProxyCount; ++i)
            broadPhase.MarkProxyMoved(shape->m_Proxies[i].proxyId);
}

void b2PhysicsBody::SetActive(bool flag)
{
    if (flag == IsActive())
        return;
    b2ProxyBroadPhase* broadPhase = &m_World->m_ContactManager.m_BroadPhase;
    if (flag)
    {
        m_Flags |= kActiveFlag;
        // Only proxies are made here; contacts follow when the world next looks for pairs.
        for (b2BodyShape* shape = m_ShapeList; shape != nullptr; shape = shape->m_Next)
            shape->CreateProxies(broadPhase, m_Xf);
    }
    else
    {
        m_Flags &= ~kActiveFlag;
        for (b2BodyShape* shape = m_ShapeList; shape != nullptr; shape = shape->m_Next)
            shape->DestroyProxies(broadPhase);
        DestroyContacts();
    }
}

void b2PhysicsBody::SetFixedRotation(bool flag)
{
    if (flag == IsFixedRotation())
        return;
    // The flag goes first because RecomputeMass reads it. With a mass source attached, the owner's
    // freeze decides and may set it back.
    SetFlag(kFixedRotationFlag, flag);
    m_AngularVelocity = 0.0f;
    RecomputeMass();
}

void b2PhysicsBody::SynchronizeShapes()
{
    // The transform holds just the current pose, so the one at the start of the step is rebuilt
    // from the sweep, going back from the centre of mass to the origin.
    b2Pose xf1;
    xf1.q.Set(m_Sweep.a0);
    xf1.p = m_Sweep.c0 - b2Rotate(xf1.q, m_Sweep.localCenter);

    b2ProxyBroadPhase* broadPhase = &m_World->m_ContactManager.m_BroadPhase;
    for (b2BodyShape* shape = m_ShapeList; shape != nullptr; shape = shape->m_Next)
        shape->Synchronize(broadPhase, xf1, m_Xf);
}

bool b2PhysicsBody::ShouldCollide(const b2PhysicsBody* other) const
{
    // Two static bodies are the only pair refused by type alone.
    if (m_Type == b2_staticBody && other->m_Type == b2_staticBody)
        return false;
    // One joint that forbids collision is enough, even if another between the same bodies allows
    // it.
    for (const b2JointLink* link = m_JointList; link != nullptr; link = link->next)
        if (link->other == other && !link->joint->m_CollideConnected)
            return false;
    return true;
}

void b2PhysicsBody::Advance(float alpha)
{
    m_Sweep.Advance(alpha);
    // The end of the sweep is pulled back to the advanced start, so the rest of the step's
    // movement is dropped.
    m_Sweep.c = m_Sweep.c0;
    m_Sweep.a = m_Sweep.a0;
    SynchronizeTransform();
}

void b2PhysicsBody::DestroyContacts()
{
    b2ContactLink* link = m_ContactList;
    while (link != nullptr)
    {
        // Saved first, because the link does not outlive its contact.
        b2ContactLink* next = link->next;
        m_World->m_ContactManager.Destroy(link->contact);
        link = next;
    }
    m_ContactList = nullptr;
}
