/*
 * Turns the 2D colliders under a pointer into raycast results. The ray, camera and layer mask come
 * from PhysicsRaycaster, and the cast from PhysicsQueryCache. Results are appended to the caller's
 * list, which is never cleared here, and no sorting is done.
 */
#include "UILibrary/EventSystem/Physics2DRaycaster.h"

#include "ScriptingAPI/Core/ClassAttributes.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Physics2D/Collider2D.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/EventSystem/PhysicsQueryCache.h"
#include "UILibrary/EventSystem/PointerEventData.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
void Physics2DRaycaster::Raycast(PointerEventData* eventData, RaycastResultList* resultAppendList)
{
    Ray ray{};
    float length = 0.0f;
    // Without a live camera there is no ray, and the list is left as it was.
    if (!RayThroughPointer(eventData, ray, length))
        return;
    const PhysicsQueryCache& physics = PhysicsQueryCache::instance();
    // The cast is empty when its physics native is not registered; that counts as no hits.
    if (physics.rayIntersectionAll2D == nullptr)
        return;
    scriptrt::TypedArray<RaycastHit2D>* hits = physics.rayIntersectionAll2D(ray, length, get_effectiveLayerMask());
    if (hits == nullptr || hits->Length() == 0)
        return;
    // The camera needs no check here, as RayThroughPointer returned true only after finding a live
    // one.
    const Vector3 cameraPosition = get_raycastCamera()->get_transform()->get_position();
    for (size_t i = 0; i < hits->Length(); ++i)
    {
        const RaycastHit2D& hit = (*hits)[i];
        GameObject* hitObject = hit.get_collider()->get_gameObject();
        auto* renderer = hitObject->GetComponent<SpriteRenderer>();
        const Vector3 point = Vector3::FromVector2(hit.get_point());
        RaycastResult result;
        result.m_GameObject = hitObject;
        result.raycaster = this;
        // Measured from the camera's position to the hit point, unlike the 3D raycaster, which
        // takes the distance from the hit itself.
        result.distance = Vector3::Distance(cameraPosition, point);
        // The position in the shared list, not in this cast: if the list already holds 3 results,
        // the first hit gets 3 and the next 4.
        result.index = static_cast<float>(resultAppendList->Count());
        // An object without a sprite renderer sorts as layer 0, order 0.
        result.sortingLayer = IsAlive(renderer) ? renderer->get_sortingLayerID() : 0;
        result.sortingOrder = IsAlive(renderer) ? renderer->get_sortingOrder() : 0;
        result.worldPosition = point;
        result.worldNormal = Vector3::FromVector2(hit.get_normal());
        result.screenPosition = eventData->get_position();
        resultAppendList->Add(result);
    }
}

SCRIPTRT_CLASS(Physics2DRaycaster, kUIAssembly, kUINamespace, "Physics2DRaycaster", PhysicsRaycaster)
{
    c.Attribute(ComponentMenuEntry::StaticClass(),
                [] { return ComponentMenuEntry::New(scriptrt::StringNew("Event/Physics 2D Raycaster")); });
    // The camera requirement is declared here as well as on the base class.
    c.Attribute(RequiredComponents::StaticClass(), [] { return RequiredComponents::New(SystemTypeOf<Camera>()); });
}
} // namespace VantoEngine::UI
