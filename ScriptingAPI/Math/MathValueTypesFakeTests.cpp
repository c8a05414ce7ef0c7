// The value types' contract: tolerant `==` against exact `Equals`, the normalise threshold, hashes,
// the quaternion's rotation and Euler wrap, the matrix layout and the colour conversions.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "ScriptingAPI/Math/Bounds.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Color32.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/UIVertex.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Math/Vector4.h"
#include "ScriptingAPI/ScriptingApiFakeEngine.h"
#include "ScriptingAPI/ScriptingApiTestSupport.h"

namespace mathvaluetypesfaketests
{
using scriptingapifakes::s_FakeEngine;
using scriptingapitests::Raised;
using namespace VantoEngine;

// NaN compares unequal even to itself, so the tests that use it show which comparisons treat it
// specially.
constexpr float kValueNaN = std::numeric_limits<float>::quiet_NaN();

// The value types' Equals takes an object, so expected values are boxed with their own class. The
// class counts as well as the numbers: a boxed Vector4 never equals a Vector3.
template <class T> scriptrt::ManagedObject* ValueBoxed(const T& value)
{
    return scriptrt::ValueBox(T::StaticClass(), &value);
}

class MathValueTypesFakeTest : public scriptingapifakes::ScriptingApiFakeTest
{
};

TEST_F(MathValueTypesFakeTest, VectorsOneMillionthApartAreEqualButNotEquals)
{
    const Vector3 a{1.0f, 2.0f, 3.0f};
    // Near 1 a float step is 2^-23, about 1.19e-7, so 1.000001f lies some eight steps above 1. The
    // components really are different values, and only the tolerance of `==` makes the vectors
    // equal.
    const Vector3 b{1.000001f, 2.000001f, 3.000001f};
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_FALSE(a.Equals(ValueBoxed(b)));
    EXPECT_TRUE(a.Equals(ValueBoxed(a)));
    // Equals is exact but not bitwise: -0 matches 0 although the sign bits differ, and on the next
    // line NaN matches NaN, which a plain float comparison would refuse.
    EXPECT_TRUE((Vector3{0.0f, 0.0f, 0.0f}).Equals(ValueBoxed(Vector3{-0.0f, 0.0f, 0.0f})));
    EXPECT_TRUE((Vector3{kValueNaN, 0.0f, 0.0f}).Equals(ValueBoxed(Vector3{kValueNaN, 0.0f, 0.0f})));
    // The first three components agree, so only the type of the boxed value can make this false.
    EXPECT_FALSE(a.Equals(ValueBoxed(Vector4{1.0f, 2.0f, 3.0f, 0.0f})));
    EXPECT_FALSE(a.Equals(nullptr));
    // A NaN component makes both `==` and `!=` false.
    const Vector3 nan{kValueNaN, 0.0f, 0.0f};
    EXPECT_FALSE(nan == a);
    EXPECT_FALSE(nan != a);
    EXPECT_TRUE((Vector2{1.0f, 1.0f}) == (Vector2{1.000001f, 1.0f}));
    // The last component is off by 1e-6 here and by 1e-4 on the next line, which places the
    // tolerance between the two and shows that w takes part in the comparison.
    EXPECT_TRUE((Vector4{1.0f, 1.0f, 1.0f, 1.0f}) == (Vector4{1.0f, 1.0f, 1.0f, 1.000001f}));
    EXPECT_TRUE((Vector4{1.0f, 1.0f, 1.0f, 1.0f}) != (Vector4{1.0f, 1.0f, 1.0f, 1.0001f}));
}

TEST_F(MathValueTypesFakeTest, NormaliseZeroesBelowTheThreshold)
{
    // A length of 1e-6 gives the zero vector while 2e-5 gives an exact unit vector, so the
    // threshold lies between them. Without it tiny noise would turn into a full-length direction.
    EXPECT_TRUE((Vector3{1e-6f, 0.0f, 0.0f}).get_normalized().Equals(ValueBoxed(Vector3::get_zero())));
    EXPECT_EQ((Vector3{2e-5f, 0.0f, 0.0f}).get_normalized().x, 1.0f);
    EXPECT_EQ((Vector2{0.0f, 2e-5f}).get_normalized().y, 1.0f);
    EXPECT_EQ((Vector2{0.0f, 1e-6f}).get_normalized().y, 0.0f);
    // The length is NaN here, and the result must still be zero. A NaN length therefore has to
    // fall on the zero side of the threshold test, or NaN would spread to the caller.
    const Vector3 nan = Vector3::Normalize(Vector3{kValueNaN, 1.0f, 1.0f});
    EXPECT_TRUE(nan.Equals(ValueBoxed(Vector3::get_zero())));
    // The member form changes the vector itself, unlike the static one, which returns its result.
    // The length is 5, so z becomes 4 / 5.
    Vector3 inPlace{3.0f, 0.0f, 4.0f};
    inPlace.Normalize();
    EXPECT_FLOAT_EQ(inPlace.z, 0.8f);
}

TEST_F(MathValueTypesFakeTest, HashesShiftTheSecondComponent)
{
    // The two vectors hold the same bits in swapped places. Combining the components with a plain
    // xor would give both the same hash.
    EXPECT_NE((Vector2{1.0f, 0.0f}).GetHashCode(), (Vector2{0.0f, 1.0f}).GetHashCode());
    EXPECT_NE((Vector3{1.0f, 0.0f, 0.0f}).GetHashCode(), (Vector3{0.0f, 1.0f, 0.0f}).GetHashCode());
    EXPECT_NE((Vector4{1.0f, 0.0f, 0.0f, 0.0f}).GetHashCode(), (Vector4{0.0f, 1.0f, 0.0f, 0.0f}).GetHashCode());
    // Negative components shift right keeping the sign.
    const int32_t minusOne = std::bit_cast<int32_t>(-1.0f);
    // With x and y zero the hash is z's bits alone. -1.0f is 0xBF800000; shifted by two with its
    // sign it is 0xEFE00000, where an unsigned shift would give 0x2FE00000.
    EXPECT_EQ((Vector3{0.0f, 0.0f, -1.0f}).GetHashCode(), minusOne >> 2);
    EXPECT_EQ(Color(1.0f, 0.5f, 0.25f, 1.0f).GetHashCode(), (Vector4{1.0f, 0.5f, 0.25f, 1.0f}).GetHashCode());
}

TEST_F(MathValueTypesFakeTest, IndexersAndTheirErrors)
{
    Vector3 v{1.0f, 2.0f, 3.0f};
    EXPECT_EQ(v.get_Item(2), 3.0f);
    v.set_Item(0, 9.0f);
    EXPECT_EQ(v.x, 9.0f);
    // Index 3 is the first one past the end. Exception type and message are compared as text, so
    // the wording is part of the contract too.
    EXPECT_EQ(Raised([&] { v.get_Item(3); }), "System.IndexOutOfRangeException: Invalid Vector3 index!");
    EXPECT_EQ((Vector4{1.0f, 2.0f, 3.0f, 4.0f}).get_Item(3), 4.0f);
    EXPECT_EQ(Raised([] { Vector2{}.get_Item(-1); }), "System.IndexOutOfRangeException: Invalid Vector2 index!");
}

TEST_F(MathValueTypesFakeTest, VectorStepsAndLimits)
{
    const Vector3 a{0.0f, 0.0f, 0.0f};
    const Vector3 b{10.0f, 0.0f, 0.0f};
    // The fraction is clamped to 0..1: unclamped, 1.5 would give x = 15 and -1 would give x = -10.
    EXPECT_TRUE(Vector3::Lerp(a, b, 1.5f).Equals(ValueBoxed(b)));
    EXPECT_TRUE(Vector3::Lerp(a, b, -1.0f).Equals(ValueBoxed(a)));
    EXPECT_TRUE(Vector3::MoveTowards(a, b, 20.0f).Equals(ValueBoxed(b)));
    EXPECT_EQ(Vector3::MoveTowards(a, b, 3.0f).x, 3.0f);
    // A negative step is not clamped to zero: it moves away from the target, from 0 to -3.
    EXPECT_EQ(Vector3::MoveTowards(a, b, -3.0f).x, -3.0f);
    const Vector3 short_{1.0f, 1.0f, 0.0f};
    // The length is about 1.41, below the limit, so the vector must come back exactly as it was,
    // with no rounding from a rescale.
    EXPECT_TRUE(Vector3::ClampMagnitude(short_, 5.0f).Equals(ValueBoxed(short_)));
    EXPECT_FLOAT_EQ(Vector3::ClampMagnitude(b, 2.0f).x, 2.0f);
    // Zero vectors have no direction. The expected 90 degrees is the arc cosine of a zero dot
    // product, so no NaN may come out.
    EXPECT_EQ(Vector3::Angle(Vector3::get_zero(), Vector3::get_zero()), 90.0f);
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::get_right(), Vector3::get_up()), 90.0f);
    EXPECT_TRUE(Vector3::Cross(Vector3::get_right(), Vector3::get_up()).Equals(ValueBoxed(Vector3::get_forward())));
    EXPECT_EQ(Vector3::Distance(a, b), 10.0f);
    EXPECT_EQ(Vector2::Angle(Vector2{1.0f, 0.0f}, Vector2{-1.0f, 0.0f}), 180.0f);
    // The minimum is taken per component. In z the NaN comes first and the result is the second
    // operand's 4, as `a < b ? a : b` gives when the comparison is false.
    EXPECT_TRUE(Vector3::Min(Vector3{1.0f, 5.0f, kValueNaN}, Vector3{2.0f, 3.0f, 4.0f})
                    .Equals(ValueBoxed(Vector3{1.0f, 3.0f, 4.0f})));
}

