#pragma once

// VantoEngine.Bounds: an axis-aligned box stored as centre and half-size; size and corners are derived.
// Nothing keeps the extents positive: a minimum set beyond the maximum gives a negative extent.

#include <cstddef>
#include <cstdint>

#include "ScriptingAPI/Math/FloatRules.h"
#include "ScriptingAPI/Math/ValueEquality.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
struct Bounds
{
    SCRIPTRT_MANAGED_CLASS(Bounds)
    // Its text through the API's composite formatting (ValueTypeText.cpp).
    scriptrt::String* ToString() const;
    Vector3 m_Center;
    Vector3 m_Extents;

    static Bounds FromCenterSize(Vector3 center, Vector3 size) { return {center, size * 0.5f}; }

    Vector3 get_center() const { return m_Center; }
    void set_center(Vector3 value) { m_Center = value; }
    Vector3 get_extents() const { return m_Extents; }
    void set_extents(Vector3 value) { m_Extents = value; }
    Vector3 get_size() const { return m_Extents * 2.0f; }
    void set_size(Vector3 value) { m_Extents = value * 0.5f; }
    Vector3 get_min() const { return m_Center - m_Extents; }
    void set_min(Vector3 value) { SetMinMax(value, get_max()); }
    Vector3 get_max() const { return m_Center + m_Extents; }
    void set_max(Vector3 value) { SetMinMax(get_min(), value); }

    void SetMinMax(Vector3 min, Vector3 max)
    {
        m_Extents = (max - min) * 0.5f;
        m_Center = min + m_Extents;
    }
    void Encapsulate(Vector3 point) { SetMinMax(Vector3::Min(get_min(), point), Vector3::Max(get_max(), point)); }
    void Encapsulate(const Bounds& other)
    {
        Encapsulate(other.m_Center - other.m_Extents);
        Encapsulate(other.m_Center + other.m_Extents);
    }

    // Tolerant, by the Vector3 `==`; the extents are compared only when the centres are equal.
    friend bool operator==(const Bounds& a, const Bounds& b)
    {
        return a.m_Center == b.m_Center && a.m_Extents == b.m_Extents;
    }
    friend bool operator!=(const Bounds& a, const Bounds& b) { return !(a == b); }

    // Exact, by the Vector3 `Equals` per component.
    bool Equals(scriptrt::ManagedObject* other) const
    {
        const Bounds* o = ValueEquality::UnboxExact<Bounds>(other);
        return o != nullptr && ExactlyEqual(m_Center, o->m_Center) && ExactlyEqual(m_Extents, o->m_Extents);
    }
    int32_t GetHashCode() const
    {
        return m_Center.GetHashCode() ^ ValueEquality::ShiftLeft(m_Extents.GetHashCode(), 2);
    }

private:
    static bool ExactlyEqual(Vector3 p, Vector3 q)
    {
        return ValueEquality::FloatEquals(p.x, q.x) && ValueEquality::FloatEquals(p.y, q.y) &&
               ValueEquality::FloatEquals(p.z, q.z);
    }
};
static_assert(sizeof(Bounds) == 24);
static_assert(offsetof(Bounds, m_Center) == 0 && offsetof(Bounds, m_Extents) == 12);
} // namespace VantoEngine
