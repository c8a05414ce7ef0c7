/*
 * Times the math loops that work on whole arrays (vertex transforms, skinning, matrix products)
 * and a single matrix inversion. Inputs come from SomeMatrix and a fixed-seed random generator and
 * are prepared before the state loop, so the timed part is the call itself. The array benchmarks
 * write to a separate output, which leaves the input unchanged and gives each iteration the same
 * work, and they report elements per second.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/MatrixArrayMath.h"
#include "Runtime/Core/Math/QuaternionMath.h"
#include "Runtime/Core/Math/SkinVertices.h"
#include "Runtime/Core/Math/TransformVertices.h"

namespace
{
constexpr int kVertexCount = 4096;

// The seed is both the x translation and the rotation angle, so different seeds give different
// matrices. The axis is normalized because (1, 2, 3) is not of unit length.
Matrix4x4f SomeMatrix(float seed)
{
    Matrix4x4f m;
    return m.SetTRS(Vector3f(seed, 2.0f, -3.0f), AxisAngleToQuaternion(Normalize(Vector3f(1, 2, 3)), seed),
                    Vector3f(1.5f, 1.5f, 1.5f));
}

// The generator is reseeded on each call, so two calls with the same count return equal vectors
// and runs stay comparable.
std::vector<float> RandomFloats(size_t count)
{
    std::mt19937 engine(12345);
    std::uniform_real_distribution<float> distribution(-1.0f, 1.0f);
    std::vector<float> values(count);
    for (float& v : values)
        v = distribution(engine);
    return values;
}

// One member of the batching table: args are kind and extra bytes. Interleaved input records of the
// output layout, transformed into a separate packed output.
void TransformVertices(benchmark::State& state)
{
    const int kind = int(state.range(0));
    const int extraBytes = int(state.range(1));
    const int stride = GetTransformVerticesOutputStride(kind, extraBytes);
    const int extraOffset = kind >= kTransformVerticesPositionNormal ? 24 : 12;
    // Sized in floats but walked in bytes, so the stride has to be a multiple of 4: a remainder
    // would be lost here and put end beyond the data. A stride of 32 gives 8 floats a record.
    std::vector<float> input = RandomFloats(size_t(stride / 4) * kVertexCount);
    std::vector<float> output(input.size());
    const auto* begin = reinterpret_cast<const uint8_t*>(input.data());
    const auto* end = begin + size_t(stride) * kVertexCount;
    const Matrix4x4f m = SomeMatrix(0.5f);
    const TransformVerticesFunc function = TransformVerticesTable[GetTransformVerticesIndex(kind, extraBytes)];

    for (auto _ : state)
    {
        function(begin, end, begin + extraOffset, m, output.data(), stride, begin + extraOffset + extraBytes);
        // Makes the compiler treat the output as read, so the writes to it cannot be dropped as
        // unused.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertexCount);
    state.counters["vertices/s"] =
        benchmark::Counter(double(state.iterations()) * kVertexCount, benchmark::Counter::kIsRate);
}
BENCHMARK(TransformVertices)->Args({0, 0})->Args({1, 8})->Args({2, 8})->Args({2, 20});

void TransformSpriteVerticesNormalTangent(benchmark::State& state)
{
    std::vector<float> input = RandomFloats(size_t(5) * kVertexCount);
    std::vector<uint8_t> output(size_t(52) * kVertexCount);
    const Matrix4x4f m = SomeMatrix(0.25f);
    for (auto _ : state)
    {
        // This benchmark hides the runtime function of the same name; the call still finds it
        // because the Matrix4x4f argument adds the overloads from that type's namespace.
        TransformSpriteVerticesNormalTangent(input.data(), input.data() + input.size(), m, output.data(), 0xFFFFFFFFu);
        benchmark::ClobberMemory();
    }
    state.counters["vertices/s"] =
        benchmark::Counter(double(state.iterations()) * kVertexCount, benchmark::Counter::kIsRate);
}
BENCHMARK(TransformSpriteVerticesNormalTangent);

void SkinPositionNormalTangent4(benchmark::State& state)
{
    constexpr int kBones = 32;
    std::vector<Matrix4x4f> bones;
    for (int i = 0; i < kBones; ++i)
        bones.push_back(SomeMatrix(float(i) * 0.1f));
    std::vector<BoneInfluence4> influences(kVertexCount);
    for (int i = 0; i < kVertexCount; ++i)
    {
        // The weights sum to 1, and the offsets 0, 7, 13 and 21 give four different bones for each
        // vertex. The modulo keeps the indices inside the bone array: vertex 30 uses bones 30, 5,
        // 11 and 19.
        influences[size_t(i)] = {{0.4f, 0.3f, 0.2f, 0.1f},
                                 {uint32_t(i % kBones), uint32_t((i + 7) % kBones), uint32_t((i + 13) % kBones),
                                  uint32_t((i + 21) % kBones)}};
    }
    std::vector<float> input = RandomFloats(size_t(10) * kVertexCount);
    std::vector<float> output(input.size());
    for (auto _ : state)
    {
        ::SkinPositionNormalTangent4(bones.data(), input.data(), input.data() + input.size(), influences.data(),
                                     output.data());
        benchmark::ClobberMemory();
    }
    state.counters["vertices/s"] =
        benchmark::Counter(double(state.iterations()) * kVertexCount, benchmark::Counter::kIsRate);
}
BENCHMARK(SkinPositionNormalTangent4);

void MultiplyMatrixArrayWithBase(benchmark::State& state)
{
    constexpr int kCount = 256;
    std::vector<Matrix4x4f> b(kCount), c(kCount), out(kCount);
    for (int i = 0; i < kCount; ++i)
    {
        b[size_t(i)] = SomeMatrix(float(i));
        c[size_t(i)] = SomeMatrix(-float(i));
    }
    const Matrix4x4f base = SomeMatrix(3.0f);
    for (auto _ : state)
    {
        MultiplyMatrixArrayWithBase4x4(base, b.data(), c.data(), out.data(), kCount);
        benchmark::ClobberMemory();
    }
    state.counters["matrices/s"] = benchmark::Counter(double(state.iterations()) * kCount, benchmark::Counter::kIsRate);
}
BENCHMARK(MultiplyMatrixArrayWithBase);

void InvertGeneral(benchmark::State& state)
{
    // A perspective matrix is not affine, its last row not being 0, 0, 0, 1, so inverting it needs
    // the full 4x4 case.
    Matrix4x4f m;
    m.SetPerspective(60.0f, 1.5f, 0.3f, 1000.0f);
    Matrix4x4f out;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(m.Invert(out));
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(InvertGeneral);
} // namespace
