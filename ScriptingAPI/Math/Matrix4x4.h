/*
 * Element access goes through one range check on a combined index and then through a sixteen-float
 * array copy of the matrix. The matrix product and Equals work on the same kind of copy, while the
 * point, vector and Vector4 transforms read the named fields directly. The member forms
 * get_inverse and SetTRS wrap the static engine-backed functions. The asserts at the end pin the
 * layout that both the array indexing and the engine calls rely on.
 */
#pragma once

// VantoEngine.Matrix4x4: sixteen 32-bit floats stored column by column, element mRC at row R, column
// C, so memory index 12 is m03. The 64 bytes cross to the engine by address unchanged. Products and
// point transforms are inline single precision in a fixed order; inverse and TRS are the engine's.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "ScriptingAPI/Math/FloatRules.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Math/Vector4.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
struct Matrix4x4
{
    SCRIPTRT_MANAGED_CLASS(Matrix4x4)
    // Its text through the API's composite formatting (ValueTypeText.cpp).
    scriptrt::String* ToString() const;
    // Declaration order is memory order: m10 follows m00, so index 1 is row 1 of column 0.
    // Reordering these fields would change what an index means.
    float m00 = 0.0f;
    float m10 = 0.0f;
    float m20 = 0.0f;
    float m30 = 0.0f;
    float m01 = 0.0f;
    float m11 = 0.0f;
    float m21 = 0.0f;
    float m31 = 0.0f;
    float m02 = 0.0f;
    float m12 = 0.0f;
    float m22 = 0.0f;
    float m32 = 0.0f;
    float m03 = 0.0f;
    float m13 = 0.0f;
    float m23 = 0.0f;
    float m33 = 0.0f;

    static constexpr Matrix4x4 get_zero() { return Matrix4x4{}; }
    static constexpr Matrix4x4 get_identity()
    {
        Matrix4x4 m{};
        m.m00 = 1.0f;
        m.m11 = 1.0f;
        m.m22 = 1.0f;
        m.m33 = 1.0f;
        return m;
    }

    // Element at memory index 0..15; anything else raises the index error.
    float get_Item(int32_t index) const { return Elements()[CheckedIndex(index)]; }
    void set_Item(int32_t index, float value)
    {
        // The array is a copy, so the new value reaches the matrix only through the cast back
        // below.
        Array elements = Elements();
        elements[CheckedIndex(index)] = value;
        *this = std::bit_cast<Matrix4x4>(elements);
    }
    // Only the combined index row + column * 4 is tested: row 4, column 0 reads m01.
    float get_Item(int32_t row, int32_t column) const { return get_Item(row + column * 4); }
    void set_Item(int32_t row, int32_t column, float value) { set_Item(row + column * 4, value); }

    Vector4 GetColumn(int32_t i) const
    {
        // Column i starts at index i * 4, so GetColumn(3) reads 12 to 15, which are m03, m13, m23
        // and m33. With i = 4 the first read is index 16, which raises.
        return {get_Item(i * 4), get_Item(i * 4 + 1), get_Item(i * 4 + 2), get_Item(i * 4 + 3)};
    }
    void SetRow(int32_t row, Vector4 v)
    {
        // Neighbours in a row lie four floats apart: row 1 writes indices 1, 5, 9 and 13, each
        // through its own index check.
        set_Item(row, 0, v.x);
        set_Item(row, 1, v.y);
        set_Item(row, 2, v.z);
        set_Item(row, 3, v.w);
    }

    // With the perspective divide; w = 0 gives infinities or NaN.
    Vector3 MultiplyPoint(Vector3 p) const
    {
        // The point counts as (x, y, z, 1), so the fourth column is added unscaled. The brackets
        // fix the order of the additions; regrouping them could change the rounding.
        const float x = ((m00 * p.x + m01 * p.y) + m02 * p.z) + m03;
        const float y = ((m10 * p.x + m11 * p.y) + m12 * p.z) + m13;
        const float z = ((m20 * p.x + m21 * p.y) + m22 * p.z) + m23;
        const float w = ((m30 * p.x + m31 * p.y) + m32 * p.z) + m33;
        // One reciprocal scales all three components. Dividing each by w instead could differ in
        // the last bit.
        const float k = 1.0f / w;
        return {x * k, y * k, z * k};
    }
    Vector3 MultiplyPoint3x4(Vector3 p) const
    {
        // Skips the bottom row and the divide. For a finite point it agrees with MultiplyPoint
        // when the bottom row is 0, 0, 0, 1, since w is then exactly 1.
        return {((m00 * p.x + m01 * p.y) + m02 * p.z) + m03, ((m10 * p.x + m11 * p.y) + m12 * p.z) + m13,
                ((m20 * p.x + m21 * p.y) + m22 * p.z) + m23};
    }
    Vector3 MultiplyVector(Vector3 v) const
    {
        // The fourth column is left out, so translation does not affect a direction. The result is
        // not normalised: any scale in the matrix stays in its length.
        return {(m00 * v.x + m01 * v.y) + m02 * v.z, (m10 * v.x + m11 * v.y) + m12 * v.z,
                (m20 * v.x + m21 * v.y) + m22 * v.z};
    }

