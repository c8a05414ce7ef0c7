// Blending two value arrays of 500 values (100 positions, 200 rotations, 100 scales, 100 floats) in each of
// the five ways a graph combines them, beside a plain weighted sum of two float arrays holding the same
// lanes (1700 floats), the loop a user would write without masks, hemispheres or renormalising.

#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/Animation/Kinetra/KinetraAllocator.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"

namespace
{
using namespace kinetra;

// The four counts add up to the 500 entries of the constant, and kLanes is derived from them, so a
// change here also resizes the plain reference loop.
constexpr uint32_t kPositions = 100;
constexpr uint32_t kRotations = 200;
constexpr uint32_t kScales = 100;
constexpr uint32_t kFloats = 100;
// Positions and scales count as four floats each, like rotations, although the fill below gives a
// position three: 4 * (100 + 200 + 100) + 100 = 1700.
constexpr size_t kLanes = 4 * (kPositions + kRotations + kScales) + kFloats;

struct BlendBench
{
    BlendBench()
    {
        constant = CreateValueArrayConstant(kPositionType, kPositions + kRotations + kScales + kFloats, allocator);
        uint32_t entry = 0;
        // entry runs on across the calls while i restarts at 0 for each type, so the first
        // rotation is entry 100 with index 0 and the first float is entry 400 with index 0.
        const auto group = [&](uint32_t type, uint32_t count)
        {
            for (uint32_t i = 0; i < count; ++i, ++entry)
            {
                constant->m_ValueArray[entry].m_Type = type;
                constant->m_ValueArray[entry].m_Index = i;
            }
        };
        group(kPositionType, kPositions);
        group(kQuaternionType, kRotations);
        group(kScaleType, kScales);
        group(kFloatType, kFloats);
        // The arrays, masks and weights are all created from the constant, so its entries are
        // filled in first.
        for (ValueArray*& values : arrays)
            values = CreateValueArray(constant, allocator);
        for (uint32_t i = 0; i < kRotations; ++i)
        {
            // a turns about x and b about y, with w close to the cosine for small s. At i = 100, s
            // is 1 and w is 0.5; at i = 199, s is 1.99 and w about -0.98.
            const float s = 0.01f * float(i);
            a().m_QuaternionValues[i] = {s, 0.0f, 0.0f, 1.0f - s * s * 0.5f};
            b().m_QuaternionValues[i] = {0.0f, s, 0.0f, 1.0f - s * s * 0.5f};
        }
        for (uint32_t i = 0; i < kPositions; ++i)
        {
            a().m_PositionValues[i] = {float(i), 1.0f, 2.0f};
            b().m_PositionValues[i] = {1.0f, float(i), 0.5f};
        }
        for (uint32_t i = 0; i < kFloats; ++i)
        {
            a().m_FloatValues[i] = float(i);
            b().m_FloatValues[i] = 2.0f * float(i);
        }
        all = CreateValueArrayMask(constant, allocator);
        FillValueArrayMask(*all, true);
        // Unlike the full mask above, this one is reset by the benchmarks that use it, at the
        // start of each iteration.
        scratch = CreateValueArrayMask(constant, allocator);
        weights = CreateValueArrayWeight(constant, allocator);
    }
    // Everything created from the constant goes first and the constant itself last.
    ~BlendBench()
    {
        for (ValueArray* values : arrays)
            DestroyValueArray(values, allocator);
        DestroyValueArrayMask(all, allocator);
        DestroyValueArrayMask(scratch, allocator);
        DestroyValueArrayWeight(weights, allocator);
        DestroyValueArrayConstant(constant, allocator);
    }
    ValueArray& a() { return *arrays[0]; }
    ValueArray& b() { return *arrays[1]; }
    ValueArray& out() { return *arrays[2]; }
    ValueArray& defaults() { return *arrays[3]; }

    // Declared first, so it is constructed before the pointers it serves and destroyed after the
    // destructor body has used it.
    memory::KinetraAllocator allocator{kMemAnimation};
    ValueArrayConstant* constant = nullptr;
    ValueArray* arrays[4] = {};
    ValueArrayMask* all = nullptr;
    ValueArrayMask* scratch = nullptr;
    ValueArrayWeight* weights = nullptr;
};

void BM_ValueArrayMix(benchmark::State& state)
{
    BlendBench bench;
    for (auto _ : state)
    {
        // Without the reset, the mask would still carry the marks of the previous iteration.
        ClearValueArrayMask(*bench.scratch);
        // The weights 0.3 and 0.7 add up to 1 and are those of the plain weighted sum, which keeps
        // the two comparable.
        AccumulateValues(bench.out(), *bench.weights, *bench.scratch, bench.a(), *bench.all, 0.3f);
        AccumulateValues(bench.out(), *bench.weights, *bench.scratch, bench.b(), *bench.all, 0.7f);
        FinishAccumulation(bench.out(), *bench.scratch, *bench.weights, nullptr);
        benchmark::DoNotOptimize(bench.out().m_QuaternionValues[0]);
    }
}
BENCHMARK(BM_ValueArrayMix);

void BM_ValueArrayLayer(benchmark::State& state)
{
    BlendBench bench;
    // The registration below runs this once with 0 and once with 1, which gives one result for
    // each layer mode.
    const bool additive = state.range(0) != 0;
    for (auto _ : state)
    {
        FillValueArrayMask(*bench.scratch, false);
        // The result is read from a, which is not refilled between iterations, so each pass starts
        // from what the last one left.
        BlendLayerValues(bench.defaults(), bench.b(), *bench.all, additive, bench.a(), *bench.scratch, 0.3f);
        benchmark::DoNotOptimize(bench.a().m_QuaternionValues[0]);
    }
}
BENCHMARK(BM_ValueArrayLayer)->ArgName("additive")->Arg(0)->Arg(1);

void BM_ValueArraySubtract(benchmark::State& state)
{
    BlendBench bench;
    for (auto _ : state)
    {
        SubtractValues(bench.b(), bench.a(), *bench.all);
        benchmark::DoNotOptimize(bench.a().m_QuaternionValues[0]);
    }
}
BENCHMARK(BM_ValueArraySubtract);

void BM_ValueArrayAddWeightedDifference(benchmark::State& state)
{
    BlendBench bench;
    for (auto _ : state)
    {
        AddWeightedDifference(bench.a(), bench.b(), bench.out(), *bench.all, 0.3f);
        benchmark::DoNotOptimize(bench.out().m_QuaternionValues[0]);
    }
}
BENCHMARK(BM_ValueArrayAddWeightedDifference);

void BM_PlainWeightedSum(benchmark::State& state)
{
    std::vector<float> a(kLanes, 1.0f), b(kLanes, 2.0f), out(kLanes);
    for (auto _ : state)
    {
        for (size_t i = 0; i < kLanes; ++i)
            out[i] = 0.3f * a[i] + 0.7f * b[i];
        // Handing over the pointer and then clobbering memory makes the compiler keep the stores
        // to out, which nothing else reads.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainWeightedSum);
} // namespace
