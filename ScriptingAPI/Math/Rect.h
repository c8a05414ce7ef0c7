/*
 * Keeps only the lower corner and the size; the right and top edges, the centre and the maximum
 * are worked out on each request. Setters therefore either move the corner, resize, or do both to
 * hold an edge still. The plain hit and overlap tests take the size as it is, and one overload
 * first reorders copies of both rectangles. The operators compare floats directly, whereas Equals
 * and GetHashCode go through ValueEquality.
 */
#pragma once

// VantoEngine.Rect: a rectangle as corner and size. Left and bottom edges are inside, right and top
// outside; nothing keeps the size positive (OrderMinMax turns a negative one back).

#include <cstddef>
#include <cstdint>

#include "ScriptingAPI/Math/FloatRules.h"
#include "ScriptingAPI/Math/ValueEquality.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
struct Rect
{
    SCRIPTRT_MANAGED_CLASS(Rect)
    float m_XMin = 0.0f;
    float m_YMin = 0.0f;
    float m_Width = 0.0f;
    float m_Height = 0.0f;

    static constexpr Rect New(float x, float y, float width, float height) { return {x, y, width, height}; }
    static constexpr Rect New(Vector2 position, Vector2 size) { return {position.x, position.y, size.x, size.y}; }

    float get_x() const { return m_XMin; }
    // Moves the whole rectangle: the width is untouched, so the right edge shifts too, unlike with
    // set_xMin.
    void set_x(float value) { m_XMin = value; }
    float get_y() const { return m_YMin; }
    void set_y(float value) { m_YMin = value; }
    float get_width() const { return m_Width; }
    void set_width(float value) { m_Width = value; }
    float get_height() const { return m_Height; }
    void set_height(float value) { m_Height = value; }

    Vector2 get_position() const { return {m_XMin, m_YMin}; }
    Vector2 get_min() const { return {m_XMin, m_YMin}; }
    Vector2 get_center() const { return {m_XMin + m_Width * 0.5f, m_YMin + m_Height * 0.5f}; }
    Vector2 get_max() const { return {m_Width + m_XMin, m_Height + m_YMin}; }
    Vector2 get_size() const { return {m_Width, m_Height}; }
    void set_size(Vector2 value)
    {
        m_Width = value.x;
        m_Height = value.y;
    }

    float get_xMin() const { return m_XMin; }
    float get_yMin() const { return m_YMin; }
    float get_xMax() const { return m_Width + m_XMin; }
    float get_yMax() const { return m_Height + m_YMin; }
    // Moving the left or bottom edge keeps the opposite one where it is.
    void set_xMin(float value)
    {
        // The width has to be computed while m_XMin still holds the old edge. With x 2 and width
        // 10, set_xMin(5) gives (10 + 2) - 5 = 7, and the right edge stays at 12.
        m_Width = (m_Width + m_XMin) - value;
        m_XMin = value;
    }
    void set_yMin(float value)
    {
        m_Height = (m_Height + m_YMin) - value;
        m_YMin = value;
    }
    // The corner stays put. A value left of it gives a negative width: with x 2, set_xMax(1)
    // stores -1.
    void set_xMax(float value) { m_Width = value - m_XMin; }
    void set_yMax(float value) { m_Height = value - m_YMin; }

    bool Contains(Vector2 p) const
    {
        // A point on the edge shared by two side-by-side rectangles belongs to only one of them.
        // With a zero or negative width or height no point can pass.
        return p.x >= m_XMin && p.x < m_XMin + m_Width && p.y >= m_YMin && p.y < m_YMin + m_Height;
    }
    // The z component is ignored.
    bool Contains(Vector3 p) const { return Contains(Vector2{p.x, p.y}); }

    static Rect OrderMinMax(Rect r)
    {
        // True when the width is negative. With x 10 and width -4, left is 6, the width becomes 10
        // - 6 = 4 and the corner moves to 6, covering the same span. The width is set before the
        // corner because it needs the old m_XMin. As r is a copy, the caller's rectangle does not
        // change.
        if (r.m_XMin > r.m_XMin + r.m_Width)
        {
            const float left = r.m_XMin + r.m_Width;
            r.m_Width = r.m_XMin - left;
            r.m_XMin = left;
        }
        if (r.m_YMin > r.m_YMin + r.m_Height)
        {
            const float bottom = r.m_YMin + r.m_Height;
            r.m_Height = r.m_YMin - bottom;
            r.m_YMin = bottom;
        }
        return r;
    }
    // Strict on every side: rectangles that only touch do not overlap.
    bool Overlaps(Rect other) const
    {
        // On each axis, both spans must begin before the other one ends. For 0 to 10 against 10 to
        // 20, the test 10 < 10 fails.
        return m_XMin < other.m_XMin + other.m_Width && other.m_XMin < m_XMin + m_Width &&
               m_YMin < other.m_YMin + other.m_Height && other.m_YMin < m_YMin + m_Height;
    }
    bool Overlaps(Rect other, bool allowInverse) const
    {
        if (!allowInverse)
            return Overlaps(other);
        // Both sides are reordered as temporary copies, so neither rectangle is modified.
        return OrderMinMax(*this).Overlaps(OrderMinMax(other));
    }

    // Exact: a NaN field makes `==` false and `!=` true.
    friend bool operator==(const Rect& a, const Rect& b)
    {
        return a.m_XMin == b.m_XMin && a.m_YMin == b.m_YMin && a.m_Width == b.m_Width && a.m_Height == b.m_Height;
    }
    friend bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }

    bool Equals(scriptrt::ManagedObject* other) const
    {
        const Rect* r = ValueEquality::UnboxExact<Rect>(other);
        // Differs from `==` on NaN: two NaN fields count as equal here, so a rectangle holding NaN
        // still equals its own boxed copy.
        return r != nullptr && ValueEquality::FloatEquals(m_XMin, r->m_XMin) &&
               ValueEquality::FloatEquals(m_YMin, r->m_YMin) && ValueEquality::FloatEquals(m_Width, r->m_Width) &&
               ValueEquality::FloatEquals(m_Height, r->m_Height);
    }
    scriptrt::String* ToString() const;
    int32_t GetHashCode() const
    {
        // The width comes second and m_YMin third, unlike the field order. The shift depends on
        // the position, so sorting the terms into field order would change the hash values.
        return ValueEquality::FloatHash(m_XMin) ^ ValueEquality::ShiftLeft(ValueEquality::FloatHash(m_Width), 2) ^
               (ValueEquality::FloatHash(m_YMin) >> 2) ^ (ValueEquality::FloatHash(m_Height) >> 1);
    }
};
static_assert(sizeof(Rect) == 16);
static_assert(offsetof(Rect, m_XMin) == 0 && offsetof(Rect, m_YMin) == 4 && offsetof(Rect, m_Width) == 8 &&
              offsetof(Rect, m_Height) == 12);
} // namespace VantoEngine
