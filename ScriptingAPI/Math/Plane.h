#pragma once

// VantoEngine.Plane: a unit normal and the signed distance of the origin along it, so that a point p
// lies on the plane when Dot(normal, p) + distance is 0.

#include <cstddef>

#include "ScriptingAPI/Math/FloatRules.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Ray.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
struct Plane
{
    SCRIPTRT_MANAGED_CLASS(Plane)
    Vector3 m_Normal;
    float m_Distance = 0.0f;

    // The distance comes from the stored, normalised normal.
    static Plane FromNormalPoint(Vector3 normal, Vector3 point)
    {
        Plane plane;
        plane.m_Normal = Vector3::Normalize(normal);
        plane.m_Distance = -Vector3::Dot(plane.m_Normal, point);
        return plane;
    }
    static Plane FromNormalDistance(Vector3 normal, float distance) { return {Vector3::Normalize(normal), distance}; }
    static Plane FromPoints(Vector3 a, Vector3 b, Vector3 c)
    {
        return FromNormalPoint(Vector3::Cross(b - a, c - a), a);
    }

    Vector3 get_normal() const { return m_Normal; }
    float get_distance() const { return m_Distance; }

    // A ray parallel to the plane gives 0 and false; a hit behind the origin (or at it) gives false but
    // still writes its distance.
    bool Raycast(Ray ray, float* enter) const
    {
        const float vd = Vector3::Dot(ray.m_Direction, m_Normal);
        const float nd = Vector3::Dot(ray.m_Origin, m_Normal);
        if (Mathf::Approximately(vd, 0.0f))
        {
            *enter = 0.0f;
            return false;
        }
        *enter = (-nd - m_Distance) / vd;
        return *enter > 0.0f;
    }
};
static_assert(sizeof(Plane) == 16);
static_assert(offsetof(Plane, m_Normal) == 0 && offsetof(Plane, m_Distance) == 12);
} // namespace VantoEngine
