/*
 * Binds the physics casts used by the raycasters to thin wrappers, but only those whose native
 * function the script runtime knows. The first call to instance does all the binding, and later
 * calls return the same object. Callers must test a cast for null before using it.
 */
#include "UILibrary/EventSystem/PhysicsQueryCache.h"

#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Physics2D/Physics2D.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine::UI
{
namespace
{
// The natives behind each cast: present only when the physics module registered them.
constexpr const char* kPhysicsRaycastNative =
    "VantoEngine.Physics::INTERNAL_CALL_Internal_Raycast(VantoEngine.Vector3&,VantoEngine.Vector3&,"
    "VantoEngine.RaycastHit&,System.Single,System.Int32,VantoEngine.QueryTriggerInteraction)";
// The runtime looks a native up by this text, so it must match the registered name exactly.
// Adjacent literals join with nothing between them, so a stray space would make the lookup fail
// and leave the cast empty.
constexpr const char* kPhysicsRaycastAllNative =
    "VantoEngine.Physics::INTERNAL_CALL_RaycastAll(VantoEngine.Vector3&,VantoEngine.Vector3&,System.Single,"
    "System.Int32,VantoEngine.QueryTriggerInteraction)";
constexpr const char* kPhysics2DRaycastNative =
    "VantoEngine.Physics2D::INTERNAL_CALL_Internal_Raycast(VantoEngine.Vector2&,VantoEngine.Vector2&,System.Single,"
    "System.Int32,System.Single,System.Single,VantoEngine.RaycastHit2D&)";
constexpr const char* kPhysics2DRayIntersectionAllNative =
    "VantoEngine.Physics2D::INTERNAL_CALL_GetRayIntersectionAll(VantoEngine.Ray&,System.Single,System.Int32)";

// The wrappers give each cast one plain function with exactly the signature of its pointer type,
// so its address can be stored in the cache.
bool PhysicsQueryRaycast3D(Ray ray, RaycastHit* hit, float distance, int32_t layerMask)
{
    return Physics::Raycast(ray, hit, distance, layerMask);
}
scriptrt::TypedArray<RaycastHit>* PhysicsQueryRaycastAll3D(Ray ray, float distance, int32_t layerMask)
{
    return Physics::RaycastAll(ray, distance, layerMask);
}
RaycastHit2D PhysicsQueryRaycast2D(Vector2 origin, Vector2 direction, float distance, int32_t layerMask)
{
    return Physics2D::Raycast(origin, direction, distance, layerMask);
}
scriptrt::TypedArray<RaycastHit2D>* PhysicsQueryRayIntersectionAll2D(Ray ray, float distance, int32_t layerMask)
{
    return Physics2D::GetRayIntersectionAll(ray, distance, layerMask);
}

// Only tests that the native is registered; the pointer found is dropped, and calls go through the
// wrappers.
bool PhysicsQueryAvailable(const char* native)
{
    return scriptrt::FindInternalCall(native) != nullptr;
}
} // namespace

PhysicsQueryCache& PhysicsQueryCache::instance()
{
    // The initialiser runs once, so natives registered after the first call are not picked up.
    // Physics has to be registered before anything asks for the cache.
    static PhysicsQueryCache s_Instance = []
    {
        PhysicsQueryCache cache;
        // Each cast is tested on its own, so 2D can be present without 3D, or the other way round.
        if (PhysicsQueryAvailable(kPhysicsRaycastNative))
            cache.raycast3D = &PhysicsQueryRaycast3D;
        if (PhysicsQueryAvailable(kPhysics2DRaycastNative))
            cache.raycast2D = &PhysicsQueryRaycast2D;
        if (PhysicsQueryAvailable(kPhysicsRaycastAllNative))
            cache.raycastAll3D = &PhysicsQueryRaycastAll3D;
        if (PhysicsQueryAvailable(kPhysics2DRayIntersectionAllNative))
            cache.rayIntersectionAll2D = &PhysicsQueryRayIntersectionAll2D;
        return cache;
    }();
    // A reference to the shared object is returned, so replacing a cast affects every later caller
    // until it is put back.
    return s_Instance;
}
} // namespace VantoEngine::UI
