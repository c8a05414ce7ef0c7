/*
 * Defines the vectors, rotations, poses, sweeps, boxes and small matrices that the solver computes
 * with, mostly as inline functions. A rotation stores its sine and cosine, so the trigonometric
 * cost is paid once when an angle is set and transforming points takes just products and sums. A
 * pose pairs a rotation with a position, and a sweep yields a pose for a chosen fraction of the
 * motion. Matrices are stored by column.
 */
#pragma once

#include <cmath>
#include <cstdint>

// The 2D solver's value types and the formulas every part of it uses. Plain copyable records; the
// arithmetic is written out in one fixed order so that results repeat exactly from run to run.

constexpr float b2_epsilon = 1.1920929e-7f;
constexpr float b2_epsilonSquared = 1.4210855e-14f;
constexpr float b2_maxFloat = 3.4028235e+38f;
constexpr float b2_pi = 3.1415927f;
constexpr float b2_twoPi = 6.2831855f;

// The next five lengths are multiples of this one written out as literals, so a change here has to
// be carried into them by hand. For instance b2_halfSlopSquared is (0.005 / 2)² = 6.25e-6.
constexpr float b2_linearSlop = 0.005f;
constexpr float b2_threeSlops = 0.015f;
constexpr float b2_oneAndHalfSlops = 0.0075f;
constexpr float b2_quarterSlop = 0.00125f;
constexpr float b2_tenthSlop = 0.0005f;
constexpr float b2_halfSlopSquared = 6.25e-6f;
// In radians, equal to 2 · π / 180.
constexpr float b2_angularSlop = 0.03490659f;
constexpr float b2_aabbMargin = 0.1f;
constexpr float b2_aabbMultiplier = 2.0f;
constexpr int b2_maxPolygonVertices = 8;
constexpr int b2_maxManifoldPoints = 2;
// Ten times b2_epsilon.
constexpr float b2_overlapDistance = 1.1920929e-6f;
constexpr int b2_maxDistanceIterations = 20;
constexpr int b2_maxTimeOfImpactIterations = 20;
constexpr int b2_maxRootIterations = 50;
constexpr int b2_maxPushBackIterations = 8;
constexpr float b2_maxConditionNumber = 1000.0f;

struct b2Vector2
{
    float x = 0.0f;
    float y = 0.0f;

    constexpr b2Vector2() = default;
    constexpr b2Vector2(float xIn, float yIn) : x(xIn), y(yIn) {}

    b2Vector2 operator-() const { return {-x, -y}; }
    b2Vector2& operator+=(const b2Vector2& v)
    {
        x += v.x;
        y += v.y;
        return *this;
    }
    b2Vector2& operator-=(const b2Vector2& v)
    {
        x -= v.x;
        y -= v.y;
        return *this;
    }
    b2Vector2& operator*=(float s)
    {
        x *= s;
        y *= s;
        return *this;
    }

    float Length() const { return std::sqrt(x * x + y * y); }
    float LengthSquared() const { return x * x + y * y; }
    // Returns the length; a vector shorter than the float epsilon is left as it is.
    float Normalize()
    {
        const float length = Length();
        // A zero vector would otherwise get an infinite inverse and turn into NaN. The 0 returned
        // tells the caller that the vector was not brought to unit length.
        if (length < b2_epsilon)
            return 0.0f;
        const float inverse = 1.0f / length;
        x *= inverse;
        y *= inverse;
        return length;
    }
};

struct b2Vector3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr b2Vector3() = default;
    constexpr b2Vector3(float xIn, float yIn, float zIn) : x(xIn), y(yIn), z(zIn) {}
};

inline b2Vector2 operator+(const b2Vector2& a, const b2Vector2& b)
{
    return {a.x + b.x, a.y + b.y};
}
inline b2Vector2 operator-(const b2Vector2& a, const b2Vector2& b)
{
    return {a.x - b.x, a.y - b.y};
}
inline b2Vector2 operator*(float s, const b2Vector2& v)
{
    return {s * v.x, s * v.y};
}
// Exact comparison without tolerance: 0 equals -0, and a NaN component makes the vectors unequal.
inline bool operator==(const b2Vector2& a, const b2Vector2& b)
{
    return a.x == b.x && a.y == b.y;
}