TEST_F(MathValueTypesFakeTest, VectorSmoothDampNeverPassesTheTarget)
{
    Vector3 velocity{};
    const Vector3 target{10.0f, 0.0f, 0.0f};
    const Vector3 step =
        Vector3::SmoothDamp(Vector3{}, target, &velocity, 0.3f, std::numeric_limits<float>::infinity(), 0.02f);
    EXPECT_GT(step.x, 0.0f);
    EXPECT_LT(step.x, 10.0f);
    velocity = Vector3{1000.0f, 0.0f, 0.0f};
    // At 1000 units a second, 0.1 s would carry the value far past 10 from 9.9. The result must be
    // the target exactly and the velocity zero, or the next step would move on beyond it.
    const Vector3 overshoot = Vector3::SmoothDamp(Vector3{9.9f, 0.0f, 0.0f}, target, &velocity, 0.3f,
                                                  std::numeric_limits<float>::infinity(), 0.1f);
    EXPECT_TRUE(overshoot.Equals(ValueBoxed(target)));
    EXPECT_TRUE(velocity.Equals(ValueBoxed(Vector3::get_zero())));

    // The short form reads the frame's delta time.
    s_FakeEngine.deltaTime = 0.02f;
    // The velocity is both input and output, and the calls above have changed the other one. Only
    // a fresh zero lets this call repeat the inputs that gave `step`.
    Vector3 shortVelocity{};
    const Vector3 shortStep = Vector3::SmoothDamp(Vector3{}, target, &shortVelocity, 0.3f);
    EXPECT_TRUE(shortStep.Equals(ValueBoxed(step)));
}

