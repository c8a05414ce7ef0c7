#pragma once

#include <cstdint>

#include "Runtime/Physics2D/Solver/b2BoundsTree.h"
#include "Runtime/Physics2D/Solver/b2Math.h"
#include "Runtime/Physics2D/Solver/b2Shape.h"

class b2BodyShape;
class b2PhysicsBody;
class b2PhysicsWorld;
class b2ProxyBroadPhase;
struct b2ContactLink;
struct b2JointLink;

enum b2PhysicsBodyType : int32_t
{
    b2_staticBody = 0,
    b2_kinematicBody = 1,
    b2_dynamicBody = 2,
};

struct b2PhysicsBodyDef
{
    b2PhysicsBodyType type = b2_staticBody;
    b2Vector2 position;
    float angle = 0.0f;
    b2Vector2 linearVelocity;
    float angularVelocity = 0.0f;
    float linearDamping = 0.0f;
    float angularDamping = 0.0f;
    bool allowSleep = true;
    bool awake = true;
    bool fixedRotation = false;
    bool bullet = false;
    bool active = true;
    void* userData = nullptr;
    float gravityScale = 1.0f;
};

// What the owning rigid body decides about a dynamic body's mass: the shapes give the geometry, the owner
// the mass, an explicit inertia or centre, and whether rotation is frozen. A body without one keeps the
// shapes' mass and inertia and its own fixed-rotation flag.
class b2BodyMassSource
{
public:
    virtual ~b2BodyMassSource() = default;
    virtual bool UsesAutoMass() const = 0;
    virtual float GetMass() const = 0;
    // Automatic mass: the clamped shape mass becomes the owner's.
    virtual void SetAutoMass(float mass) = 0;
    virtual bool GetExplicitInertia(float* inertia) const = 0;
    virtual bool GetExplicitCenterOfMass(b2Vector2* center) const = 0;
    virtual bool FreezesRotation() const = 0;
    // Last step of every mass reset: the owner fits what depends on the centre of mass.
    virtual void MassWasReset() {}
};

struct b2ShapeFilter
{
    uint16_t categoryBits = 0x0001;
    uint16_t maskBits = 0xFFFF;
    int16_t groupIndex = 0;
};

struct b2BodyShapeDef
{
    const b2Shape* shape = nullptr; // cloned
    void* userData = nullptr;
    float friction = 0.0f;
    float restitution = 0.0f;
    float density = 0.0f;
    bool sensor = false;
    b2ShapeFilter filter;
};

// One child of a body shape in the broad phase; the proxy's user data.
struct b2ShapeProxy
{
    b2Bounds box;
    b2BodyShape* shape = nullptr;
    int32_t childIndex = 0;
    int32_t proxyId = b2_nullNode;
};

// A shape on a body with its material, filter and one proxy per child while the body is active. A default
// one (no body, no shape) serves the queries as a free-standing probe.
class b2BodyShape
{
public:
    void Create(b2PoolAllocator* allocator, b2PhysicsBody* body, const b2BodyShapeDef& def);
    void Destroy(b2PoolAllocator* allocator);
    void CreateProxies(b2ProxyBroadPhase* broadPhase, const b2Pose& xf);
    void DestroyProxies(b2ProxyBroadPhase* broadPhase);
    // Covers both poses and moves the proxies by the displacement between them.
    void Synchronize(b2ProxyBroadPhase* broadPhase, const b2Pose& xf1, const b2Pose& xf2);
    // The filtering inputs changed: the body's contacts on this shape are checked again and the refused
    // pairs offered again.
    void Refilter();

    b2PhysicsBody* GetBody() const { return m_Body; }
    b2BodyShape* GetNext() const { return m_Next; }
    const b2Shape* GetShape() const { return m_Shape; }
    bool IsSensor() const { return m_Sensor; }

    b2MassProperties m_CachedMass;
    float m_Density = 0.0f;
    b2BodyShape* m_Next = nullptr;
    b2PhysicsBody* m_Body = nullptr;
    b2Shape* m_Shape = nullptr;
    float m_Friction = 0.0f;
    float m_Restitution = 0.0f;
    b2ShapeProxy* m_Proxies = nullptr;
    int32_t m_ProxyCount = 0;
    b2ShapeFilter m_Filter;
    bool m_Sensor = false;
    void* m_UserData = nullptr;
};

// A rigid body: pose, sweep for continuous collision, velocities, accumulated force and torque, mass, and
// the lists that tie it to shapes, joints and contacts. Made and destroyed only by its world; structural
// changes are ignored while the world steps.
class b2PhysicsBody
{
public:
    enum Flags : uint16_t
    {
        kIslandFlag = 0x01,
        kAwakeFlag = 0x02,
        kAutoSleepFlag = 0x04,
        kBulletFlag = 0x08,
        kFixedRotationFlag = 0x10,
        kActiveFlag = 0x20,
    };

