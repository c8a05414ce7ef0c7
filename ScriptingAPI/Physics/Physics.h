#pragma once

// VantoEngine.Physics: the 3D scene queries. Each public overload fixes the arguments it omits (layer
// mask DefaultRaycastLayers, trigger interaction UseGlobal, maximum distance +infinity) and makes one
// engine call, which runs the query. Forms with a hit record are C++ only: the record is an out
// parameter, zeroed before the engine fills it, so a miss leaves it all zero.

#include <cstdint>

#include "ScriptingAPI/Math/Ray.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Physics/QueryTriggerInteraction.h"
#include "ScriptingAPI/Physics/RaycastHit.h"

namespace VantoEngine
{
class Physics final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(Physics)
public:
    // Every layer but layer 2 (the layer queries ignore).
    static constexpr int32_t DefaultRaycastLayers = -5;

    static Vector3 get_gravity();

    static bool Raycast(Vector3 origin, Vector3 direction);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask,
                        QueryTriggerInteraction queryTriggerInteraction);
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hitInfo);
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hitInfo, float maxDistance);
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hitInfo, float maxDistance, int32_t layerMask);
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hitInfo, float maxDistance, int32_t layerMask,
                        QueryTriggerInteraction queryTriggerInteraction);
    static bool Raycast(Ray ray);
    static bool Raycast(Ray ray, float maxDistance);
    static bool Raycast(Ray ray, float maxDistance, int32_t layerMask);
    static bool Raycast(Ray ray, float maxDistance, int32_t layerMask, QueryTriggerInteraction queryTriggerInteraction);
    static bool Raycast(Ray ray, RaycastHit* hitInfo);
    static bool Raycast(Ray ray, RaycastHit* hitInfo, float maxDistance);
    static bool Raycast(Ray ray, RaycastHit* hitInfo, float maxDistance, int32_t layerMask);
    static bool Raycast(Ray ray, RaycastHit* hitInfo, float maxDistance, int32_t layerMask,
                        QueryTriggerInteraction queryTriggerInteraction);

    static scriptrt::TypedArray<RaycastHit>* RaycastAll(Ray ray);
    static scriptrt::TypedArray<RaycastHit>* RaycastAll(Ray ray, float maxDistance);
    static scriptrt::TypedArray<RaycastHit>* RaycastAll(Ray ray, float maxDistance, int32_t layerMask);
    static scriptrt::TypedArray<RaycastHit>* RaycastAll(Ray ray, float maxDistance, int32_t layerMask,
                                                        QueryTriggerInteraction queryTriggerInteraction);
    static scriptrt::TypedArray<RaycastHit>* RaycastAll(Vector3 origin, Vector3 direction);
    static scriptrt::TypedArray<RaycastHit>* RaycastAll(Vector3 origin, Vector3 direction, float maxDistance);
    static scriptrt::TypedArray<RaycastHit>* RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                                        int32_t layerMask);
    static scriptrt::TypedArray<RaycastHit>* RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                                        int32_t layerMask,
                                                        QueryTriggerInteraction queryTriggerInteraction);

    // The ray from start towards end, as long as the segment (neither normalised here: the engine
    // normalises, and a segment too short to normalise hits nothing).
    static bool Linecast(Vector3 start, Vector3 end, RaycastHit* hitInfo, int32_t layerMask);
    static bool Linecast(Vector3 start, Vector3 end, RaycastHit* hitInfo, int32_t layerMask,
                         QueryTriggerInteraction queryTriggerInteraction);

    // A capsule cast whose two points are both the ray's origin.
    static bool SphereCast(Ray ray, float radius, RaycastHit* hitInfo, float maxDistance, int32_t layerMask);
    static bool SphereCast(Ray ray, float radius, RaycastHit* hitInfo, float maxDistance, int32_t layerMask,
                           QueryTriggerInteraction queryTriggerInteraction);

private:
    static bool Internal_RaycastTest(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask,
                                     QueryTriggerInteraction queryTriggerInteraction);
    static bool Internal_Raycast(Vector3 origin, Vector3 direction, RaycastHit* hitInfo, float maxDistance,
                                 int32_t layerMask, QueryTriggerInteraction queryTriggerInteraction);
    static bool Internal_CapsuleCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction,
                                     RaycastHit* hitInfo, float maxDistance, int32_t layerMask,
                                     QueryTriggerInteraction queryTriggerInteraction);
};
} // namespace VantoEngine
