#pragma once

#include "Runtime/Core/Math/Vector3f.h"

class Matrix4x4f;

// 3x3 single-precision matrix, column-major: element (row r, column c) at index c * 3 + r.
class Matrix3x3f
{
public:
    float m_Data[9] = {};

    constexpr Matrix3x3f() = default;
    constexpr Matrix3x3f(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21,
                         float m22)
        : m_Data{m00, m10, m20, m01, m11, m21, m02, m12, m22}
    {
    }
    // The upper-left block of a 4x4 matrix.
    explicit Matrix3x3f(const Matrix4x4f& m);
    Matrix3x3f& operator=(const Matrix4x4f& m);

    float& Get(int row, int column) { return m_Data[column * 3 + row]; }
    float Get(int row, int column) const { return m_Data[column * 3 + row]; }
    float& operator[](int index) { return m_Data[index]; }
    float operator[](int index) const { return m_Data[index]; }
    float* GetPtr() { return m_Data; }
    const float* GetPtr() const { return m_Data; }
    Vector3f GetColumn(int column) const
    {
        return Vector3f(m_Data[column * 3], m_Data[column * 3 + 1], m_Data[column * 3 + 2]);
    }
    void SetColumn(int column, const Vector3f& v)
    {
        m_Data[column * 3] = v.x;
        m_Data[column * 3 + 1] = v.y;
        m_Data[column * 3 + 2] = v.z;
    }

    Matrix3x3f& SetIdentity();
    Matrix3x3f& SetZero();
    Matrix3x3f& Transpose();
    // Columns multiplied by s.x, s.y and s.z.
    Matrix3x3f& Scale(const Vector3f& s);
    // this = this * rhs.
    Matrix3x3f& operator*=(const Matrix3x3f& rhs);
    // Rotation by `angle` radians about the unit `axis`.
    Matrix3x3f& SetAxisAngle(const Vector3f& axis, float angle);

    // In place; a singular matrix becomes all zeros and false is returned.
    [[nodiscard]] bool Invert();
    [[nodiscard]] bool InvertTranspose();

    Vector3f MultiplyVector3(const Vector3f& v) const
    {
        return Vector3f(m_Data[0] * v.x + m_Data[3] * v.y + m_Data[6] * v.z,
                        m_Data[1] * v.x + m_Data[4] * v.y + m_Data[7] * v.z,
                        m_Data[2] * v.x + m_Data[5] * v.y + m_Data[8] * v.z);
    }

    static const Matrix3x3f identity;
    static const Matrix3x3f zero;
};

inline constexpr Matrix3x3f Matrix3x3f::identity{1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Matrix3x3f Matrix3x3f::zero{};

// Ry(y) * Rx(x) * Rz(z) for angles in radians: rotation order 4 (z first, then x, then y).
void EulerToMatrix(const Vector3f& angles, Matrix3x3f& out);
// The rotation taking unit vector `from` onto unit vector `to`.
void FromToRotation(const Vector3f& from, const Vector3f& to, Matrix3x3f& out);
// Columns x, y, z of a frame looking along `forward` with `up` as the up hint. False for a degenerate
// input: a zero forward, or up parallel to forward, write the identity; a failed orthonormality check
// leaves `out` untouched.
[[nodiscard]] bool LookRotationToMatrix(const Vector3f& forward, const Vector3f& up, Matrix3x3f& out);