    // Null while the world is locked.
    b2BodyShape* CreateShape(const b2BodyShapeDef& def, bool resetMass);
    void DestroyShape(b2BodyShape* shape, bool resetMass);
    void RecomputeMass();
    // Teleports without waking; the next contact search finds new partners.
    void SetPose(const b2Vector2& position, float angle);
    void SetType(b2PhysicsBodyType type);
    // A static body, or any body put to sleep, ends still and asleep.
    void SetAwake(bool flag)
    {
        if (flag && m_Type != b2_staticBody)
        {
            if ((m_Flags & kAwakeFlag) == 0)
            {
                m_Flags |= kAwakeFlag;
                m_SleepTime = 0.0f;
            }
            return;
        }
        m_Flags &= ~kAwakeFlag;
        m_SleepTime = 0.0f;
        m_LinearVelocity = {};
        m_AngularVelocity = 0.0f;
        m_Force = {};
        m_Torque = 0.0f;
    }
    void SetActive(bool flag);
    void SetFixedRotation(bool flag);
    void SetBullet(bool flag) { SetFlag(kBulletFlag, flag); }
    // A body no longer allowed to sleep is woken.
    void SetSleepingAllowed(bool flag)
    {
        SetFlag(kAutoSleepFlag, flag);
        if (!flag)
            SetAwake(true);
    }
    void SetMassSource(b2BodyMassSource* source) { m_MassSource = source; }
    // The shapes' proxies over the sweep from the start of the step to now.
    void SynchronizeShapes();
    bool ShouldCollide(const b2PhysicsBody* other) const;
    // Moves the start of the sweep to fraction alpha and the body there.
    void Advance(float alpha);
    void SynchronizeTransform()
    {
        m_Xf.q.Set(m_Sweep.a);
        m_Xf.p = m_Sweep.c - b2Rotate(m_Xf.q, m_Sweep.localCenter);
    }

    b2PhysicsBodyType GetType() const { return m_Type; }
    bool IsAwake() const { return (m_Flags & kAwakeFlag) != 0; }
    bool IsActive() const { return (m_Flags & kActiveFlag) != 0; }
    bool IsBullet() const { return (m_Flags & kBulletFlag) != 0; }
    bool IsFixedRotation() const { return (m_Flags & kFixedRotationFlag) != 0; }
    const b2Pose& GetPose() const { return m_Xf; }
    const b2Vector2& GetPosition() const { return m_Xf.p; }
    float GetAngle() const { return m_Sweep.a; }
    const b2Vector2& GetLocalCenter() const { return m_Sweep.localCenter; }
    float GetMass() const { return m_Mass; }
    float GetInertia() const { return m_I; }
    b2BodyShape* GetShapeList() const { return m_ShapeList; }
    b2ContactLink* GetContactList() const { return m_ContactList; }
    b2JointLink* GetJointList() const { return m_JointList; }
    b2PhysicsBody* GetNext() const { return m_Next; }
    b2PhysicsWorld* GetWorld() const { return m_World; }

    b2PhysicsBodyType m_Type;
    uint16_t m_Flags = 0;
    int32_t m_IslandIndex = 0;
    b2Pose m_Xf;
    b2MotionSweep m_Sweep;
    b2Vector2 m_LinearVelocity;
    float m_AngularVelocity;
    b2Vector2 m_Force;
    float m_Torque = 0.0f;
    b2PhysicsWorld* m_World;
    b2PhysicsBody* m_Prev = nullptr;
    b2PhysicsBody* m_Next = nullptr;
    b2BodyShape* m_ShapeList = nullptr;
    int32_t m_ShapeCount = 0;
    b2JointLink* m_JointList = nullptr;
    b2ContactLink* m_ContactList = nullptr;
    float m_Mass = 0.0f;
    float m_InvMass = 0.0f;
    float m_I = 0.0f;
    float m_InvI = 0.0f;
    float m_LinearDamping;
    float m_AngularDamping;
    float m_GravityScale;
    float m_SleepTime = 0.0f;
    void* m_UserData;
    b2BodyMassSource* m_MassSource = nullptr;

private:
    friend class b2PhysicsWorld;
    b2PhysicsBody(const b2PhysicsBodyDef& def, b2PhysicsWorld* world);
    ~b2PhysicsBody() = default;
    b2PhysicsBody(const b2PhysicsBody&) = delete;
    b2PhysicsBody& operator=(const b2PhysicsBody&) = delete;

    void SetFlag(uint16_t flag, bool on) { m_Flags = uint16_t(on ? (m_Flags | flag) : (m_Flags & ~flag)); }
    // Destroys every contact in the contact list.
    void DestroyContacts();
};
