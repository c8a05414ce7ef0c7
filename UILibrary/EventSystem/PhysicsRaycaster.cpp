/*
 * Turns the 3D colliders under a pointer into raycast results, nearest first. It also supplies the
 * camera choice, layer mask and pointer ray that Physics2DRaycaster reuses. All of these start
 * from get_raycastCamera, and each handles a missing camera in its own way. Raycast appends to the
 * caller's list without clearing it.
 */
#include "UILibrary/EventSystem/PhysicsRaycaster.h"

#include <algorithm>
#include <cmath>

#include "ScriptingAPI/Core/ClassAttributes.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Core/SerializedFields.h"
#include "UILibrary/EventSystem/PhysicsQueryCache.h"
#include "UILibrary/EventSystem/PointerEventData.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
namespace
{
// Nearest first; a distance that is not a number comes before every number.
bool PhysicsHitNearer(const RaycastHit& a, const RaycastHit& b)
{
    // Every plain comparison with a NaN is false, which would make it equivalent to all numbers
    // and break the ordering std::sort requires. Distances 5, NaN, 2 sort as NaN, 2, 5, and two
    // NaNs count as equal.
    if (std::isnan(a.m_Distance))
        return !std::isnan(b.m_Distance);
    return a.m_Distance < b.m_Distance;
}
} // namespace

Camera* PhysicsRaycaster::get_raycastCamera()
{
    // The lookup is repeated when the cached camera is missing or destroyed. The main camera is
    // only a fallback and is not cached, so a camera added to this object later takes over.
    if (!IsAlive(m_CameraCache))
        m_CameraCache = GetComponent<Camera>();
    return IsAlive(m_CameraCache) ? m_CameraCache : Camera::get_main();
}

int32_t PhysicsRaycaster::get_cameraDepth()
{
    Camera* camera = get_raycastCamera();
    // The cast drops the fraction, so depths 1.2 and 1.7 both give 1.
    return IsAlive(camera) ? static_cast<int32_t>(camera->get_depth()) : kNoCameraDepth;
}

int32_t PhysicsRaycaster::get_effectiveLayerMask()
{
    Camera* camera = get_raycastCamera();
    // A layer must be both drawn by the camera and chosen in the mask: culling mask 0b0111 with
    // hit mask 0b0101 gives 0b0101. Without a camera, -1 has all bits set and so means every
    // layer.
    return IsAlive(camera) ? (camera->get_cullingMask() & m_HitLayerMask) : -1;
}

// Writes ray and length only when it returns true, so callers must stop on false.
bool PhysicsRaycaster::RayThroughPointer(PointerEventData* eventData, Ray& ray, float& length)
{
    Camera* camera = get_raycastCamera();
    if (!IsAlive(camera))
        return false;
    ray = camera->ScreenPointToRay(Vector3::FromVector2(eventData->get_position()));
    // The cast covers the distance between the clip planes: near 0.5 and far 100 give 99.5.
    length = camera->get_farClipPlane() - camera->get_nearClipPlane();
    return true;
}

void PhysicsRaycaster::Raycast(PointerEventData* eventData, RaycastResultList* resultAppendList)
{
    Ray ray{};
    float length = 0.0f;
    if (!RayThroughPointer(eventData, ray, length))
        return;
    const PhysicsQueryCache& physics = PhysicsQueryCache::instance();
    if (physics.raycastAll3D == nullptr)
        return;
    scriptrt::TypedArray<RaycastHit>* hits = physics.raycastAll3D(ray, length, get_effectiveLayerMask());
    if (hits == nullptr)
        return;
    RaycastHit* first = &(*hits)[0];
    // The cast promises no order, so the array is sorted in place before the loop, which numbers
    // the results as it goes.
    if (hits->Length() > 1)
        std::sort(first, first + hits->Length(), &PhysicsHitNearer);
    for (size_t i = 0; i < hits->Length(); ++i)
    {
        const RaycastHit& hit = (*hits)[i];
        RaycastResult result;
        result.m_GameObject = hit.get_collider()->get_gameObject();
        result.raycaster = this;
        result.distance = hit.get_distance();
        // Counts on from results already in the list: with 2 there, the nearest hit gets 2 and the
        // next 3.
        result.index = static_cast<float>(resultAppendList->Count());
        result.worldPosition = hit.get_point();
        result.worldNormal = hit.get_normal();
        result.screenPosition = eventData->get_position();
        resultAppendList->Add(result);
    }
}

SCRIPTRT_CLASS(PhysicsRaycaster, kUIAssembly, kUINamespace, "PhysicsRaycaster", RaycasterBase)
{
    using Self = PhysicsRaycaster;
    c.Attribute(ComponentMenuEntry::StaticClass(),
                [] { return ComponentMenuEntry::New(scriptrt::StringNew("Event/Physics Raycaster")); });
    c.Attribute(RequiredComponents::StaticClass(), [] { return RequiredComponents::New(SystemTypeOf<Camera>()); });
    c.AddField("m_CameraCache", &Self::m_CameraCache, scriptrt::kFieldPrivateNotSerialized);
    // The layer mask is a setting and is marked serialized although private; the camera cache
    // above is looked up again when needed.
    MarkSerialized(c.AddField("m_HitLayerMask", &Self::m_HitLayerMask, scriptrt::kFieldPrivate));
    c.AddMethod<&Self::get_cameraDepth>("get_cameraDepth");
    c.AddMethod<&Self::get_effectiveLayerMask>("get_effectiveLayerMask");
    c.AddMethod<&Self::get_hitLayerMask>("get_hitLayerMask");
    c.AddMethod<&Self::set_hitLayerMask>("set_hitLayerMask");
}
} // namespace VantoEngine::UI
