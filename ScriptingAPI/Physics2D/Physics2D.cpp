#include "ScriptingAPI/Physics2D/Physics2D.h"

#include <limits>

#include "ScriptingAPI/Binding/InternalCall.h"

namespace VantoEngine
{
namespace
{
using RaycastHit2DArray = scriptrt::TypedArray<RaycastHit2D>;
using Collider2DArray = scriptrt::TypedArray<Collider2D*>;

constexpr float kPhysics2DInfinity = std::numeric_limits<float>::infinity();

const Binding::InternalCall<bool()>
    s_Physics2DGetQueriesStartInColliders("VantoEngine.Physics2D::get_queriesStartInColliders()");
const Binding::InternalCall<void(bool)>
    s_Physics2DSetQueriesStartInColliders("VantoEngine.Physics2D::set_queriesStartInColliders(System.Boolean)");
const Binding::InternalCall<int32_t(const Vector2*, const Vector2*, float, int32_t, float, float, RaycastHit2D*)>
    s_Physics2DRaycast(
        "VantoEngine.Physics2D::INTERNAL_CALL_Internal_Raycast(VantoEngine.Vector2&,VantoEngine.Vector2&,"
        "System.Single,System.Int32,System.Single,System.Single,VantoEngine.RaycastHit2D&)");
const Binding::InternalCall<RaycastHit2DArray*(const Ray*, float, int32_t)> s_Physics2DGetRayIntersectionAll(
    "VantoEngine.Physics2D::INTERNAL_CALL_GetRayIntersectionAll(VantoEngine.Ray&,System.Single,System.Int32)");
const Binding::InternalCall<Collider2D*(const Vector2*, int32_t, float, float)> s_Physics2DOverlapPoint(
    "VantoEngine.Physics2D::INTERNAL_CALL_OverlapPoint(VantoEngine.Vector2&,System.Int32,System.Single,System.Single)");
const Binding::InternalCall<Collider2DArray*(const Vector2*, int32_t, float, float)> s_Physics2DOverlapPointAll(
    "VantoEngine.Physics2D::INTERNAL_CALL_OverlapPointAll(VantoEngine.Vector2&,System.Int32,System.Single,"
    "System.Single)");
} // namespace

bool Physics2D::get_queriesStartInColliders()
{
    return s_Physics2DGetQueriesStartInColliders();
}

void Physics2D::set_queriesStartInColliders(bool value)
{
    s_Physics2DSetQueriesStartInColliders(value);
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction)
{
    return Raycast(origin, direction, kPhysics2DInfinity);
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance)
{
    return Raycast(origin, direction, distance, DefaultRaycastLayers);
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask)
{
    return Raycast(origin, direction, distance, layerMask, -kPhysics2DInfinity);
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask, float minDepth)
{
    return Raycast(origin, direction, distance, layerMask, minDepth, kPhysics2DInfinity);
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask, float minDepth,
                                float maxDepth)
{
    RaycastHit2D hit{};
    s_Physics2DRaycast(&origin, &direction, distance, layerMask, minDepth, maxDepth, &hit);
    return hit;
}

RaycastHit2DArray* Physics2D::GetRayIntersectionAll(Ray ray)
{
    return GetRayIntersectionAll(ray, kPhysics2DInfinity);
}

RaycastHit2DArray* Physics2D::GetRayIntersectionAll(Ray ray, float distance)
{
    return GetRayIntersectionAll(ray, distance, DefaultRaycastLayers);
}

RaycastHit2DArray* Physics2D::GetRayIntersectionAll(Ray ray, float distance, int32_t layerMask)
{
    return s_Physics2DGetRayIntersectionAll(&ray, distance, layerMask);
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int32_t layerMask)
{
    return s_Physics2DOverlapPoint(&point, layerMask, -kPhysics2DInfinity, kPhysics2DInfinity);
}

Collider2DArray* Physics2D::OverlapPointAll(Vector2 point, int32_t layerMask)
{
    return s_Physics2DOverlapPointAll(&point, layerMask, -kPhysics2DInfinity, kPhysics2DInfinity);
}

SCRIPTRT_CLASS(Physics2D, "VantoEngine.dll", "VantoEngine", "Physics2D", scriptrt::ManagedObject)
{
    using Self = Physics2D;
    c.Sealed();
    c.AddMethod<&Self::get_queriesStartInColliders>("get_queriesStartInColliders");
    c.AddMethod<&Self::set_queriesStartInColliders>("set_queriesStartInColliders");
    c.AddMethod<static_cast<RaycastHit2D (*)(Vector2, Vector2)>(&Self::Raycast)>("Raycast");
    c.AddMethod<static_cast<RaycastHit2D (*)(Vector2, Vector2, float)>(&Self::Raycast)>("Raycast");
    c.AddMethod<static_cast<RaycastHit2D (*)(Vector2, Vector2, float, int32_t)>(&Self::Raycast)>("Raycast");
    c.AddMethod<static_cast<RaycastHit2D (*)(Vector2, Vector2, float, int32_t, float)>(&Self::Raycast)>("Raycast");
    c.AddMethod<static_cast<RaycastHit2D (*)(Vector2, Vector2, float, int32_t, float, float)>(&Self::Raycast)>(
        "Raycast");
    c.AddMethod<static_cast<RaycastHit2DArray* (*)(Ray)>(&Self::GetRayIntersectionAll)>("GetRayIntersectionAll");
    c.AddMethod<static_cast<RaycastHit2DArray* (*)(Ray, float)>(&Self::GetRayIntersectionAll)>("GetRayIntersectionAll");
    c.AddMethod<static_cast<RaycastHit2DArray* (*)(Ray, float, int32_t)>(&Self::GetRayIntersectionAll)>(
        "GetRayIntersectionAll");
    c.AddMethod<&Self::OverlapPoint>("OverlapPoint");
    c.AddMethod<&Self::OverlapPointAll>("OverlapPointAll");
}
} // namespace VantoEngine
