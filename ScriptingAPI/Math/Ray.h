#pragma once

// VantoEngine.Ray: an origin and a direction, unit length when built by the constructor (a direction
// too short to normalise becomes zero, and every point of the ray is then its origin).

#include <cstddef>

#include "ScriptingAPI/Math/FloatRules.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
struct Ray
{
    SCRIPTRT_MANAGED_CLASS(Ray)
    Vector3 m_Origin;
    Vector3 m_Direction;

    static Ray New(Vector3 origin, Vector3 direction) { return {origin, direction.get_normalized()}; }

    Vector3 get_origin() const { return m_Origin; }
    Vector3 get_direction() const { return m_Direction; }
    Vector3 GetPoint(float distance) const { return m_Origin + m_Direction * distance; }
    scriptrt::String* ToString() const;
};
static_assert(sizeof(Ray) == 24);
static_assert(offsetof(Ray, m_Origin) == 0 && offsetof(Ray, m_Direction) == 12);
} // namespace VantoEngine
