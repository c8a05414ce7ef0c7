/*
 * Checks the matrix loops against ReferenceMultiply, element by element, with inputs drawn from
 * MathRandom. Calls that write over one of their own inputs are compared with the same call into
 * separate storage. The array tests place a guard matrix directly after the last output, so a loop
 * that runs one element too far is noticed.
 */
#include "Runtime/Core/Math/MatrixArrayMath.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Math/MathTestUtilities.h"
#include "Runtime/Core/Math/Matrix4x4f.h"

namespace
{
Matrix4x4f Guard()
{
    Matrix4x4f m;
    for (float& e : m.m_Data)
        e = 12345.0f;
    return m;
}

bool IsGuard(const Matrix4x4f& m)
{
    const Matrix4x4f guard = Guard();
    // Compares bytes rather than values, so any changed bit in the guard counts as a write.
    return std::memcmp(&m, &guard, sizeof(m)) == 0;
}
} // namespace

TEST(MatrixArrayMath, CopyAndTranspose)
{
    MathRandom random;
    const Matrix4x4f m = random.WellConditioned();
    Matrix4x4f copy;
    CopyMatrix4x4f(m, copy);
    EXPECT_EQ(std::memcmp(&m, &copy, sizeof(m)), 0);

    Matrix4x4f t;
    TransposeMatrix4x4(m, t);
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(t.Get(r, c), m.Get(c, r));
    }
    // Transposing in place also undoes the first transpose, so the result must equal m bit for
    // bit.
    TransposeMatrix4x4(t, t);
    EXPECT_EQ(std::memcmp(&m, &t, sizeof(m)), 0);
}

TEST(MatrixArrayMath, MultiplyAllowsOutputToBeAnInput)
{
    MathRandom random;
    const Matrix4x4f a = random.WellConditioned();
    const Matrix4x4f b = random.WellConditioned();
    const Matrix4x4f expected = ReferenceMultiply(a, b);

    Matrix4x4f out;
    MultiplyMatrices4x4(a, b, out);
    EXPECT_TRUE(MatricesNear(expected, out, 1e-4f));
    Matrix4x4f aliasA = a;
    MultiplyMatrices4x4(aliasA, b, aliasA);
    // Zero tolerance: aliasing must not alter the result at all, whereas the comparison with the
    // reference above leaves room for rounding.
    EXPECT_TRUE(MatricesNear(out, aliasA, 0.0f));
    Matrix4x4f aliasB = b;
    MultiplyMatrices4x4(a, aliasB, aliasB);
    EXPECT_TRUE(MatricesNear(out, aliasB, 0.0f));
}

TEST(MatrixArrayMath, ArraysStopAtTheirCount)
{
    MathRandom random;
    for (int count : {1, 5})
    {
        std::vector<Matrix4x4f> a, b, c;
        for (int i = 0; i < count; ++i)
        {
            a.push_back(random.WellConditioned());
            b.push_back(random.WellConditioned());
            c.push_back(random.WellConditioned());
        }
        const Matrix4x4f base = random.WellConditioned();

        // One element more than count; the last one keeps the guard value unless the loop
        // overruns.
        std::vector<Matrix4x4f> out(size_t(count) + 1, Guard());
        MultiplyMatrixArray4x4(a.data(), b.data(), out.data(), count);
        for (int i = 0; i < count; ++i)
            EXPECT_TRUE(MatricesNear(ReferenceMultiply(a[i], b[i]), out[i], 1e-4f));
        EXPECT_TRUE(IsGuard(out.back()));

        out.assign(size_t(count) + 1, Guard());
        MultiplyMatrixArrayWithBase4x4(base, b.data(), c.data(), out.data(), count);
        for (int i = 0; i < count; ++i)
        {
            const Matrix4x4f expected = ReferenceMultiply(ReferenceMultiply(base, b[i]), c[i]);
            // Two chained products gather more rounding error than one, hence a wider tolerance
            // than the 1e-4 used above.
            EXPECT_TRUE(MatricesNear(expected, out[i], 2e-3f));
        }
        EXPECT_TRUE(IsGuard(out.back()));

        // In place over b, as the skinned-mesh code builds its skinning matrices.
        std::vector<Matrix4x4f> inPlace = b;
        // The guard goes after the copied elements, at index count, which the call must leave
        // alone.
        inPlace.push_back(Guard());
        MultiplyMatrixArrayWithBase4x4(base, inPlace.data(), c.data(), inPlace.data(), count);
        for (int i = 0; i < count; ++i)
            EXPECT_TRUE(MatricesNear(out[i], inPlace[i], 0.0f));
        EXPECT_TRUE(IsGuard(inPlace.back()));
    }
}
