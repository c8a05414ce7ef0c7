// The natives of VantoEngine.Physics: gravity and the scene queries. A direction too short to normalise
// (length 1e-5 or less) hits nothing; without physics nothing is hit and nothing is reported.
#include <cstddef>

#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsScriptingClasses.h"
#include "Runtime/Scripting/NativeBindings.h"

namespace
{
constexpr float kShortestQueryDirection = 0.00001f;

// VantoEngine.RaycastHit as scripts hold it.
struct ScriptingRaycastHit
{
    Vector3f point;
    Vector3f normal;
    int32_t faceID;
    float distance;
    Vector2f uv;
    ScriptingObject* collider;
};
// Scripts read this memory directly, so order and size are fixed: two vectors take 24 bytes, the
// face and the distance 8, uv another 8, which puts collider at 40, and an 8-byte pointer ends the
// struct at 48.
static_assert(sizeof(ScriptingRaycastHit) == 48 && offsetof(ScriptingRaycastHit, collider) == 40);

bool NormalizeQueryDirection(const Vector3f& direction, Vector3f& unit)
{
    const float length = Magnitude(direction);
    // Written as a negated ">" so that a NaN length is refused too. A direction (0, 0, 2) gives
    // (0, 0, 1), while (0.000001, 0, 0) is refused and unit is left unwritten.
    if (!(length > kShortestQueryDirection))
        return false;
    unit = direction / length;
    return true;
}

void ToScriptingHit(const RaycastHit& hit, ScriptingRaycastHit& out)
{
    out.point = hit.point;
    out.normal = hit.normal;
    out.faceID = hit.faceID;
    out.distance = hit.distance;
    out.uv = hit.uv;
    // Scripts hold a managed wrapper, not the native collider; it is made here if there is none
    // yet.
    out.collider = GetOrCreateScriptingWrapper(hit.collider);
}

void Physics_INTERNAL_get_gravity(Vector3f* out)
{
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    *out = manager != nullptr ? manager->GetGravity() : Vector3f::zero;
}

bool Physics_INTERNAL_CALL_Internal_RaycastTest(const Vector3f* origin, const Vector3f* direction, float maxDistance,
                                                int32_t layerMask, int32_t triggerInteraction)
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    Vector3f unit;
    // The order of the terms matters: the manager is tested before it is used, and unit is filled
    // before the cast reads it.
    return manager != nullptr && NormalizeQueryDirection(*direction, unit) &&
           manager->RaycastTest(*origin, unit, maxDistance, layerMask, triggerInteraction);
}

bool Physics_INTERNAL_CALL_Internal_Raycast(const Vector3f* origin, const Vector3f* direction,
                                            ScriptingRaycastHit* hitInfo, float maxDistance, int32_t layerMask,
                                            int32_t triggerInteraction)
{
    // Cleared before anything can fail, so a miss leaves no collider behind; the other fields keep
    // what the caller had in them.
    hitInfo->collider = nullptr;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    Vector3f unit;
    RaycastHit hit;
    if (manager == nullptr || !NormalizeQueryDirection(*direction, unit) ||
        !manager->Raycast(*origin, unit, maxDistance, layerMask, triggerInteraction, hit))
        return false;
    ToScriptingHit(hit, *hitInfo);
    return true;
}

ScriptingArray* Physics_INTERNAL_CALL_RaycastAll(const Vector3f* origin, const Vector3f* direction, float maxDistance,
                                                 int32_t layerMask, int32_t triggerInteraction)
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    Vector3f unit;
    // Stays null when no query is made, which the count below turns into zero.
    const dynamic_array<RaycastHit>* hits = nullptr;
    // RaycastAll returns a reference, so this points at a list held elsewhere; the loop below
    // copies it out before control returns to the script.
    if (manager != nullptr && NormalizeQueryDirection(*direction, unit))
        hits = &manager->RaycastAll(*origin, unit, maxDistance, layerMask, triggerInteraction);
    const size_t count = hits != nullptr ? hits->size() : 0;
    // Made for a count of zero as well, so scripts get an empty array and not null.
    ScriptingArray* array =
        CreateScriptingArray(GetPhysicsScriptingClasses()->raycastHit, sizeof(ScriptingRaycastHit), count);
    // The start is taken only when there are elements to write.
    ScriptingRaycastHit* elements = count != 0 ? GetScriptingArrayStart<ScriptingRaycastHit>(array) : nullptr;
    for (size_t i = 0; i < count; ++i)
        ToScriptingHit((*hits)[i], elements[i]);
    return array;
}

bool Physics_INTERNAL_CALL_Internal_CapsuleCast(const Vector3f* point1, const Vector3f* point2, float radius,
                                                const Vector3f* direction, ScriptingRaycastHit* hitInfo,
                                                float maxDistance, int32_t layerMask, int32_t triggerInteraction)
{
    // As for the raycast, a miss must not leave an old collider in the result.
    hitInfo->collider = nullptr;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    Vector3f unit;
    RaycastHit hit;
    // Only the direction is checked here; the end points and the radius go to the manager as they
    // came.
    if (manager == nullptr || !NormalizeQueryDirection(*direction, unit) ||
        !manager->CapsuleCast(*point1, *point2, radius, unit, maxDistance, layerMask, triggerInteraction, hit))
        return false;
    ToScriptingHit(hit, *hitInfo);
    return true;
}

// The cast drops each function's signature, so a native and its script declaration must be changed
// together. The names leave out the "Physics_" prefix of the functions.
const InternalCallEntry kPhysicsCalls[] = {
    {"INTERNAL_get_gravity", reinterpret_cast<const void*>(&Physics_INTERNAL_get_gravity)},
    {"INTERNAL_CALL_Internal_RaycastTest", reinterpret_cast<const void*>(&Physics_INTERNAL_CALL_Internal_RaycastTest)},
    {"INTERNAL_CALL_Internal_Raycast", reinterpret_cast<const void*>(&Physics_INTERNAL_CALL_Internal_Raycast)},
    {"INTERNAL_CALL_RaycastAll", reinterpret_cast<const void*>(&Physics_INTERNAL_CALL_RaycastAll)},
    {"INTERNAL_CALL_Internal_CapsuleCast", reinterpret_cast<const void*>(&Physics_INTERNAL_CALL_Internal_CapsuleCast)},
};
// A namespace-scope object, so the table is handed over during static initialisation without
// anyone calling for it.
const InternalCallRegistrar s_PhysicsCalls("VantoEngine.Physics", kPhysicsCalls);
} // namespace
