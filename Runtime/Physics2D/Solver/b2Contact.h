#pragma once

#include <cstdint>

#include "Runtime/Physics2D/Solver/b2Collision.h"

class b2BodyShape;
class b2Contact;
class b2ContactListener;
class b2PhysicsBody;
class b2PoolAllocator;

// One contact's entry in a body's contact list.
struct b2ContactLink
{
    b2PhysicsBody* other = nullptr;
    b2Contact* contact = nullptr;
    b2ContactLink* prev = nullptr;
    b2ContactLink* next = nullptr;
};

// A pair of body-shape children whose fat boxes overlap: its manifold, the mixed material and the points'
// impulses carried from step to step. Made only through Create, by shape-type pair; every kind has this
// size, so all contacts share one block-allocator class.
class b2Contact
{
public:
    enum Flags : uint32_t
    {
        kIslandFlag = 0x01,
        kTouchingFlag = 0x02,
        kEnabledFlag = 0x04,
        kFilterFlag = 0x08,
        kToiFlag = 0x20,
        kDisabledUntilEndFlag = 0x40,
    };

    // Null when the two shape types have no contact kind. The kind may exchange A and B, so read the
    // shapes back from the contact.
    static b2Contact* Create(b2BodyShape* shapeA, int32_t indexA, b2BodyShape* shapeB, int32_t indexB,
                             b2PoolAllocator* allocator);
    // Wakes both bodies first when the pair had points.
    static void Destroy(b2Contact* contact, b2PoolAllocator* allocator);

    virtual void Evaluate(b2ContactManifold* manifold, const b2Pose& xfA, const b2Pose& xfB) = 0;
    virtual ~b2Contact() = default;

    // New manifold (impulses kept by feature key), touching flag and the listener's begin, end and pre-solve.
    void Update(b2ContactListener* listener);

    bool IsTouching() const { return (m_Flags & kTouchingFlag) != 0; }
    bool IsEnabled() const { return (m_Flags & kEnabledFlag) != 0; }
    void SetEnabled(bool flag) { m_Flags = flag ? (m_Flags | kEnabledFlag) : (m_Flags & ~kEnabledFlag); }
    b2BodyShape* GetShapeA() const { return m_ShapeA; }
    b2BodyShape* GetShapeB() const { return m_ShapeB; }
    b2Contact* GetNext() const { return m_Next; }
    const b2ContactManifold& GetManifold() const { return m_Manifold; }

    uint32_t m_Flags;
    // For the kinds; every contact is made through Create.
    b2Contact(b2BodyShape* shapeA, int32_t indexA, b2BodyShape* shapeB, int32_t indexB);
    b2Contact(const b2Contact&) = delete;
    b2Contact& operator=(const b2Contact&) = delete;

    b2Contact* m_Prev = nullptr;
    b2Contact* m_Next = nullptr;
    b2ContactLink m_NodeA;
    b2ContactLink m_NodeB;
    b2BodyShape* m_ShapeA;
    b2BodyShape* m_ShapeB;
    int32_t m_IndexA;
    int32_t m_IndexB;
    b2ContactManifold m_Manifold;
    int32_t m_ToiCount = 0;
    float m_Toi = 1.0f;
    float m_Friction;
    float m_Restitution;
    float m_TangentSpeed = 0.0f;
};

// The materials' mix: friction by geometric mean, restitution by the larger.
float b2MixFriction(float frictionA, float frictionB);
float b2MixRestitution(float restitutionA, float restitutionB);
