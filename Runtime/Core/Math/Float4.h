#pragma once

#include <cstring>

#include "Runtime/Core/Math/Matrix4x4f.h"

// Four floats in one vector register, through the compiler's vector types (SSE on x86-64, NEON on
// Arm). Loads and stores go through memcpy, so streams need no particular alignment, and a 12-byte
// load or store never touches the four bytes after the element.
typedef float float4 __attribute__((vector_size(16)));

inline float4 Float4Load(const void* p)
{
    float4 v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}

// x, y, z from memory, w = 0.
inline float4 Float4Load3(const void* p)
{
    // Lane by lane: a partial copy into a vector would go through the stack and stall forwarding.
    const char* bytes = static_cast<const char*>(p);
    float x, y, z;
    std::memcpy(&x, bytes, sizeof(x));
    std::memcpy(&y, bytes + sizeof(x), sizeof(y));
    std::memcpy(&z, bytes + 2 * sizeof(x), sizeof(z));
    return float4{x, y, z, 0.0f};
}

inline void Float4Store(void* p, float4 v)
{
    std::memcpy(p, &v, sizeof(v));
}
inline void Float4Store3(void* p, float4 v)
{
    std::memcpy(p, &v, 2 * sizeof(float));
    const float z = v[2];
    std::memcpy(static_cast<char*>(p) + 2 * sizeof(float), &z, sizeof(z));
}

// The four columns of a matrix held in registers.
struct Float4Matrix
{
    float4 c0, c1, c2, c3;
};

inline Float4Matrix LoadFloat4Matrix(const Matrix4x4f& m)
{
    return {Float4Load(m.m_Data), Float4Load(m.m_Data + 4), Float4Load(m.m_Data + 8), Float4Load(m.m_Data + 12)};
}

inline void StoreFloat4Matrix(Matrix4x4f& m, const Float4Matrix& v)
{
    Float4Store(m.m_Data, v.c0);
    Float4Store(m.m_Data + 4, v.c1);
    Float4Store(m.m_Data + 8, v.c2);
    Float4Store(m.m_Data + 12, v.c3);
}

// M * (v.x, v.y, v.z, 1); the result's w lane is M's fourth row.
inline float4 Float4TransformPoint(const Float4Matrix& m, float4 v)
{
    return m.c3 + m.c0 * v[0] + m.c1 * v[1] + m.c2 * v[2];
}

// M * (v.x, v.y, v.z, 0).
inline float4 Float4TransformDirection(const Float4Matrix& m, float4 v)
{
    return m.c0 * v[0] + m.c1 * v[1] + m.c2 * v[2];
}

// M * column, the columns weighted in order 0, 1, 2, 3.
inline float4 Float4MultiplyColumn(const Float4Matrix& m, float4 column)
{
    return m.c0 * column[0] + m.c1 * column[1] + m.c2 * column[2] + m.c3 * column[3];
}

inline Float4Matrix Float4MultiplyMatrices(const Float4Matrix& a, const Float4Matrix& b)
{
    return {Float4MultiplyColumn(a, b.c0), Float4MultiplyColumn(a, b.c1), Float4MultiplyColumn(a, b.c2),
            Float4MultiplyColumn(a, b.c3)};
}
