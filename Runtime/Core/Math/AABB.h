#pragma once

#include <limits>

#include "Runtime/Core/Math/Vector3f.h"

class Matrix4x4f;
struct Sphere;

// Axis-aligned box by centre and half-size; a valid box has no negative extent.
// Transferred as the type "AABB" with "m_Center" and "m_Extent".
struct AABB
{
    Vector3f m_Center;
    Vector3f m_Extent;

    static const char* GetTypeString() { return "AABB"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer);

    constexpr AABB() = default;
    constexpr AABB(const Vector3f& center, const Vector3f& extent) : m_Center(center), m_Extent(extent) {}

    Vector3f GetMin() const { return m_Center - m_Extent; }
    Vector3f GetMax() const { return m_Center + m_Extent; }

    // The empty bounds of renderers, meshes, particles and the canvas.
    static const AABB zero;
};

inline constexpr AABB AABB::zero{Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f)};

// Axis-aligned box by its corners. A default-constructed box is unset (min +inf, max -inf),
// so growing it by the first point makes the box that point.
struct MinMaxAABB
{
    Vector3f m_Min{kInfinity, kInfinity, kInfinity};
    Vector3f m_Max{-kInfinity, -kInfinity, -kInfinity};

    constexpr MinMaxAABB() = default;
    constexpr MinMaxAABB(const Vector3f& min, const Vector3f& max) : m_Min(min), m_Max(max) {}

    void Init() { *this = MinMaxAABB(); }
    void Encapsulate(const Vector3f& point)
    {
        m_Min = Min(m_Min, point);
        m_Max = Max(m_Max, point);
    }
    AABB ToAABB() const { return AABB((m_Min + m_Max) * 0.5f, (m_Max - m_Min) * 0.5f); }

private:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
};

float SqrDistancePointAABB(const Vector3f& point, const AABB& box);
// Corner i takes +extent on x, y, z when bit 0, 1, 2 of i is set: corner 0 is the minimum.
void GetAABBCorners(const AABB& box, Vector3f outCorners[8]);

// Exact bounds of the box under an affine matrix, in closed form.
void TransformAABB(const AABB& box, const Matrix4x4f& matrix, AABB& out);
// Bounds of the eight transformed corners; the reference form of TransformAABB.
void TransformAABBSlow(const AABB& box, const Matrix4x4f& matrix, AABB& out);
void TransformMinMaxAABBCorners(const MinMaxAABB& box, const Matrix4x4f& matrix, MinMaxAABB& out);

// Touching faces count as inside.
bool IsAABBInsideAABB(const AABB& inner, const AABB& outer);
// Strict: boxes that only touch do not intersect.
bool IntersectAABBAABB(const AABB& a, const AABB& b);
// Touching boxes intersect.
bool IntersectAABBAABBInclusive(const AABB& a, const AABB& b);
// Touching boxes intersect.
bool IntersectMinMaxAABB(const MinMaxAABB& a, const MinMaxAABB& b);
// Writes the overlap and returns true when the boxes intersect; leaves out untouched otherwise.
bool IntersectionMinMaxAABB(const MinMaxAABB& a, const MinMaxAABB& b, MinMaxAABB& out);

bool IntersectAABBSphere(const AABB& box, const Sphere& sphere);
// The box placed by matrix (whose TransformType bits are transformType) against a world-space
// sphere. With non-uniform scale on skewed axes the test is conservative.
bool IntersectTransformedAABBSphere(const AABB& box, const Matrix4x4f& matrix, int transformType, const Sphere& sphere);