    friend Matrix4x4 operator*(const Matrix4x4& lhs, const Matrix4x4& rhs)
    {
        const Array l = lhs.Elements();
        const Array r = rhs.Elements();
        Array out{};
        for (int column = 0; column < 4; ++column)
        {
            for (int row = 0; row < 4; ++row)
            {
                // Row of lhs times column of rhs. For row 1, column 2, out[9] is l[1] * r[8] +
                // l[5] * r[9] + l[9] * r[10] + l[13] * r[11]. Applied to a column vector, the
                // product therefore acts as rhs first and lhs second.
                out[row + column * 4] =
                    ((l[row] * r[column * 4] + l[row + 4] * r[1 + column * 4]) + l[row + 8] * r[2 + column * 4]) +
                    l[row + 12] * r[3 + column * 4];
            }
        }
        return std::bit_cast<Matrix4x4>(out);
    }
    friend Vector4 operator*(const Matrix4x4& m, Vector4 v)
    {
        // The full four-component product: v.w scales the fourth column, and the resulting w is
        // returned without a divide.
        return {m.m00 * v.x + m.m01 * v.y + m.m02 * v.z + m.m03 * v.w,
                m.m10 * v.x + m.m11 * v.y + m.m12 * v.z + m.m13 * v.w,
                m.m20 * v.x + m.m21 * v.y + m.m22 * v.z + m.m23 * v.w,
                m.m30 * v.x + m.m31 * v.y + m.m32 * v.z + m.m33 * v.w};
    }

    static Matrix4x4 Inverse(Matrix4x4 m);
    Matrix4x4 get_inverse() const { return Inverse(*this); }
    static Matrix4x4 TRS(Vector3 translation, Quaternion rotation, Vector3 scale);
    void SetTRS(Vector3 translation, Quaternion rotation, Vector3 scale) { *this = TRS(translation, rotation, scale); }

    // Column by column with the Vector4 equality, stopping at the first difference.
    bool Equals(scriptrt::ManagedObject* other) const
    {
        const Matrix4x4* m = ValueEquality::UnboxExact<Matrix4x4>(other);
        if (m == nullptr)
            return false;
        const Array mine = Elements();
        const Array theirs = m->Elements();
        for (size_t i = 0; i < mine.size(); ++i)
        {
            if (!ValueEquality::FloatEquals(mine[i], theirs[i]))
                return false;
        }
        return true;
    }
    int32_t GetHashCode() const
    {
        // Each column hash is shifted differently before the XOR, so exchanging two columns
        // generally changes the result and equal columns do not simply cancel out.
        return GetColumn(0).GetHashCode() ^ ValueEquality::ShiftLeft(GetColumn(1).GetHashCode(), 2) ^
               (GetColumn(2).GetHashCode() >> 2) ^ (GetColumn(3).GetHashCode() >> 1);
    }

private:
    using Array = std::array<float, 16>;
    // Returns a copy, not a view. bit_cast compiles only while both types have the same size, so
    // an extra field in the struct would stop the build here.
    Array Elements() const { return std::bit_cast<Array>(*this); }
    static int32_t CheckedIndex(int32_t index)
    {
        // The operator[] of std::array does not test its index, so this check is what keeps
        // element access inside the sixteen floats.
        if (index < 0 || index > 15)
            scriptrt::RaiseCoreException("IndexOutOfRangeException", "Invalid matrix index!");
        return index;
    }
};
static_assert(sizeof(Matrix4x4) == 64);
static_assert(offsetof(Matrix4x4, m00) == 0 && offsetof(Matrix4x4, m30) == 12 && offsetof(Matrix4x4, m01) == 16 &&
              offsetof(Matrix4x4, m03) == 48 && offsetof(Matrix4x4, m33) == 60);
} // namespace VantoEngine
