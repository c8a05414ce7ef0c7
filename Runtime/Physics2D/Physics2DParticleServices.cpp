/*
 * Answers a particle system's questions to the 2D world: what moving particles hit, which are
 * inside given colliders, which colliders a list of identifiers leads to, and how a rigid body
 * moves. Particles arrive in groups of four lanes. Collision sweeps a circle for each valid lane
 * and appends a record per hit, while the trigger test sets flags in the groups it is given. The
 * packed list written by GetCollidersByInstanceID has the form that TestParticlesInside takes.
 */
#include <cmath>
#include <limits>

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/Solver/b2PhysicsBody.h"
#include "Runtime/Physics2D/Solver/b2Shape.h"

namespace
{
// A movement of about 0.00316 units. Treating anything up to this as no direction also keeps a
// particle at rest from dividing zero by zero.
constexpr float kHardlyMovingSquared = 0.00001f;
constexpr float kHitLift = 0.000001f;

// The rigid body owning the body of the collider's first shape, else the collider.
int32_t BodyIdentifier(const Collider2D& collider)
{
    // A collider without shapes has no body to ask, and a body without a Rigidbody2D has null user
    // data; both fall through to the collider's own identifier.
    if (!collider.GetShapes().empty())
        if (const auto* owner = static_cast<const Rigidbody2D*>(collider.GetShapes()[0]->GetBody()->m_UserData))
            return owner->GetInstanceID();
    return collider.GetInstanceID();
}

// True if the path starts in the collider or enters it. The end needs no test of its own: a path
// from outside to inside must cross the outline, which the ray finds.
bool IsInside(const Collider2D& collider, const b2Vector2& from, const b2Vector2& to)
{
    for (const b2BodyShape* shape : collider.GetShapes())
    {
        const b2Pose& pose = shape->GetBody()->GetPose();
        // Needed beside the ray, which reports no hit when it starts inside a solid shape: from
        // (0.5, 0.5) to (8, 8) in a box reaching to 1, only this test answers.
        if (shape->GetShape()->TestPoint(pose, from))
            return true;
        b2RayInput ray;
        ray.p1 = from;
        ray.p2 = to;
        ray.maxFraction = 1.0f;
        b2RayHit hit;
        if (shape->GetShape()->RayCast(&hit, ray, pose, 0))
            return true;
    }
    return false;
}
} // namespace

void Physics2DManager::CollideParticles(const dynamic_array<CollisionRay>& groups, int32_t particleCount,
                                        dynamic_array<ParticleCollisionInfo>& out, int32_t layerMask)
{
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    for (const CollisionRay& group : groups)
        for (int lane = 0; lane < 4; ++lane)
        {
            // The unsigned comparison drops negative indices too: -1 becomes 4294967295, which is
            // past any count.
            if (static_cast<uint32_t>(group.index[lane]) >= static_cast<uint32_t>(particleCount))
                continue;
            const float dx = group.endX[lane] - group.startX[lane];
            const float dy = group.endY[lane] - group.startY[lane];
            const float lengthSquared = dx * dx + dy * dy;
            const float length = std::sqrt(lengthSquared);
            // A particle that hardly moves can only meet what it already overlaps.
            const Vector2f direction =
                lengthSquared > kHardlyMovingSquared ? Vector2f(dx / length, dy / length) : Vector2f::zero;
            RaycastHit2D hit;
            // One hit is enough for a lane, and the open depth range lets colliders at any z be
            // met.
            if (CircleCast(Vector2f(group.startX[lane], group.startY[lane]), direction, layerMask, nullptr, false, &hit,
                           1, group.radius[lane], length, -kInfinity, kInfinity) == 0 ||
                hit.collider == nullptr)
                continue;
            ParticleCollisionInfo record;
            record.index = group.index[lane];
            record.position = Vector3f(group.startX[lane], group.startY[lane], group.startZ[lane]);
            // A unit direction or zero, not a speed: a move from (1, 2) to (1, -2) has length 4
            // and gives (0, -1).
            record.velocity = Vector3f(direction.x, direction.y, 0.0f);
            record.normal = Vector3f(hit.normal.x, hit.normal.y, 0.0f);
            // Built from the circle's centre at the hit, not from the touching point on the
            // surface; the depth is the start's, since the cast knows only x and y.
            record.contact = Vector3f(hit.centroid.x + hit.normal.x * kHitLift,
                                      hit.centroid.y + hit.normal.y * kHitLift, group.startZ[lane]);
            record.colliderId = hit.collider->GetInstanceID();
            record.otherId = BodyIdentifier(*hit.collider);
            out.push_back(record);
        }
}

// Skipped identifiers leave no gap, so out[i] need not belong to instanceIDs[i]. The array needs
// room for count entries; those past the returned number stay as they were.
int32_t Physics2DManager::GetCollidersByInstanceID(const int32_t* instanceIDs, Vanto::Component** out, int32_t count)
{
    int32_t written = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        // Only what is in memory: nothing is loaded for a trigger list.
        const Object* object = FindObjectInRegistry(instanceIDs[i]);
        if (object == nullptr || !object->IsDerivedFrom(&TypeOf::Component))
            continue;
        const GameObject* gameObject = static_cast<const Vanto::Component*>(object)->GetGameObjectPtr();
        if (gameObject == nullptr)
            continue;
        // The identifier may name any component: the collider is looked up on its game object, so
        // two components of one object can yield the same collider twice.
        if (Vanto::Component* collider = gameObject->QueryComponentByType(&TypeOf::Collider2D))
            out[written++] = collider;
    }
    return written;
}

// Sets flags and never clears them, so the results must be zero beforehand. All four lanes are
// tested whatever their index, and every pointer must be a non-null Collider2D.
void Physics2DManager::TestParticlesInside(dynamic_array<ParticleTriggerQuery>& groups,
                                           Vanto::Component* const* colliders, int32_t colliderCount)
{
    for (ParticleTriggerQuery& group : groups)
        for (int lane = 0; lane < 4; ++lane)
        {
            const b2Vector2 from(group.previousX[lane], group.previousY[lane]);
            const b2Vector2 to(group.currentX[lane], group.currentY[lane]);
            for (int32_t c = 0; c < colliderCount; ++c)
                if (IsInside(*static_cast<const Collider2D*>(colliders[c]), from, to))
                {
                    group.result[lane] = 1;
                    break;
                }
        }
}

// A kinematic body's velocity is reported like a dynamic one's; a caller that treats the two
// differently has to ask IsRigidbodyKinematic as well.
Vector2f Physics2DManager::GetRigidbodyVelocity(const Vanto::Component& rigidbody)
{
    const auto& body = static_cast<const Rigidbody2D&>(rigidbody);
    if (body.GetBody() == nullptr || body.GetBodyType() == Rigidbody2D::kStatic)
        return Vector2f::zero;
    // A one-step move's velocity is no motion of the body's own.
    if (body.m_StepRecord.linearVelocityPending)
        return body.m_StepRecord.pendingLinearVelocity;
    const b2Vector2 velocity = body.GetBody()->m_LinearVelocity;
    return Vector2f(velocity.x, velocity.y);
}

bool Physics2DManager::IsRigidbodyKinematic(const Vanto::Component& rigidbody)
{
    return static_cast<const Rigidbody2D&>(rigidbody).GetBodyType() == Rigidbody2D::kKinematic;
}
