#pragma once

#include <cstdint>

#include "Shims/PhysicsKit/Queries.h"

// Which shapes a scene query counts: not a trigger unless triggers are hit, not a shape of a body whose
// collisions are switched off, and only on a layer of the mask. The layer is the low byte of word 0 of
// the shape's query filter data. Hits of rays and sweeps count only at a distance above zero, so a query
// that starts inside a collider does not report it.
class CastFilter : public physkit::QueryFilterCallback
{
public:
    // `triggerInteraction` is a PhysicsManager::QueryTriggerInteraction.
    CastFilter(physkit::QueryHitType kind, int32_t layerMask, int32_t triggerInteraction);

    physkit::QueryHitType PreFilter(const physkit::FilterData& filterData, const physkit::Shape* shape,
                                    const physkit::RigidActor* actor, physkit::HitFlags& queryFlags) override;
    // For rays and sweeps only: the hit is a location hit.
    physkit::QueryHitType PostFilter(const physkit::FilterData& filterData, const physkit::QueryHit& hit) override;

protected:
    bool Accepts(const physkit::Shape& shape, const physkit::RigidActor& actor) const;
    physkit::QueryHitType Kind() const { return m_Kind; }

private:
    physkit::QueryHitType m_Kind;
    uint32_t m_LayerMask;
    bool m_HitTriggers;
};

// Whether a query with this trigger rule hits trigger shapes.
bool QueryHitsTriggers(int32_t triggerInteraction);
