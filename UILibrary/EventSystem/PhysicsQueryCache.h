#pragma once

// VantoEngine.UI.PhysicsQueryCache: the physics casts the raycasters use, each bound on first use when
// the engine's physics module provides it and left empty when it does not, so that the UI works
// without physics (an empty cast means no hits and no blocking). Tests replace the casts with fakes.
// Main thread only.

#include <cstdint>

#include "ScriptingAPI/Math/Ray.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Physics/RaycastHit.h"
#include "ScriptingAPI/Physics2D/RaycastHit2D.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine::UI
{
struct PhysicsQueryCache
{
    // The first 3D hit along the ray.
    using Raycast3D = bool (*)(Ray ray, RaycastHit* hit, float distance, int32_t layerMask);
    // Every 3D hit along the ray, in no particular order.
    using RaycastAll3D = scriptrt::TypedArray<RaycastHit>* (*)(Ray ray, float distance, int32_t layerMask);
    // The first 2D hit from the origin along the direction.
    using Raycast2D = RaycastHit2D (*)(Vector2 origin, Vector2 direction, float distance, int32_t layerMask);
    // Every 2D collider the 3D ray passes through.
    using RayIntersectionAll2D = scriptrt::TypedArray<RaycastHit2D>* (*)(Ray ray, float distance, int32_t layerMask);

    Raycast3D raycast3D = nullptr;
    RaycastAll3D raycastAll3D = nullptr;
    Raycast2D raycast2D = nullptr;
    RayIntersectionAll2D rayIntersectionAll2D = nullptr;

    // Made, and its casts bound, by the first call.
    static PhysicsQueryCache& instance();
};
} // namespace VantoEngine::UI
