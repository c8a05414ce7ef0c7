/*
 * Runs 3D scene queries by narrowing many overloads down to four engine calls, plus one that reads
 * gravity. A short overload adds one default and calls the next longer one, in the order distance,
 * layer mask, trigger interaction; ray forms then unpack into origin and direction. Plain raycasts
 * end in the test call, those with a hit record in Internal_Raycast, and sphere casts in the
 * capsule cast. Nothing is kept between calls. The class registration at the end exposes gravity
 * and the raycasts without a hit record to scripts.
 */
#include "ScriptingAPI/Physics/Physics.h"

#include <limits>

#include "ScriptingAPI/Binding/InternalCall.h"

namespace VantoEngine
{
namespace
{
using RaycastHitArray = scriptrt::TypedArray<RaycastHit>;
using Trigger = QueryTriggerInteraction;

// Infinity is passed to the engine as an ordinary distance, so no separate unlimited query is
// needed.
constexpr float kPhysicsNoMaxDistance = std::numeric_limits<float>::infinity();

// The C++ type and the signature text are written separately in each of these bindings, so a
// change to one needs the same change to the other. Vectors travel by pointer, matching the & in
// the text.
const Binding::InternalCall<void(Vector3*)>
    s_PhysicsGetGravity("VantoEngine.Physics::INTERNAL_get_gravity(VantoEngine.Vector3&)");
const Binding::InternalCall<bool(const Vector3*, const Vector3*, float, int32_t, Trigger)> s_PhysicsRaycastTest(
    "VantoEngine.Physics::INTERNAL_CALL_Internal_RaycastTest(VantoEngine.Vector3&,VantoEngine.Vector3&,System.Single,"
    "System.Int32,VantoEngine.QueryTriggerInteraction)");
const Binding::InternalCall<bool(const Vector3*, const Vector3*, RaycastHit*, float, int32_t, Trigger)>
    s_PhysicsRaycast("VantoEngine.Physics::INTERNAL_CALL_Internal_Raycast(VantoEngine.Vector3&,VantoEngine.Vector3&,"
                     "VantoEngine.RaycastHit&,System.Single,System.Int32,VantoEngine.QueryTriggerInteraction)");
// The one query here whose result is a managed array; the others return a bool and, where asked,
// fill a record.
const Binding::InternalCall<RaycastHitArray*(const Vector3*, const Vector3*, float, int32_t, Trigger)>
    s_PhysicsRaycastAll("VantoEngine.Physics::INTERNAL_CALL_RaycastAll(VantoEngine.Vector3&,VantoEngine.Vector3&,"
                        "System.Single,System.Int32,VantoEngine.QueryTriggerInteraction)");
// Radius stands between the second point and the direction, and the hit record comes before the
// maximum distance.
const Binding::InternalCall<bool(const Vector3*, const Vector3*, float, const Vector3*, RaycastHit*, float, int32_t,
                                 Trigger)>
    s_PhysicsCapsuleCast("VantoEngine.Physics::INTERNAL_CALL_Internal_CapsuleCast(VantoEngine.Vector3&,"
                         "VantoEngine.Vector3&,System.Single,VantoEngine.Vector3&,VantoEngine.RaycastHit&,"
                         "System.Single,System.Int32,VantoEngine.QueryTriggerInteraction)");
} // namespace

Vector3 Physics::get_gravity()
{
    // The engine writes through the pointer; starting from a zeroed vector means no indeterminate
    // value is ever returned.
    Vector3 gravity{};
    s_PhysicsGetGravity(&gravity);
    return gravity;
}

bool Physics::Internal_RaycastTest(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask,
                                   Trigger queryTriggerInteraction)
{
    // The addresses are those of the by-value parameters, so they hold for the length of the call
    // and the caller's vectors are never touched.
    return s_PhysicsRaycastTest(&origin, &direction, maxDistance, layerMask, queryTriggerInteraction);
}

// The record is written before the engine is called, so hitInfo must not be null, and whatever the
// caller had in it is lost even on a miss.
bool Physics::Internal_Raycast(Vector3 origin, Vector3 direction, RaycastHit* hitInfo, float maxDistance,
                               int32_t layerMask, Trigger queryTriggerInteraction)
{
    *hitInfo = RaycastHit{};
    return s_PhysicsRaycast(&origin, &direction, hitInfo, maxDistance, layerMask, queryTriggerInteraction);
}

// Clears the record first, under the same non-null rule as Internal_Raycast.
bool Physics::Internal_CapsuleCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction, RaycastHit* hitInfo,
                                   float maxDistance, int32_t layerMask, Trigger queryTriggerInteraction)
{
    *hitInfo = RaycastHit{};
    return s_PhysicsCapsuleCast(&point1, &point2, radius, &direction, hitInfo, maxDistance, layerMask,
                                queryTriggerInteraction);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction)
{
    // The float in third place selects the distance overload; a RaycastHit pointer there would
    // select the form with a record.
    return Raycast(origin, direction, kPhysicsNoMaxDistance);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance)
{
    // The default mask is -5, which is ~(1 << 2): bit 2 is clear and every other bit is set.
    return Raycast(origin, direction, maxDistance, DefaultRaycastLayers);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask)
{
    return Raycast(origin, direction, maxDistance, layerMask, Trigger::UseGlobal);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask,
                      Trigger queryTriggerInteraction)
{
    // End of the chain for raycasts without a record, where all defaults have been filled in.
    return Internal_RaycastTest(origin, direction, maxDistance, layerMask, queryTriggerInteraction);
}