TEST_F(MathValueTypesFakeTest, QuaternionProductsComparisonAndAngle)
{
    // These are 1, 2, 3 and 4 divided by the square root of 30, a unit quaternion with four
    // different components, so a mixed-up term in the product shows.
    const Quaternion q{0.18257418f, 0.36514837f, 0.54772256f, 0.73029673f};
    const Quaternion product = Quaternion::get_identity() * q;
    EXPECT_TRUE(product.Equals(ValueBoxed(q)));
    const Vector3 p{1.5f, -2.0f, 7.25f};
    EXPECT_TRUE((Quaternion::get_identity() * p).Equals(ValueBoxed(p)));

    // Negating all four components gives the same rotation, so the angle is 0. The dot product is
    // -1, though, and the comparison keeps that sign and calls the two different.
    const Quaternion negated{-q.x, -q.y, -q.z, -q.w};
    EXPECT_EQ(Quaternion::Angle(q, negated), 0.0f);
    EXPECT_TRUE(q != negated);
    // Dot 0.9999995: the same rotation.
    const Quaternion near{0.0f, 0.0f, 0.0f, 0.9999995f};
    EXPECT_FALSE(Quaternion::get_identity() != near);
    const Quaternion nan{kValueNaN, 0.0f, 0.0f, 1.0f};
    EXPECT_FALSE(nan != q);

    // A quarter turn about y takes +x to -z.
    const Quaternion quarter{0.0f, 0.70710677f, 0.0f, 0.70710677f};
    const Vector3 turned = quarter * Vector3::get_right();
    // The tolerant comparison is needed because 0.70710677f is only a rounded square root of one
    // half, so the turned vector may miss exact zeros and ones by a little.
    EXPECT_TRUE(turned == Vector3::get_back());
    EXPECT_NE((Quaternion{1.0f, 0.0f, 0.0f, 0.0f}).GetHashCode(), (Quaternion{0.0f, 1.0f, 0.0f, 0.0f}).GetHashCode());
}

