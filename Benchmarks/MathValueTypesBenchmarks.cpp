// The API's value types over a million elements beside a plain inline struct doing the same
// arithmetic in the same binary, and Mathf.Round beside std::nearbyint.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace
{
using VantoEngine::Mathf;
using VantoEngine::Matrix4x4;
using VantoEngine::Quaternion;
using VantoEngine::Vector3;

constexpr size_t kMathElements = 1 << 20;

// The reference: the same float arithmetic in a struct with no rules of its own.
struct PlainVec3
{
    float x, y, z;
};
inline PlainVec3 PlainAdd(PlainVec3 a, PlainVec3 b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline float PlainDot(PlainVec3 a, PlainVec3 b)
{
    return (a.x * b.x + a.y * b.y) + a.z * b.z;
}
inline PlainVec3 PlainNormalize(PlainVec3 v)
{
    const float m = std::sqrt(PlainDot(v, v));
    return m > 1e-5f ? PlainVec3{v.x / m, v.y / m, v.z / m} : PlainVec3{0.0f, 0.0f, 0.0f};
}
struct PlainQuat
{
    float x, y, z, w;
};
inline PlainQuat PlainMul(PlainQuat l, PlainQuat r)
{
    return {((l.w * r.x + l.x * r.w) + l.y * r.z) - l.z * r.y, ((l.w * r.y + l.y * r.w) + l.z * r.x) - l.x * r.z,
            ((l.w * r.z + l.z * r.w) + l.x * r.y) - l.y * r.x, ((l.w * r.w - l.x * r.x) - l.y * r.y) - l.z * r.z};
}
inline PlainVec3 PlainRotate(PlainQuat q, PlainVec3 p)
{
    const float x2 = q.x + q.x, y2 = q.y + q.y, z2 = q.z + q.z;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2, xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    return {((1.0f - (yy + zz)) * p.x + (xy - wz) * p.y) + (xz + wy) * p.z,
            ((xy + wz) * p.x + (1.0f - (xx + zz)) * p.y) + (yz - wx) * p.z,
            ((xz - wy) * p.x + (yz + wx) * p.y) + (1.0f - (xx + yy)) * p.z};
}
struct PlainMat
{
    float m[16];
};
inline PlainMat PlainMatMul(const PlainMat& l, const PlainMat& r)
{
    PlainMat out{};
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row)
            out.m[row + c * 4] =
                ((l.m[row] * r.m[c * 4] + l.m[row + 4] * r.m[1 + c * 4]) + l.m[row + 8] * r.m[2 + c * 4]) +
                l.m[row + 12] * r.m[3 + c * 4];
    return out;
}
inline PlainVec3 PlainMultiplyPoint(const PlainMat& a, PlainVec3 p)
{
    const float x = ((a.m[0] * p.x + a.m[4] * p.y) + a.m[8] * p.z) + a.m[12];
    const float y = ((a.m[1] * p.x + a.m[5] * p.y) + a.m[9] * p.z) + a.m[13];
    const float z = ((a.m[2] * p.x + a.m[6] * p.y) + a.m[10] * p.z) + a.m[14];
    const float w = ((a.m[3] * p.x + a.m[7] * p.y) + a.m[11] * p.z) + a.m[15];
    const float k = 1.0f / w;
    return {x * k, y * k, z * k};
}

template <class T> std::vector<T> MathInputs()
{
    std::vector<T> values(kMathElements);
    for (size_t i = 0; i < values.size(); ++i)
    {
        float* f = reinterpret_cast<float*>(&values[i]);
        for (size_t j = 0; j < sizeof(T) / sizeof(float); ++j)
            f[j] = 0.25f + static_cast<float>((i * 7 + j * 13) % 101) * 0.01f;
    }
    return values;
}

template <class V, class Op> void MathRunUnary(benchmark::State& state, Op op)
{
    const std::vector<V> in = MathInputs<V>();
    for (auto _ : state)
    {
        for (const V& v : in)
            benchmark::DoNotOptimize(op(v));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kMathElements));
}

