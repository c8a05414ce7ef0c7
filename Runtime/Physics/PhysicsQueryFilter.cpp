/*
 * Decides which shapes a scene query may report. The trigger rule is resolved once, when the
 * filter is built, so a later change of the manager's setting does not reach an existing filter.
 * PreFilter then turns Accepts into the query's hit kind or none, and PostFilter drops hits
 * without a positive distance.
 */
#include "Runtime/Physics/PhysicsQueryFilter.h"

#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/ShapeFilterData.h"
#include "Shims/PhysicsKit/Actors.h"
#include "Shims/PhysicsKit/Shape.h"

bool QueryHitsTriggers(int32_t triggerInteraction)
{
    if (triggerInteraction == PhysicsManager::kIgnoreTriggers)
        return false;
    if (triggerInteraction == PhysicsManager::kHitTriggers)
        return true;
    // Any other value defers to the manager's setting, and without a manager triggers are hit.
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    return manager == nullptr || manager->GetQueriesHitTriggers();
}

CastFilter::CastFilter(physkit::QueryHitType kind, int32_t layerMask, int32_t triggerInteraction)
    : m_Kind(kind), m_LayerMask(static_cast<uint32_t>(layerMask)), m_HitTriggers(QueryHitsTriggers(triggerInteraction))
{
}

bool CastFilter::Accepts(const physkit::Shape& shape, const physkit::RigidActor& actor) const
{
    if ((shape.GetFlags() & physkit::kTriggerShape) != 0 && !m_HitTriggers)
        return false;
    // Only a body's actor carries user data; a static actor's is null.
    if (actor.IsRigidDynamic() && actor.userData != nullptr &&
        !static_cast<const Rigidbody*>(actor.userData)->GetDetectCollisions())
        return false;
    // The layer field can hold more than 31, and shifting a 32-bit one that far is undefined, so
    // the range is checked before the shift.
    const uint32_t layer = shape.GetQueryFilterData().word0 & ShapeFilterData::kLayerBits;
    return layer < 32 && (m_LayerMask & (1u << layer)) != 0;
}

physkit::QueryHitType CastFilter::PreFilter(const physkit::FilterData&, const physkit::Shape* shape,
                                            const physkit::RigidActor* actor, physkit::HitFlags&)
{
    return Accepts(*shape, *actor) ? m_Kind : physkit::QueryHitType::kNone;
}

physkit::QueryHitType CastFilter::PostFilter(const physkit::FilterData&, const physkit::QueryHit& hit)
{
    return static_cast<const physkit::LocationHit&>(hit).distance > 0.0f ? m_Kind : physkit::QueryHitType::kNone;
}
