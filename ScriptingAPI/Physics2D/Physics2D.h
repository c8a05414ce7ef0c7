#pragma once

// VantoEngine.Physics2D: the 2D scene queries. Each public overload fixes the arguments it omits (layer
// mask DefaultRaycastLayers, distance +infinity, depths from -infinity to +infinity) and makes one
// engine call, which runs the query.

#include <cstdint>

#include "ScriptingAPI/Math/Ray.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Physics2D/Collider2D.h"
#include "ScriptingAPI/Physics2D/RaycastHit2D.h"

namespace VantoEngine
{
class Physics2D final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(Physics2D)
public:
    // Every layer but layer 2 (the layer queries ignore).
    static constexpr int32_t DefaultRaycastLayers = -5;

    static bool get_queriesStartInColliders();
    static void set_queriesStartInColliders(bool value);

    // The first hit, or an all-zero record (null collider) when nothing is hit.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction);
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance);
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask);
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask, float minDepth);
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask, float minDepth,
                                float maxDepth);

    // Every 2D collider the 3D ray passes through.
    static scriptrt::TypedArray<RaycastHit2D>* GetRayIntersectionAll(Ray ray);
    static scriptrt::TypedArray<RaycastHit2D>* GetRayIntersectionAll(Ray ray, float distance);
    static scriptrt::TypedArray<RaycastHit2D>* GetRayIntersectionAll(Ray ray, float distance, int32_t layerMask);

    // Over every depth.
    static Collider2D* OverlapPoint(Vector2 point, int32_t layerMask);
    static scriptrt::TypedArray<Collider2D*>* OverlapPointAll(Vector2 point, int32_t layerMask);
};
} // namespace VantoEngine