// Same chain of defaults as above, with the record passed along untouched until Internal_Raycast
// clears it.
bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit* hitInfo)
{
    return Raycast(origin, direction, hitInfo, kPhysicsNoMaxDistance);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit* hitInfo, float maxDistance)
{
    return Raycast(origin, direction, hitInfo, maxDistance, DefaultRaycastLayers);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit* hitInfo, float maxDistance, int32_t layerMask)
{
    return Raycast(origin, direction, hitInfo, maxDistance, layerMask, Trigger::UseGlobal);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit* hitInfo, float maxDistance, int32_t layerMask,
                      Trigger queryTriggerInteraction)
{
    return Internal_Raycast(origin, direction, hitInfo, maxDistance, layerMask, queryTriggerInteraction);
}

bool Physics::Raycast(Ray ray)
{
    return Raycast(ray, kPhysicsNoMaxDistance);
}

bool Physics::Raycast(Ray ray, float maxDistance)
{
    return Raycast(ray, maxDistance, DefaultRaycastLayers);
}

bool Physics::Raycast(Ray ray, float maxDistance, int32_t layerMask)
{
    return Raycast(ray, maxDistance, layerMask, Trigger::UseGlobal);
}

bool Physics::Raycast(Ray ray, float maxDistance, int32_t layerMask, Trigger queryTriggerInteraction)
{
    // The ray is split only here, after the defaults are set, so ray and vector forms reach the
    // engine by the same path.
    return Raycast(ray.get_origin(), ray.get_direction(), maxDistance, layerMask, queryTriggerInteraction);
}

bool Physics::Raycast(Ray ray, RaycastHit* hitInfo)
{
    return Raycast(ray, hitInfo, kPhysicsNoMaxDistance);
}

bool Physics::Raycast(Ray ray, RaycastHit* hitInfo, float maxDistance)
{
    return Raycast(ray, hitInfo, maxDistance, DefaultRaycastLayers);
}

bool Physics::Raycast(Ray ray, RaycastHit* hitInfo, float maxDistance, int32_t layerMask)
{
    return Raycast(ray, hitInfo, maxDistance, layerMask, Trigger::UseGlobal);
}

bool Physics::Raycast(Ray ray, RaycastHit* hitInfo, float maxDistance, int32_t layerMask,
                      Trigger queryTriggerInteraction)
{
    // Joins the vector form that takes a record, so the record is cleared there too.
    return Raycast(ray.get_origin(), ray.get_direction(), hitInfo, maxDistance, layerMask, queryTriggerInteraction);
}

RaycastHitArray* Physics::RaycastAll(Ray ray)
{
    return RaycastAll(ray, kPhysicsNoMaxDistance);
}

RaycastHitArray* Physics::RaycastAll(Ray ray, float maxDistance)
{
    return RaycastAll(ray, maxDistance, DefaultRaycastLayers);
}

RaycastHitArray* Physics::RaycastAll(Ray ray, float maxDistance, int32_t layerMask)
{
    return RaycastAll(ray, maxDistance, layerMask, Trigger::UseGlobal);
}

RaycastHitArray* Physics::RaycastAll(Ray ray, float maxDistance, int32_t layerMask, Trigger queryTriggerInteraction)
{
    // Unpacks the ray and joins the fullest vector overload, the one place that makes the
    // RaycastAll engine call.
    return RaycastAll(ray.get_origin(), ray.get_direction(), maxDistance, layerMask, queryTriggerInteraction);
}

RaycastHitArray* Physics::RaycastAll(Vector3 origin, Vector3 direction)
{
    return RaycastAll(origin, direction, kPhysicsNoMaxDistance);
}

RaycastHitArray* Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance)
{
    return RaycastAll(origin, direction, maxDistance, DefaultRaycastLayers);
}

RaycastHitArray* Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask)
{
    return RaycastAll(origin, direction, maxDistance, layerMask, Trigger::UseGlobal);
}

