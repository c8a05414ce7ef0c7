// The value types round every operation on its own: results match a step-by-step evaluation through
// volatile float temporaries, on inputs where a fused multiply-add would round differently.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace mathbitexactnessfaketests
{
using namespace VantoEngine;

uint32_t ExactBits(float f)
{
    return std::bit_cast<uint32_t>(f);
}

// a*b + c with the product rounded first.
float SeparateMulAdd(float a, float b, float c)
{
    volatile float product = a * b;
    volatile float sum = product + c;
    return sum;
}

// (1 + 2^-12)^2 - (1 + 2^-11): the product's low bit 2^-24 is lost by rounding, kept by a fused
// multiply-add; these inputs tell the two apart.
constexpr float kExactA = 1.000244140625f;
constexpr float kExactC = -1.00048828125f;

TEST(MathBitExactnessTest, TheChosenInputsSeparateFusedFromSeparateRounding)
{
    const float fused = static_cast<float>(static_cast<double>(kExactA) * kExactA + kExactC);
    EXPECT_NE(ExactBits(SeparateMulAdd(kExactA, kExactA, kExactC)), ExactBits(fused));
}

TEST(MathBitExactnessTest, DotMatchesTheStepByStepSum)
{
    const Vector3 a{kExactA, 1.0f, 0.0f};
    const Vector3 b{kExactA, kExactC, 0.0f};
    volatile float xx = a.x * b.x;
    volatile float yy = a.y * b.y;
    volatile float first = xx + yy;
    volatile float zz = a.z * b.z;
    volatile float expected = first + zz;
    EXPECT_EQ(ExactBits(Vector3::Dot(a, b)), ExactBits(expected));
}

TEST(MathBitExactnessTest, QuaternionProductMatchesTheStepByStepGrouping)
{
    const Quaternion l{kExactA, 0.5f, 0.25f, kExactA};
    const Quaternion r{kExactA, 0.125f, 0.75f, kExactC};
    volatile float t1 = l.w * r.w;
    volatile float t2 = l.x * r.x;
    volatile float s1 = t1 - t2;
    volatile float t3 = l.y * r.y;
    volatile float s2 = s1 - t3;
    volatile float t4 = l.z * r.z;
    volatile float expectedW = s2 - t4;
    EXPECT_EQ(ExactBits((l * r).w), ExactBits(expectedW));
}

TEST(MathBitExactnessTest, MultiplyPointMatchesTheStepByStepTransform)
{
    Matrix4x4 m = Matrix4x4::get_identity();
    m.m00 = kExactA;
    m.m03 = kExactC;
    m.m33 = kExactA;
    const Vector3 p{kExactA, 0.0f, 0.0f};
    volatile float x0 = m.m00 * p.x;
    volatile float x1 = m.m01 * p.y;
    volatile float x2 = x0 + x1;
    volatile float x3 = m.m02 * p.z;
    volatile float x4 = x2 + x3;
    volatile float x = x4 + m.m03;
    volatile float w = m.m33;
    volatile float k = 1.0f / w;
    volatile float expected = x * k;
    EXPECT_EQ(ExactBits(m.MultiplyPoint(p).x), ExactBits(expected));
    EXPECT_EQ(ExactBits(m.MultiplyPoint3x4(p).x), ExactBits(x));
}
} // namespace mathbitexactnessfaketests
