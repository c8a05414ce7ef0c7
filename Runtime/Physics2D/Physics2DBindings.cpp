// The natives of VantoEngine.Physics2D (its queries and the start-in setting), VantoEngine.Collider2D and
// VantoEngine.BoxCollider2D. Vectors arrive by pointer, copied whole. Hits leave with their collider as its
// scripting object. Without the 2D physics nothing is hit.
#include <cstddef>

#include "Runtime/Animation/Kinetra/ModuleScriptingClasses.h"
#include "Runtime/Core/Math/Ray.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingArrays.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"

namespace
{
// VantoEngine.RaycastHit2D as scripts hold it.
struct ScriptingRaycastHit2D
{
    // The order and types of these fields are shared with the script-side struct, so a change here
    // has to be matched there.
    Vector2f centroid;
    Vector2f point;
    Vector2f normal;
    float distance;
    float fraction;
    ScriptingObject* collider;
};
// With 8-byte pointers, three vectors take 24 bytes and two floats bring that to 32, where the
// pointer starts without padding; its 8 bytes make 40. A changed field stops the build here rather
// than shifting what scripts read.
static_assert(sizeof(ScriptingRaycastHit2D) == 40 && offsetof(ScriptingRaycastHit2D, collider) == 32);

// Shared by the single raycast and the array query, so both fill a hit alike.
void ToScriptingHit(const RaycastHit2D& hit, ScriptingRaycastHit2D& out)
{
    out.centroid = hit.centroid;
    out.point = hit.point;
    out.normal = hit.normal;
    out.distance = hit.distance;
    out.fraction = hit.fraction;
    // The native pointer itself never reaches the script; it is swapped for the wrapper object,
    // made now if there is none yet.
    out.collider = GetOrCreateScriptingWrapper(hit.collider);
}

bool Physics2D_get_queriesStartInColliders()
{
    // Reads as false while there are no settings to ask.
    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    return settings != nullptr && settings->GetValues().queriesStartInColliders;
}

void Physics2D_set_queriesStartInColliders(bool value)
{
    // With no settings object the value is dropped, not kept for later.
    if (Physics2DSettings* settings = GetPhysics2DSettingsPtr())
        settings->SetQueriesStartInColliders(value);
}

// The number of hits, 0 or 1.
int32_t Physics2D_INTERNAL_CALL_Internal_Raycast(const Vector2f* origin, const Vector2f* direction, float distance,
                                                 int32_t layerMask, float minDepth, float maxDepth,
                                                 ScriptingRaycastHit2D* out)
{
    *out = ScriptingRaycastHit2D{};
    // The output has been cleared already, so each return of 0 leaves a zeroed hit with a null
    // collider instead of what the caller had there.
    Physics2DManager* manager = GetPhysics2DManager();
    RaycastHit2D hit;
    // Room for one hit is offered, so 1 is the only count taken as a hit. The null test comes
    // first and keeps the call from running without a manager.
    if (manager == nullptr ||
        manager->Raycast(*origin, *direction, layerMask, nullptr, false, &hit, 1, distance, minDepth, maxDepth) != 1)
        return 0;
    ToScriptingHit(hit, *out);
    return 1;
}

// The result is an array even when nothing is hit: without a manager the list stays empty and the
// array has length 0, so scripts need no null test.
ScriptingArray* Physics2D_INTERNAL_CALL_GetRayIntersectionAll(const Ray* ray, float distance, int32_t layerMask)
{
    dynamic_array<RaycastHit2D> hits(kMemTempAlloc);
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->GetRayIntersectionAll(ray->m_Origin, ray->m_Direction, layerMask, nullptr, hits, distance);
    // The element size must be that of the struct written below, as the loop steps through the
    // array's storage by it.
    ScriptingArray* array =
        CreateScriptingArray(GetPhysics2DScriptingClasses()->raycastHit2D, sizeof(ScriptingRaycastHit2D), hits.size());
    // Hits are stored by value, so each is filled in place in the array, in the order the query
    // gave them.
    for (size_t i = 0; i < hits.size(); ++i)
        ToScriptingHit(hits[i], GetScriptingArrayStart<ScriptingRaycastHit2D>(array)[i]);
    return array;
}

ScriptingObject* Physics2D_INTERNAL_CALL_OverlapPoint(const Vector2f* point, int32_t layerMask, float minDepth,
                                                      float maxDepth)
{
    Physics2DManager* manager = GetPhysics2DManager();
    // Gives the collider's wrapper, or null when there is no manager to ask.
    return manager != nullptr
               ? GetOrCreateScriptingWrapper(manager->OverlapPoint(*point, layerMask, nullptr, minDepth, maxDepth))
               : nullptr;
}

ScriptingArray* Physics2D_INTERNAL_CALL_OverlapPointAll(const Vector2f* point, int32_t layerMask, float minDepth,
                                                        float maxDepth)
{
    dynamic_array<Collider2D*> colliders(kMemTempAlloc);
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->OverlapPointAll(*point, layerMask, nullptr, colliders, minDepth, maxDepth);
    // The element type is the base class, so one array can hold colliders of differing subclasses.
    ScriptingClass* elementClass = GetScriptingClassForNativeType(TypeOf::Collider2D);
    ScriptingArray* array = CreateScriptingArray(elementClass, sizeof(ScriptingObject*), colliders.size());
    // Elements are object references here, not structs, so they go in through the setter rather
    // than by writing to the storage.
    for (size_t i = 0; i < colliders.size(); ++i)
        SetScriptingArrayElement(array, i, GetOrCreateScriptingWrapper(colliders[i]));
    return array;
}

// Callers use the result at once with no null test of their own; the check on self is left to
// RequireNativeObject.
Collider2D* Collider2DSelf(ScriptingObject* self)
{
    return RequireNativeObject<Collider2D>(self);
}

void Collider2D_set_isTrigger(ScriptingObject* self, bool value)
{
    Collider2DSelf(self)->SetIsTrigger(value);
}

void Collider2D_INTERNAL_set_offset(ScriptingObject* self, const Vector2f* value)
{
    // Copied before self is resolved, so the script's memory is not read again after that.
    const Vector2f offset = *value;
    Collider2DSelf(self)->SetOffset(offset);
}

ScriptingObject* Collider2D_get_attachedRigidbody(ScriptingObject* self)
{
    return GetOrCreateScriptingWrapper(Collider2DSelf(self)->GetAttachedRigidbody(true));
}

void BoxCollider2D_INTERNAL_set_size(ScriptingObject* self, const Vector2f* value)
{
    const Vector2f size = *value;
    // Resolved as a BoxCollider2D, not through Collider2DSelf, because SetSize is called on the
    // box type.
    RequireNativeObject<BoxCollider2D>(self)->SetSize(size);
}

// The casts drop each function's signature, so the compiler cannot compare it with the script
// declaration. A changed parameter list must be changed on both sides by hand.
const InternalCallEntry kPhysics2DCalls[] = {
    {"get_queriesStartInColliders", reinterpret_cast<const void*>(&Physics2D_get_queriesStartInColliders)},
    {"set_queriesStartInColliders", reinterpret_cast<const void*>(&Physics2D_set_queriesStartInColliders)},
    {"INTERNAL_CALL_Internal_Raycast", reinterpret_cast<const void*>(&Physics2D_INTERNAL_CALL_Internal_Raycast)},
    {"INTERNAL_CALL_GetRayIntersectionAll",
     reinterpret_cast<const void*>(&Physics2D_INTERNAL_CALL_GetRayIntersectionAll)},
    {"INTERNAL_CALL_OverlapPoint", reinterpret_cast<const void*>(&Physics2D_INTERNAL_CALL_OverlapPoint)},
    {"INTERNAL_CALL_OverlapPointAll", reinterpret_cast<const void*>(&Physics2D_INTERNAL_CALL_OverlapPointAll)},
};
// Built during static initialization. The table stands above it because objects in one source file
// are initialized from top to bottom.
const InternalCallRegistrar s_Physics2DCalls("VantoEngine.Physics2D", kPhysics2DCalls);

const InternalCallEntry kCollider2DCalls[] = {
    {"set_isTrigger", reinterpret_cast<const void*>(&Collider2D_set_isTrigger)},
    {"INTERNAL_set_offset", reinterpret_cast<const void*>(&Collider2D_INTERNAL_set_offset)},
    {"get_attachedRigidbody", reinterpret_cast<const void*>(&Collider2D_get_attachedRigidbody)},
};
const InternalCallRegistrar s_Collider2DCalls("VantoEngine.Collider2D", kCollider2DCalls);

const InternalCallEntry kBoxCollider2DCalls[] = {
    {"INTERNAL_set_size", reinterpret_cast<const void*>(&BoxCollider2D_INTERNAL_set_size)},
};
const InternalCallRegistrar s_BoxCollider2DCalls("VantoEngine.BoxCollider2D", kBoxCollider2DCalls);
} // namespace
