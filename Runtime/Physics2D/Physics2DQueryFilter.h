#pragma once

#include <cstdint>
#include <limits>
#include <utility>

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DSettings.h"

// What every 2D query filters by, beside an ignored collider: triggers unless queries hit them, the
// layer mask against the collider's game object and the depth range against the collider's world z.

// A query's depths: -infinity and +infinity stand for the float range's ends, and a minimum not below the
// maximum is exchanged with it.
struct Physics2DDepthRange
{
    Physics2DDepthRange(float low, float high)
    {
        constexpr float kMax = std::numeric_limits<float>::max();
        low = low == -std::numeric_limits<float>::infinity() ? -kMax : low;
        high = high == std::numeric_limits<float>::infinity() ? kMax : high;
        if (!(low < high))
            std::swap(low, high);
        minimum = low;
        maximum = high;
    }
    bool Contains(float depth) const { return depth >= minimum && depth <= maximum; }

    float minimum;
    float maximum;
};

inline bool Physics2DQueriesHitTriggers()
{
    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    return settings == nullptr || settings->GetValues().queriesHitTriggers;
}

inline bool Physics2DQueriesStartInColliders()
{
    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    return settings == nullptr || settings->GetValues().queriesStartInColliders;
}

inline bool PassesLayerAndDepth(const Collider2D& collider, int32_t layerMask, const Physics2DDepthRange& depths)
{
    const GameObject* gameObject = collider.GetGameObjectPtr();
    if (gameObject == nullptr || (static_cast<uint32_t>(layerMask) & (1u << (gameObject->GetLayer() & 31))) == 0)
        return false;
    return depths.Contains(collider.GetDepth());
}