TEST_F(MathValueTypesFakeTest, EulerAnglesWrapOnlyBeyondTheTolerance)
{
    struct Row
    {
        float engineDegrees;
        float expected;
    };
    // The rows bracket both limits: -0.1 wraps to 359.9 but -0.001 stays, and 359.99 stays but
    // 359.999 drops to -0.001. Angles that are zero apart from noise thus stay near zero.
    const Row rows[] = {{-0.1f, 359.9f},     {-0.001f, -0.001f}, {359.99f, 359.99f},
                        {359.999f, -0.001f}, {360.5f, 0.5f},     {45.0f, 45.0f}};
    for (const Row& row : rows)
    {
        // The angles come from the fake engine in radians, whatever the quaternion holds, so
        // identity serves for each row. Dividing by 57.29578 turns the row's degrees into radians.
        s_FakeEngine.eulerRadians = Vector3{row.engineDegrees / 57.29578f, 0.0f, 0.0f};
        // The margin covers rounding on the way to radians and back. A wrong wrap would be off by
        // 360.
        EXPECT_NEAR(Quaternion::get_identity().get_eulerAngles().x, row.expected, 1e-3f) << row.engineDegrees;
    }
    Quaternion rotation{};
    rotation.set_eulerAngles(Vector3{90.0f, 0.0f, 0.0f});
    // Exact equality pins the constant and the single multiplication, not just a value near half
    // of pi.
    EXPECT_EQ(s_FakeEngine.fromEulerRadians.x, 90.0f * 0.017453292f);
    EXPECT_FLOAT_EQ(s_FakeEngine.fromEulerRadians.x, 1.5707963f);
    EXPECT_TRUE(rotation.Equals(ValueBoxed(Quaternion::get_identity())));
}

