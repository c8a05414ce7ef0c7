#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/DenseHashTable.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Interfaces/IPhysics2D.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Objects/ListNode.h"

class b2Joint;
class Collider2D;
class Object;
class Rigidbody2D;
struct TypeRecord;
namespace Vanto
{
class Component;
}

// A joint component as the manager tests it for breaking after each step. No component of this system
// links one; a joint kind derives from it and links `link` through Physics2DManager::LinkJoint.
class Joint2DBreakable
{
public:
    virtual ~Joint2DBreakable() = default;
    // +infinity: never breaks by force, or by torque.
    virtual float GetBreakForce() const = 0;
    virtual float GetBreakTorque() const = 0;
    // May be null.
    virtual b2Joint* GetCoreJoint() const = 0;
    // The core joint's reaction for a step of 1 / invDt, asked only while it exists.
    virtual Vector2f GetReactionForce(float invDt) const = 0;
    virtual float GetReactionTorque(float invDt) const = 0;
    virtual Vanto::Component& GetComponent() = 0;
    // Destroys the core joint and, when the component is live, makes it again (a body reset its pose).
    virtual void RecreateCoreJoint() = 0;

    ListNode<Joint2DBreakable> link{this};
};

// A component that is called once per fixed step after the poses were written back.
class FixedUpdate2DParticipant
{
public:
    virtual ~FixedUpdate2DParticipant() = default;
    // Null skips the call.
    virtual Object* GetCoreObject() const = 0;
    virtual void FixedUpdate2D(float dt) = 0;

    ListNode<FixedUpdate2DParticipant> link{this};
};

// The 2D physics module's IPhysics2D: the fixed step around the world's step (pose write-back parents
// first, pending velocities, joint breaking, collision messages), the per-frame interpolation, the
// registry of rigid bodies by hierarchy depth, the collider pairs refused contact, and the queries.
// Main thread only.
class Physics2DManager final : public IPhysics2D
{
public:
    static constexpr int kDepthListCount = 64;

    Physics2DManager();
    ~Physics2DManager() override;
    Physics2DManager(const Physics2DManager&) = delete;
    Physics2DManager& operator=(const Physics2DManager&) = delete;

    void FixedUpdate() override;
    void Interpolate() override;
    // The interpolation `elapsed` seconds after the latest fixed step.
    void InterpolateAt(float elapsed, float fixedDeltaTime);
    scriptrt::ManagedObject* CreateCollision2DScriptingObject(const void* collision) override;
    bool GetRayIntersection(const Ray& ray, int32_t layerMask, RaycastHit2D& out, float distance) override;
    GameObject* GetHitGameObject(const RaycastHit2D& hit) override;
    // The particle modules' services (Physics2DParticleServices.cpp).
    void CollideParticles(const dynamic_array<CollisionRay>& groups, int32_t particleCount,
                          dynamic_array<ParticleCollisionInfo>& out, int32_t layerMask) override;
    int32_t GetCollidersByInstanceID(const int32_t* instanceIDs, Vanto::Component** out, int32_t count) override;
    void TestParticlesInside(dynamic_array<ParticleTriggerQuery>& groups, Vanto::Component* const* colliders,
                             int32_t colliderCount) override;
    Vector2f GetRigidbodyVelocity(const Vanto::Component& rigidbody) override;
    bool IsRigidbodyKinematic(const Vanto::Component& rigidbody) override;

    // Into the depth list of its transform's depth (63 and deeper share the last), at its end.
    void RegisterRigidbody(Rigidbody2D& body);
    void UnregisterRigidbody(Rigidbody2D& body);

    bool IsCollisionIgnored(const Collider2D* a, const Collider2D* b) const;
    void RemoveIgnoredCollisions(const Collider2D& collider);
    // Pairs refused contact; nothing in the engine adds one, the set's scripting face is not part of it.
    void IgnoreCollision(const Collider2D& a, const Collider2D& b);
    // Switches "OnTransformChanged" of every concrete collider class; collider code reads the flag.
    void SetColliderTransformMessages(bool enabled);
    bool GetColliderTransformMessages() const { return m_ColliderTransformMessages; }

