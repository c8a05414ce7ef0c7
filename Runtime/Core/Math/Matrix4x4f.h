#pragma once

#include <cstddef>

#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Math/Vector4f.h"

class Matrix3x3f;

// 4x4 single-precision matrix, column-major: element (row r, column c) at index c * 4 + r. Columns 0, 1
// and 2 are the transformed x, y and z axes, elements 12 to 14 the translation; a point p is
// transformed as M * (p, 1). Angles are radians, except a perspective field of view in degrees.
class Matrix4x4f
{
public:
    float m_Data[16] = {};

    static const char* GetTypeString() { return "Matrix4x4f"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer);

    constexpr Matrix4x4f() = default;
    // Row-major argument order, as the matrix is written on paper.
    constexpr Matrix4x4f(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13,
                         float m20, float m21, float m22, float m23, float m30, float m31, float m32, float m33)
        : m_Data{m00, m10, m20, m30, m01, m11, m21, m31, m02, m12, m22, m32, m03, m13, m23, m33}
    {
    }
    // Sixteen floats in storage (column-major) order.
    explicit Matrix4x4f(const float* data);
    // The 3x3 block in the upper left, no translation, bottom row 0, 0, 0, 1.
    explicit Matrix4x4f(const Matrix3x3f& m);
    Matrix4x4f& operator=(const Matrix3x3f& m);

    float& Get(int row, int column) { return m_Data[column * 4 + row]; }
    float Get(int row, int column) const { return m_Data[column * 4 + row]; }
    float& operator[](int index) { return m_Data[index]; }
    float operator[](int index) const { return m_Data[index]; }
    float* GetPtr() { return m_Data; }
    const float* GetPtr() const { return m_Data; }

    Vector3f GetAxisX() const { return Vector3f(m_Data[0], m_Data[1], m_Data[2]); }
    Vector3f GetAxisY() const { return Vector3f(m_Data[4], m_Data[5], m_Data[6]); }
    Vector3f GetAxisZ() const { return Vector3f(m_Data[8], m_Data[9], m_Data[10]); }
    Vector3f GetPosition() const { return Vector3f(m_Data[12], m_Data[13], m_Data[14]); }
    void SetPosition(const Vector3f& p)
    {
        m_Data[12] = p.x;
        m_Data[13] = p.y;
        m_Data[14] = p.z;
    }
    Vector4f GetColumn(int column) const { return Vector4f(m_Data + column * 4); }
    Vector4f GetRow(int row) const { return Vector4f(m_Data[row], m_Data[row + 4], m_Data[row + 8], m_Data[row + 12]); }
    float GetXAxisLength() const;

    // M * (p, 1), the fourth row ignored.
    Vector3f MultiplyPoint3(const Vector3f& p) const
    {
        return Vector3f(m_Data[0] * p.x + m_Data[4] * p.y + m_Data[8] * p.z + m_Data[12],
                        m_Data[1] * p.x + m_Data[5] * p.y + m_Data[9] * p.z + m_Data[13],
                        m_Data[2] * p.x + m_Data[6] * p.y + m_Data[10] * p.z + m_Data[14]);
    }
    // M * (v, 0), the upper-left block only.
    Vector3f MultiplyVector3(const Vector3f& v) const
    {
        return Vector3f(m_Data[0] * v.x + m_Data[4] * v.y + m_Data[8] * v.z,
                        m_Data[1] * v.x + m_Data[5] * v.y + m_Data[9] * v.z,
                        m_Data[2] * v.x + m_Data[6] * v.y + m_Data[10] * v.z);
    }
    Vector4f MultiplyVector4(const Vector4f& v) const
    {
        return Vector4f(m_Data[0] * v.x + m_Data[4] * v.y + m_Data[8] * v.z + m_Data[12] * v.w,
                        m_Data[1] * v.x + m_Data[5] * v.y + m_Data[9] * v.z + m_Data[13] * v.w,
                        m_Data[2] * v.x + m_Data[6] * v.y + m_Data[10] * v.z + m_Data[14] * v.w,
                        m_Data[3] * v.x + m_Data[7] * v.y + m_Data[11] * v.z + m_Data[15] * v.w);
    }

    // this = this * rhs.
    Matrix4x4f& operator*=(const Matrix4x4f& rhs);

    Matrix4x4f& SetIdentity();
    Matrix4x4f& SetZero();
    Matrix4x4f& Transpose();
    float GetDeterminant() const;

    // General inverse by Gauss-Jordan elimination; `out` may be this matrix. A singular matrix writes
    // sixteen zeros and returns false.
    [[nodiscard]] bool Invert(Matrix4x4f& out) const;
    // Inverse of an affine matrix; `out` may be this matrix. A (nearly) singular upper-left block writes
    // sixteen zeros and returns false.
    [[nodiscard]] bool InvertAffine(Matrix4x4f& out) const;

    Matrix4x4f& SetTranslate(const Vector3f& t);
    // this = this * T(t).
    Matrix4x4f& Translate(const Vector3f& t);
    Matrix4x4f& SetScale(const Vector3f& s);
    // this = this * S(s).
    Matrix4x4f& Scale(const Vector3f& s);
    Matrix4x4f& SetTR(const Vector3f& position, const Quaternionf& rotation);
    Matrix4x4f& SetTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale);
    // The inverse of SetTR(position, rotation).
    Matrix4x4f& SetTRInverse(const Vector3f& position, const Quaternionf& rotation);
    Matrix4x4f& SetBasis(const Vector3f& x, const Vector3f& y, const Vector3f& z);
    Matrix4x4f& SetBasisTransposed(const Vector3f& x, const Vector3f& y, const Vector3f& z);
    Matrix4x4f& SetBasisAndPosition(const Vector3f& position, const Vector3f& x, const Vector3f& y, const Vector3f& z);

    // Projections map view space (looking down -z) to clip space with depth in [-w, w].
    Matrix4x4f& SetPerspective(float fovYDegrees, float aspect, float zNear, float zFar);
    Matrix4x4f& SetPerspectiveCotan(float cotanHalfFovY, float zNear, float zFar);
    Matrix4x4f& SetFrustum(float left, float right, float top, float bottom, float zNear, float zFar);
    Matrix4x4f& SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar);
    // Rebuilds this projection for new clip planes; a perspective matrix is assumed to have been built
    // with `oldNear`.
    Matrix4x4f& AdjustDepthRange(float oldNear, float newNear, float newFar);

    static const Matrix4x4f identity;
};

inline constexpr Matrix4x4f Matrix4x4f::identity{1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                                                 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};

// out = a * b treating both as affine (3x3 block and translation); out's bottom row is 0, 0, 0, 1.
void MultiplyMatrices3x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out);
bool CompareApproximately(const Matrix4x4f& a, const Matrix4x4f& b, float tolerance = 1e-5f);

// 0 no scale, 1 uniform scale, 2 non-uniform scale of the upper-left block.
int ComputeMatrixScaleType(const Matrix4x4f& matrix, float tolerance = 1e-5f);

// out = M * (p, 1) for `count` points read and written at byte strides; nothing for count <= 0.
void TransformPoints3x4(const Matrix4x4f& matrix, const Vector3f* in, size_t inStride, Vector3f* out, size_t outStride,
                        int count);
// out = upper-left block * v, no translation.
void TransformVectors3x3(const Matrix4x4f& matrix, const Vector3f* in, size_t inStride, Vector3f* out, size_t outStride,
                         int count);