TEST_F(MathValueTypesFakeTest, MatrixLayoutTransformsAndEquality)
{
    Matrix4x4 m = Matrix4x4::get_identity();
    // Elements are stored column by column: index = row + column * 4, so 12 is row 0 of column 3,
    // the x translation.
    m.set_Item(12, 5.0f);
    EXPECT_EQ(m.m03, 5.0f);
    EXPECT_TRUE(m.MultiplyPoint(Vector3{}).Equals(ValueBoxed(Vector3{5.0f, 0.0f, 0.0f})));
    const Vector3 p{1.0f, 2.0f, 3.0f};
    // With a bottom row of 0, 0, 0, 1 the full and the 3x4 transform must agree exactly. A
    // direction, on the next line, ignores the translation.
    EXPECT_TRUE(m.MultiplyPoint3x4(p).Equals(ValueBoxed(m.MultiplyPoint(p))));
    EXPECT_TRUE(m.MultiplyVector(p).Equals(ValueBoxed(p)));
    // Row 4 of column 0 gives the flat index 4 + 0 * 4 = 4, which is m01. Row 0 of column 4 gives
    // 16, past the last element, and raises below.
    EXPECT_EQ(m.get_Item(4, 0), m.m01);
    EXPECT_EQ(m.get_Item(0, 3), 5.0f);
    EXPECT_EQ(Raised([&] { m.GetColumn(4); }), "System.IndexOutOfRangeException: Invalid matrix index!");
    EXPECT_EQ(Raised([&] { m.get_Item(0, 4); }), "System.IndexOutOfRangeException: Invalid matrix index!");

    Matrix4x4 any{};
    // The sixteen values run from -3 to 15.75 and are all different, so a transposed or swapped
    // element cannot go unnoticed in the products.
    for (int i = 0; i < 16; ++i)
        any.set_Item(i, static_cast<float>(i) * 1.25f - 3.0f);
    EXPECT_TRUE((Matrix4x4::get_identity() * any).Equals(ValueBoxed(any)));
    EXPECT_TRUE((any * Matrix4x4::get_identity()).Equals(ValueBoxed(any)));
    EXPECT_FALSE(any.Equals(nullptr));
    EXPECT_FALSE(any.Equals(ValueBoxed(Vector4{})));
    EXPECT_FALSE(any.Equals(ValueBoxed(m)));

    Matrix4x4 rows{};
    rows.SetRow(1, Vector4{1.0f, 2.0f, 3.0f, 4.0f});
    EXPECT_EQ(rows.m10, 1.0f);
    EXPECT_EQ(rows.m13, 4.0f);
    EXPECT_TRUE(rows.GetColumn(3).Equals(ValueBoxed(Vector4{0.0f, 4.0f, 0.0f, 0.0f})));
    const Vector4 v = any * Vector4{1.0f, 1.0f, 1.0f, 1.0f};
    // The elements at indices 0, 4, 8 and 12 are -3, 2, 7 and 12, so x is 18. Summing a column by
    // mistake would give -4.5.
    EXPECT_EQ(v.x, ((any.m00 + any.m01) + any.m02) + any.m03);
}

TEST_F(MathValueTypesFakeTest, ColourConversionsTable)
{
    struct Row
    {
        Color in;
        Color32 out;
    };
    // Channels are clamped and then cut, not rounded: 0.5 * 255 = 127.5 gives 127 and 0.999 * 255
    // = 254.7 gives 254. NaN gives 0 and infinity 255.
    const Row rows[] = {
        {Color(1.0f, 1.0f, 1.0f, 1.0f), {255, 255, 255, 255}},
        {Color(0.5f, 0.5f, 0.5f, 0.5f), {127, 127, 127, 127}},
        {Color(-1.0f, 0.999f, 2.0f, kValueNaN), {0, 254, 255, 0}},
        {Color(0.0f, -0.0f, 1e-9f, std::numeric_limits<float>::infinity()), {0, 0, 0, 255}},
    };
    for (const Row& row : rows)
    {
        const Color32 got = Color32::FromColor(row.in);
        // Comparing the packed 32 bits checks the four channels at once; the input is printed to
        // identify the row.
        EXPECT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(row.out))
            << row.in.r << " " << row.in.g << " " << row.in.b << " " << row.in.a;
    }
    const Color back = Color32{255, 0, 128, 1}.ToColor();
    EXPECT_EQ(back.r, 1.0f);
    EXPECT_EQ(back.g, 0.0f);
    EXPECT_EQ(back.b, 128.0f / 255.0f);
    EXPECT_EQ(back.a, 1.0f / 255.0f);
    // Red is the lowest byte of the packed value and alpha the highest.
    EXPECT_EQ(std::bit_cast<uint32_t>(Color32{1, 2, 3, 4}), 0x04030201u);
}

TEST_F(MathValueTypesFakeTest, ColourArithmeticAndEquality)
{
    EXPECT_EQ(Color(0.2f, 0.3f, 0.4f).a, 1.0f);
    // Scaling a colour scales its alpha as well.
    const Color half = Color::get_white() * 0.5f;
    EXPECT_TRUE(half.Equals(ValueBoxed(Color(0.5f, 0.5f, 0.5f, 0.5f))));
    const Color c1 = Color::get_red();
    const Color c2 = Color::get_blue();
    EXPECT_TRUE(Color::Lerp(c1, c2, 2.0f).Equals(ValueBoxed(c2)));
    EXPECT_TRUE(Color::Lerp(c1, c2, -1.0f).Equals(ValueBoxed(c1)));
    EXPECT_FALSE(c1.Equals(ValueBoxed(Vector4{1.0f, 0.0f, 0.0f, 1.0f})));
    const Color nan(kValueNaN, 0.0f, 0.0f, 1.0f);
    // The same split as for the vectors: Equals accepts NaN against NaN, `==` does not.
    EXPECT_TRUE(nan.Equals(ValueBoxed(nan)));
    EXPECT_FALSE(nan == nan);
    EXPECT_TRUE(c1 == Color(1.000001f, 0.0f, 0.0f, 1.0f));
    EXPECT_FALSE(c1.Equals(ValueBoxed(Color(1.000001f, 0.0f, 0.0f, 1.0f))));
    // Yellow is not pure 1, 1, 0: green is 235 / 255 and blue 4 / 255.
    EXPECT_EQ(Color::get_yellow().g, 235.0f / 255.0f);
    EXPECT_EQ(Color::get_yellow().b, 4.0f / 255.0f);
}