RaycastHitArray* Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask,
                                     Trigger queryTriggerInteraction)
{
    // The engine's array is returned as it comes, with no check for null or for length here.
    return s_PhysicsRaycastAll(&origin, &direction, maxDistance, layerMask, queryTriggerInteraction);
}

// The layer mask has to be given; the trigger interaction is the one default a line cast supplies.
bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit* hitInfo, int32_t layerMask)
{
    return Linecast(start, end, hitInfo, layerMask, Trigger::UseGlobal);
}

bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit* hitInfo, int32_t layerMask,
                       Trigger queryTriggerInteraction)
{
    // From (0, 0, 0) to (0, 3, 4) the direction is (0, 3, 4) and its length 5, so the query stops
    // at the end point. Passing the infinite default instead would report hits beyond it.
    const Vector3 direction = end - start;
    return Internal_Raycast(start, direction, hitInfo, direction.get_magnitude(), layerMask, queryTriggerInteraction);
}

bool Physics::SphereCast(Ray ray, float radius, RaycastHit* hitInfo, float maxDistance, int32_t layerMask)
{
    return SphereCast(ray, radius, hitInfo, maxDistance, layerMask, Trigger::UseGlobal);
}

bool Physics::SphereCast(Ray ray, float radius, RaycastHit* hitInfo, float maxDistance, int32_t layerMask,
                         Trigger queryTriggerInteraction)
{
    // A capsule whose two end points coincide is a sphere, so the origin is passed twice.
    return Internal_CapsuleCast(ray.get_origin(), ray.get_origin(), radius, ray.get_direction(), hitInfo, maxDistance,
                                layerMask, queryTriggerInteraction);
}

// Line casts, sphere casts and the raycasts with a hit record are not in this table, so adding a
// C++ overload does not by itself make it callable from scripts.
SCRIPTRT_CLASS(Physics, "VantoEngine.dll", "VantoEngine", "Physics", scriptrt::ManagedObject)
{
    using Self = Physics;
    c.Sealed();
    c.AddMethod<&Self::get_gravity>("get_gravity");
    // &Self::Raycast names a whole overload set, and each cast picks one member of it. Name and
    // argument count do not single out a method: two arguments fit both (Vector3, Vector3) and
    // (Ray, float).
    c.AddMethod<static_cast<bool (*)(Vector3, Vector3)>(&Self::Raycast)>("Raycast");
    c.AddMethod<static_cast<bool (*)(Vector3, Vector3, float)>(&Self::Raycast)>("Raycast");
    c.AddMethod<static_cast<bool (*)(Vector3, Vector3, float, int32_t)>(&Self::Raycast)>("Raycast");
    c.AddMethod<static_cast<bool (*)(Vector3, Vector3, float, int32_t, Trigger)>(&Self::Raycast)>("Raycast");
    c.AddMethod<static_cast<bool (*)(Ray)>(&Self::Raycast)>("Raycast");
    c.AddMethod<static_cast<bool (*)(Ray, float)>(&Self::Raycast)>("Raycast");
    c.AddMethod<static_cast<bool (*)(Ray, float, int32_t)>(&Self::Raycast)>("Raycast");
    c.AddMethod<static_cast<bool (*)(Ray, float, int32_t, Trigger)>(&Self::Raycast)>("Raycast");
    // RaycastAll has the same eight argument lists as the registered Raycast forms; keep the two
    // groups in step when one changes.
    c.AddMethod<static_cast<RaycastHitArray* (*)(Ray)>(&Self::RaycastAll)>("RaycastAll");
    c.AddMethod<static_cast<RaycastHitArray* (*)(Ray, float)>(&Self::RaycastAll)>("RaycastAll");
    c.AddMethod<static_cast<RaycastHitArray* (*)(Ray, float, int32_t)>(&Self::RaycastAll)>("RaycastAll");
    c.AddMethod<static_cast<RaycastHitArray* (*)(Ray, float, int32_t, Trigger)>(&Self::RaycastAll)>("RaycastAll");
    c.AddMethod<static_cast<RaycastHitArray* (*)(Vector3, Vector3)>(&Self::RaycastAll)>("RaycastAll");
    c.AddMethod<static_cast<RaycastHitArray* (*)(Vector3, Vector3, float)>(&Self::RaycastAll)>("RaycastAll");
    c.AddMethod<static_cast<RaycastHitArray* (*)(Vector3, Vector3, float, int32_t)>(&Self::RaycastAll)>("RaycastAll");
    c.AddMethod<static_cast<RaycastHitArray* (*)(Vector3, Vector3, float, int32_t, Trigger)>(&Self::RaycastAll)>(
        "RaycastAll");
}
} // namespace VantoEngine