    void LinkJoint(Joint2DBreakable& joint) { m_Joints.push_back(joint.link); }
    void LinkFixedUpdateParticipant(FixedUpdate2DParticipant& participant)
    {
        m_FixedUpdateParticipants.push_back(participant.link);
    }

    // Queries (Physics2DQueries.cpp). Depths: ±infinity become ±float max, a minimum not below the maximum
    // is exchanged with it.
    int32_t Raycast(const Vector2f& origin, const Vector2f& direction, int32_t layerMask, const Collider2D* ignored,
                    bool forceStartIn, RaycastHit2D* hits, int32_t maximumHits, float distance, float minimumDepth,
                    float maximumDepth);
    int32_t RaycastSegment(const Vector2f& origin, const Vector2f& end, int32_t layerMask, const Collider2D* ignored,
                           bool forceStartIn, dynamic_array<RaycastHit2D>& results, float minimumDepth,
                           float maximumDepth);
    int32_t GetRayIntersectionAll(const Vector3f& origin, const Vector3f& direction, int32_t layerMask,
                                  const Collider2D* ignored, dynamic_array<RaycastHit2D>& results, float distance);
    Collider2D* OverlapPoint(const Vector2f& point, int32_t layerMask, const Collider2D* ignored, float minimumDepth,
                             float maximumDepth);
    int32_t OverlapPointAll(const Vector2f& point, int32_t layerMask, const Collider2D* ignored,
                            dynamic_array<Collider2D*>& results, float minimumDepth, float maximumDepth);
    // A circle moved from the origin along the direction (Physics2DShapeCasts.cpp): the colliders it touches,
    // by fraction, with the normal from the collider towards the circle. With `ignoreItsBody` the ignored
    // collider's body (the ground without shapes) is skipped too. Radii not above 0.0001 find nothing.
    int32_t CircleCast(const Vector2f& origin, const Vector2f& direction, int32_t layerMask, const Collider2D* ignored,
                       bool ignoreItsBody, RaycastHit2D* hits, int32_t maximumHits, float radius, float distance,
                       float minimumDepth, float maximumDepth);

    // For tests: the interpolation list's length and whether a body is in depth list `depth`.
    size_t GetInterpolationCount() const { return m_Interpolated.size_slow(); }
    bool IsInDepthList(const Rigidbody2D& body, int depth) const;

private:
    struct ColliderPair
    {
        const Collider2D* first;
        const Collider2D* second;
    };
    struct ColliderPairHash
    {
        size_t operator()(const ColliderPair& pair) const;
    };
    struct ColliderPairEqual
    {
        bool operator()(const ColliderPair& a, const ColliderPair& b) const
        {
            return a.first == b.first && a.second == b.second;
        }
    };
    static ColliderPair OrderedPair(const Collider2D& a, const Collider2D& b);

    void WriteBackPose(Rigidbody2D& body);
    void BreakJoints(float dt);
    void SetClassesHearTransformChanges(bool enabled);

    DenseHashTable<ColliderPair, bool, ColliderPairHash, ColliderPairEqual> m_IgnoredPairs;
    List<Rigidbody2D> m_DepthLists[kDepthListCount];
    List<FixedUpdate2DParticipant> m_FixedUpdateParticipants;
    List<Joint2DBreakable> m_Joints;
    List<Rigidbody2D> m_Interpolated;
    dynamic_array<const TypeRecord*> m_ColliderClasses;
    bool m_ColliderTransformMessages = true;
    bool m_ListsChanged = true;
};

// The registered interface as the manager; null while the module is not started.
Physics2DManager* GetPhysics2DManager();

// A velocity held back by a one-step move goes back onto the body, with its drag; nothing when none is held.
void ApplyPendingLinearVelocity(Rigidbody2D& rigidbody);
void ApplyPendingAngularVelocity(Rigidbody2D& rigidbody);

// How far the frame is into the fixed step for interpolation: elapsed / fixed delta time within [0, 1],
// a negative or undefined quotient giving 0.
float InterpolationAlpha(float elapsed, float fixedDeltaTime);