void BM_Vector3Add(benchmark::State& s)
{
    MathRunUnary<Vector3>(s, [](Vector3 v) { return v + v; });
}
void BM_PlainAdd(benchmark::State& s)
{
    MathRunUnary<PlainVec3>(s, [](PlainVec3 v) { return PlainAdd(v, v); });
}
void BM_Vector3Dot(benchmark::State& s)
{
    MathRunUnary<Vector3>(s, [](Vector3 v) { return Vector3::Dot(v, v); });
}
void BM_PlainDot(benchmark::State& s)
{
    MathRunUnary<PlainVec3>(s, [](PlainVec3 v) { return PlainDot(v, v); });
}
void BM_Vector3Normalize(benchmark::State& s)
{
    MathRunUnary<Vector3>(s, [](Vector3 v) { return v.get_normalized(); });
}
void BM_PlainNormalize(benchmark::State& s)
{
    MathRunUnary<PlainVec3>(s, [](PlainVec3 v) { return PlainNormalize(v); });
}
void BM_QuaternionTimesVector(benchmark::State& s)
{
    const Quaternion q{0.1f, 0.2f, 0.3f, 0.927f};
    MathRunUnary<Vector3>(s, [q](Vector3 v) { return q * v; });
}
void BM_PlainQuatTimesVector(benchmark::State& s)
{
    const PlainQuat q{0.1f, 0.2f, 0.3f, 0.927f};
    MathRunUnary<PlainVec3>(s, [q](PlainVec3 v) { return PlainRotate(q, v); });
}
void BM_QuaternionTimesQuaternion(benchmark::State& s)
{
    const Quaternion q{0.1f, 0.2f, 0.3f, 0.927f};
    MathRunUnary<Quaternion>(s, [q](Quaternion v) { return q * v; });
}
void BM_PlainQuatTimesQuat(benchmark::State& s)
{
    const PlainQuat q{0.1f, 0.2f, 0.3f, 0.927f};
    MathRunUnary<PlainQuat>(s, [q](PlainQuat v) { return PlainMul(q, v); });
}
void BM_Matrix4x4Product(benchmark::State& s)
{
    const Matrix4x4 m = Matrix4x4::get_identity();
    MathRunUnary<Matrix4x4>(s, [&m](const Matrix4x4& v) { return m * v; });
}
void BM_PlainMatProduct(benchmark::State& s)
{
    const PlainMat m{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    MathRunUnary<PlainMat>(s, [&m](const PlainMat& v) { return PlainMatMul(m, v); });
}
void BM_Matrix4x4MultiplyPoint(benchmark::State& s)
{
    const Matrix4x4 m = Matrix4x4::get_identity();
    MathRunUnary<Vector3>(s, [&m](Vector3 v) { return m.MultiplyPoint(v); });
}
void BM_PlainMultiplyPoint(benchmark::State& s)
{
    const PlainMat m{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    MathRunUnary<PlainVec3>(s, [&m](PlainVec3 v) { return PlainMultiplyPoint(m, v); });
}
void BM_MathfRound(benchmark::State& s)
{
    MathRunUnary<float>(s, [](float f) { return Mathf::Round(f * 10.0f); });
}
void BM_StdNearbyint(benchmark::State& s)
{
    MathRunUnary<float>(s, [](float f) { return std::nearbyint(f * 10.0f); });
}
} // namespace

BENCHMARK(BM_Vector3Add);
BENCHMARK(BM_PlainAdd);
BENCHMARK(BM_Vector3Dot);
BENCHMARK(BM_PlainDot);
BENCHMARK(BM_Vector3Normalize);
BENCHMARK(BM_PlainNormalize);
BENCHMARK(BM_QuaternionTimesVector);
BENCHMARK(BM_PlainQuatTimesVector);
BENCHMARK(BM_QuaternionTimesQuaternion);
BENCHMARK(BM_PlainQuatTimesQuat);
BENCHMARK(BM_Matrix4x4Product);
BENCHMARK(BM_PlainMatProduct);
BENCHMARK(BM_Matrix4x4MultiplyPoint);
BENCHMARK(BM_PlainMultiplyPoint);
BENCHMARK(BM_MathfRound);
BENCHMARK(BM_StdNearbyint);
