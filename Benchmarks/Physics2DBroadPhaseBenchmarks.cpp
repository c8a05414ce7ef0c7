// One step of 2,000 moving boxes: the 2D broad phase's proxy moves and pair update beside the plain loop
// over every pair of boxes a user would otherwise write. Both start each step from the same boxes at the
// same positions and report the pairs they find.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "Runtime/Physics2D/Solver/b2ProxyBroadPhase.h"

namespace
{
constexpr int32_t kBroadPhaseBenchBoxes = 2000;

// Boxes of 0.2 to 1.0 across over a 120 × 120 field, each with a speed of up to 3 units a second,
// advanced in 1/60 s steps and bouncing off the field's sides.
struct BroadPhaseBenchScene
{
    BroadPhaseBenchScene()
    {
        std::mt19937 random(2027);
        std::uniform_real_distribution<float> position(0.0f, 120.0f);
        std::uniform_real_distribution<float> half(0.1f, 0.5f);
        std::uniform_real_distribution<float> velocity(-3.0f, 3.0f);
        for (int32_t i = 0; i < kBroadPhaseBenchBoxes; ++i)
        {
            centres.push_back({position(random), position(random)});
            halves.push_back({half(random), half(random)});
            velocities.push_back({velocity(random), velocity(random)});
        }
    }

    b2Bounds Box(int32_t i) const { return {centres[i] - halves[i], centres[i] + halves[i]}; }

    // Returns the displacement of box i.
    b2Vector2 Advance(int32_t i)
    {
        constexpr float kStep = 1.0f / 60.0f;
        b2Vector2& c = centres[i];
        b2Vector2& v = velocities[i];
        if ((c.x < 0.0f && v.x < 0.0f) || (c.x > 120.0f && v.x > 0.0f))
            v.x = -v.x;
        if ((c.y < 0.0f && v.y < 0.0f) || (c.y > 120.0f && v.y > 0.0f))
            v.y = -v.y;
        const b2Vector2 d = kStep * v;
        c += d;
        return d;
    }

    std::vector<b2Vector2> centres;
    std::vector<b2Vector2> halves;
    std::vector<b2Vector2> velocities;
};

// One proxy per box of the scene; each proxy's user data is its own slot in the returned list.
std::vector<int32_t> CreateProxies(const BroadPhaseBenchScene& scene, b2ProxyBroadPhase& broadPhase)
{
    std::vector<int32_t> ids(kBroadPhaseBenchBoxes);
    for (int32_t i = 0; i < kBroadPhaseBenchBoxes; ++i)
        ids[i] = broadPhase.CreateProxy(scene.Box(i), &ids[i]);
    return ids;
}

void ReportPairs(benchmark::State& state, int64_t pairs)
{
    benchmark::DoNotOptimize(pairs);
    state.counters["pairs/step"] =
        benchmark::Counter(static_cast<double>(pairs) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * kBroadPhaseBenchBoxes);
}

void Physics2DBroadPhaseUpdatePairs(benchmark::State& state)
{
    BroadPhaseBenchScene scene;
    b2ProxyBroadPhase broadPhase;
    std::vector<int32_t> ids = CreateProxies(scene, broadPhase);
    int64_t pairs = 0;
    broadPhase.UpdatePairs([&pairs](void*, void*) { ++pairs; });
    pairs = 0;

    for (auto _ : state)
    {
        for (int32_t i = 0; i < kBroadPhaseBenchBoxes; ++i)
        {
            const b2Vector2 d = scene.Advance(i);
            broadPhase.MoveProxy(ids[i], scene.Box(i), d);
        }
        broadPhase.UpdatePairs([&pairs](void*, void*) { ++pairs; });
    }
    ReportPairs(state, pairs);
}
BENCHMARK(Physics2DBroadPhaseUpdatePairs);

// The same step with every proxy marked moved: the update then offers every overlapping pair of fat boxes,
// the whole answer the pair loop below computes rather than only the pairs that may be new.
void Physics2DBroadPhaseEveryPair(benchmark::State& state)
{
    BroadPhaseBenchScene scene;
    b2ProxyBroadPhase broadPhase;
    std::vector<int32_t> ids = CreateProxies(scene, broadPhase);
    int64_t pairs = 0;

    for (auto _ : state)
    {
        for (int32_t i = 0; i < kBroadPhaseBenchBoxes; ++i)
        {
            const b2Vector2 d = scene.Advance(i);
            const b2Bounds box = scene.Box(i);
            // A proxy that leaves its fat box is queued by the move itself.
            if (broadPhase.GetFatBounds(ids[i]).Contains(box))
                broadPhase.MarkProxyMoved(ids[i]);
            else
                broadPhase.MoveProxy(ids[i], box, d);
        }
        broadPhase.UpdatePairs([&pairs](void*, void*) { ++pairs; });
    }
    ReportPairs(state, pairs);
}
BENCHMARK(Physics2DBroadPhaseEveryPair);

void Physics2DBroadPhaseBruteForcePairs(benchmark::State& state)
{
    BroadPhaseBenchScene scene;
    std::vector<b2Bounds> boxes(kBroadPhaseBenchBoxes);
    int64_t pairs = 0;

    for (auto _ : state)
    {
        for (int32_t i = 0; i < kBroadPhaseBenchBoxes; ++i)
        {
            scene.Advance(i);
            boxes[i] = scene.Box(i);
        }
        for (int32_t a = 0; a < kBroadPhaseBenchBoxes; ++a)
        {
            for (int32_t b = a + 1; b < kBroadPhaseBenchBoxes; ++b)
            {
                if (b2TestOverlap(boxes[a], boxes[b]))
                    ++pairs;
            }
        }
    }
    ReportPairs(state, pairs);
}
BENCHMARK(Physics2DBroadPhaseBruteForcePairs);
} // namespace