TEST_F(MathValueTypesFakeTest, BoundsCornersGrowthAndEquality)
{
    Bounds box = Bounds::FromCenterSize(Vector3{1.0f, 2.0f, 3.0f}, Vector3{0.3f, 4.0f, 10.0f});
    // Halving a float of this size and doubling it again is exact, so even 0.3 must come back
    // unchanged from a box kept as centre and extents.
    EXPECT_TRUE(box.get_size().Equals(ValueBoxed(Vector3{0.3f, 4.0f, 10.0f})));
    // In x the box ends at about 1.15, so a minimum of 5 lies beyond the maximum. The ends are not
    // swapped and the extents go negative.
    box.set_min(Vector3{5.0f, 0.0f, 0.0f});
    EXPECT_LT(box.get_extents().x, 0.0f);

    // The box starts as a single point at the origin, which stays inside as it grows: the minimum
    // in z is still 0 below, although neither added point has that as its lowest corner.
    Bounds grown = Bounds::FromCenterSize(Vector3{}, Vector3{});
    grown.Encapsulate(Vector3{1.0f, -2.0f, 0.0f});
    grown.Encapsulate(Vector3{-3.0f, 4.0f, 0.5f});
    EXPECT_TRUE(grown.get_min().Equals(ValueBoxed(Vector3{-3.0f, -2.0f, 0.0f})));
    EXPECT_TRUE(grown.get_max().Equals(ValueBoxed(Vector3{1.0f, 4.0f, 0.5f})));
    const Bounds before = grown;
    grown.Encapsulate(Vector3{0.0f, 0.0f, 0.25f});
    EXPECT_TRUE(grown == before);
    // This box spans 9 to 11 on each axis, so taking it in moves the maximum to 11.
    Bounds other = Bounds::FromCenterSize(Vector3{10.0f, 10.0f, 10.0f}, Vector3{2.0f, 2.0f, 2.0f});
    grown.Encapsulate(other);
    EXPECT_TRUE(grown.get_max().Equals(ValueBoxed(Vector3{11.0f, 11.0f, 11.0f})));

    Bounds near = before;
    near.m_Center.x += 1e-6f;
    EXPECT_TRUE(near == before);
    EXPECT_FALSE(near.Equals(ValueBoxed(before)));
    EXPECT_TRUE(before.Equals(ValueBoxed(before)));
    // A box's own centre is a Vector3, another type, so it is never equal to the box.
    EXPECT_FALSE(before.Equals(ValueBoxed(before.m_Center)));
    EXPECT_FALSE(before.Equals(nullptr));
}

TEST_F(MathValueTypesFakeTest, UIVertexDefaults)
{
    const UIVertex vertex = UIVertex::simpleVert();
    EXPECT_TRUE(vertex.normal.Equals(ValueBoxed(Vector3{0.0f, 0.0f, -1.0f})));
    EXPECT_EQ(std::bit_cast<uint32_t>(vertex.color), 0xFFFFFFFFu);
    EXPECT_TRUE(vertex.tangent.Equals(ValueBoxed(Vector4{1.0f, 0.0f, 0.0f, -1.0f})));
    // The boxed size is pinned, so a change to the vertex's fields that alters it fails here.
    EXPECT_EQ(UIVertex::StaticClass()->instanceSize, 16u + 60u);
}
} // namespace mathvaluetypesfaketests