inline float b2Dot(const b2Vector2& a, const b2Vector2& b)
{
    return a.x * b.x + a.y * b.y;
}
// The signed area spanned by a and b, positive when b lies counterclockwise of a: (1, 0) and (0,
// 1) give 1.
inline float b2Cross(const b2Vector2& a, const b2Vector2& b)
{
    return a.x * b.y - a.y * b.x;
}
// Turns v a quarter turn clockwise and scales it by s: (1, 0) with s = 1 gives (0, -1). The
// overload below turns the other way, so argument order matters.
inline b2Vector2 b2Cross(const b2Vector2& v, float s)
{
    return {s * v.y, -s * v.x};
}
// Counterclockwise counterpart: s = 1 and (1, 0) give (0, 1). With s as an angular velocity, this
// is the velocity of a point at offset v.
inline b2Vector2 b2Cross(float s, const b2Vector2& v)
{
    return {-s * v.y, s * v.x};
}
inline float b2DistanceSquared(const b2Vector2& a, const b2Vector2& b)
{
    const b2Vector2 c = a - b;
    return b2Dot(c, c);
}
inline float b2Distance(const b2Vector2& a, const b2Vector2& b)
{
    return (a - b).Length();
}
// Works per component, so the result can be a point that is neither input: (1, 5) and (3, 2) give
// (1, 2).
inline b2Vector2 b2Min(const b2Vector2& a, const b2Vector2& b)
{
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
}
inline b2Vector2 b2Max(const b2Vector2& a, const b2Vector2& b)
{
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
}
inline b2Vector2 b2Abs(const b2Vector2& v)
{
    return {std::fabs(v.x), std::fabs(v.y)};
}
// Takes a copy, so the caller's vector stays as it was. A vector below the epsilon comes back
// unchanged, so the result is not certain to have unit length.
inline b2Vector2 b2Normalized(b2Vector2 v)
{
    v.Normalize();
    return v;
}
inline float b2Dot(const b2Vector3& a, const b2Vector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline b2Vector3 b2Cross(const b2Vector3& a, const b2Vector3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

struct b2Rotation
{
    float s = 0.0f;
    float c = 1.0f;

    constexpr b2Rotation() = default;
    // Sine comes first. The pair is stored without normalising, so it has to satisfy s² + c² = 1
    // for the inverse functions below to undo a rotation.
    constexpr b2Rotation(float sine, float cosine) : s(sine), c(cosine) {}
    explicit b2Rotation(float angle) { Set(angle); }

    void Set(float angle)
    {
        s = std::sin(angle);
        c = std::cos(angle);
    }
    // The result lies within [-π, π], so whole turns are lost: an angle set as 7 reads back as
    // about 0.717.
    float GetAngle() const { return std::atan2(s, c); }
};

inline b2Vector2 b2Rotate(const b2Rotation& q, const b2Vector2& v)
{
    return {q.c * v.x - q.s * v.y, q.s * v.x + q.c * v.y};
}
// Multiplies by the transpose, which is the inverse as long as q has unit length.
inline b2Vector2 b2InverseRotate(const b2Rotation& q, const b2Vector2& v)
{
    return {q.c * v.x + q.s * v.y, -q.s * v.x + q.c * v.y};
}
// qA⁻¹·qB.
inline b2Rotation b2InverseRotate(const b2Rotation& qA, const b2Rotation& qB)
{
    // The angle-difference identities for sin(B - A) and cos(B - A), which need no trigonometric
    // call.
    return {qA.c * qB.s - qA.s * qB.c, qA.c * qB.c + qA.s * qB.s};
}

struct b2Pose
{
    b2Vector2 p;
    b2Rotation q;

    constexpr b2Pose() = default;
    constexpr b2Pose(const b2Vector2& position, const b2Rotation& rotation) : p(position), q(rotation) {}
    b2Pose(const b2Vector2& position, float angle) : p(position), q(angle) {}
};

// Rotates first and translates second: a quarter turn with p = (1, 2) takes (1, 0) to (0, 1) and
// then to (1, 3).
inline b2Vector2 b2Transform(const b2Pose& t, const b2Vector2& v)
{
    return {(t.q.c * v.x - t.q.s * v.y) + t.p.x, (t.q.s * v.x + t.q.c * v.y) + t.p.y};
}
// Undoes b2Transform in the opposite order, so the translation must come off before the rotation:
// (1, 3) goes to (0, 1) and back to (1, 0).
inline b2Vector2 b2InverseTransform(const b2Pose& t, const b2Vector2& v)
{
    const float px = v.x - t.p.x;
    const float py = v.y - t.p.y;
    return {t.q.c * px + t.q.s * py, -t.q.s * px + t.q.c * py};
}
// B in A's frame.
inline b2Pose b2InverseTransform(const b2Pose& a, const b2Pose& b)
{
    return {b2InverseRotate(a.q, b.p - a.p), b2InverseRotate(a.q, b.q)};
}

// Motion of the centre of mass from (c0, a0) to (c, a). GetPose interpolates between these ends
// without looking at t0, so after Advance its fraction 0 means the advanced start.
struct b2MotionSweep
{
    // Centre of mass in the body's own frame.
    b2Vector2 localCenter;
    b2Vector2 c0;
    b2Vector2 c;
    // Angles are kept unwrapped, because a - a0 is the turn actually swept. Wrapping just one of
    // them would change the motion.
    float a0 = 0.0f;
    float a = 0.0f;
    // Fraction of the whole step at which c0 and a0 hold.
    float t0 = 0.0f;

    // The pose at fraction t of the step (0 is the start of the sweep, 1 its end).
    b2Pose GetPose(float t) const;
    // Brings a0 into [0, 2π) and shifts a by the same amount.
    void Normalize();
    // Moves the start values on to fraction alpha (≥ t0, < 1) of the step.
    void Advance(float alpha);
};

// Axis-aligned box. The functions assume lowerBound ≤ upperBound on both axes and do not check it.
// A default box is the single point at the origin, so combining with it pulls the origin in.
struct b2Bounds
{
    b2Vector2 lowerBound;
    b2Vector2 upperBound;

    b2Vector2 GetCenter() const { return 0.5f * (lowerBound + upperBound); }
    // Half the widths, not the full ones: a box from (0, 0) to (4, 2) gives (2, 1).
    b2Vector2 GetExtents() const { return 0.5f * (upperBound - lowerBound); }
    float GetPerimeter() const { return 2.0f * ((upperBound.x - lowerBound.x) + (upperBound.y - lowerBound.y)); }
    void Combine(const b2Bounds& a, const b2Bounds& b)
    {
        // Either operand may be this box itself, since each corner is computed from the matching
        // corners alone.
        lowerBound = b2Min(a.lowerBound, b.lowerBound);
        upperBound = b2Max(a.upperBound, b.upperBound);
    }
    // Inclusive on all four sides.
    bool Contains(const b2Bounds& other) const
    {
        return lowerBound.x <= other.lowerBound.x && lowerBound.y <= other.lowerBound.y &&
               other.upperBound.x <= upperBound.x && other.upperBound.y <= upperBound.y;
    }
};

// Touching boxes overlap.
inline bool b2TestOverlap(const b2Bounds& a, const b2Bounds& b)
{
    // Boxes are apart when a gap above 0 shows on either axis, in either direction. Comparisons
    // with NaN are false, so a NaN bound never counts as a gap.
    return !(a.lowerBound.x - b.upperBound.x > 0.0f || a.lowerBound.y - b.upperBound.y > 0.0f ||
             b.lowerBound.x - a.upperBound.x > 0.0f || b.lowerBound.y - a.upperBound.y > 0.0f);
}

// Singular systems give zero rather than failing: a determinant of exactly 0 stands in for its inverse.
struct b2Matrix22
{
    // Columns, so the top row is (ex.x, ey.x). The default is the identity.
    b2Vector2 ex{1.0f, 0.0f};
    b2Vector2 ey{0.0f, 1.0f};

    constexpr b2Matrix22() = default;
    constexpr b2Matrix22(const b2Vector2& c1, const b2Vector2& c2) : ex(c1), ey(c2) {}

    b2Matrix22 GetInverse() const;
};

struct b2Matrix33
{
    b2Vector3 ex{1.0f, 0.0f, 0.0f};
    b2Vector3 ey{0.0f, 1.0f, 0.0f};
    b2Vector3 ez{0.0f, 0.0f, 1.0f};

    constexpr b2Matrix33() = default;
    constexpr b2Matrix33(const b2Vector3& c1, const b2Vector3& c2, const b2Vector3& c3) : ex(c1), ey(c2), ez(c3) {}

    // Uses the upper-left 2×2 block and ignores ez and the z components.
    b2Vector2 SolveUpper2(const b2Vector2& b) const;
    b2Vector3 SolveFull3(const b2Vector3& b) const;
    // Inverts the same block and leaves the third row and column zero, so a product with the
    // result drops z.
    b2Matrix33 UpperInverse2() const;
    // Requires a symmetric matrix, since the entries below the diagonal are mirrored rather than
    // computed.
    b2Matrix33 SymmetricInverse3() const;
};
